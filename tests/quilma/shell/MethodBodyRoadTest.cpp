// A method's body as the user types it in its Body window stays the user's
// through everything else the windows do: the window closed, the method
// removed from its class page and the removal undone (one step or many from
// the lists), the class renamed, another body saved, code generated between
// each; the project saved and opened again keeps the bodies as typed, and
// the generated folder holds exactly what .generated-files lists.

#include "RoadTestSupport.h"

#include "quilma/commands/CommandManager.h"
#include "quilma/dialogs/COstrel.h"
#include "quilma/dialogs/DLGCodeGeneration.h"
#include "quilma/dialogs/DLGCommandList.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CStdioFileDoc.h"
#include "quilma/shell/CStdioFileView.h"

#include <Qsci/qsciscintilla.h>

#include <QPushButton>

#include <map>
#include <set>

namespace
{

class MethodBodyRoad : public RoadTest
{
protected:
    MethodBodyRoad() { showFrame = false; }
    void SetUp() override
    {
        RoadTest::SetUp();
        module = Kernel().AddTopModule(0);
        ASSERT_NE(OpenClassDiagram(module), nullptr);
        train = Kernel().AddClass(module, 0, "Train");
        board = Kernel().AddMethodTyped("board", "Boolean", train);
        Kernel().AddParameterTyped("t", "Integer", board);
        weight = Kernel().AddMethodTyped("totalWeight", "Integer", train);
        chosenPaths = {(dir / "Road").string()};
        app->OnSaveProjectAs();
        ASSERT_TRUE(fs::exists(dir / "Road" / "Road.prj"));
        Generate();
        // The bodies the user types.
        TypeBody(board, {"int seats = t * 2;", "return seats > 0;"});
        TypeBody(weight, {"return 42;"});
        typed[board] = Body(board);
        typed[weight] = Body(weight);
        ASSERT_EQ(typed[board], CString("int seats = t * 2;\nreturn seats > 0;\n"));
        ASSERT_EQ(typed[weight], CString("return 42;\n"));
    }
    void TearDown() override
    {
        hook.onDialog = standard;
        RoadTest::TearDown();
    }

