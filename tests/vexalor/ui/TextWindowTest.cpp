// The analyser's text windows as a user meets them: a file opened, typed
// into and saved with Ctrl+S, closed with and without edits; a save that
// cannot obtain the text leaves the file as it was; a window whose file could
// not be read takes no typing and says why; typing reaches the window just
// opened or activated without a click.
#include "AppFixture.h"

#include "vexalor/ui/CFileDlg.h"
#include "vexalor/ui/CTextEditDoc.h"
#include "vexalor/ui/CTextEditView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

struct LineEndCase
{
    const char* name;
    std::string bytes;    // the file
    std::string expected; // after "X" typed at the start of line index 1 and Ctrl+S
};

const LineEndCase kLineEnds[] = {
    {"crlf", "one\r\ntwo\r\nthree\r\n", "one\r\nXtwo\r\nthree\r\n"},
    {"lf", "one\ntwo\nthree\n", "one\nXtwo\nthree\n"},
    {"no final end", "one\ntwo\nthree", "one\nXtwo\nthree"},
    {"latin-1 byte", "caf\xe9\n\xe9t\xe9\n", "caf\xe9\nX\xe9t\xe9\n"},
    {"nul", std::string("a\0b\nc\0d\n", 8), std::string("a\0b\nXc\0d\n", 9)},
    {"mixed ends", "one\r\ntwo\nthree\r\n", "one\r\nXtwo\nthree\r\n"},
};

} // namespace

class TextWindow : public VexalorAppTest
{
protected:
    CTextEditDoc* Open(const std::string& path)
    {
        auto* doc = dynamic_cast<CTextEditDoc*>(m_app->OpenDocumentFile(path.c_str()));
        AfxPumpMessages();
        return doc;
    }
    void CtrlS() { QTest::keyClick(frame->GetWidget(), Qt::Key_S, Qt::ControlModifier); }
    // Types into the editor at (line, index) as the keyboard does.
    void TypeAt(int line, int index, const char* text)
    {
        QsciScintilla* editor = ActiveEditor();
        ASSERT_NE(editor, nullptr);
        editor->setCursorPosition(line, index);
        QTest::keyClicks(editor, text);
    }
};

TEST_F(TextWindow, WithoutTheComponentCtrlSRefusesAndLeavesTheFileAsItWas)
{
    const std::string path = Write("kept.cpp", "int kept;\n");
    ASSERT_NE(Open(path), nullptr);
    ASSERT_EQ(ActiveEditor(), nullptr);
    CtrlS();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find(path), std::string::npos) << Messages()[0];
    EXPECT_EQ(Read(path), "int kept;\n");
}

TEST_F(TextWindow, AfterAFailedLoadCtrlSRefusesAndLeavesTheFileAsItWas)
{
    UseEditorComponent();
    const std::string path = Write("kept.cpp", "int kept;\n");
    ASSERT_NE(Open(path), nullptr);
    auto* view = dynamic_cast<CTextEditView*>(ActiveView());
    ASSERT_NE(view, nullptr);
    // The control is asked to load a file it cannot read: it then holds no line.
    view->GetEditor().SetFileName((m_dir / "gone.cpp").c_str());
    EXPECT_FALSE(view->GetEditor().HasLine(0));
    CtrlS();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find(path), std::string::npos) << Messages()[0];
    EXPECT_EQ(Read(path), "int kept;\n");
}

TEST_F(TextWindow, AWindowWhoseFileCouldNotBeReadTakesNoTypingAndSaysWhy)
{
    UseEditorComponent();
    frame->ShowWindow(SW_SHOW);
    const std::string path = Write("kept.cpp", "int kept;\n");
    ASSERT_NE(Open(path), nullptr);
    auto* view = dynamic_cast<CTextEditView*>(ActiveView());
    ASSERT_NE(view, nullptr);
    QsciScintilla* editor = ActiveEditor();
    ASSERT_NE(editor, nullptr);
    const std::string gone = (m_dir / "gone.cpp").string();
    view->GetEditor().SetFileName(gone.c_str());
    AfxPumpMessages();

    // Typing, Enter, Delete and Ctrl+V change nothing.
    QApplication::clipboard()->setText("pasted");
    editor->setFocus();
    QTest::keyClicks(editor, "typed");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(editor->text().toStdString(), "");

    // The reason shows above the text, covering none of it.
    auto* notice = view->GetWidget()->findChild<QLabel*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    const std::string said = notice->text().toStdString();
    EXPECT_NE(said.find(gone), std::string::npos) << said;
    EXPECT_NE(said.find("No such file or directory"), std::string::npos) << said;
    EXPECT_NE(said.find("read-only"), std::string::npos) << said;
    EXPECT_GT(notice->height(), 0);
    EXPECT_GE(editor->geometry().top(), notice->geometry().bottom());

    // A file that loads makes the window editable again, the notice gone.
    view->GetEditor().SetFileName(path.c_str());
    AfxPumpMessages();
    EXPECT_FALSE(notice->isVisible());
    TypeAt(0, 0, "x");
    EXPECT_EQ(editor->text().toStdString(), "xint kept;\n");
}

