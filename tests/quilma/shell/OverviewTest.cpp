// The overview on the project bar's second page: the mapping it draws the
// active diagram with, and a click on the page that centres the view there.

#include "RoadTestSupport.h"
#include "framework/ui/WindowDC.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/COverview.h"
#include "quilma/shell/CProjectBar.h"

#include <QTest>

namespace
{

class Overview : public RoadTest
{
protected:
    Overview() { showFrame = false; }
    void SetUp() override
    {
        RoadTest::SetUp();
        module = Kernel().AddTopModule(0);
        frame->GetProjectBar()->SelectPage(CProjectBar::kOverviewPage);
        AfxPumpMessages();
    }
    COverview& Pane() { return frame->GetProjectBar()->GetOverview(); }
    CClassDiagView* OpenDiagram()
    {
        static const OwnDiagramKind kind{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true,
                                         true};
        OpenOwnDiagram(module, Kernel().GetRootModule(), kind);
        AfxPumpMessages();
        CMDIChildWnd* child = frame->MDIGetActive();
        return child != nullptr ? dynamic_cast<CClassDiagView*>(child->GetActiveView()) : nullptr;
    }

    QLMKERNELID module = 0;
};

} // namespace

TEST_F(Overview, IsTheOneOverviewAndFollowsTheActiveView)
{
    EXPECT_EQ(COverview::GetInstance(), &Pane());
    CClassDiagView* view = OpenDiagram();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Pane().GetView(), view);
    // The mapping shows the whole diagram grown by (100, 130), in proportion,
    // y upward.
    CRect client;
    Pane().GetClientRect(&client);
    ASSERT_GT(client.Width(), 0);
    CClientDC dc(&Pane());
    ASSERT_TRUE(Pane().SetupMapping(&dc));
    const CSize extent = view->GetGraficDoc()->GetDiagramSize() + CSize(100, 130);
    const float scale =
        std::min(float(client.Width()) / float(extent.cx), float(client.Height()) / float(extent.cy));
    EXPECT_EQ(Pane().GetWindowExtent(), CSize(int(100 / scale), int(-100 / scale)));
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
}

TEST_F(Overview, AWindowWithoutWidthSetsNoMapping)
{
    for (CSize size : {CSize(0, 100), CSize(100, 0)})
    {
        Pane().MoveWindow(0, 0, size.cx, size.cy);
        CClientDC dc(&Pane());
        const int mode = dc.GetMapMode();
        EXPECT_FALSE(Pane().SetupMapping(&dc));
        EXPECT_EQ(dc.GetMapMode(), mode);
    }
}

TEST_F(Overview, AClickOnThePageCentresTheViewThereAndTheFrameFollows)
{
    CClassDiagView* view = OpenDiagram();
    ASSERT_NE(view, nullptr);
    Pane().UpdateVisibleRect();
    const CRect before = Pane().GetVisibleRect();
    ASSERT_FALSE(before.IsRectEmpty());
    // A page point well away from the frame, as the overview maps it.
    const CSize extent = view->GetGraficDoc()->GetDiagramSize();
    const CPoint target(extent.cx * 3 / 4, -extent.cy * 3 / 4);
    CClientDC dc(&Pane());
    ASSERT_TRUE(Pane().SetupMapping(&dc));
    CPoint device = target;
    dc.LPtoDP(&device);
    ASSERT_FALSE(before.PtInRect(target));
    QTest::mouseClick(Pane().GetWidget(), Qt::LeftButton, {}, QPoint(device.x, device.y));
    AfxPumpMessages();
    const CRect after = Pane().GetVisibleRect();
    EXPECT_NE(after, before) << "the frame follows the view";
    // The centre lands on the point, to within two device pixels of the
    // overview (the frame is the view's window, scroll bars included).
    const int slack = std::abs(Pane().GetWindowExtent().cx) * 2 / 100 + 2;
    EXPECT_LE(std::abs(after.CenterPoint().x - target.x), slack);
    EXPECT_LE(std::abs(after.CenterPoint().y - target.y), slack);
}
