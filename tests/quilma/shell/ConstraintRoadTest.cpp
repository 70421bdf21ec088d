// The property rows that open editors, used as a user uses them: a class
// drawn with the class tool and clicked, the "Invariants" row's button on its
// properties page, the constraint editor typed into and confirmed (a rejected
// text lands in the output window and comes back on the next opening); a
// method's "Body" row opening a temporary file or the moved source file.

#include "RoadTestSupport.h"

#include "quilma/commands/CommandManager.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/dialogs/COstrel.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMMethodBodyActions.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/ocl/ui/DlgInvariant.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/dialogs/CVexalorFoldersDlg.h"
#include "quilma/dialogs/DLGCodeGeneration.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/shell/CStdioFileView.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace
{

// Runs a class's constraint and a method's body through their property rows, from the click on a
// row's button to the stored model, the files on disk and the question asked on closing. SetUp
// opens the class diagram of a new module; DrawAndSelectClass then draws a class there, which the
// tests fill with constraints or methods. Modal dialogs are answered by hook.onDialog and message
// boxes from answers, so both must be set before the click that opens them. Later fixtures derive
// from this one to edit a body and close, or to generate code and edit its source.
class ConstraintRoad : public RoadTest
{
protected:
    // Set in the constructor so that the value is in place before RoadTest::SetUp runs.
    ConstraintRoad() { showFrame = false; }
    void SetUp() override
    {
        RoadTest::SetUp();
        // Reset for every test, so that nothing an earlier test left in the editor's shared state
        // reaches this one.
        DlgInvariant::ResetSharedState();
        module = Kernel().AddTopModule(0);
        view = OpenClassDiagram(module, &document);
        ASSERT_NE(document, nullptr);
        ASSERT_NE(view, nullptr);
    }
    // The entity's pages in the properties window.
    void Show(QLMProjectEntity* entity)
    {
        CPropertiesObject::GetPropertiesWnd()->RefreshLater(entity);
        RefreshProperties();
    }
    void ClickRow(const char* label)
    {
        QPushButton* button = Row<QPushButton>(label);
        // A failed ASSERT returns from this helper alone; the calling test goes on to its own
        // checks.
        ASSERT_NE(button, nullptr) << label;
        QTest::mouseClick(button, Qt::LeftButton);
        AfxPumpMessages();
    }
    std::vector<std::string> DocumentTitles()
    {
        std::vector<std::string> titles;
        for (CDocument* document : app->GetOpenDocuments())
            titles.emplace_back(document->GetTitle().GetString());
        return titles;
    }
    // The class drawn with the class tool, clicked, its page shown.
    QLMClass* DrawAndSelectClass()
    {
        // The tool is chosen first, so the first click places a class; the second click, on the
        // same point, selects it and brings its page into the properties window.
        ClickTool(ID_TOOL_CLASS);
        ClickAt(view, CPoint(200, 150));
        QLMClass* cls = nullptr;
        // The last class box in the document wins, which is the drawn one as long as a test draws
        // a single class. With no box the result stays null, and the callers assert on it.
        for (CObiectGrafic* object : document->GetObjectArray())
            if (auto* box = dynamic_cast<COMTClass*>(object))
                cls = dynamic_cast<QLMClass*>(Kernel().GetEntity(box->GetEntityId()));
        ClickAt(view, CPoint(200, 150));
        RefreshProperties();
        return cls;
    }
    // A click on the row's button with the editor scripted: what it showed,
    // then the keys typed over its text, then OK.
    CString EditThroughRow(const char* label, const char* keys)
    {
        CString shown;
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            auto* editor = dynamic_cast<DlgInvariant*>(dialog);
            // Another dialog opened by the same click is cancelled, so it cannot hold up the test.
            if (editor == nullptr)
                return IDCANCEL;
            // Read before any key is sent: this is the text the editor opened with, which the
            // function returns. It stays empty when the editor never opens.
            shown = editor->GetExpressionEditor().GetText();
            QWidget* text = CWnd::WidgetOf(editor->GetExpressionEditor().GetSafeHwnd());
            // Ctrl+A selects the old text, so the keys replace it instead of being added to it.
            QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(text, keys);
            AfxPumpMessages();
            QTest::mouseClick(CWnd::WidgetOf(editor->GetDlgItem(IDOK)->GetSafeHwnd()), Qt::LeftButton);
            AfxPumpMessages();
            return 0;
        };
        QPushButton* button = Row<QPushButton>(label);
        // EXPECT and a separate test for null stand here because ASSERT needs a function returning
        // void, and this one returns the text.
        EXPECT_NE(button, nullptr) << label;
        if (button != nullptr)
            QTest::mouseClick(button, Qt::LeftButton);
        AfxPumpMessages();
        RefreshProperties();
        return shown;
    }

    QLMKERNELID module = 0;
    CClassDiagDoc* document = nullptr;
    CClassDiagView* view = nullptr;
};

} // namespace