TEST_F(TextWindow, AOneLineEditSavedChangesOnlyThatLine)
{
    UseEditorComponent();
    for (const LineEndCase& c : kLineEnds) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("edit.cpp", c.bytes);
        CTextEditDoc* doc = Open(path);
        ASSERT_NE(doc, nullptr);
        TypeAt(1, 0, "X");
        CtrlS();
        EXPECT_EQ(Read(path), c.expected);
        EXPECT_TRUE(Messages().empty());
        doc->OnCloseDocument();
    }
}

TEST_F(TextWindow, TextShowsInTheEncodingItWasReadInAndIsWrittenBackInIt)
{
    UseEditorComponent();
    struct Case
    {
        const char* name;
        std::string bytes; // the file
        QString shown;     // what the window shows
        std::string saved; // after an o with two dots typed at the start of line index 1 and Ctrl+S
    };
    const Case cases[] = {
        {"utf-8", "// Klar\xc3\xa4lvdalens\nint x;\n", QString::fromUtf8("// Klar\xc3\xa4lvdalens\nint x;\n"),
         "// Klar\xc3\xa4lvdalens\n\xc3\xb6int x;\n"},
        {"latin-1", "// caf\xe9\nint x;\n", QString::fromUtf8("// caf\xc3\xa9\nint x;\n"), "// caf\xe9\n\xf6int x;\n"},
        // One byte that UTF-8 has no place for makes the whole file Latin-1.
        {"almost utf-8", "// \xc3\xa4 \x80\nint x;\n", QString::fromLatin1("// \xc3\xa4 \x80\nint x;\n"),
         "// \xc3\xa4 \x80\n\xf6int x;\n"},
        // A surrogate's encoding is no UTF-8 either.
        {"surrogate", "// \xed\xa0\x80\nint x;\n", QString::fromLatin1("// \xed\xa0\x80\nint x;\n"),
         "// \xed\xa0\x80\n\xf6int x;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("enc.cpp", c.bytes);
        CTextEditDoc* doc = Open(path);
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(ActiveEditor(), nullptr);
        EXPECT_EQ(ActiveEditor()->text(), c.shown);
        QsciScintilla* editor = ActiveEditor();
        editor->setCursorPosition(1, 0);
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_Odiaeresis, QString::fromUtf8("\xc3\xb6"), Qt::NoModifier);
        CtrlS();
        EXPECT_EQ(Read(path), c.saved);
        EXPECT_TRUE(Messages().empty());
        doc->OnCloseDocument();
    }
}

TEST_F(TextWindow, EnterInsertsTheFilesOwnLineEnd)
{
    UseEditorComponent();
    for (const char* eol : {"\r\n", "\n"}) {
        const std::string path = Write("enter.cpp", std::string("ab") + eol);
        CTextEditDoc* doc = Open(path);
        ASSERT_NE(doc, nullptr);
        QsciScintilla* editor = ActiveEditor();
        ASSERT_NE(editor, nullptr);
        editor->setCursorPosition(0, 1);
        QTest::keyClick(editor, Qt::Key_Return);
        CtrlS();
        EXPECT_EQ(Read(path), std::string("a") + eol + "b" + eol);
        doc->OnCloseDocument();
    }
}