    QLMMethod* Method(QLMKERNELID id) { return dynamic_cast<QLMMethod*>(Kernel().GetEntity(id)); }
    CString Body(QLMKERNELID id)
    {
        QLMMethod* method = Method(id);
        return method != nullptr ? method->GetBody()->GetExpression() : CString("<no method>");
    }
    fs::path Folder() { return dir / "Road"; }
    void Show(QLMKERNELID id)
    {
        CPropertiesObject::GetPropertiesWnd()->RefreshLater(Kernel().GetEntity(id));
        RefreshProperties();
    }
    // Tools > "Automatic code generation", OK in the options, OK at the end.
    void Generate()
    {
        standard = hook.onDialog;
        hook.onDialog = [this](CDialog* dialog) -> INT_PTR
        { return dynamic_cast<DLGCodeGeneration*>(dialog) != nullptr ? IDOK : standard(dialog); };
        // The diagram windows' Tools menu names it without a mnemonic.
        QMenu* tools = OpenMenu("&Tools");
        if (!Trigger(tools, "Automatic code generation") && !Trigger(tools, "&Automatic code generation"))
            ADD_FAILURE() << "no code generation in the Tools menu";
        hook.onDialog = standard;
        AfxPumpMessages();
    }
    CStdioFileView* ActiveText()
    {
        CMDIChildWnd* child = frame->MDIGetActive();
        return child != nullptr ? dynamic_cast<CStdioFileView*>(child->GetActiveView()) : nullptr;
    }
    // The "Body" button of the method's page.
    CStdioFileView* OpenBody(QLMKERNELID id)
    {
        Show(id);
        QPushButton* button = Row<QPushButton>("Body");
        if (button == nullptr)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        AfxPumpMessages();
        CStdioFileView* view = ActiveText();
        return view != nullptr && view->GetMethod() == Method(id) ? view : nullptr;
    }
    static QsciScintilla* EditorOf(CStdioFileView* view)
    {
        return view != nullptr ? view->GetWidget()->findChild<QsciScintilla*>() : nullptr;
    }
    // The text of the window's editable range, which starts at the cursor:
    // the body it opened at.
    static std::string Shown(CStdioFileView* view)
    {
        QsciScintilla* editor = EditorOf(view);
        if (editor == nullptr)
            return "<no editor>";
        const std::string text = editor->text().toStdString();
        const auto start = std::size_t(editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
        const auto end = std::size_t(view->GetEditor().GetRangeEnd());
        return start <= end && end <= text.size() ? text.substr(start, end - start) : "<no range>";
    }
    static void SaveKeys(CStdioFileView* view)
    {
        QTest::keyClick(EditorOf(view), Qt::Key_S, Qt::ControlModifier);
        AfxPumpMessages();
    }
    // The window's close button.
    void CloseWindow(CStdioFileView* view)
    {
        if (view == nullptr)
            return;
        view->GetParentFrame()->SendMessage(WM_CLOSE);
        AfxPumpMessages();
    }
    // The body's text selected and typed over, a line at a time; Ctrl+S; closed.
    void TypeBody(QLMKERNELID id, const std::vector<const char*>& lines, bool close = true)
    {
        CStdioFileView* view = OpenBody(id);
        ASSERT_NE(view, nullptr);
        QsciScintilla* editor = EditorOf(view);
        ASSERT_NE(editor, nullptr);
        QLMMethod* method = Method(id);
        editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(method->GetBodyStart()),
                              static_cast<long>(method->GetBodyEnd()));
        for (const char* line : lines)
        {
            QTest::keyClicks(editor, line);
            QTest::keyClick(editor, Qt::Key_Return);
        }
        // No indentation the editor may have added on the last Enter.
        AfxPumpMessages();
        SaveKeys(view);
        if (close)
            CloseWindow(view);
    }
    // The class page's row of the method, removed through its context item "Remove".
    void RemoveOnClassPage(QLMKERNELID id)
    {
        Show(train);
        const std::string name = Kernel().GetName(id).GetString();
        QPushButton* row = nullptr;
        for (const std::string& label : PropertiesRowLabels(PropertiesWindow(), "Methods"))
            if (row == nullptr && label.rfind(name + "(", 0) == 0)
                row = Row<QPushButton>("Methods", label.c_str());
        ASSERT_NE(row, nullptr) << name;
        ASSERT_FALSE(row->actions().isEmpty());
        row->actions()[0]->trigger();
        AfxPumpMessages();
        RefreshProperties();
    }
    void Undo()
    {
        Choose("&Edit", "&Undo");
        RefreshProperties();
    }
    // "Undo list..." or "Redo list..." with a click on the row given, then OK.
    void List(UINT command, int row)
    {
        auto previous = hook.onDialog;
        bool shown = false;
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            auto* list = dynamic_cast<DLGCommandList*>(dialog);
            if (list == nullptr)
                return previous(dialog);
            shown = true;
            auto* tree = qobject_cast<QTreeWidget*>(list->GetList().GetWidget());
            if (tree == nullptr || tree->topLevelItem(row) == nullptr)
                return IDCANCEL;
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              tree->visualItemRect(tree->topLevelItem(row)).center());
            return IDOK;
        };
        frame->SendMessage(WM_COMMAND, command, 0);
        AfxPumpMessages();
        hook.onDialog = previous;
        EXPECT_TRUE(shown);
        RefreshProperties();
    }
    // The files below the folder, by path relative to it, .generated-files apart.
    static std::set<std::string> FilesBelow(const fs::path& folder)
    {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files.insert(fs::relative(entry.path(), folder).string());
        return files;
    }
    // Every generated source and header below CodeGen is listed in the record.
    void ExpectOnlyRecordedCode()
    {
        const std::string record = ReadBytes(Folder() / ".generated-files");
        for (const std::string& file : FilesBelow(Folder()))
        {
            const bool code = file.size() > 4 && (file.substr(file.size() - 4) == ".cpp" ||
                                                  file.substr(file.size() - 2) == ".h");
            if (code && file.find("CodeGen/Module") == 0)
                EXPECT_NE(record.find(" " + file + "\n"), std::string::npos) << file << " is not recorded:\n"
                                                                           << record;
        }
    }
    // Every body as the user typed it, in the model, after a save and a reopen.
    void ExpectBodiesKept(const char* when)
    {
        SCOPED_TRACE(when);
        for (const auto& [id, body] : typed)
            if (Method(id) != nullptr)
                EXPECT_EQ(Body(id), body) << Kernel().GetName(id).GetString();
        ASSERT_TRUE(app->OnSaveProject());
        answers = {IDNO};
        ASSERT_TRUE(app->CloseProject());
        ASSERT_TRUE(app->OpenProjectFile((Folder() / "Road.prj").string().c_str()));
        for (const auto& [id, body] : typed)
            if (Method(id) != nullptr)
                EXPECT_EQ(Body(id), body) << Kernel().GetName(id).GetString() << " reopened";
    }
    bool OutputHolds(const char* text)
    {
        for (const std::string& line : OutputLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    QLMKERNELID module = 0;
    QLMKERNELID train = 0;
    QLMKERNELID board = 0;
    QLMKERNELID weight = 0;
    std::map<QLMKERNELID, CString> typed;
    std::function<INT_PTR(CDialog*)> standard;
};

} // namespace

