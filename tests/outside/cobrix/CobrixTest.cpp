// The stand-in source editor as its hosts drive it: by dispatch id through a
// window made by class id, with the user's keys sent to its text.
#include "tests/OffscreenQt.h"

#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"
#include "framework/com/DispatchDriver.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/ModalHook.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Registered during static initialisation, because GoogleTest takes global environments only
// before the tests run. GoogleTest owns and deletes the object; the pointer exists just so that
// the call can stand at namespace scope.
const ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new OffscreenQtEnvironment<QApplication>("test_cobrix"));

const CLSID kCobrix = MakeGUID("{C9460283-3EED-11D0-A647-00A0C91EF7B9}");

struct LinesCase
{
    const char* name;
    std::string bytes;
    std::vector<std::string> lines; // as dispatch id 23 answers them
};

// Text that closes with a line end yields one more, empty line, so "a\nbb\n" gives three lines and
// "a\nbb" two; even an empty file has one. The latin-1 bytes are not valid UTF-8 and must come
// back unchanged. The nul case passes its length, 4, since a plain literal would be cut at the
// zero byte.
const LinesCase kLines[] = {
    {"crlf", "a\r\nbb\r\n", {"a\r\n", "bb\r\n", ""}},
    {"lf", "a\nbb\n", {"a\n", "bb\n", ""}},
    {"no final end", "a\nbb", {"a\n", "bb"}},
    {"latin-1", "\xe9t\xe9\n", {"\xe9t\xe9\n", ""}},
    {"nul", std::string("a\0b\n", 4), {std::string("a\0b\n", 4), ""}},
    {"empty", "", {""}},
};

} // namespace

// Each test gets its own folder, component registry, host window and control. Commands and
// properties go through the control's dispatch ids, while keys, caret and selection go straight to
// the Qt editor inside it. That editor pointer is borrowed from the host's widget tree and is not
// deleted here.
class Cobrix : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name together keep test processes running at the same time out of
        // each other's folders.
        dir = fs::temp_directory_path() / ("cobrix-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The registry path has to move before the server registers, so that the registration and
        // the class lookup below both use this test's own file.
        CComRegistry::SetPathForTests((dir / "components.ini").string());
        ASSERT_EQ(ComRegisterServer(COBRIX_MODULE), S_OK);
        ASSERT_TRUE(host.CreateEx(0, nullptr, "Host", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(control.CreateControl(kCobrix, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1));
        editor = host.GetWidget()->findChild<QsciScintilla*>();
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override
    {
        // The child goes before its host, and the pump then handles what their destruction left
        // queued. The folder is removed last, after the registry has stopped pointing into it.
        control.DestroyWindow();
        host.DestroyWindow();
        AfxPumpMessages();
        CComRegistry::SetPathForTests("");
        fs::remove_all(dir);
    }

    void Load(const std::string& bytes)
    {
        const fs::path p = dir / "file.cpp";
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the control is told the path. Binary mode keeps line ends as given.
        std::ofstream(p, std::ios::binary) << bytes;
        control.SetProperty(9, VT_BSTR, p.c_str());
    }
    void Call(DISPID id) { control.InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }
    BOOL Ask(DISPID id)
    {
        BOOL b = FALSE;
        control.InvokeHelper(id, DISPATCH_METHOD, VT_BOOL, &b, VTS_NONE);
        return b;
    }
    BOOL HasLine(int n)
    {
        BOOL b = FALSE;
        control.InvokeHelper(24, DISPATCH_METHOD, VT_BOOL, &b, VTS_I4, n);
        return b;
    }
    // Joins lines until id 24 denies the next index. As lines keep their own ends, the result is
    // the whole text; taking the length from the string keeps embedded zero bytes.
    std::string Text()
    {
        std::string all;
        for (int i = 0; HasLine(i); ++i) {
            CString line;
            control.InvokeHelper(23, DISPATCH_METHOD, VT_BSTR, &line, VTS_I4, i);
            all += std::string(line.GetString(), std::size_t(line.GetLength()));
        }
        return all;
    }
    void SetRange(int start, int end) { control.InvokeHelper(12, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, start, end); }
    long RangeEnd()
    {
        LONG end = 0;
        control.InvokeHelper(13, DISPATCH_METHOD, VT_I4, &end, VTS_NONE);
        return end;
    }
    void SetReadOnly(BOOL b) { control.SetProperty(6, VT_BOOL, b); }
    // Puts the caret at a byte offset and presses keys there.
    void KeysAt(int offset, const char* keys)
    {
        // SCI_GOTOPOS also drops any selection, so the keys insert at the offset instead of
        // replacing something.
        editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(offset));
        QTest::keyClicks(editor, keys);
    }
    void KeyAt(int offset, Qt::Key key)
    {
        editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(offset));
        QTest::keyClick(editor, key);
    }
    void Select(int from, int to)
    {
        editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(from), static_cast<long>(to));
    }

    fs::path dir;
    CWnd host;
    CWnd control;
    QsciScintilla* editor = nullptr;
    // Answers the modal dialogs that the find and replace commands open; a test sets onDialog
    // before making the call, as the dialog runs inside it.
    CScriptedModalHook hook;
};