TEST_F(TextWindow, TypedTextSavedWithCtrlSIsThereWhenTheFileIsReopened)
{
    UseEditorComponent();
    const std::string path = Write("round.cpp", "int a;\n");
    CTextEditDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    TypeAt(0, 0, "static ");
    CtrlS();
    doc->OnCloseDocument();
    ASSERT_NE(Open(path), nullptr);
    ASSERT_NE(ActiveEditor(), nullptr);
    EXPECT_EQ(ActiveEditor()->text().toStdString(), "static int a;\n");
}

TEST_F(TextWindow, ClosingAfterEditsAsksToSaveAndNoKeepsTheFile)
{
    UseEditorComponent();
    const std::string path = Write("ask.cpp", "int a;\n");
    CTextEditDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    // Unchanged: no question.
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(Messages().empty());

    TypeAt(0, 0, "x");
    answers = {IDCANCEL, IDNO};
    EXPECT_FALSE(doc->SaveModified()); // Cancel keeps the window open
    EXPECT_TRUE(doc->SaveModified());  // No closes without writing
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Save changes to ask.cpp?", "Save changes to ask.cpp?"}));
    EXPECT_EQ(Read(path), "int a;\n");

    answers = {IDYES};
    doc->SetModifiedFlag(FALSE);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(Read(path), "xint a;\n");
    // Once written the text is no longer new.
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(Messages().size(), 3u);
}

TEST_F(TextWindow, TypingGoesIntoTheWindowJustOpenedOrActivatedWithoutAClick)
{
    UseEditorComponent();
    frame->ShowWindow(SW_SHOW);
    QApplication::setActiveWindow(frame->GetWidget());
    AfxPumpMessages();
    std::map<std::string, std::string> paths;
    std::map<std::string, CMDIChildWnd*> windows;
    for (const char* name : {"a.cpp", "b.cpp"}) paths[name] = Write(name, "int x;\n");
    // File > Open with "Open in a window" chosen. The dialog's window is
    // active until the desktop gives the main window back, after the file opened.
    QWidget dialogWindow;
    auto fileOpen = [&](const std::string& name) {
        hook.onCommon = [&](CCommonDialog* dlg) {
            dialogWindow.show();
            QApplication::setActiveWindow(&dialogWindow);
            auto* file = static_cast<CFileDialog*>(dlg);
            file->SetResult({paths[name].c_str()});
            static_cast<CFileDlg*>(file)->m_nTarget = 0;
            return IDOK;
        };
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        AfxPumpMessages();
        dialogWindow.hide();
        QApplication::setActiveWindow(frame->GetWidget());
        AfxPumpMessages();
        windows[name] = frame->MDIGetActive();
    };
    // The keyboard: into the widget with the focus, else to the active window.
    auto type = [&](const char* text) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClicks(target ? target : frame->GetWidget(), text);
    };
    auto textOf = [&](const std::string& name) {
        auto* editor = windows[name] ? windows[name]->GetWidget()->findChild<QsciScintilla*>() : nullptr;
        return editor ? editor->text().toStdString() : std::string("(no editor)");
    };

    struct Step
    {
        const char* open;     // opened by File > Open, else activated
        const char* window;   // the window the step is about
        const char* typed;
        const char* a;        // the texts afterwards (null: not open yet)
        const char* b;
    } steps[] = {
        {"a.cpp", "a.cpp", "A", "Aint x;\n", nullptr},
        {"b.cpp", "b.cpp", "B", "Aint x;\n", "Bint x;\n"},
        {nullptr, "a.cpp", "C", "ACint x;\n", "Bint x;\n"},
        {"a.cpp", "a.cpp", "D", "ACDint x;\n", "Bint x;\n"}, // open already, and active
        {"b.cpp", "b.cpp", "E", "ACDint x;\n", "BEint x;\n"}, // open already, behind
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.window);
        // The user was last in the project browser.
        Tree().SetFocus();
        if (s.open) {
            fileOpen(s.open);
        } else {
            frame->MDIActivate(windows[s.window]);
            AfxPumpMessages();
        }
        ASSERT_NE(windows[s.window], nullptr);
        ASSERT_EQ(frame->MDIGetActive(), windows[s.window]);
        type(s.typed);
        EXPECT_EQ(textOf("a.cpp"), s.a);
        if (s.b)
        {
            EXPECT_EQ(textOf("b.cpp"), s.b);
        }
    }
}