// A constraint typed in the editor is kept with the project, refused or not,
// though no diagram draws it: closing the project asks to save it.
TEST_F(ConstraintRoad, AnInvariantTypedInTheEditorMakesClosingAsk)
{
    QLMClass* cls = DrawAndSelectClass();
    ASSERT_NE(cls, nullptr);
    // One text the editor refuses and one it accepts: both must leave the project needing a save.
    for (const char* typed : {"1 >", "1 > 0"})
    {
        SCOPED_TRACE(typed);
        Show(cls);
        // Called after Show and before the edit, so the question on closing can be put down to the
        // edit alone.
        MarkSaved();
        EditThroughRow("Invariants", typed);
        EXPECT_TRUE(ClosingAsks());
    }
}

TEST_F(ConstraintRoad, AnInvariantTypedInTheEditorIsRejectedThenCorrected)
{
    QLMClass* cls = DrawAndSelectClass();
    ASSERT_NE(cls, nullptr);
    ASSERT_EQ(frame->GetProjectBar()->GetPropertiesWindow().GetObject(), cls);
    // Taken before both edits and compared at the end, so either edit adding an undo step would
    // show.
    const int undo = app->GetCommandManager().GetUndoCount();
    COstrel* output = frame->GetOutputCtrl();
    ASSERT_NE(output, nullptr);
    const LONG errors = output->GetNumberOfErrors();

    // The class has no invariant yet, so the editor opens empty.
    EXPECT_EQ(EditThroughRow("Invariants", "1 >"), CString());
    // Fetched once and read again after the second edit: the checks rely on the class keeping the
    // same object and changing its content.
    QLMSemanticInfo* invariant = cls->GetInvariant();
    EXPECT_EQ(invariant->IsValid(), 0);
    EXPECT_EQ(invariant->GetTranslation(), CString("<eroneus expression>"));
    EXPECT_EQ(output->GetNumberOfErrors(), errors + 1);
    EXPECT_TRUE(frame->GetOutputBar()->IsWindowVisible());

    // The rejected text comes back; corrected, it is kept with its comment.
    EXPECT_EQ(EditThroughRow("Invariants", "1 > 0 // always"), CString("1 >"));
    EXPECT_EQ(invariant->IsValid(), 1);
    EXPECT_EQ(invariant->GetExpression(), CString("1 > 0 // always"));
    EXPECT_NE(invariant->GetTranslation().Find("bClassInvariant"), -1);
    // Still one more than at the start: the refused text added its line, and the corrected one
    // added none.
    EXPECT_EQ(output->GetNumberOfErrors(), errors + 1);
    // A constraint edit builds no command.
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), undo);
}

