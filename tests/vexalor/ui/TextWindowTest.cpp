// The analyser's text windows as a user meets them: a file opened, typed
// into and saved with Ctrl+S, closed with and without edits; a save that
// cannot obtain the text leaves the file as it was; a window whose file could
// not be read takes no typing and says why; typing reaches the window just
// opened or activated without a click.
#include "AppFixture.h"

#include "vexalor/ui/CFileDlg.h"
#include "vexalor/ui/CTextEditDoc.h"
#include "vexalor/ui/CTextEditView.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>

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
