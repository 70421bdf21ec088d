// The analyser's toolbar as the user meets it: each button shows a picture of
// its own and names its command in a tip and in the status bar; its About
// button opens the About box with the program's icon.

#include "AppFixture.h"

#include "framework/gdi/CGdiObject.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/IconResources.h"
#include "framework/ui/Resources.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

namespace {

class ToolBarPictures : public VexalorAppTest
{
protected:
    struct Shown
    {
        UINT id;
        QImage image;
        QPoint centre;
    };

    // The bar as drawn with every button enabled and unchecked, one image
    // per button cut from the bar's own rendering.
    std::vector<Shown> Render()
    {
        CEToolBar& bar = frame->GetToolBar();
        // The bits are cleared so that the pictures are compared in their normal look. Otherwise a
        // greyed or pressed button would differ from its neighbours by its state as well as by its
        // picture.
        for (int i = 0; i < bar.GetCount(); ++i)
            bar.SetButtonStyle(i, bar.GetButtonStyle(i) & ~(TBBS_DISABLED | TBBS_CHECKED | TBBS_INDETERMINATE));
        // RGB32 makes every pixel read back with full alpha, so it can be compared directly with
        // qRgb values, which are opaque too.
        const QImage all = bar.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::vector<Shown> shown;
        for (int i = 0; i < bar.GetCount(); ++i) {
            // A separator has neither picture nor command. Skipping it means that positions in the
            // result are not button indices of the bar.
            if (bar.GetButtonStyle(i) & TBBS_SEPARATOR) continue;
            CRect r;
            bar.GetItemRect(i, &r);
            shown.push_back({bar.GetItemID(i), all.copy(r.left, r.top, r.Width(), r.Height()),
                             QPoint(r.CenterPoint().x, r.CenterPoint().y)});
        }
        return shown;
    }
};

TEST_F(ToolBarPictures, EveryButtonShowsItsOwnPictureAndNamesItsCommand)
{
    const std::vector<Shown> shown = Render();
    std::vector<UINT> ids;
    for (const Shown& s : shown) ids.push_back(s.id);
    // The order matters as well as the set: the ids are listed as the bar holds them, separators
    // left out.
    ASSERT_EQ(ids, (std::vector<UINT>{32778, 57601, 32775, 57635, 57634, 57637, 32783, 32774, 32776, 32910, 32912,
                                      32782, 57664, 57669}));
    const COLORREF faceColour = GetSysColor(COLOR_BTNFACE);
    const QRgb face = qRgb(GetRValue(faceColour), GetGValue(faceColour), GetBValue(faceColour));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Counts the pixels that differ from the plain button face. A button without a picture
        // would stay near zero.
        int drawn = 0;
        for (int y = 0; y < shown[i].image.height(); ++y)
            for (int x = 0; x < shown[i].image.width(); ++x) drawn += shown[i].image.pixel(x, y) != face;
        EXPECT_GE(drawn, 20) << shown[i].id << " shows an empty button";
        // With j below i each pair is compared once, which makes 91 comparisons for 14 buttons.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(shown[i].image, shown[j].image) << shown[i].id << " looks like " << shown[j].id;
    }

    QWidget* w = frame->GetToolBar().GetWidget();
    for (const Shown& s : shown) {
        QTest::mouseMove(w, s.centre);
        // Lets the effects of the mouse move arrive before the tip and the status text are read.
        AfxPumpMessages();
        CString text;
        AfxLoadResourceString(s.id, text);
        const std::string full = text.GetString();
        // One string resource holds both texts, split at the first newline: "Saves the file\nSave"
        // would give the status bar "Saves the file" and the tip "Save".
        const std::size_t nl = full.find('\n');
        ASSERT_NE(nl, std::string::npos) << s.id << " has no tip";
        EXPECT_FALSE(full.substr(nl + 1).empty()) << s.id;
        EXPECT_EQ(w->toolTip().toStdString(), full.substr(nl + 1)) << s.id;
        EXPECT_EQ(std::string(frame->GetMessageText().GetString()), full.substr(0, nl)) << s.id;
    }
}

TEST_F(ToolBarPictures, TheAboutButtonShowsTheProgramsIcon)
{
    const BitmapResource* icon = AfxFindIconResource(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->width, 32);
    ASSERT_EQ(icon->height, 32);

    QImage shown;
    CString caption;
    // The script runs while the box is open and copies what it needs into locals, because the
    // dialog's widgets are not to be used after it has closed.
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        dialog->GetWindowText(caption);
        for (QLabel* label : dialog->GetWidget()->findChildren<QLabel*>())
            if (!label->pixmap().isNull()) shown = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        return IDOK;
    };
    CEToolBar& bar = frame->GetToolBar();
    AfxIdleUpdate();
    CRect r;
    bar.GetItemRect(bar.CommandToIndex(57664), &r);
    QTest::mouseClick(bar.GetWidget(), Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
    AfxPumpMessages();

    EXPECT_EQ(caption, CString("About Vexalor"));
    // This must stop the test on failure, since the loops below read pixels up to 31,31 and an
    // empty image has none.
    ASSERT_EQ(shown.size(), QSize(32, 32)) << "the About box shows no icon";
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const COLORREF c = icon->Pixel(x, y);
            const QRgb p = shown.pixel(x, y);
            // 0xFFFFFFFF marks a transparent pixel. It cannot be confused with white, which is
            // 0x00FFFFFF as a COLORREF.
            if (c == 0xFFFFFFFF) {
                EXPECT_EQ(qAlpha(p), 0) << x << "," << y << " is outside the picture";
            } else {
                ++opaque;
                EXPECT_EQ(p, qRgb(GetRValue(c), GetGValue(c), GetBValue(c))) << x << "," << y;
            }
        }
    // Between 513 and 1023 of the 1024 pixels must be opaque, so neither a blank icon nor a full
    // square passes.
    EXPECT_GT(opaque, 32 * 32 / 2);
    EXPECT_LT(opaque, 32 * 32) << "the corners let the dialog show through";
}

TEST(IconText, NamesAnIconById)
{
    // The "#" is optional and 0 means no id. Trailing letters, a bare "#" and 70000, which exceeds
    // the 16-bit limit of 65535, all give 0.
    const struct
    {
        const char* text;
        UINT id;
    } cases[] = {{"#256", 256}, {"256", 256}, {"#1", 1}, {"", 0}, {"#", 0}, {"#0", 0}, {"#25x", 0},
                 {"Icon", 0},   {"#70000", 0}, {nullptr, 0}};
    for (const auto& c : cases) EXPECT_EQ(AfxIconIdOfText(c.text), c.id) << (c.text ? c.text : "(null)");
}

} // namespace
