// Source-text windows as the user meets them: a class's header shown
// read-only, a method body edited and saved with Ctrl+S, windows closed, and
// a save that cannot obtain the text.
#include "AppTestSupport.h"

#include "framework/ui/CCmdUI.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CChildFrame.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CStdioFileDoc.h"
#include "quilma/shell/CStdioFileView.h"
#include "quilma/dialogs/CEditToolBar.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>

namespace
{

// "Sensor.cpp": two method bodies; "read"'s is bytes 27-37 ("{ return; }" less its last byte).
const std::string kSource = "#include \"Sensor.h\"\n\nvoid r()\n{ return; }\nvoid w()\n{ }\n";

} // namespace

// Opens source files in the application's text windows, types and sends commands there as a user
// would, and compares the bytes on disk, the message boxes and the method's stored body with what
// is expected. Open yields the document, View its first view and Editor the Scintilla control
// inside that view. OpenBody ties a window to a method's range of bytes, and it has to set the
// range and bind the view before the text is loaded for editing. Ctrl+S goes to the main frame, so
// a save takes the application's own route to the active window.
class SourceWindow : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
    }
    // Null when nothing opened or when the document is of another kind.
    CStdioFileDoc* Open(const fs::path& path)
    {
        auto* document = dynamic_cast<CStdioFileDoc*>(app->OpenDocumentFile(path.string().c_str()));
        AfxPumpMessages();
        return document;
    }
    static CStdioFileView* View(CDocument* document)
    {
        // GetNextView advances the position it is given, so it needs a variable of its own.
        POSITION pos = document->GetFirstViewPosition();
        return dynamic_cast<CStdioFileView*>(document->GetNextView(pos));
    }
    // Null also when the view exists but holds no Scintilla control, which the test of the absent
    // component uses.
    static QsciScintilla* Editor(CDocument* document)
    {
        CStdioFileView* view = View(document);
        return view != nullptr ? view->GetWidget()->findChild<QsciScintilla*>() : nullptr;
    }
    void CtrlS()
    {
        QTest::keyClick(MainFrame()->GetWidget(), Qt::Key_S, Qt::ControlModifier);
        AfxPumpMessages();
    }
    BOOL Enabled(UINT id)
    {
        CCmdUIState state;
        state.m_nID = id;
        // Asks the frame's update handlers as a menu or toolbar would. TRUE disables a command
        // that has no handler, so an unhandled command counts as not enabled.
        state.DoUpdate(MainFrame(), TRUE);
        return state.m_bEnabled;
    }
    // A method whose body is the range of "Sensor.cpp", shown in its window.
    CStdioFileDoc* OpenBody(QLMMethod& method, const fs::path& path, int start, int end)
    {
        // Start is the offset of the opening brace and end is one past the closing brace, so the
        // length of the body is end minus start.
        method.SetBodyFile(path.string().c_str());
        method.SetBodyStart(start);
        method.SetBodyEnd(end);
        CStdioFileDoc* document = Open(path);
        if (document == nullptr)
            return nullptr;
        View(document)->SetMethodSource(&method, 1);
        // Open has already loaded the file once, but before the view knew its method. The second
        // load runs with the method bound, so the order of these two calls matters.
        document->OnOpenDocument(path.string().c_str());
        return document;
    }
};