TEST_F(ConstraintRoad, ABodyWithoutCodeOpensFromATemporaryFileThatGoesWithTheProject)
{
    QLMClass* cls = DrawAndSelectClass();
    ASSERT_NE(cls, nullptr);
    auto* method = dynamic_cast<QLMMethod*>(Kernel().GetEntity(Kernel().AddMethodTyped("draw", "int", cls->GetId())));
    ASSERT_NE(method, nullptr);
    // The project was never saved, so it is given a folder here; the temporary body file is
    // expected in it.
    Kernel().SetProjectDir(dir.string().c_str());
    Show(method);

    // No to the offer to generate code, which is the answer that leads to the temporary file.
    answers = {IDNO};
    ClickRow("Body");
    ASSERT_EQ(hook.messageBoxes.size(), 1u);
    EXPECT_NE(hook.messageBoxes[0].text.find("You didn't generate code for this method yet."), std::string::npos);
    // The name is the method's name, an underscore and its id, so a method draw with id 7 gives
    // draw_7.tmp. The id keeps methods of the same name apart.
    const fs::path temporary = dir / ("draw_" + std::to_string(method->GetId()) + ".tmp");
    ASSERT_TRUE(fs::is_regular_file(temporary));
    const std::string text = ReadBytes(temporary);
    // The recorded range is the body inside the file.
    ASSERT_LE(method->GetBodyEnd(), int(text.size()));
    EXPECT_LE(method->GetBodyStart(), method->GetBodyEnd());
    EXPECT_NE(text.substr(std::size_t(method->GetBodyStart()), std::size_t(method->GetBodyEnd() - method->GetBodyStart()))
                  .find("//Add your code here"),
              std::string::npos);
    // State 0 goes with a body that has no generated source; after code generation the last test
    // of the file expects 1.
    EXPECT_EQ(method->GetBodyTextState(), 0);
    const std::string title = std::string(cls->GetName().GetString()) + "::draw( ) body";
    const std::vector<std::string> titles = DocumentTitles();
    EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;

    answers = {IDNO};
    app->CloseProject();
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(ConstraintRoad, AMovedSourceFolderIsChosenOnceForEveryMethodUnderIt)
{
    QLMClass* cls = DrawAndSelectClass();
    ASSERT_NE(cls, nullptr);
    auto* draw = dynamic_cast<QLMMethod*>(Kernel().GetEntity(Kernel().AddMethodTyped("draw", "int", cls->GetId())));
    auto* size = dynamic_cast<QLMMethod*>(Kernel().GetEntity(Kernel().AddMethodTyped("size", "int", cls->GetId())));
    ASSERT_TRUE(draw != nullptr && size != nullptr);
    // The folder "old" is named but never created, so the path both methods are given below leads
    // nowhere.
    const fs::path old = dir / "old", moved = dir / "moved", empty = dir / "empty";
    for (const fs::path& folder : {moved, empty})
        fs::create_directories(folder);
    WriteBytes(moved / "Shape.cpp", "int Shape::draw()\n{\n\treturn 1;\n}\n");
    for (QLMMethod* method : {draw, size})
    {
        // Both methods point to the same missing file, so that one choice of folder can be seen to
        // move them together.
        method->SetBodyTextState(1);
        method->SetBodyFile((old / "Shape.cpp").string().c_str());
    }
    // Offset 19 lies just past the opening brace: the signature fills 0 to 16, the line break is
    // 17 and the brace 18.
    draw->SetBodyStart(19);
    draw->SetBodyEnd(29);
    Show(draw);

    // Not found, Yes, a folder without the file: the paths stay.
    std::vector<fs::path> choices = {empty, moved};
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        // Once the choices are used up the dialog is cancelled, so a repeated question cannot go
        // on for ever or read an empty list.
        if (dynamic_cast<CVexalorFoldersDlg*>(dialog) == nullptr || choices.empty())
            return IDCANCEL;
        dialog->SetDlgItemText(CVexalorFoldersDlg::kEdit, choices.front().string().c_str());
        choices.erase(choices.begin());
        return IDOK;
    };
    answers = {IDYES};
    ClickRow("Body");
    // Two messages: the question answered with Yes, then the notice that the chosen folder lacks
    // the file.
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1], "The file 'Shape.cpp' still can not be found.");
    EXPECT_EQ(draw->GetBodyFile(), CString((old / "Shape.cpp").string().c_str()));

    // Again with the folder that holds it: both methods move, the body opens.
    answers = {IDYES};
    ClickRow("Body");
    EXPECT_EQ(draw->GetBodyFile(), CString((moved / "Shape.cpp").string().c_str()));
    // The method size was neither shown nor clicked; its path follows because it named the same
    // missing file as draw.
    EXPECT_EQ(size->GetBodyFile(), CString((moved / "Shape.cpp").string().c_str()));
    const std::vector<std::string> titles = DocumentTitles();
    const std::string suffix = " - " + std::string(cls->GetName().GetString()) + "::draw( ) body";
    // Compared from the end because the title has a part before the " - ". The size test asks for
    // at least one character there.
    EXPECT_NE(std::find_if(titles.begin(), titles.end(),
                           [&](const std::string& t)
                           { return t.size() > suffix.size() && t.substr(t.size() - suffix.size()) == suffix; }),
              titles.end())
        << suffix;
    // The handler refers to the local list of choices, so it is taken off before that list goes.
    hook.onDialog = nullptr;
}

