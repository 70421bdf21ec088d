// The hyperlink label: centred address, hover colour and hand cursor from the
// 200 ms check, a click that opens the address, and the shell's refusals.
#include "KaldrinTestSupport.h"

#include "framework/gdi/GdiTypes.h"
#include "framework/ui/OleContainer.h"
#include "framework/ui/ShellExecute.h"

#include <QCursor>
#include <QTest>

#include <memory>

using namespace kaldrin_test;

namespace {

// Renders the label inside a real host window and judges it by pixels, cursor shape and the
// addresses handed to a recorder that stands in for the shell. The fixture registers the module,
// installs the recorder and creates host and control; the tests then find the drawn text by
// scanning a grab for pixels that differ from the face colour, and place the pointer relative to
// that box. A box measured before hovering is reused for the later colour checks. The last test
// calls ShellExecute directly and manages the recorder itself.
const QRgb kFace = qRgb(192, 192, 192);
const QRgb kDark = qRgb(0, 0, 100);
const QRgb kBright = qRgb(0, 0, 250);

class WebAddressTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { App(); }

    // The order matters: the registry directory comes before registration writes to it, and the
    // class must be registered before CreateControl can find it by id. The recorder is in place
    // before the control exists, so a click in a test adds to opened instead of starting a
    // browser.
    void SetUp() override
    {
        reg = std::make_unique<RegistryDir>("web");
        ASSERT_EQ(ComRegisterServer(KALDRIN_MODULE), S_OK);
        AfxSetShellExecuteSeamForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        ASSERT_TRUE(host.CreateEx(0, nullptr, "About Quilma", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 420, 200),
                                  nullptr, 0));
        // CRect takes edges, not a size: 10 to 310 and 10 to 50 give a control 300 wide and 40
        // high.
        ASSERT_TRUE(web.CreateControl(kWebAddress, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 50), &host, 1601));
        AfxPumpMessages();
    }
    // The recorder captures this fixture, so it is cleared before the fixture goes away. The
    // registry directory is dropped last, after both windows are gone.
    void TearDown() override
    {
        AfxSetShellExecuteSeamForTests(nullptr);
        web.DestroyWindow();
        host.DestroyWindow();
        AfxPumpMessages();
        reg.reset();
    }

    QWidget* Widget() { return CWnd::WidgetOf(web.GetSafeHwnd()); }
    QImage Image() { return Widget()->grab().toImage(); }
    // The bounding box of the drawn text (pixels away from the face colour).
    QRect Ink()
    {
        QImage image = Image();
        QRect box;
        // The mask drops the alpha byte, so just red, green and blue are compared. Uniting a null
        // QRect with a pixel yields that pixel, so the first ink pixel starts the box: ink at (5,
        // 3) and (9, 7) gives left 5, right 9. With no ink the box stays empty, which callers
        // check first.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != (kFace & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
        return box;
    }
    // Puts the pointer at a point of the control and lets the hover check run.
    void PointAt(QPoint local)
    {
        QCursor::setPos(Widget()->mapToGlobal(local));
        // Sending the timer message runs the check before SendMessage returns, so a test can look
        // at colour and cursor at once instead of waiting for the real timer.
        web.SendMessage(WM_TIMER, 1000);
    }

    std::unique_ptr<RegistryDir> reg;
    CHostWnd host;
    CWnd web;
    std::vector<std::string> opened;
};

TEST_F(WebAddressTest, ShowsTheAddressCentredAndDark)
{
    QRect ink = Ink();
    ASSERT_FALSE(ink.isEmpty());
    // The box follows the glyph shapes, so its centre may miss the widget's by a few pixels. For
    // the 300 by 40 control, x may lie from 147 to 153 and y from 16 to 24.
    EXPECT_NEAR(ink.center().x(), Widget()->width() / 2, 3);
    EXPECT_NEAR(ink.center().y(), Widget()->height() / 2, 4);
    EXPECT_TRUE(InkIs(Image(), ink, kFace, kDark));
    EXPECT_EQ(Image().pixel(1, 1) & 0xFFFFFF, kFace & 0xFFFFFF) << "the background is the button face";
}