namespace {

// The centre of the close box in a sub-window's title bar, as the style lays
// the title bar out (in the sub-window's coordinates).
QPoint CloseBoxOf(QMdiSubWindow* sub)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = int(sub->windowState()) | QStyle::State_Active;
    opt.state |= QStyle::State_Active;
    const int border = 4;
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    opt.rect = QRect(border, border, sub->width() - 2 * border, height);
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub).center();
}

} // namespace

// Every way a user closes a text window, with and without edits and each
// answer to the save question: the window goes once, the file holds what the
// answer says, and the program goes on working.
TEST_F(TextWindow, EveryWayOfClosingATextWindowClosesItOnceAndKeepsTheProgramWorking)
{
    UseEditorComponent();
    frame->ShowWindow(SW_SHOW);
    QApplication::setActiveWindow(frame->GetWidget());
    AfxPumpMessages();

    using Way = std::function<void()>;
    auto sub = [this] {
        CMDIChildWnd* child = frame->MDIGetActive();
        return child ? child->SubWindow() : nullptr;
    };
    const Way closeBox = [&] {
        QMdiSubWindow* s = sub();
        ASSERT_NE(s, nullptr);
        s->showNormal();
        AfxPumpMessages();
        // The pointer comes over the box before it is pressed, as a hand moves it.
        QTest::mouseMove(s, s->rect().center());
        QTest::mouseMove(s, CloseBoxOf(s));
        QTest::mouseClick(s, Qt::LeftButton, {}, CloseBoxOf(s));
    };
    const Way fileClose = [&] { frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE); };
    const Way ctrlF4 = [&] {
        ASSERT_NE(ActiveEditor(), nullptr);
        // As on a desktop whose keys close a sub-window with Ctrl+W alone:
        // Qt's own close action does not take Ctrl+F4 there.
        QMdiSubWindow* s = sub();
        ASSERT_NE(s, nullptr);
        for (QAction* a : s->systemMenu()->actions())
            if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4)) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
        ActiveEditor()->setFocus();
        QTest::keyClick(ActiveEditor(), Qt::Key_F4, Qt::ControlModifier);
    };
    const Way windowMenu = [&] {
        QMdiSubWindow* s = sub();
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->systemMenu(), nullptr);
        QAction* close = nullptr;
        for (QAction* a : s->systemMenu()->actions())
            if (a->text().remove('&') == "Close") close = a;
        ASSERT_NE(close, nullptr);
        close->trigger();
    };
    // The project (a new one replaces it) and the program, with the window open.
    const Way newProject = [&] { frame->SendMessage(WM_COMMAND, ID_FILE_NEW_PROJECT); };
    const Way exitProgram = [&] { frame->SendMessage(WM_CLOSE); };

    struct Case
    {
        const char* name;
        const Way* way;
        bool edited;
        std::vector<int> answers; // to the questions, in turn
        bool closed;
        const char* file; // afterwards
    };
    const std::vector<Case> cases = {
        {"close box, unedited", &closeBox, false, {}, true, "int a;\n"},
        {"close box, No", &closeBox, true, {IDNO}, true, "int a;\n"},
        {"close box, Yes", &closeBox, true, {IDYES}, true, "xint a;\n"},
        {"close box, Cancel", &closeBox, true, {IDCANCEL}, false, "int a;\n"},
        {"File > Close, unedited", &fileClose, false, {}, true, "int a;\n"},
        {"File > Close, No", &fileClose, true, {IDNO}, true, "int a;\n"},
        {"File > Close, Yes", &fileClose, true, {IDYES}, true, "xint a;\n"},
        {"File > Close, Cancel", &fileClose, true, {IDCANCEL}, false, "int a;\n"},
        {"Ctrl+F4, unedited", &ctrlF4, false, {}, true, "int a;\n"},
        {"Ctrl+F4, No", &ctrlF4, true, {IDNO}, true, "int a;\n"},
        {"Ctrl+F4, Yes", &ctrlF4, true, {IDYES}, true, "xint a;\n"},
        {"Ctrl+F4, Cancel", &ctrlF4, true, {IDCANCEL}, false, "int a;\n"},
        {"window menu, unedited", &windowMenu, false, {}, true, "int a;\n"},
        {"window menu, No", &windowMenu, true, {IDNO}, true, "int a;\n"},
        {"window menu, Yes", &windowMenu, true, {IDYES}, true, "xint a;\n"},
        {"window menu, Cancel", &windowMenu, true, {IDCANCEL}, false, "int a;\n"},
        // "Do you want to close all edit windows?", then the window's own question.
        {"new project, unedited", &newProject, false, {IDYES}, true, "int a;\n"},
        {"new project, No", &newProject, true, {IDYES, IDNO}, true, "int a;\n"},
        {"new project, Yes", &newProject, true, {IDYES, IDYES}, true, "xint a;\n"},
        {"new project, Cancel", &newProject, true, {IDYES, IDCANCEL}, false, "int a;\n"},
        {"new project, windows kept", &newProject, true, {IDNO}, false, "int a;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("close.cpp", "int a;\n");
        ASSERT_NE(Open(path), nullptr);
        ASSERT_NE(frame->MDIGetActive(), nullptr);
        if (c.edited) TypeAt(0, 0, "x");
        hook.messageBoxes.clear();
        answers = c.answers;
        (*c.way)();
        AfxPumpMessages();
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers left";
        EXPECT_EQ(frame->MDIGetActive() == nullptr, c.closed);
        EXPECT_EQ(Read(path), c.file);
        // A window left open closes unedited; the next one opens and takes typing.
        if (CMDIChildWnd* left = frame->MDIGetActive()) {
            if (auto* doc = dynamic_cast<CTextEditDoc*>(left->GetActiveDocument())) {
                doc->SetModifiedFlag(FALSE);
                doc->OnCloseDocument();
            }
            AfxPumpMessages();
        }
        ASSERT_EQ(frame->MDIGetActive(), nullptr);
        const std::string next = Write("next.cpp", "int b;\n");
        ASSERT_NE(Open(next), nullptr);
        TypeAt(0, 0, "y");
        EXPECT_EQ(ActiveEditor()->text().toStdString(), "yint b;\n");
        dynamic_cast<CTextEditDoc*>(frame->MDIGetActive()->GetActiveDocument())->SetModifiedFlag(FALSE);
        m_app->CloseAllDocuments(FALSE);
        AfxPumpMessages();
    }
}