TEST(MethodBodyFile, TheTemporaryFileStaysInItsFolderWhateverTheName)
{
    struct Row
    {
        const char* name;
        const char* file;
    };
    // A slash in the name becomes an underscore and another one comes before the id, so
    // "operator/" begins with "operator__". The equals sign of "operator/=" is kept.
    const Row rows[] = {{"draw", "draw_"}, {"operator/", "operator__"}, {"operator/=", "operator_=_"}};
    for (const Row& row : rows)
    {
        QLMMethod method;
        method.SetName(row.name);
        const CString path = MethodBodyTemporaryPath(&method, "/models/shop");
        // "/models/shop/" has 13 characters, so Left(13) is the folder and Mid(13) the bare file
        // name, where a slash would mean another folder.
        EXPECT_EQ(path.Left(13), CString("/models/shop/")) << row.name;
        EXPECT_EQ(path.Mid(13).Find('/'), -1) << row.name;
        EXPECT_EQ(path.Mid(13, CString(row.file).GetLength()), CString(row.file)) << row.name;
    }
}

namespace
{

// What closing the project does with a body edited in its text window.
struct CloseRow
{
    // The button given to the question that closing the project asks.
    int answer;
    // Whether the typed text is found in the method's body once the project is opened again.
    bool bodyKept;
};

// Adds the parameter to the constraint fixture, so each row runs with a freshly drawn class and a
// project of its own.
class BodyWindowClose : public ConstraintRoad, public ::testing::WithParamInterface<CloseRow>
{
};

} // namespace

TEST_P(BodyWindowClose, YesWritesTheBodyBackBeforeSavingAndNoDiscardsIt)
{
    QLMClass* cls = DrawAndSelectClass();
    ASSERT_NE(cls, nullptr);
    // The id is kept, not just the pointer: closing the project ends its entities, and the method
    // is looked up by id in the reopened one.
    const QLMKERNELID id = Kernel().AddMethodTyped("draw", "int", cls->GetId());
    chosenPaths = {(dir / "Road").string()};
    // Saved before the edit, so the project has a file that can be reopened whichever answer is
    // given.
    app->OnSaveProjectAs();
    ASSERT_TRUE(fs::exists(dir / "Road" / "Road.prj"));
    auto* method = dynamic_cast<QLMMethod*>(Kernel().GetEntity(id));
    ASSERT_NE(method, nullptr);
    Show(method);
    answers = {IDNO};
    ClickRow("Body");
    CDocument* body = nullptr;
    for (CDocument* document : app->GetOpenDocuments())
        if (document->GetTitle().Find("::draw( ) body") >= 0)
            body = document;
    ASSERT_NE(body, nullptr);
    POSITION pos = body->GetFirstViewPosition();
    CView* view = body->GetNextView(pos);
    QsciScintilla* editor = view != nullptr ? view->GetWidget()->findChild<QsciScintilla*>() : nullptr;
    ASSERT_NE(editor, nullptr);
    // The caret goes to the start of the recorded body, so the typed text falls inside the part
    // that belongs to the method.
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(method->GetBodyStart()));
    QTest::keyClicks(editor, "int n = 0; ");
    AfxPumpMessages();

    // Only the text changed, and still the close asks.
    const std::size_t asked = hook.messageBoxes.size();
    answers = {GetParam().answer};
    ASSERT_TRUE(app->CloseProject());
    ASSERT_EQ(hook.messageBoxes.size(), asked + 1);

    ASSERT_TRUE(app->OpenProjectFile((dir / "Road" / "Road.prj").string().c_str()));
    method = dynamic_cast<QLMMethod*>(Kernel().GetEntity(id));
    ASSERT_NE(method, nullptr);
    // Find gives -1 when the text is missing, so the comparison turns its result into found or not
    // found and matches it with the row.
    EXPECT_EQ(method->GetBody()->GetExpression().Find("int n = 0;") >= 0, GetParam().bodyKept)
        << method->GetBody()->GetExpression().GetString();
}

