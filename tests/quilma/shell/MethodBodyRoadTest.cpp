// A method's body as the user types it in its Body window stays the user's
// through everything else the windows do: the window closed, the method
// removed from its class page and the removal undone (one step or many from
// the lists), the class renamed, another body saved, code generated between
// each; the project saved and opened again keeps the bodies as typed, and
// the generated folder holds exactly what .generated-files lists.

#include "RoadTestSupport.h"

#include "quilma/commands/CommandManager.h"
#include "quilma/dialogs/COstrel.h"
#include "quilma/graphics/COMTClass.h"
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

#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>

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
        diagram = OpenClassDiagram(module);
        ASSERT_NE(diagram, nullptr);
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
    // "<New method>" on Train's page: the method it made, shown on its page.
    QLMMethod* NewMethodOnClassPage()
    {
        Show(train);
        QPushButton* add = Row<QPushButton>("Methods", "<New method>");
        if (add == nullptr)
            return nullptr;
        QTest::mouseClick(add, Qt::LeftButton);
        AfxPumpMessages();
        RefreshProperties();
        auto* cls = dynamic_cast<QLMClass*>(Kernel().GetEntity(train));
        EXPECT_EQ(cls->GetMethods().GetSize(), 3);
        return cls->GetMethods().GetSize() == 3 ? cls->GetMethods()[2] : nullptr;
    }
    void ExpectNoTextWindowHoldsAMethod()
    {
        for (CDocument* document : app->GetOpenDocuments())
            if (auto* text = dynamic_cast<CStdioFileDoc*>(document); text != nullptr && text->GetTextView() != nullptr)
                EXPECT_EQ(text->GetTextView()->GetMethod(), nullptr) << document->GetTitle().GetString();
    }
    // Ctrl+S while the window is active.
    void SaveKeys(CStdioFileView*)
    {
        QTest::keyClick(frame->GetWidget(), Qt::Key_S, Qt::ControlModifier);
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
    // The class diagram's window active, as the user's click on it makes it.
    void ActivateDiagram()
    {
        dynamic_cast<CMDIChildWnd*>(diagram->GetParentFrame())->MDIActivate();
        AfxPumpMessages();
    }
    void Undo()
    {
        ActivateDiagram();
        Choose("&Edit", "&Undo");
        RefreshProperties();
    }
    // "Undo list..." or "Redo list..." with a click on the row given, then OK.
    void List(UINT command, int row)
    {
        ActivateDiagram();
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

    CClassDiagView* diagram = nullptr;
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

// The same with board's Body window left open: the generation removes the
// old file and closes the window, and says nothing of a body missing from it.
TEST_F(MethodBodyRoad, ARenamedClassWithABodyWindowOpenClosesItWithoutAFalseError)
{
    ASSERT_NE(OpenBody(board), nullptr);
    Show(train);
    Type(Row<QLineEdit>("Name"), "LongTrainName");
    ASSERT_EQ(Kernel().GetName(train), CString("LongTrainName"));
    Generate();
    EXPECT_TRUE(OutputHolds("Removed: CodeGen/Module1/Train.cpp"));
    EXPECT_FALSE(OutputHolds("is not in")) << "a body said missing from the file the generation removed";
    EXPECT_FALSE(fs::exists(Folder() / "CodeGen" / "Module1" / "Train.cpp"));
    ExpectNoTextWindowHoldsAMethod();
    EXPECT_EQ(Body(board), typed[board]);
    ExpectBodiesKept("after the rename with the Body window open");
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
    QLMMethod* made = NewMethodOnClassPage();
    ASSERT_NE(made, nullptr);
    const QLMKERNELID added = made->GetId();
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
    ExpectNoTextWindowHoldsAMethod();
    EXPECT_EQ(Body(board), typed[board]);
}

// A method made on the class page and taken back by Edit > Undo leaves the
// properties window: no page of it is there to rename it, which made a
// command of a method outside the model, and undoing that command ended the
// program.
TEST_F(MethodBodyRoad, AMethodWhoseCreationIsUndoneLeavesThePropertiesWindow)
{
    QLMMethod* made = NewMethodOnClassPage();
    ASSERT_NE(made, nullptr);
    const QLMKERNELID id = made->GetId();
    Show(id);
    ASSERT_EQ(PropertiesWindow().GetObject(), made) << "the new method's page shown";

    Undo();
    ASSERT_EQ(Kernel().GetEntity(id), nullptr);
    EXPECT_NE(PropertiesWindow().GetObject(), made);
    EXPECT_FALSE(PropertiesWindow().GetPraxtel().GetWidget()->isVisibleTo(PropertiesWindow().GetWidget()))
        << "the grid of the method that left is hidden";

    // Redone, the method is shown again, as before the undo; undone again,
    // it leaves again.
    ActivateDiagram();
    Choose("&Edit", "&Redo");
    RefreshProperties();
    ASSERT_EQ(Kernel().GetEntity(id), made);
    EXPECT_EQ(PropertiesWindow().GetObject(), made);
    EXPECT_TRUE(PropertiesWindow().GetPraxtel().GetWidget()->isVisibleTo(PropertiesWindow().GetWidget()));
    Undo();
    EXPECT_NE(PropertiesWindow().GetObject(), made);
    ExpectBodiesKept("after the creation undone, redone and undone");
}

// The Body window of board left open while its signature grows a parameter
// and totalWeight goes; generated; the removal undone; generated again.
TEST_F(MethodBodyRoad, ASignatureChangedWithTheBodyWindowOpenKeepsTheBodyTyped)
{
    CStdioFileView* view = OpenBody(board);
    ASSERT_NE(view, nullptr);
    Show(board);
    QPushButton* parameter = Row<QPushButton>("Parameters", "<New parameter>");
    ASSERT_NE(parameter, nullptr);
    QTest::mouseClick(parameter, Qt::LeftButton);
    AfxPumpMessages();
    ASSERT_EQ(Method(board)->GetParameters().GetSize(), 2);
    RemoveOnClassPage(weight);
    Generate();
    EXPECT_EQ(Body(board), typed[board]);
    Undo();
    ASSERT_NE(Method(weight), nullptr);
    Generate();
    EXPECT_EQ(Body(board), typed[board]);
    EXPECT_EQ(Body(weight), typed[weight]);
    for (QLMKERNELID id : {board, weight})
    {
        CStdioFileView* opened = OpenBody(id);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(Shown(opened), typed[id].str());
        CloseWindow(opened);
    }
    ExpectBodiesKept("after the signature's change undone");
}

// Many commands, code generated between them, undone from the list in two
// parts and redone from the other list in two parts, generated after each.
TEST_F(MethodBodyRoad, ListUndoAndRedoInTwoPartsWithGenerationsKeepTheBodiesTyped)
{
    CloseWindow(OpenBody(board));
    CloseWindow(OpenBody(weight));
    RemoveOnClassPage(weight);
    Generate();
    Show(train);
    for (int i = 0; i < 3; ++i)
    {
        QPushButton* add = Row<QPushButton>("Methods", "<New method>");
        ASSERT_NE(add, nullptr);
        QTest::mouseClick(add, Qt::LeftButton);
        AfxPumpMessages();
        RefreshProperties();
        Show(train);
    }
    Type(Row<QLineEdit>("Name"), "LongTrainName");
    Generate();
    RemoveOnClassPage(board);
    Generate();
    auto check = [this](const char* when)
    {
        SCOPED_TRACE(when);
        for (const auto& [id, body] : typed)
            if (Method(id) != nullptr)
                EXPECT_EQ(Body(id), body) << Kernel().GetName(id).GetString();
        EXPECT_FALSE(OutputHolds("changed since it was written"));
        ExpectOnlyRecordedCode();
    };
    List(ID_EDIT_UNDO_LIST, 2); // the removal, the rename, one new method
    Generate();
    check("three undone");
    EXPECT_EQ(Kernel().GetName(train), CString("Train"));
    List(ID_EDIT_UNDO_LIST, 2); // two new methods and totalWeight's removal
    Generate();
    check("all undone");
    ASSERT_NE(Method(weight), nullptr);
    ASSERT_NE(Method(board), nullptr);
    List(ID_EDIT_REDO_LIST, 3);
    Generate();
    check("four redone");
    List(ID_EDIT_REDO_LIST, 1);
    Generate();
    check("all redone");
    EXPECT_EQ(Method(board), nullptr);
    List(ID_EDIT_UNDO_LIST, 5);
    Generate();
    check("undone again");
    ASSERT_NE(Method(board), nullptr);
    ASSERT_NE(Method(weight), nullptr);
    EXPECT_FALSE(fs::exists(Folder() / "CodeGen" / "Module1" / "LongTrainName.cpp"));
    ExpectBodiesKept("after the lists");
}

// The class moved to another module (its box there made the principal one)
// with board's Body window open; generated; the move undone; generated.
TEST_F(MethodBodyRoad, AClassMovedToAnotherModuleTakesItsBodiesAlong)
{
    // Its own box in its module's diagram, where the undo gives it back.
    auto* own = new COMTClass;
    own->SetEntityId(train);
    own->SetOwn(TRUE);
    diagram->GetGraficDoc()->AddObject(own);
    own->Place(200, -150);
    CStdioFileView* open = OpenBody(board);
    ASSERT_NE(open, nullptr);
    const QLMKERNELID other = Kernel().AddTopModule(0);
    const CString otherName = Kernel().GetName(other);
    CClassDiagView* otherView = OpenClassDiagram(other);
    ASSERT_NE(otherView, nullptr);
    auto* box = new COMTClass;
    box->SetEntityId(train);
    box->SetOwn(FALSE);
    otherView->GetGraficDoc()->AddObject(box);
    box->Place(200, -150);
    AfxPumpMessages();
    ChooseAt(otherView, ClientOf(otherView, box->GetCenter()), ID_SET_PRINCIPAL);
    ASSERT_EQ(Kernel().GetEntity(train)->GetOwner()->GetId(), other);
    Generate();
    const fs::path moved = Folder() / "CodeGen" / otherName.GetString() / "Train.cpp";
    EXPECT_TRUE(fs::exists(moved));
    EXPECT_FALSE(fs::exists(Folder() / "CodeGen" / "Module1" / "Train.cpp"));
    EXPECT_EQ(Body(board), typed[board]);
    // No window keeps the old file.
    for (CDocument* document : app->GetOpenDocuments())
        EXPECT_EQ(document->GetPathName().Find("Module1/Train.cpp"), -1) << document->GetPathName().GetString();
    CStdioFileView* view = OpenBody(board);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Shown(view), typed[board].str());
    CloseWindow(view);
    Undo();
    ASSERT_EQ(Kernel().GetEntity(train)->GetOwner()->GetId(), module);
    Generate();
    EXPECT_FALSE(fs::exists(moved));
    EXPECT_EQ(Body(board), typed[board]);
    EXPECT_EQ(Body(weight), typed[weight]);
    EXPECT_FALSE(OutputHolds("changed since it was written"));
    ExpectOnlyRecordedCode();
    ExpectBodiesKept("after the move undone");
}

// The generated file edited outside the program (lines put before the
// bodies, a method's definition taken out): a Body window opens at its own
// method's body wherever it went, or says that the method is not there.
TEST_F(MethodBodyRoad, AFileEditedOutsideOpensAtTheBodyOrSaysItIsNotThere)
{
    const fs::path source = Folder() / "CodeGen" / "Module1" / "Train.cpp";
    std::string text = ReadBytes(source);
    const std::size_t first = text.find("/* \nImplementation of");
    ASSERT_NE(first, std::string::npos) << text;
    text.insert(first, "// Notes typed in another editor.\n// A second line of them.\n");
    WriteBytes(source, text);
    CStdioFileView* view = OpenBody(weight);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Shown(view), typed[weight].str());
    CloseWindow(view);

    // totalWeight's definition cut out of the file.
    text = ReadBytes(source);
    const std::size_t head = text.find("/* \nImplementation of totalWeight");
    ASSERT_NE(head, std::string::npos) << text;
    const std::size_t close = text.find("\n}\n", head);
    ASSERT_NE(close, std::string::npos);
    text.erase(head, close + 3 - head);
    WriteBytes(source, text);
    OpenBody(weight);
    CStdioFileView* shown = ActiveText();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetMethod(), nullptr);
    EXPECT_TRUE(OutputHolds("The body of Train::totalWeight"));
    EXPECT_TRUE(OutputHolds("the method keeps the body it has"));
    EXPECT_TRUE(EditorOf(shown) == nullptr || EditorOf(shown)->isReadOnly());
    CloseWindow(shown);
    EXPECT_EQ(ReadBytes(source), text);
    EXPECT_EQ(Body(weight), typed[weight]);
    Generate();
    EXPECT_EQ(Body(weight), typed[weight]);
    EXPECT_EQ(Body(board), typed[board]);
}