TEST_F(SourceWindow, AClassHeaderIsReadOnlyButCopiesAndCtrlSLeavesItAsItWas)
{
    const fs::path header = dir / "Sensor.h";
    // The CR LF line ends are deliberate: the comparison of bytes at the end would also catch a
    // save that only changed the line ends.
    const std::string bytes = "class Sensor\r\n{\r\n};\r\n";
    WriteBytes(header, bytes);
    CStdioFileDoc* document = Open(header);
    ASSERT_NE(document, nullptr);
    QLMSimpleClass sensor("Sensor");
    // Makes the class the owner of the view and turns its editor read-only, as the checks below
    // show.
    Kernel().GetApplication()->ShowClassHeader(document, &sensor);
    QsciScintilla* editor = Editor(document);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(View(document)->GetOwner(), &sensor);
    EXPECT_TRUE(editor->isReadOnly());

    EXPECT_FALSE(Enabled(ID_QLM_EDIT_CUT));
    EXPECT_FALSE(Enabled(ID_QLM_EDIT_PASTE));
    EXPECT_TRUE(Enabled(ID_QLM_EDIT_COPY));
    EXPECT_FALSE(Enabled(ID_QLM_FILE_PRINT_PREVIEW));
    EXPECT_FALSE(Enabled(ID_EDIT_DELETE));
    // Sent directly as a command, so it arrives whatever state its menu item is in; the answer is
    // a message, not a replace dialog.
    MainFrame()->SendMessage(WM_COMMAND, ID_QLM_EDIT_REPLACE);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Sorry,this text is Read-Only"});

    editor->setSelection(0, 0, 0, 5);
    QTest::keyClick(MainFrame()->GetWidget(), Qt::Key_C, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "class");
    // A read-only editor ignores the keys, so the save that follows has nothing new to write.
    QTest::keyClicks(editor, "typed");
    CtrlS();
    EXPECT_EQ(ReadBytes(header), bytes);

    CString caption;
    View(document)->GetParentFrame()->GetWindowText(caption);
    EXPECT_STREQ(caption.GetString(), "Code for Sensor.h");
}

TEST_F(SourceWindow, AnEditedBodySavedWithCtrlSGoesToTheFileAndTheMethod)
{
    const fs::path source = dir / "Sensor.cpp";
    WriteBytes(source, kSource);
    QLMMethod method("r");
    // The include line has 19 characters, two line feeds make 21, and "void r()" with its line
    // feed makes 30, so start is 30. The body is 11 characters long and ends at 41.
    const int start = int(kSource.find("{ return; }"));
    CStdioFileDoc* document = OpenBody(method, source, start, start + 11);
    ASSERT_NE(document, nullptr);
    QsciScintilla* editor = Editor(document);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isReadOnly());
    EXPECT_TRUE(Enabled(ID_QLM_EDIT_PASTE));

    // Typed before the body: refused; inside it: kept.
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
    // Position 0 lies outside the body's range. The expected file text below has no "x" in it, so
    // a key that slipped through would fail the comparison.
    QTest::keyClicks(editor, "x");
    // Offset 32, just behind the brace and the space and before "return".
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(start + 2));
    QTest::keyClicks(editor, "int n = 0; ");
    CtrlS();
    std::string expected = kSource;
    expected.insert(std::size_t(start + 2), "int n = 0; ");
    EXPECT_EQ(ReadBytes(source), expected);
    // The 11 characters typed push the end along: 30 + 11 + 11 = 52, again one past the closing
    // brace.
    EXPECT_EQ(method.GetBodyEnd(), start + 22);
    // The method in the model gets the new text as well, not just the file.
    EXPECT_STREQ(method.GetBody()->GetExpression().GetString(), "{ int n = 0; return; }");
    EXPECT_TRUE(Messages().empty());
}

