// Every toolbar of the main window as the user meets it: each button shows a
// picture of its own, legible on a light face and on a dark one, and names
// its command in a tip and in the status bar when the pointer rests on it.

#include "AppTestSupport.h"

#include "framework/gdi/CGdiObject.h"
#include "framework/ui/Resources.h"
#include "quilma/dialogs/CEditToolBar.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CQuilmaDocManager.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <map>
#include <set>

namespace
{

// What the string of a command holds before and after its line break.
std::pair<std::string, std::string> PromptAndTip(UINT id)
{
    CString text;
    AfxLoadResourceString(id, text);
    const std::string s = text.GetString();
    const std::size_t nl = s.find('\n');
    return nl == std::string::npos ? std::pair{s, std::string()} : std::pair{s.substr(0, nl), s.substr(nl + 1)};
}

int Luminance(COLORREF c) { return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000; }

// The pictures of a toolbar resource, each as its pixels.
TEST(ToolBarResources, EveryPictureIsItsOwnAndReadsOnLightAndDarkFaces)
{
    for (UINT bar : {2u, 117u, 181u, 305u, 364u})
    {
        SCOPED_TRACE(bar);
        const ToolBarResource* res = AfxGetAppResources()->FindToolBar(bar);
        const BitmapResource* bitmap = AfxGetAppResources()->FindBitmap(bar);
        ASSERT_NE(res, nullptr);
        ASSERT_NE(bitmap, nullptr);
        std::vector<UINT> ids;
        for (UINT id : res->items)
            if (id != 0)
                ids.push_back(id);
        ASSERT_EQ(bitmap->width, 16 * int(ids.size()));
        ASSERT_EQ(bitmap->height, 15);
        std::map<std::vector<COLORREF>, UINT> seen;
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            std::vector<COLORREF> pixels;
            int dark = 0, light = 0;
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 16; ++x)
                {
                    const COLORREF c = bitmap->Pixel(int(i) * 16 + x, y);
                    pixels.push_back(c);
                    if (c == RGB(192, 192, 192))
                        continue; // the face shows through
                    if (Luminance(c) < 100)
                        ++dark;
                    if (Luminance(c) > 150)
                        ++light;
                }
            EXPECT_GE(dark, 6) << ids[i] << ": too little to see on a light face";
            EXPECT_GE(light, 6) << ids[i] << ": too little to see on a dark face";
            auto [at, added] = seen.emplace(pixels, ids[i]);
            EXPECT_TRUE(added || at->second == ids[i]) << ids[i] << " looks like " << at->second;
        }
    }
}

class ToolBarPictures : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(0, 0, 1200, 800);
        AfxPumpMessages();
    }

    struct Shown
    {
        UINT id;
        QImage image;
        QPoint centre;
    };

    // The bar as drawn with every button enabled, unchecked and not hot:
    // one image per button, cut from the bar's own rendering.
    static std::vector<Shown> Render(CToolBar* bar)
    {
        for (int i = 0; i < bar->GetCount(); ++i)
            bar->SetButtonStyle(i, bar->GetButtonStyle(i) & ~(TBBS_DISABLED | TBBS_CHECKED | TBBS_INDETERMINATE));
        const QImage all = bar->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::vector<Shown> shown;
        for (int i = 0; i < bar->GetCount(); ++i)
        {
            if (bar->GetButtonStyle(i) & TBBS_SEPARATOR)
                continue;
            CRect r;
            bar->GetItemRect(i, &r);
            shown.push_back({bar->GetItemID(i), all.copy(r.left, r.top, r.Width(), r.Height()),
                             QPoint(r.CenterPoint().x, r.CenterPoint().y)});
        }
        return shown;
    }

    // The pointer moved onto a point of the widget (sent to it, as the bar
    // that floats may lie under the full-screen main window offscreen).
    static void MoveTo(QWidget* w, QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        AfxPumpMessages();
    }

    // Checks the pictures of a bar, then rests the pointer on each button.
    void CheckBar(CToolBar* bar, const std::vector<UINT>& expected)
    {
        const std::vector<Shown> shown = Render(bar);
        std::vector<UINT> ids;
        for (const Shown& s : shown)
            ids.push_back(s.id);
        ASSERT_EQ(ids, expected);
        const QRgb face = qRgb(GetRValue(GetSysColor(COLOR_BTNFACE)), GetGValue(GetSysColor(COLOR_BTNFACE)),
                               GetBValue(GetSysColor(COLOR_BTNFACE)));
        for (std::size_t i = 0; i < shown.size(); ++i)
        {
            int drawn = 0;
            for (int y = 0; y < shown[i].image.height(); ++y)
                for (int x = 0; x < shown[i].image.width(); ++x)
                    drawn += shown[i].image.pixel(x, y) != face;
            EXPECT_GE(drawn, 20) << shown[i].id << " shows an empty button";
            for (std::size_t j = 0; j < i; ++j)
            {
                if (shown[j].id != shown[i].id)
                {
                    EXPECT_NE(shown[i].image, shown[j].image) << shown[i].id << " looks like " << shown[j].id;
                }
            }
        }
        QWidget* w = bar->GetWidget();
        for (const Shown& s : shown)
        {
            MoveTo(w, s.centre);
            const auto [prompt, tip] = PromptAndTip(s.id);
            EXPECT_FALSE(tip.empty()) << s.id << " has no tip";
            EXPECT_EQ(w->toolTip().toStdString(), tip) << s.id;
            // Bars without fly-by prompts leave the status bar alone; Undo and Redo
            // show what the command manager would undo or redo instead.
            if ((bar->GetBarStyle() & CBRS_FLYBY) && s.id != 57643 && s.id != 57644)
            {
                EXPECT_EQ(std::string(frame->GetMessageText().GetString()), prompt) << s.id;
            }
        }
        MoveTo(w, QPoint(w->width() - 1, w->height() - 1));
    }

    CMainFrame* frame = nullptr;
};