namespace
{

// A seeded random walk through the same windows: bodies typed in Body
// windows (some left open), methods made and removed on the class page, the
// class renamed, Undo and Redo, the lists undoing and redoing a random
// number of rows, Body windows opened and closed, code generated between
// the steps. After every step each method's body is the one last typed in
// its window, and each Body window opens at that body. A failure names its
// seed; QLM_BODY_WALK_SEED replays one.
class MethodBodyWalk : public MethodBodyRoad
{
protected:
    unsigned Roll(unsigned below) { return below == 0 ? 0 : unsigned(engine() % below); }
    std::vector<QLMKERNELID> Methods()
    {
        std::vector<QLMKERNELID> ids;
        auto* cls = dynamic_cast<QLMClass*>(Kernel().GetEntity(train));
        for (int i = 0; cls != nullptr && i < cls->GetMethods().GetSize(); ++i)
            ids.push_back(cls->GetMethods()[i]->GetId());
        return ids;
    }
    // The Body button; a method without code yet is generated first (Yes, OK).
    CStdioFileView* OpenAnyBody(QLMKERNELID id)
    {
        answers = {IDYES};
        standard = hook.onDialog;
        hook.onDialog = [this](CDialog* dialog) -> INT_PTR
        { return dynamic_cast<DLGCodeGeneration*>(dialog) != nullptr ? IDOK : standard(dialog); };
        CStdioFileView* view = OpenBody(id);
        hook.onDialog = standard;
        answers.clear();
        // The window shows the body last written to the method (a method
        // never typed in shows the generator's default text instead).
        if (view != nullptr && !typed[id].IsEmpty() && Shown(view) != typed[id].str())
            opened += Kernel().GetName(id).GetString() + std::string(" opened at \"") + Shown(view) + "\"; ";
        return view;
    }
    std::string Step(unsigned seed, int step)
    {
        const std::vector<QLMKERNELID> methods = Methods();
        const QLMKERNELID any = methods.empty() ? 0 : methods[Roll(unsigned(methods.size()))];
        CommandManager& manager = app->GetCommandManager();
        std::ostringstream what;
        switch (Roll(10))
        {
        case 0:
        case 1:
        {
            if (any == 0)
                return "nothing to type in";
            CStdioFileView* view = OpenAnyBody(any);
            if (view == nullptr)
            {
                // Its class renamed since the last generation: the window says so.
                what << "Body of " << Kernel().GetName(any).GetString() << " not in its file";
                if (CStdioFileView* text = ActiveText())
                    CloseWindow(text);
                break;
            }
            QsciScintilla* editor = EditorOf(view);
            QLMMethod* method = Method(any);
            editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(method->GetBodyStart()),
                                  static_cast<long>(view->GetEditor().GetRangeEnd()));
            std::string body;
            for (unsigned line = 0, lines = 1 + Roll(3); line < lines; ++line)
            {
                const std::string text = "int v" + std::to_string(seed) + "_" + std::to_string(step) + "_" +
                                         std::to_string(line) + " = " + std::to_string(Roll(1000)) + ";";
                QTest::keyClicks(editor, text.c_str());
                QTest::keyClick(editor, Qt::Key_Return);
                body += text + "\n";
            }
            SaveKeys(view);
            typed[any] = CString(body);
            const bool close = Roll(2) == 0;
            if (close)
                CloseWindow(view);
            what << "typed " << Kernel().GetName(any).GetString() << (close ? ", closed" : ", left open");
            break;
        }
        case 2:
        {
            Show(train);
            QPushButton* add = Row<QPushButton>("Methods", "<New method>");
            if (add == nullptr)
                return "no new-method row";
            QTest::mouseClick(add, Qt::LeftButton);
            AfxPumpMessages();
            RefreshProperties();
            const std::vector<QLMKERNELID> now = Methods();
            if (!now.empty() && !typed.contains(now.back()))
                typed[now.back()] = Body(now.back());
            what << "new method";
            break;
        }
        case 3:
            if (any == 0)
                return "nothing to remove";
            what << "removed " << Kernel().GetName(any).GetString();
            RemoveOnClassPage(any);
            break;
        case 4:
        {
            const bool undo = Roll(2) == 0;
            if ((undo ? manager.GetUndoCount() : manager.GetRedoCount()) == 0)
                return "nothing to undo or redo";
            ActivateDiagram();
            Choose("&Edit", undo ? "&Undo" : "&Redo");
            RefreshProperties();
            what << (undo ? "undo" : "redo");
            break;
        }
        case 5:
        {
            const bool undo = Roll(2) == 0;
            const int count = undo ? manager.GetUndoCount() : manager.GetRedoCount();
            if (count == 0)
                return "empty list";
            const int row = int(Roll(unsigned(std::min(count, 8))));
            List(undo ? ID_EDIT_UNDO_LIST : ID_EDIT_REDO_LIST, row);
            what << (undo ? "undo list " : "redo list ") << row + 1 << " of " << count;
            break;
        }
        case 6:
        case 7:
            Generate();
            what << "generated";
            break;
        case 8:
        {
            Show(train);
            const CString name = Kernel().GetName(train) == "Train" ? "LongTrainName" : "Train";
            Type(Row<QLineEdit>("Name"), name.GetString());
            what << "renamed " << name.GetString();
            break;
        }
        default:
            if (any == 0)
                return "no body to look at";
            if (CStdioFileView* view = OpenAnyBody(any))
                CloseWindow(view);
            what << "Body of " << Kernel().GetName(any).GetString() << " opened, closed";
            break;
        }
        return what.str();
    }
    // Each method's body against the one last typed for it.
    std::string Differences()
    {
        std::ostringstream faults;
        for (const auto& [id, body] : typed)
            if (Method(id) != nullptr && Body(id) != body)
                faults << Kernel().GetName(id).GetString() << ": \"" << Body(id).GetString() << "\" for \""
                       << body.GetString() << "\"; ";
        if (OutputHolds("changed since it was written"))
            faults << "a program's write counted as the user's; ";
        faults << opened;
        return faults.str();
    }