// Another program saved the source file after the window read it: Ctrl+S
// asks first; No leaves their file, Yes writes the window's text.
TEST_F(SourceWindow, ABodySavedOverAFileChangedElsewhereAsksFirst)
{
    const fs::path source = dir / "Sensor.cpp";
    WriteBytes(source, kSource);
    QLMMethod method("r");
    const int start = int(kSource.find("{ return; }"));
    CStdioFileDoc* document = OpenBody(method, source, start, start + 11);
    ASSERT_NE(document, nullptr);
    QsciScintilla* editor = Editor(document);
    ASSERT_NE(editor, nullptr);
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(start + 2));
    QTest::keyClicks(editor, "int n = 0; ");
    // Their save: a new file renamed over the old one.
    const std::string theirs = kSource + "void x()\n{ }\n";
    // Written under another name and then renamed, so the source path holds a different file with
    // different content, as after a save by an editor that replaces files.
    WriteBytes(dir / "Sensor.cpp.theirs", theirs);
    fs::rename(dir / "Sensor.cpp.theirs", source);
    // No has to come first: it leaves the edit unsaved, so the second Ctrl+S meets the same
    // conflict and asks again. Yes would end the conflict.
    for (const int answer : {IDNO, IDYES})
    {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        answers = {answer};
        // Cleared each round, so that exactly one question per Ctrl+S is expected.
        hook.messageBoxes.clear();
        CtrlS();
        EXPECT_EQ(Messages(), std::vector<std::string>{source.string() +
                                                       " was changed on disk since this window read or last saved it, "
                                                       "by another program or window.\n\nDo you want to overwrite it "
                                                       "with the changes made here?\nNo saves nothing and keeps your "
                                                       "changes here."});
        // Their bytes must still be there after No and must be gone after Yes; one comparison
        // covers both answers.
        EXPECT_EQ(ReadBytes(source) == theirs, answer == IDNO);
    }
    // Checked after the round with Yes, when the save has gone through and reached the method too.
    EXPECT_STREQ(method.GetBody()->GetExpression().GetString(), "{ int n = 0; return; }");
    // Its own save is no change of another's.
    hook.messageBoxes.clear();
    // The window must take the file it has just written as its new point of comparison, or each
    // later save would ask again.
    CtrlS();
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SourceWindow, TextsThatMayNotBeSavedAreNot)
{
    const fs::path source = dir / "Sensor.cpp";
    struct Case
    {
        const char* name;
        short state;        // the method's code origin
        const char* title;  // the document's title, when set
        // Whether the editor is expected to refuse typing.
        bool readOnly;
    };
    // Two different barriers: in the first case the editor itself is read-only, while in the
    // second it accepts typing and only the save leaves the file alone.
    const Case cases[] = {
        {"imported by the analyser", 2, nullptr, true},
        {"reverse engineered", 0, "Reverse Engineered Sensor.cpp", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteBytes(source, kSource);
        QLMMethod method("r");
        // Set before the window opens, because the read-only state is settled when the body is
        // loaded.
        method.SetBodyTextState(c.state);
        const int start = int(kSource.find("{ return; }"));
        CStdioFileDoc* document = OpenBody(method, source, start, start + 11);
        ASSERT_NE(document, nullptr);
        if (c.title != nullptr)
            document->SetTitle(c.title);
        QsciScintilla* editor = Editor(document);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->isReadOnly(), c.readOnly);
        editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(start + 2));
        // Typed inside the body's range, so the position is not what keeps the text out of the
        // file.
        QTest::keyClicks(editor, "zz");
        CtrlS();
        EXPECT_EQ(ReadBytes(source), kSource);
        // The method is local to this round, so its window is closed before the method goes; the
        // next round then opens the same path afresh.
        document->OnCloseDocument();
    }
}

// A closed body window is gone: it holds neither the method nor the file.
TEST_F(SourceWindow, ClosingAnEditedBodyWindowWritesItBackAndClosesIt)
{
    const fs::path source = dir / "Sensor.cpp";
    WriteBytes(source, kSource);
    QLMMethod method("r");
    const int start = int(kSource.find("{ return; }"));
    CStdioFileDoc* document = OpenBody(method, source, start, start + 11);
    ASSERT_NE(document, nullptr);
    QsciScintilla* editor = Editor(document);
    ASSERT_NE(editor, nullptr);
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(start + 1));
    QTest::keyClicks(editor, "/*c*/");
    // Closes the window through its frame. There is no Ctrl+S in this test, so the write comes
    // from the closing alone.
    View(document)->GetParentFrame()->SendMessage(WM_CLOSE);
    AfxPumpMessages();
    const std::vector<CDocument*> open = app->GetOpenDocuments();
    // The pointer is only compared, not followed, since the document may have been destroyed by
    // the close.
    EXPECT_EQ(std::find(open.begin(), open.end(), document), open.end());
    std::string expected = kSource;
    expected.insert(std::size_t(start + 1), "/*c*/");
    EXPECT_EQ(ReadBytes(source), expected);
}