// Yes must bring the typed text back after reopening; No must lose it.
INSTANTIATE_TEST_SUITE_P(Answers, BodyWindowClose,
                         ::testing::Values(CloseRow{IDYES, true}, CloseRow{IDNO, false}));

namespace
{

// The whole road of a class invariant: members made on the class's pages,
// the invariant refused then accepted, code generated from the Tools menu,
// and the method's body edited in its source window.
class InvariantToCode : public ConstraintRoad
{
protected:
    // Each step as the fixture's, then the properties window's refresh.
    void Press(QPushButton* button)
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        AfxPumpMessages();
        RefreshProperties();
    }
    void Type(QLineEdit* edit, const char* text)
    {
        // The class name is needed: this method hides the inherited one, and a plain call would
        // come back here.
        RoadTest::Type(edit, text);
        RefreshProperties();
    }
    void Pick(QComboBox* combo, const char* choice)
    {
        RoadTest::Pick(combo, choice);
        RefreshProperties();
    }
};

} // namespace

TEST_F(InvariantToCode, TheInvariantReachesTheGeneratedMethodAndItsBodyIsEditedThere)
{
    // EditThroughRow puts its own dialog handler in place and leaves it there, so the standard one
    // is kept here and put back before the project is saved.
    const auto standardDialogs = hook.onDialog;
    QLMClass* cls = DrawAndSelectClass();
    ASSERT_NE(cls, nullptr);
    COstrel* output = frame->GetOutputCtrl();
    ASSERT_NE(output, nullptr);

    // Attribute a (Integer) and method m, made and named on the pages.
    Press(Row<QPushButton>("Attributes", "<New attribute>"));
    ASSERT_EQ(cls->GetAttributes().GetSize(), 1);
    Type(Row<QLineEdit>("Attribute properties", "Name"), "a");
    Pick(Row<QComboBox>("Attribute properties", "Type"), "Integer");
    EXPECT_EQ(cls->GetAttributes()[0]->GetName(), CString("a"));
    // "Owner" leads from the attribute's page back to the class's, where the "Methods" rows are
    // found.
    Press(Row<QPushButton>("Attribute properties", "Owner"));
    Press(Row<QPushButton>("Methods", "<New method>"));
    ASSERT_EQ(cls->GetMethods().GetSize(), 1);
    QLMMethod* method = cls->GetMethods()[0];
    Type(Row<QLineEdit>("Method properties", "Name"), "m");
    EXPECT_EQ(method->GetName(), CString("m"));
    Press(Row<QPushButton>("Method properties", "Owner"));

    // Refused with one error line, then accepted.
    const LONG errors = output->GetNumberOfErrors();
    // The comparison lacks its right side, so it must be refused; the next edit types it whole.
    EditThroughRow("Invariants", "self.a >");
    EXPECT_EQ(output->GetNumberOfErrors(), errors + 1);
    EXPECT_EQ(cls->GetInvariant()->IsValid(), 0);
    EditThroughRow("Invariants", "self.a > 0");
    EXPECT_EQ(cls->GetInvariant()->IsValid(), 1);
    EXPECT_EQ(output->GetNumberOfErrors(), errors + 1);
    hook.onDialog = standardDialogs;

    // Saved, then generated from the Tools menu.
    chosenPaths = {(dir / "Road").string()};
    app->OnSaveProjectAs();
    ASSERT_TRUE(fs::exists(dir / "Road" / "Road.prj"));
    auto others = hook.onDialog;
    hook.onDialog = [others](CDialog* dialog) -> INT_PTR
    { return dynamic_cast<DLGCodeGeneration*>(dialog) != nullptr ? IDOK : others(dialog); };
    Choose("&Tools", "&Automatic code generation");
    hook.onDialog = others;
    ASSERT_FALSE(method->GetBodyFile().IsEmpty());
    // The recorded path may be relative; it is then taken from the project's folder, not from the
    // folder the test runs in.
    fs::path source(method->GetBodyFile().GetString());
    if (source.is_relative())
        source = dir / "Road" / source;
    const std::string generated = ReadBytes(source);
    EXPECT_NE(generated.find("bClassInvariant"), std::string::npos) << generated;
    // Read before the edit, because it serves both to place the caret and to build the expected
    // file, and must mean the same spot in each.
    const int start = method->GetBodyStart();
    ASSERT_GT(start, 0);

    // "Body" opens the generated source at the body; typed, Ctrl+S.
    Show(method);
    ClickRow("Body");
    CMDIChildWnd* child = frame->MDIGetActive();
    auto* bodyView = child != nullptr ? dynamic_cast<CStdioFileView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(bodyView, nullptr);
    EXPECT_EQ(bodyView->GetMethod(), method);
    QsciScintilla* editor = bodyView->GetWidget()->findChild<QsciScintilla*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isReadOnly());
    // The editor must hold exactly the generated bytes, otherwise the recorded offset would point
    // to another place in its text.
    EXPECT_EQ(editor->text().toStdString(), generated);
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(start));
    QTest::keyClicks(editor, "int k = 1; ");
    // Sent to the main window and not to the editor, so the save goes by the frame's shortcut.
    QTest::keyClick(frame->GetWidget(), Qt::Key_S, Qt::ControlModifier);
    AfxPumpMessages();
    // The same text is inserted at the same offset in the old content; comparing the whole file
    // also shows that nothing around the body changed.
    std::string expected = generated;
    expected.insert(std::size_t(start), "int k = 1; ");
    EXPECT_EQ(ReadBytes(source), expected);
    // Position 0, not merely found: the text was typed at the very start of the body and must come
    // first in the model too.
    EXPECT_EQ(method->GetBody()->GetExpression().Find("int k = 1; "), 0)
        << method->GetBody()->GetExpression().GetString();
}