// Body clicked and closed; removed; generated; undone; generated.
TEST_F(MethodBodyRoad, ARemovalUndoneBetweenGenerationsKeepsTheBodyTyped)
{
    CloseWindow(OpenBody(board));
    RemoveOnClassPage(board);
    ASSERT_EQ(Method(board), nullptr);
    Generate();
    Undo();
    ASSERT_NE(Method(board), nullptr);
    Generate();
    EXPECT_EQ(Body(board), typed[board]);
    Generate();
    // The window opens at the body, which is still the user's.
    CStdioFileView* view = OpenBody(board);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Shown(view), typed[board].str());
    CloseWindow(view);
    ExpectBodiesKept("after the removal undone");
}

// Body clicked and closed; the class renamed; generated twice: the old
// file goes once and for all.
TEST_F(MethodBodyRoad, ARenamedClassLeavesItsOldFileRemovedAndTheBodyTyped)
{
    CloseWindow(OpenBody(board));
    Show(train);
    Type(Row<QLineEdit>("Name"), "LongTrainName");
    ASSERT_EQ(Kernel().GetName(train), CString("LongTrainName"));
    Generate();
    EXPECT_FALSE(OutputHolds("changed since it was written"));
    EXPECT_FALSE(fs::exists(Folder() / "CodeGen" / "Module1" / "Train.cpp"));
    Generate();
    EXPECT_FALSE(fs::exists(Folder() / "CodeGen" / "Module1" / "Train.cpp"));
    EXPECT_EQ(Body(board), typed[board]);
    EXPECT_EQ(Body(weight), typed[weight]);
    ExpectOnlyRecordedCode();
    ExpectBodiesKept("after the rename");
}

// totalWeight removed; board's body grows by a line; undone: totalWeight's
// window opens at its own body, and generation keeps it.
TEST_F(MethodBodyRoad, ABodySavedWhileAnotherMethodIsRemovedMovesNothingOfIt)
{
    RemoveOnClassPage(weight);
    ASSERT_EQ(Method(weight), nullptr);
    TypeBody(board, {"int seats = t * 2;", "int spare = seats + 1; // one for the conductor", "return seats > 0;"});
    typed[board] = Body(board);
    ASSERT_EQ(typed[board], CString("int seats = t * 2;\nint spare = seats + 1; // one for the conductor\n"
                                    "return seats > 0;\n"));
    Undo();
    ASSERT_NE(Method(weight), nullptr);
    CStdioFileView* view = OpenBody(weight);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Shown(view), typed[weight].str());
    CloseWindow(view);
    Generate();
    EXPECT_EQ(Body(weight), typed[weight]);
    EXPECT_EQ(Body(board), typed[board]);
    ExpectBodiesKept("after the undo");
}

// On a new method: its Body answered Yes (generation), the window closed;
// the lists undo its creation; a new command frees it; generation.
TEST_F(MethodBodyRoad, ABodyWindowOfAMethodWhoseCreationWasUndoneHoldsNothingAtGeneration)
{
    Show(train);
    QPushButton* add = Row<QPushButton>("Methods", "<New method>");
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    AfxPumpMessages();
    RefreshProperties();
    QLMClass* cls = dynamic_cast<QLMClass*>(Kernel().GetEntity(train));
    ASSERT_EQ(cls->GetMethods().GetSize(), 3);
    const QLMKERNELID added = cls->GetMethods()[2]->GetId();
    answers = {IDYES};
    standard = hook.onDialog;
    hook.onDialog = [this](CDialog* dialog) -> INT_PTR
    { return dynamic_cast<DLGCodeGeneration*>(dialog) != nullptr ? IDOK : standard(dialog); };
    CStdioFileView* view = OpenBody(added);
    hook.onDialog = standard;
    ASSERT_NE(view, nullptr);
    CloseWindow(view);
    List(ID_EDIT_UNDO_LIST, 0);
    ASSERT_EQ(Kernel().GetEntity(added), nullptr);
    // Any new command: the undone creation leaves the redo list and its method goes.
    RemoveOnClassPage(weight);
    Generate();
    for (CDocument* document : app->GetOpenDocuments())
        if (auto* text = dynamic_cast<CStdioFileDoc*>(document); text != nullptr && text->GetTextView() != nullptr)
            EXPECT_EQ(text->GetTextView()->GetMethod(), nullptr) << document->GetTitle().GetString();
    EXPECT_EQ(Body(board), typed[board]);
}