// Closing the program with an edited text window open: the question comes,
// Cancel keeps everything, Yes writes the file and the program ends.
TEST_F(TextWindow, ClosingTheProgramWithAnEditedTextWindowAsksAndEndsWithoutACrash)
{
    UseEditorComponent();
    frame->ShowWindow(SW_SHOW);
    const std::string path = Write("exit.cpp", "int a;\n");
    ASSERT_NE(Open(path), nullptr);
    TypeAt(0, 0, "x");
    answers = {IDCANCEL};
    frame->SendMessage(WM_CLOSE);
    AfxPumpMessages();
    ASSERT_NE(m_app->m_pMainWnd, nullptr);
    EXPECT_NE(frame->MDIGetActive(), nullptr);
    EXPECT_EQ(Read(path), "int a;\n");

    answers = {IDYES};
    frame->SendMessage(WM_CLOSE);
    AfxPumpMessages();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(Read(path), "xint a;\n");
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
}

// The keys shown in the menus work while the caret is in a text window: the
// editor keeps only what it does itself.
TEST_F(TextWindow, TheMenusKeysWorkWhileTheCaretIsInATextWindow)
{
    UseEditorComponent();
    frame->ShowWindow(SW_SHOW);
    QApplication::setActiveWindow(frame->GetWidget());
    AfxPumpMessages();
    const std::string path = Write("keys.cpp", "int a;\n");
    CTextEditDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    QsciScintilla* editor = ActiveEditor();
    ASSERT_NE(editor, nullptr);
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_EQ(target, ActiveEditor());
        QTest::keyClick(target, key, mods);
        AfxPumpMessages();
    };

    // Ctrl+S writes the file.
    editor->setFocus();
    editor->setCursorPosition(0, 0);
    QTest::keyClicks(editor, "x");
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Read(path), "xint a;\n");
    EXPECT_EQ(editor->text().toStdString(), "xint a;\n");

    // Ctrl+B hides the project browser and shows it again.
    CControlBar* browser = frame->GetControlBar(IDW_BROWSER_BAR);
    ASSERT_NE(browser, nullptr);
    const bool shown = browser->IsWindowVisible();
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_NE(browser->IsWindowVisible(), shown);
    ActiveEditor()->setFocus();
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(browser->IsWindowVisible(), shown);

    // Ctrl+T opens a new text window (the editor's own line swap does not run).
    CMDIChildWnd* first = frame->MDIGetActive();
    ActiveEditor()->setFocus();
    press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_NE(frame->MDIGetActive(), first);
    EXPECT_EQ(editor->text().toStdString(), "xint a;\n");

    // The editing keys still edit: Ctrl+A selects all, Ctrl+C and Ctrl+V copy
    // and paste once.
    frame->MDIActivate(first);
    AfxPumpMessages();
    editor->setFocus();
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor->selectedText().toStdString(), "xint a;\n");
    press(Qt::Key_C, Qt::ControlModifier);
    editor->setCursorPosition(1, 0);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text().toStdString(), "xint a;\nxint a;\n");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text().toStdString(), "xint a;\n");

    // Ctrl+N closes the text windows from inside the editor's own key: a new
    // project opens and the program goes on.
    answers = {IDYES};
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    EXPECT_NE(m_app->GetProjectNode(), nullptr);
}