TEST_F(SourceWindow, WithoutTheComponentCtrlSSaysSoAndLeavesTheFileAsItWas)
{
    // Points the component registry at a file this test does not create, so the editor component
    // cannot be found. It has to happen before the window opens, which is when the editor is made.
    CComRegistry::SetPathForTests((dir / "empty-components.ini").string());
    const fs::path source = dir / "Sensor.cpp";
    WriteBytes(source, kSource);
    QLMMethod method("r");
    CStdioFileDoc* document = OpenBody(method, source, 0, 5);
    ASSERT_NE(document, nullptr);
    // The document and its window still open; just the editor inside is lacking.
    EXPECT_EQ(Editor(document), nullptr);
    CtrlS();
    // Asserted before the first message is read, since the list could be empty.
    ASSERT_EQ(Messages().size(), 1u);
    // Only the path is required, so the rest of the message can be reworded without breaking the
    // test.
    EXPECT_NE(Messages()[0].find(source.string()), std::string::npos) << Messages()[0];
    EXPECT_EQ(ReadBytes(source), kSource);
}

TEST_F(SourceWindow, CppFilesOfOtherExtensionsOpenAsTextWindows)
{
    const struct
    {
        const char* name;
        UINT templateResource;
    } rows[] = {
        {"a.cc", IDR_TEXT_CPP}, {"a.cxx", IDR_TEXT_CPP}, {"a.hh", IDR_TEXT_H}, {"a.hpp", IDR_TEXT_H},
        {"a.hxx", IDR_TEXT_H},  {"a.cpp", IDR_TEXT_CPP}, {"a.h", IDR_TEXT_H},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        WriteBytes(dir / row.name, "int a;\n");
        // The choice of template is checked apart from the opening, so a failure shows whether the
        // extension or the window is at fault. The plain .cpp and .h rows set the standard the
        // other extensions must match.
        CDocTemplate* chosen = app->GetBestDocTemplate((dir / row.name).string().c_str());
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->GetResourceID(), row.templateResource);
        CStdioFileDoc* document = Open(dir / row.name);
        ASSERT_NE(document, nullptr);
        ASSERT_NE(Editor(document), nullptr);
        EXPECT_EQ(Editor(document)->text().toStdString(), "int a;\n");
        // Closed each round so that the windows do not pile up.
        document->OnCloseDocument();
    }
}