TEST_F(Cobrix, LinesCarryTheirOwnEndsAndKeepEveryByte)
{
    for (const LinesCase& c : kLines) {
        SCOPED_TRACE(c.name);
        Load(c.bytes);
        std::vector<std::string> lines;
        // Lines are compared one by one, since joined text would hide a split in the wrong place.
        for (int i = 0; HasLine(i); ++i) {
            CString line;
            control.InvokeHelper(23, DISPATCH_METHOD, VT_BSTR, &line, VTS_I4, i);
            lines.emplace_back(line.GetString(), std::size_t(line.GetLength()));
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(Cobrix, AFileThatCannotBeReadLeavesNoLine)
{
    // A readable file comes first so that there are lines for the failed load to clear.
    Load("int a;\n");
    control.SetProperty(9, VT_BSTR, (dir / "missing.cpp").c_str());
    EXPECT_FALSE(HasLine(0));
    Load("int b;\n");
    EXPECT_TRUE(HasLine(0));
}

TEST_F(Cobrix, TheRangeFollowsEditsAtBothEndsAndInside)
{
    // "head\n" 0-4, body "{ x; }" 5-11, "\ntail\n".
    Load("head\n{ x; }\ntail\n");
    // The end is exclusive: the closing brace is byte 10 and 11 is the line end after it.
    SetRange(5, 11);
    EXPECT_EQ(RangeEnd(), 11);
    KeysAt(11, "AB"); // at the end: joins the range
    EXPECT_EQ(RangeEnd(), 13);
    KeysAt(5, "C"); // at the start: joins it too
    EXPECT_EQ(RangeEnd(), 14);
    // With C now at 5, the brace is at 6 and the blank at 7, which is the byte this backspace
    // removes.
    KeyAt(8, Qt::Key_Backspace); // inside
    EXPECT_EQ(RangeEnd(), 13);
    EXPECT_EQ(Text(), "head\nC{x; }AB\ntail\n");
}

TEST_F(Cobrix, EditsOutsideTheRangeAreRefused)
{
    const std::string text = "head\n{ x; }\ntail\n";
    Load(text);
    SetRange(5, 11);
    struct Case
    {
        const char* name;
        std::function<void()> act;
    };
    // The cases share one loaded text, so an edit let through would shift the offsets of those
    // after it. Backspace at 5 aims at the line end at 4, and delete at 11 at the one at 11, both
    // just outside. The selections 3-7 and 9-13 each straddle one edge.
    const Case cases[] = {
        {"typing before", [&] { KeysAt(2, "z"); }},
        {"typing after", [&] { KeysAt(14, "z"); }},
        {"backspace at the start", [&] { KeyAt(5, Qt::Key_Backspace); }},
        {"delete at the end", [&] { KeyAt(11, Qt::Key_Delete); }},
        {"typing over a selection across the start", [&] { Select(3, 7); QTest::keyClicks(editor, "z"); }},
        {"paste before", [&] {
             QApplication::clipboard()->setText("pasted");
             editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 1UL);
             Call(19);
         }},
        {"cut across the end", [&] { Select(9, 13); Call(18); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(Text(), text);
        EXPECT_EQ(RangeEnd(), 11);
    }
    // Inside, the same keys work.
    KeysAt(7, "y");
    EXPECT_EQ(Text(), "head\n{ yx; }\ntail\n");
}

TEST_F(Cobrix, ReadOnlyTextRefusesEditsButCopies)
{
    Load("int a;\n");
    SetReadOnly(TRUE);
    BOOL readOnly = FALSE;
    control.GetProperty(6, VT_BOOL, &readOnly);
    EXPECT_TRUE(readOnly);
    KeysAt(0, "z");
    Select(0, 3);
    Call(18);
    // Gives the paste something to insert; the later copy must then replace this "x" with "int".
    QApplication::clipboard()->setText("x");
    Call(19);
    EXPECT_EQ(Text(), "int a;\n");
    Select(0, 3);
    Call(17);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "int");
    SetReadOnly(FALSE);
    KeysAt(0, "z");
    EXPECT_EQ(Text(), "zint a;\n");
}

TEST_F(Cobrix, UndoAndRedoAnswerWhetherTheyCan)
{
    Load("a\n");
    EXPECT_FALSE(Ask(28)); // loading is no edit
    EXPECT_FALSE(Ask(21));
    KeysAt(1, "b");
    EXPECT_TRUE(Ask(28));
    Call(15);
    EXPECT_EQ(Text(), "a\n");
    EXPECT_TRUE(Ask(21));
    Call(16);
    EXPECT_EQ(Text(), "ab\n");
    EXPECT_FALSE(Ask(21));
}

TEST_F(Cobrix, GoToLineMovesTheCaret)
{
    Load("a\nb\nc\nd\n");
    // The index counts from zero, so 2 is the line holding "c".
    control.InvokeHelper(22, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, 2);
    int line = -1, index = -1;
    editor->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2);
}

TEST_F(Cobrix, FindAsksAndFindNextRepeatsIt)
{
    Load("ab ab ab\n");
    hook.onDialog = [](CDialog* dlg) {
        dlg->SetDlgItemText(1001, "ab");
        return IDOK;
    };
    Call(20);
    // The three matches start at bytes 0, 3 and 6, and each call must select the next one.
    EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 0);
    Call(25);
    EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 3);
    Call(25);
    EXPECT_EQ(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 6);
}

TEST_F(Cobrix, ReplaceChangesOnlyTheRange)
{
    Load("ab\nab ab\nab\n");
    SetRange(3, 8);
    hook.onDialog = [](CDialog* dlg) {
        dlg->SetDlgItemText(1001, "ab");
        dlg->SetDlgItemText(1002, "xyz");
        return IDOK;
    };
    Call(26);
    EXPECT_EQ(Text(), "ab\nxyz xyz\nab\n");
    // Both matches in the range grow by one byte, moving the end from 8 to 10; the "ab" before and
    // after it stay.
    EXPECT_EQ(RangeEnd(), 10);
}