TEST_F(ToolBarPictures, TheStandardFormatTextAndFullScreenBars)
{
    CheckBar(frame->GetStandardToolBar(), {57600, 57601, 32831, 57607, 57609, 57634, 57643, 57644, 57664, 57669, 31116});
    app->NewClassDiagram();
    AfxPumpMessages();
    CheckBar(frame->GetFormatToolBar(), {31009, 31011, 31075, 31076, 31078, 31077, 32849, 32850, 32851, 32852});
    frame->ShowControlBar(frame->GetTextToolBar(), TRUE, FALSE);
    AfxPumpMessages();
    CheckBar(frame->GetTextToolBar(), {57635, 57634, 57637, 57636});

    // View > Toggle Full Screen View brings the bar that leaves the mode.
    frame->SendMessage(WM_COMMAND, ID_VIEW_FULL_SCREEN);
    AfxPumpMessages();
    ASSERT_NE(frame->GetFullScreenToolBar(), nullptr);
    CheckBar(frame->GetFullScreenToolBar(), {ID_VIEW_FULL_SCREEN});
    frame->SendMessage(WM_COMMAND, ID_VIEW_FULL_SCREEN);
    AfxPumpMessages();
}

TEST_F(ToolBarPictures, TheToolsOfEveryDiagramKind)
{
    ASSERT_NE(app->NewClassDiagram(), nullptr);
    auto* manager = dynamic_cast<CQuilmaDocManager*>(app->m_pDocManager.get());
    ASSERT_NE(manager, nullptr);
    const struct
    {
        const char* kind;
        std::function<CGraficDoc*()> open;
        std::vector<UINT> tools;
    } kinds[] = {
        {"class", [&] { return app->NewClassDiagram(); },
         {30982, 31013, 30984, 30990, 30994, 30998, 31004, 31002, 31098}},
        {"state", [&] { return app->NewStateDiagram(); }, {30982, 31013, 31017, 31020, 31022, 32840, 31024, 31082}},
        {"object", [&] { return app->NewObjectDiagram(); }, {30982, 31013, 31087, 31088, 31036, 31106, 31105}},
        {"module", [&] { return app->NewModuleDiagram(); }, {30982, 31013, 31021, 31054, 31025}},
        {"use case", [&] { return manager->NewUseCaseDiagram(); },
         {30982, 31013, 32921, 32922, 30998, 32943, 32923, 32924}},
    };
    for (const auto& k : kinds)
    {
        SCOPED_TRACE(k.kind);
        ASSERT_NE(k.open(), nullptr);
        AfxPumpMessages();
        CheckBar(frame->GetToolsToolBar(), k.tools);
    }
}

} // namespace