TEST_F(SourceWindow, ASourceWindowShowsTheTextToolbarAndADiagramBringsItsToolsBack)
{
    auto* frame = dynamic_cast<CMainFrame*>(MainFrame());
    ASSERT_NE(frame, nullptr);
    const QLMKERNELID module = Kernel().AddTopModule(0);
    static const OwnDiagramKind kind{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true, true};
    ASSERT_NE(OpenOwnDiagram(module, Kernel().GetRootModule(), kind), nullptr);
    AfxPumpMessages();
    // Kept so that this same window can be activated again after the text window has taken its
    // place.
    CMDIChildWnd* diagram = frame->MDIGetActive();
    ASSERT_NE(diagram, nullptr);
    const auto bars = [frame]
    {
        // The comparisons with FALSE turn each BOOL, which is an int, into a bool; a braced list
        // would reject the narrowing otherwise.
        return std::vector<bool>{frame->GetStandardToolBar()->IsWindowVisible() != FALSE,
                                 frame->GetToolsToolBar()->IsWindowVisible() != FALSE,
                                 frame->GetFormatToolBar()->IsWindowVisible() != FALSE,
                                 frame->GetTextToolBar()->IsWindowVisible() != FALSE};
    };
    // standard, tools, format, text
    EXPECT_EQ(bars(), (std::vector<bool>{true, true, true, false}));

    const fs::path header = dir / "Sensor.h";
    WriteBytes(header, "class Sensor\n{\n};\n");
    CStdioFileDoc* document = Open(header);
    ASSERT_NE(document, nullptr);
    // Opening the text window is enough to swap the bars: tools and format go, text comes,
    // standard stays.
    EXPECT_EQ(bars(), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(frame->GetViewKind(), CMainFrame::kOtherKind);
    CFlatToolBar* text = frame->GetTextToolBar();
    std::vector<UINT> ids;
    for (int i = 0; i < text->GetCount(); ++i)
        ids.push_back(text->GetItemID(i));
    // The 0 is the separator between the clipboard buttons and Find.
    EXPECT_EQ(ids, (std::vector<UINT>{ID_QLM_EDIT_CUT, ID_QLM_EDIT_COPY, ID_QLM_EDIT_PASTE, 0, ID_QLM_EDIT_FIND}));

    // The bar's Copy button reaches the text window.
    QsciScintilla* editor = Editor(document);
    ASSERT_NE(editor, nullptr);
    editor->setSelection(0, 0, 0, 5);
    // Emptied first, so "class" can only get there through the click on the button.
    QApplication::clipboard()->clear();
    CRect r;
    // The button is found by its command, so the click does not depend on its place in the bar.
    text->GetItemRect(text->CommandToIndex(ID_QLM_EDIT_COPY), &r);
    QTest::mouseClick(text->GetWidget(), Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
    AfxPumpMessages();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "class");

    // The diagram made active again: its tools are back, the text bar goes.
    frame->MDIActivate(diagram);
    AfxPumpMessages();
    EXPECT_EQ(frame->GetViewKind(), CMainFrame::kClassKind);
    EXPECT_EQ(bars(), (std::vector<bool>{true, true, true, false}));
    // The tools bar must be filled for a class diagram again, not merely be visible; the button at
    // index 2 stands for the whole set.
    EXPECT_EQ(frame->GetToolsToolBar()->GetItemID(2), UINT(ID_TOOL_CLASS));

    // Every activation of a text window shows its bar, the standard one too.
    frame->ShowControlBar(frame->GetStandardToolBar(), FALSE, FALSE);
    frame->MDIActivate(View(document)->GetParentFrame());
    AfxPumpMessages();
    EXPECT_EQ(bars(), (std::vector<bool>{true, false, false, true}));
}

// A body window that opens takes the keyboard: what is typed next goes into
// the body, not into the window that had the keyboard before.
TEST_F(SourceWindow, ABodyWindowThatOpensTakesTheKeyboard)
{
    const fs::path source = dir / "Sensor.cpp";
    WriteBytes(source, kSource);
    QLMMethod method("r");
    const int start = int(kSource.find("{ return; }"));
    // The range is set by hand instead of through OpenBody, because binding the view to the method
    // is the job of ShowMethodBody, which is under test here.
    method.SetBodyFile(source.string().c_str());
    method.SetBodyStart(start);
    method.SetBodyEnd(start + 11);
    CStdioFileDoc* document = Open(source);
    ASSERT_NE(document, nullptr);
    // Qt reports a focus widget only within an active window, so the frame is shown and activated
    // before the focus is looked at.
    MainFrame()->ShowWindow(SW_SHOW);
    QApplication::setActiveWindow(MainFrame()->GetWidget());
    // The keyboard elsewhere (the project bar's tree), as while a diagram is worked on.
    CWnd* tree = dynamic_cast<CMainFrame*>(MainFrame())->GetProjectBar();
    ASSERT_NE(tree, nullptr);
    tree->SetFocus();
    Kernel().GetApplication()->ShowMethodBody(document, &method, " - r", FALSE);
    AfxPumpMessages();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QWidget* body = View(document)->GetWidget();
    // The focus may sit on the view's widget or on a child such as the editor; either way the keys
    // reach the body.
    EXPECT_TRUE(focus == body || body->isAncestorOf(focus)) << focus->metaObject()->className();
    QsciScintilla* editor = Editor(document);
    ASSERT_NE(editor, nullptr);
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(start + 2));
    // Sent to whatever widget has the focus and not to the editor by name; otherwise the text
    // would arrive even if the window had not taken the keyboard.
    QTest::keyClicks(focus, "n; ");
    AfxPumpMessages();
    EXPECT_NE(editor->text().toStdString().find("{ n; return; }"), std::string::npos) << "typed into the body";
    // Closed unsaved while the method still lives.
    document->SetModifiedFlag(FALSE);
    document->OnCloseDocument();
}