// File > Open in the real file dialog: the choice of what to do with the
// chosen files shows below the dialog's own controls, whole; with a project
// open, "Open in editor" clicked with the mouse opens a header in a text
// window instead of adding it to the project.
TEST_F(TextWindow, FileOpenShowsTheTargetChoiceAndOpensAHeaderInATextWindow)
{
    UseEditorComponent();
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_app->OnNewProject());
    const std::string header = Write("shown.h", "struct Shown {};\n");
    // The choice made last lives for the program run: this one starts afresh.
    const int lastChoice = CFileDlg::m_nDefaultTarget;
    CFileDlg::m_nDefaultTarget = 1;

    struct Seen
    {
        bool dialog = false;
        bool shown = false;   // both choices visible, whole, inside the dialog
        bool enabled = false; // "Add to project" offered with a project open
        int round = 0;
    } seen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible()) return;
        poll.stop();
        seen.dialog = true;
        QRadioButton* editor = nullptr;
        QRadioButton* project = nullptr;
        for (QRadioButton* r : dlg->findChildren<QRadioButton*>()) {
            if (r->text() == "Open in &editor") editor = r;
            if (r->text() == "Add to &project") project = r;
        }
        if (editor && project) {
            seen.shown = true;
            for (QRadioButton* r : {editor, project}) {
                const QRect inDialog(r->mapTo(dlg, QPoint(0, 0)), r->size());
                seen.shown = seen.shown && r->isVisible() && r->height() >= r->fontMetrics().height() &&
                             dlg->rect().contains(inDialog) && r->visibleRegion().boundingRect() == r->rect();
            }
            seen.enabled = project->isEnabled() && project->isChecked();
            EXPECT_TRUE(project->isEnabled());
            QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(6, editor->height() / 2));
        }
        auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
        if (!name) {
            dlg->reject();
            return;
        }
        name->setText(QString::fromStdString(header));
        // Enter in the name box, or where the click left the focus.
        QWidget* enter = seen.round == 0 || !editor ? static_cast<QWidget*>(name) : editor;
        if (seen.round == 1) editor->setFocus();
        QTest::keyClick(enter, Qt::Key_Return);
        if (dlg->isVisible()) dlg->reject(); // Enter did not answer the dialog
    });
    CModalHook* scripted = AfxSetModalHook(nullptr); // the real dialog
    // Twice: the choice shows each time the dialog opens; Enter in its
    // controls opens the file as Enter in the name box does.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        seen = Seen();
        seen.round = round;
        poll.start();
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        AfxPumpMessages();
        EXPECT_TRUE(seen.dialog);
        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.enabled, round == 0); // then the choice made last
        ASSERT_NE(ActiveEditor(), nullptr);
        EXPECT_EQ(ActiveEditor()->text().toStdString(), "struct Shown {};\n");
        EXPECT_EQ(FindItem("shown.h"), nullptr);
        EXPECT_EQ(m_app->GetProjectNode()->GetFirstChild(), nullptr);
        m_app->CloseAllDocuments(FALSE);
        AfxPumpMessages();
    }
    AfxSetModalHook(scripted);
    CFileDlg::m_nDefaultTarget = lastChoice;
}
