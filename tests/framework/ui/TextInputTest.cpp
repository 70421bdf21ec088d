// Text going in and out of windows: CF_TEXT line ends against the desktop's
// clipboard, and characters past ASCII as one WM_CHAR per UTF-8 byte.
#include "framework/ui/CWnd.h"
#include "framework/ui/Clipboard.h"
#include "tests/framework/ui/UiTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QWidget>

#include <cstring>

namespace {

// Passes text between the program's CF_TEXT and the desktop clipboard in both directions, and key
// events with text into a window. PutText writes through the Win32-style calls and reads back
// through Qt; GetText reads what Qt has set. CCharWnd logs the characters that reach it, so the
// test can compare them byte by byte.
std::string PutText(const char* text)
{
    // One byte more than the text, for the terminator that strcpy writes.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::strcpy(static_cast<char*>(GlobalLock(mem)), text);
    GlobalUnlock(mem);
    EXPECT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Once this succeeds the clipboard owns the memory, so it is not freed here.
    EXPECT_NE(SetClipboardData(CF_TEXT, mem), nullptr);
    CloseClipboard();
    return QGuiApplication::clipboard()->text().toStdString();
}

std::string GetText()
{
    EXPECT_TRUE(OpenClipboard(nullptr));
    HANDLE h = GetClipboardData(CF_TEXT);
    // Copied into a string while the block is locked, as the handle still belongs to the
    // clipboard.
    std::string text = h ? static_cast<const char*>(GlobalLock(h)) : "(none)";
    if (h) GlobalUnlock(h);
    CloseClipboard();
    return text;
}

TEST(ClipboardLineEnds, CrLfGoesOutAsLfAndALoneLfComesBackAsCrLf)
{
    EnsureApp();
    struct Case
    {
        const char* program; // CF_TEXT written
        const char* desktop; // what the desktop's clipboard holds then
    };
    // Only the pair CR LF is changed. A lone CR stays, the UTF-8 bytes pass through unharmed, and
    // empty text stays empty.
    for (const Case& c : {Case{"a\r\nb", "a\nb"}, Case{"a\r\n\r\nb\r\n", "a\n\nb\n"}, Case{"a\rb", "a\rb"},
                          Case{"\xC3\xA4\r\n", "\xC3\xA4\n"}, Case{"", ""}})
        EXPECT_EQ(PutText(c.program), c.desktop) << c.program;
    struct Back
    {
        const char* desktop;
        const char* program; // CF_TEXT read
    };
    // A LF gains a CR only where none precedes it: in "a\r\r\nb\n\n" the first line end stays as
    // it is and the last two each become CR LF.
    for (const Back& b : {Back{"a\nb", "a\r\nb"}, Back{"\n", "\r\n"}, Back{"a\r\nb", "a\r\nb"},
                          Back{"a\r\r\nb\n\n", "a\r\r\nb\r\n\r\n"}, Back{"x\ry", "x\ry"}}) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(b.desktop));
        EXPECT_EQ(GetText(), b.program) << b.desktop;
    }
}

class CCharWnd : public CWnd
{
public:
    void OnChar(UINT nChar, UINT, UINT) override { chars.push_back(nChar); }
    void OnKeyDown(UINT nChar, UINT, UINT) override { keys.push_back(nChar); }
    std::vector<UINT> chars;
    std::vector<UINT> keys;
};

TEST(CharMessages, ACharacterPastAsciiArrivesAsOneMessagePerUtf8Byte)
{
    EnsureApp();
    CCharWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "chars", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    auto send = [&](int key, Qt::KeyboardModifiers mods, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        // sendEvent delivers before it returns, so the event can live on the stack.
        QApplication::sendEvent(wnd.GetWidget(), &press);
    };
    send(0, Qt::NoModifier, QString::fromUtf8("\xE2\x82\xAC")); // €
    send(Qt::Key_A, Qt::NoModifier, "a");
    send(0, Qt::NoModifier, QString::fromUtf8("\xC3\xA4")); // ä
    send(Qt::Key_A, Qt::ControlModifier, "\x01"); // no character for Ctrl combinations
    send(0, Qt::ControlModifier, QString::fromUtf8("\xC3\xA4"));
    // Three bytes for the euro sign, one for the letter and two for the umlaut; the two Ctrl
    // presses add nothing.
    EXPECT_EQ(wnd.chars, (std::vector<UINT>{0xE2, 0x82, 0xAC, 'a', 0xC3, 0xA4}));
    wnd.DestroyWindow();
}

} // namespace