    std::mt19937 engine;
    std::string opened; // Body windows that opened elsewhere than at their body
};

unsigned BodyWalkSeed(unsigned fallback)
{
    const char* text = std::getenv("QLM_BODY_WALK_SEED");
    return text != nullptr && *text != '\0' ? unsigned(std::strtoul(text, nullptr, 10)) : fallback;
}

} // namespace

TEST_F(MethodBodyWalk, RandomStepsWithBodyWindowsListsAndGenerationsKeepEveryBodyTyped)
{
    // Seed 16 once opened a window at generated text: a body saved while
    // another method of its file was removed, the removal then undone.
    std::string history;
    for (unsigned seed : {BodyWalkSeed(7u), 16u})
    {
        SCOPED_TRACE("seed " + std::to_string(seed) + " (QLM_BODY_WALK_SEED=" + std::to_string(seed) +
                     " replays it)");
        engine.seed(seed);
        history += "seed " + std::to_string(seed) + "\n";
        for (int step = 0; step < 40; ++step)
        {
            history += std::to_string(step) + " " + Step(seed, step) + "\n";
            ASSERT_EQ(Differences(), "") << history;
        }
    }
    Generate();
    ASSERT_EQ(Differences(), "") << history << "generated at the end";
    ExpectOnlyRecordedCode();
    ExpectBodiesKept("after the walk");
}