TEST_F(InvariantToCode, YesToTheBodyQuestionGeneratesTheCodeAndOpensTheBodyThere)
{
    QLMClass* cls = DrawAndSelectClass();
    ASSERT_NE(cls, nullptr);
    auto* method = dynamic_cast<QLMMethod*>(Kernel().GetEntity(Kernel().AddMethodTyped("draw", "int", cls->GetId())));
    ASSERT_NE(method, nullptr);
    chosenPaths = {(dir / "Road").string()};
    app->OnSaveProjectAs();
    ASSERT_TRUE(fs::exists(dir / "Road" / "Road.prj"));
    Show(method);

    int optionsShown = 0;
    auto others = hook.onDialog;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        if (dynamic_cast<DLGCodeGeneration*>(dialog) == nullptr)
            return others(dialog);
        // Counted so that the test can tell one opening of the options from none or from a second
        // one.
        ++optionsShown;
        return IDOK;
    };
    answers = {IDYES};
    ClickRow("Body");
    // The handler refers to locals of the test, so the former one is put back once the click is
    // done.
    hook.onDialog = others;
    EXPECT_EQ(optionsShown, 1);
    ASSERT_FALSE(Messages().empty());
    EXPECT_NE(Messages()[0].find("You didn't generate code for this method yet."), std::string::npos);
    // State 1 marks a body that lives in generated source, the counterpart of the 0 expected with
    // a temporary file.
    EXPECT_EQ(method->GetBodyTextState(), 1);
    CMDIChildWnd* child = frame->MDIGetActive();
    auto* bodyView = child != nullptr ? dynamic_cast<CStdioFileView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(bodyView, nullptr);
    EXPECT_EQ(bodyView->GetMethod(), method);
    EXPECT_TRUE(frame->GetTextToolBar()->IsWindowVisible());
    // No temporary file: the generated source is shown.
    EXPECT_FALSE(fs::exists(dir / "Road" / ("draw_" + std::to_string(method->GetId()) + ".tmp")));
}
