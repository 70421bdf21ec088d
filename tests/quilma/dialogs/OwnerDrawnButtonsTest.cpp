// The owner-drawn buttons read off the pixels they paint: the colour
// button's swatch and arrow, and the bitmap button's image and text.

#include "DialogsTestSupport.h"

#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/WindowDC.h"
#include "quilma/dialogs/controls/CColorPickBtn.h"
#include "quilma/dialogs/controls/CSXButton.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <optional>

namespace
{

COLORREF Pixel(CWnd& window, int x, int y)
{
    AfxPumpMessages();
    const QImage* image = AfxGetBackingImage(&window);
    if (image == nullptr || image->isNull())
        return 0xFFFFFFFF;
    const QColor c = image->pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

// The top-left corner of what differs from the button face inside the
// rectangle (the image drawn there).
std::optional<CPoint> FirstDrawn(CWnd& window, const CRect& area)
{
    AfxPumpMessages();
    const QImage* image = AfxGetBackingImage(&window);
    if (image == nullptr)
        return std::nullopt;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    std::optional<CPoint> first;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
        {
            const QColor c = image->pixelColor(x, y);
            if (RGB(c.red(), c.green(), c.blue()) == face)
                continue;
            if (!first || y < first->y || (y == first->y && x < first->x))
                first = CPoint(x, y);
        }
    return first;
}

class OwnerDrawnButtons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureDialogsApp();
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 400, 200), nullptr, 0));
        // The focus stays off the buttons: its dotted frame is not part of the picture probed.
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(200, 150, 300, 170), &host, 9));
    }
    // A button made: the focus goes to the edit.
    void Unfocus()
    {
        edit.SetFocus();
        AfxPumpMessages();
    }
    void TearDown() override
    {
        host.DestroyWindow();
        AfxPumpMessages();
    }
    void Click(CWnd& button, CPoint at)
    {
        QTest::mouseClick(button.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(at.x, at.y));
        AfxPumpMessages();
    }
    CWnd host;
    CEdit edit;
    CScriptedModalHook hook;
};

TEST_F(OwnerDrawnButtons, TheColourButtonShowsItsColourAndTakesTheDialogsChoice)
{
    CColorPickBtn button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 110, 34), &host, 1472));
    // Inside the swatch, which runs from (5, 5) to (right - 25, bottom - 6).
    const CPoint swatch(20, 12);
    EXPECT_EQ(button.GetColor(), COLORREF(0xFFFFFF));
    EXPECT_EQ(Pixel(button, swatch.x, swatch.y), COLORREF(0xFFFFFF));

    struct Row
    {
        INT_PTR answer;
        COLORREF chosen;
        COLORREF shown;
    };
    const Row rows[] = {
        {IDOK, RGB(255, 0, 0), RGB(255, 0, 0)},
        {IDCANCEL, RGB(0, 0, 255), RGB(255, 0, 0)},
        {IDOK, RGB(0, 128, 0), RGB(0, 128, 0)},
    };
    for (const Row& row : rows)
    {
        hook.onCommon = [&](CCommonDialog* dialog) -> INT_PTR
        {
            if (auto* colour = dynamic_cast<CColorDialog*>(dialog))
                colour->SetCurrentColor(row.chosen);
            return row.answer;
        };
        Click(button, CPoint(50, 12));
        EXPECT_EQ(button.GetColor(), row.shown);
        EXPECT_EQ(Pixel(button, swatch.x, swatch.y), row.shown);
    }
}

TEST_F(OwnerDrawnButtons, TheColourButtonDrawsItsArrowOnlyWhileEnabled)
{
    CColorPickBtn button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 110, 34), &host, 1472));
    // The arrow's tip row: x = right - 11, y = height / 2 + 1 - 1.
    const CPoint arrow(100 - 11, 24 / 2);
    EXPECT_EQ(Pixel(button, arrow.x, arrow.y), COLORREF(0));
    button.EnableWindow(FALSE);
    button.Invalidate();
    EXPECT_EQ(Pixel(button, arrow.x, arrow.y), GetSysColor(COLOR_BTNFACE));
}

TEST_F(OwnerDrawnButtons, TheBitmapButtonPlacesItsImageLeftOfTheTextAndPressesItOnePixel)
{
    CSXButton button;
    ASSERT_TRUE(button.Create("&New", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 130, 40), &host, 1020));
    ASSERT_TRUE(button.SetBitmap(301, 20, 20, 0xC0C0C0));
    Unfocus();
    EXPECT_EQ(button.GetImageSize(), CSize(20, 20));
    // The image's box: from the image margin, centred in the 30 pixels' height.
    const CRect imageArea(4, 5, 24, 25);
    const std::optional<CPoint> up = FirstDrawn(button, imageArea);
    ASSERT_TRUE(up.has_value());
    // Nothing of the image left of the margin; the text lies right of the image.
    EXPECT_FALSE(FirstDrawn(button, CRect(2, 3, 4, 27)).has_value());
    EXPECT_TRUE(FirstDrawn(button, CRect(40, 3, 110, 27)).has_value());

    // Held down: drawn one pixel right and down.
    QTest::mousePress(button.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 15));
    const std::optional<CPoint> down = FirstDrawn(button, CRect(4, 5, 26, 27));
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(*down, *up + CPoint(1, 1));
    QTest::mouseRelease(button.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 15));
    Unfocus();
    EXPECT_EQ(FirstDrawn(button, imageArea), up);
}

TEST_F(OwnerDrawnButtons, ABitmapButtonWithoutTextCentresItsImage)
{
    CSXButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 70, 40), &host, 1022));
    ASSERT_TRUE(button.SetBitmap(290, 20, 20, 0xC0C0C0));
    Unfocus();
    // Image 290 is a cross: its drawn part sits in the middle 20 pixels.
    EXPECT_FALSE(FirstDrawn(button, CRect(3, 3, 20, 27)).has_value());
    EXPECT_TRUE(FirstDrawn(button, CRect(20, 5, 40, 25)).has_value());
    EXPECT_FALSE(button.SetBitmap(9999, 20, 20, 0xC0C0C0));
}

} // namespace