TEST_F(WebAddressTest, HoverOverTheDrawnTextBrightensItAndShowsTheHand)
{
    QRect ink = Ink();
    ASSERT_FALSE(ink.isEmpty());
    PointAt(QPoint(ink.left() + 2, Widget()->height() / 2));
    EXPECT_TRUE(InkIs(Image(), ink, kFace, kBright));
    EXPECT_EQ(Widget()->cursor().shape(), Qt::PointingHandCursor);
    // Just past the drawn text's end is not over it: the text is measured in
    // the font it is drawn in.
    PointAt(QPoint(ink.right() + 3, Widget()->height() / 2));
    EXPECT_TRUE(InkIs(Image(), ink, kFace, kDark));
    EXPECT_EQ(Widget()->cursor().shape(), Qt::ArrowCursor);
    // Leaving the control entirely restores both.
    PointAt(QPoint(ink.center().x(), Widget()->height() / 2));
    ASSERT_TRUE(InkIs(Image(), ink, kFace, kBright));
    PointAt(QPoint(-50, -50));
    EXPECT_TRUE(InkIs(Image(), ink, kFace, kDark));
    EXPECT_EQ(Widget()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WebAddressTest, TextAndHoverRectangleFollowAResize)
{
    // MoveWindow takes width and height, so the control becomes 400 by 90 and its centre moves to
    // (200, 45).
    web.MoveWindow(10, 10, 400, 90);
    AfxPumpMessages();
    QRect ink = Ink();
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 200, 3);
    EXPECT_NEAR(ink.center().y(), 45, 4);
    PointAt(ink.center());
    EXPECT_TRUE(InkIs(Image(), ink, kFace, kBright));
    EXPECT_EQ(Widget()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(WebAddressTest, AClickAnywhereOpensTheAddressOnce)
{
    // The corner point lies away from the centred text, which shows that a click does not need to
    // hit the letters.
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.morvent.example"}));
    EXPECT_EQ(host.events.size(), 0u) << "the label has no events";
    IConnectionPointContainer* container = nullptr;
    EXPECT_EQ(web.GetControlSite()->GetDispatch()->QueryInterface(IID_IConnectionPointContainer,
                                                                 reinterpret_cast<void**>(&container)),
              E_NOINTERFACE);
    IUnknown* dual = nullptr;
    ASSERT_EQ(web.GetControlSite()->GetDispatch()->QueryInterface(kIWebAddress, reinterpret_cast<void**>(&dual)), S_OK);
    dual->Release();
}

TEST(ShellExecute, OpensOnlyAbsoluteWebAddressesWithTheOpenVerb)
{
    App();
    std::vector<std::string> opened;
    AfxSetShellExecuteSeamForTests([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case
    {
        const char* verb;
        const char* file;
        const char* parameters;
        INT_PTR answer; // 0: success (above 32)
    };
    // With the open verb, an address without a web scheme, or with nothing after it, answers
    // access denied. A different or null verb, or real parameters, answers no association even
    // though the address itself is good.
    for (const Case& c : {Case{"open", "https://www.morvent.example", nullptr, 0},
                          Case{"open", "http://example.org/a?b=c", "", 0},
                          Case{"open", "file:///etc/passwd", nullptr, SE_ERR_ACCESSDENIED},
                          Case{"open", "www.morvent.example", nullptr, SE_ERR_ACCESSDENIED},
                          Case{"open", "/usr/bin/xterm", nullptr, SE_ERR_ACCESSDENIED},
                          Case{"open", "javascript:alert(1)", nullptr, SE_ERR_ACCESSDENIED},
                          Case{"open", "https://", nullptr, SE_ERR_ACCESSDENIED},
                          Case{"print", "https://www.morvent.example", nullptr, SE_ERR_NOASSOC},
                          Case{nullptr, "https://www.morvent.example", nullptr, SE_ERR_NOASSOC},
                          Case{"open", "https://www.morvent.example", "--new-window", SE_ERR_NOASSOC},
                          Case{"open", nullptr, nullptr, SE_ERR_ACCESSDENIED}}) {
        const INT_PTR answer = reinterpret_cast<INT_PTR>(ShellExecute(nullptr, c.verb, c.file, c.parameters, nullptr,
                                                                      SW_SHOWNORMAL));
        if (c.answer == 0) EXPECT_GT(answer, 32) << (c.file ? c.file : "(null)");
        else EXPECT_EQ(answer, c.answer) << (c.file ? c.file : "(null)");
    }
    // Just the two accepted rows reached the recorder; the refused ones were turned away before it
    // was called.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.morvent.example", "http://example.org/a?b=c"}));
    // A handler that fails answers an error.
    AfxSetShellExecuteSeamForTests([](const std::string&) { return false; });
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", "https://example.org", nullptr, nullptr, 1)),
              SE_ERR_NOASSOC);
    // Cleared so that later tests in the process do not inherit the failing handler.
    AfxSetShellExecuteSeamForTests(nullptr);
}

} // namespace
