// The project bar as a user meets it on a large screen: its four tabs are
// drawn below the pages and a click on each shows its page; its inner edge
// dragged with the mouse makes it wider or narrower within its limits;
// floating it is 200 by 400; and the property grid's names stay in place
// while one of its lists is open.

#include "RoadTestSupport.h"

#include "framework/ui/CWinApp.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/properties/ui/QLMPropertySheet.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace
{

class ProjectBarRoad : public RoadTest
{
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        frame->MoveWindow(0, 0, 1600, 1000);
        Settle();
    }
    // What the program does once the user's events are handled.
    static void Settle()
    {
        AfxPumpMessages();
        AfxIdleUpdate();
        AfxPumpMessages();
    }
    CProjectBar* Bar() { return frame->GetProjectBar(); }
    static CRect ScreenRect(CWnd* window)
    {
        CRect rect;
        window->GetWindowRect(&rect);
        return rect;
    }
    CRect ClientArea() { return ScreenRect(frame->GetDlgItem(0xE900)); }
    // A tab's rectangle in screen coordinates.
    CRect TabRect(int index)
    {
        CRect rect;
        Bar()->GetSheet().GetItem(index)->GetRect(&rect);
        Bar()->GetSheet().ClientToScreen(&rect);
        return rect;
    }
    // The mouse on the bar, at a point in the bar's client coordinates.
    void Press(CPoint at) { QTest::mousePress(Bar()->GetWidget(), Qt::LeftButton, {}, QPoint(at.x, at.y)); }
    void MoveTo(CPoint at)
    {
        const QPointF local(at.x, at.y);
        QMouseEvent move(QEvent::MouseMove, local, Bar()->GetWidget()->mapToGlobal(local), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Bar()->GetWidget(), &move);
    }
    void Release(CPoint at)
    {
        QTest::mouseRelease(Bar()->GetWidget(), Qt::LeftButton, {}, QPoint(at.x, at.y));
        Settle();
    }
    // A point of the right edge's band, halfway down.
    CPoint RightEdge()
    {
        CRect client;
        Bar()->GetClientRect(&client);
        return CPoint(client.right - 2, client.Height() / 2);
    }
};

} // namespace

TEST_F(ProjectBarRoad, TheTabsAreDrawnBelowThePagesAndEachClickShowsItsPage)
{
    CProjectBar* bar = Bar();
    QLMPropertySheet& sheet = bar->GetSheet();
    ASSERT_EQ(sheet.GetItemCount(), 4);
    // Docked left, the bar is as high as the frame's client area plus 4 and
    // the tabs lie inside the part of the frame the bar is shown in.
    EXPECT_EQ(ScreenRect(bar).Height(), ClientArea().Height() + 4);
    EXPECT_EQ(ScreenRect(bar).Width(), CProjectBar::kDockedWidth);
    CRect shown = ScreenRect(bar->GetParent());
    CRect frameClient;
    frame->GetClientRect(&frameClient);
    frame->ClientToScreen(&frameClient);
    shown.IntersectRect(&shown, &frameClient);
    const CRect status = ScreenRect(frame->GetStatusBar());
    for (int i = 0; i < 4; ++i)
    {
        const CRect tab = TabRect(i);
        EXPECT_TRUE(shown.PtInRect(tab.TopLeft()) && shown.PtInRect(CPoint(tab.right - 1, tab.bottom - 1)))
            << "tab " << i << " lies where the bar is shown";
        EXPECT_LE(tab.bottom, status.top) << "tab " << i << " above the status bar";
    }

    // Drawn: the tab row holds the captions and icons, not just the face colour.
    const QImage picture = frame->GetWidget()->grab().toImage();
    const QPoint origin = frame->GetWidget()->mapToGlobal(QPoint(0, 0));
    const DWORD face = GetSysColor(COLOR_BTNFACE);
    for (int i = 0; i < 4; ++i)
    {
        const CRect tab = TabRect(i);
        int ink = 0;
        for (int y = tab.top + 3; y < tab.bottom - 3; ++y)
            for (int x = tab.left + 3; x < tab.right - 3; ++x)
            {
                const QRgb pixel = picture.pixel(x - origin.x(), y - origin.y());
                ink += RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)) != face;
            }
        EXPECT_GT(ink, 20) << "tab " << i << " is drawn";
    }

    // A click on each tab shows its page and hides the others; the model
    // tree comes back after the properties by its own tab.
    CWnd* pages[] = {&bar->GetModelTree(), &bar->GetOverview(), &bar->GetFilesTree(), &bar->GetPropertiesWindow()};
    for (int i : {3, 1, 2, 0, 3, 0})
    {
        const CRect tab = TabRect(i);
        CPoint centre = tab.CenterPoint();
        sheet.ScreenToClient(&centre);
        QTest::mouseClick(sheet.GetWidget(), Qt::LeftButton, {}, QPoint(centre.x, centre.y));
        Settle();
        EXPECT_EQ(sheet.GetCurSel(), i);
        for (int page = 0; page < 4; ++page)
            EXPECT_EQ(pages[page]->IsWindowVisible() != FALSE, page == i) << "after tab " << i << ", page " << page;
    }
}

TEST_F(ProjectBarRoad, TheInnerEdgeDraggedWithTheMouseResizesTheBarWithinItsLimits)
{
    CProjectBar* bar = Bar();
    // Only the edge facing the client area shows the sizing cursor.
    CRect client;
    bar->GetClientRect(&client);
    const struct
    {
        CPoint at;
        LRESULT hit;
    } hits[] = {
        {CPoint(client.right - 1, 300), CProjectBar::kHitRight},
        {CPoint(client.right - 4, 300), CProjectBar::kHitRight},
        {CPoint(client.right - 5, 300), HTCLIENT},
        {CPoint(1, 300), CProjectBar::kHitLeft},
        {CPoint(100, 1), CProjectBar::kHitTop},
        {CPoint(100, client.bottom - 2), CProjectBar::kHitBottom},
    };
    for (const auto& row : hits)
    {
        CPoint screen = row.at;
        bar->ClientToScreen(&screen);
        EXPECT_EQ(bar->OnNcHitTest(screen), row.hit) << row.at.x << "," << row.at.y;
    }

    // Each drag starts on the right edge: the screen x positions the mouse
    // moves to, and the width it leaves (the last accepted position counts).
    const int width = ScreenRect(bar).Width();
    const int areaRight = ClientArea().right;
    const int barLeft = ScreenRect(bar).left;
    struct Drag
    {
        const char* what;
        std::vector<int> screenX; // where the mouse goes, in order
        int widthAfter;
    };
    const int start = ScreenRect(bar).right - 2;
    const std::vector<Drag> drags = {
        {"100 pixels wider", {start + 50, start + 100}, width + 100},
        {"back again", {start + 100 - 30, start + 100 - 100}, width},
        {"too near the far side: the line stays", {start + 40, areaRight - 10}, width + 40},
        // The press lies 2 pixels inside the edge: 60 from the left makes 62.
        {"too near its own left side: the line stays", {barLeft + 60, barLeft + 10}, 62},
    };
    for (const Drag& drag : drags)
    {
        const CPoint press = RightEdge();
        CPoint pressScreen = press;
        bar->ClientToScreen(&pressScreen);
        Press(press);
        ASSERT_TRUE(bar->IsTracking()) << drag.what;
        EXPECT_FALSE(bar->GetTrackingLine().IsRectEmpty()) << drag.what;
        CPoint last = press;
        for (int x : drag.screenX)
        {
            CPoint at(x, pressScreen.y);
            bar->ScreenToClient(&at);
            MoveTo(at);
            last = at;
        }
        const CRect line = bar->GetTrackingLine();
        Release(last);
        EXPECT_FALSE(bar->IsTracking()) << drag.what;
        EXPECT_TRUE(bar->GetTrackingLine().IsRectEmpty()) << drag.what << ": the line goes";
        EXPECT_EQ(line.Width(), 2) << drag.what;
        EXPECT_EQ(line.Height(), ScreenRect(bar).Height()) << drag.what;
        EXPECT_EQ(ScreenRect(bar).Width(), drag.widthAfter) << drag.what;
        EXPECT_EQ(bar->GetDockedSize().cx, drag.widthAfter) << drag.what;
        EXPECT_EQ(ClientArea().left, ScreenRect(bar).right) << drag.what << ": the client area follows";
    }

    // A press on the edge that faces the frame's own side starts nothing.
    Press(CPoint(1, 300));
    EXPECT_FALSE(bar->IsTracking());
    Release(CPoint(1, 300));
}

TEST_F(ProjectBarRoad, FloatingTheBarIs200By400AndItsEdgesDoNotResizeIt)
{
    CProjectBar* bar = Bar();
    const int docked = ScreenRect(bar).Width();
    frame->FloatControlBar(bar, CPoint(300, 200), CBRS_ALIGN_LEFT);
    Settle();
    ASSERT_TRUE(bar->IsFloating());
    EXPECT_EQ(bar->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH), CSize(200, 400));
    EXPECT_EQ(ScreenRect(bar).Size(), CSize(200, 400));
    // The sheet keeps its margins inside the floating bar.
    EXPECT_EQ(ScreenRect(&bar->GetSheet()).Size(), CSize(200 - 16, 400 - 24));
    // No edge is a splitter now.
    CPoint edge = RightEdge();
    CPoint screen = edge;
    bar->ClientToScreen(&screen);
    EXPECT_EQ(bar->OnNcHitTest(screen), LRESULT(HTCLIENT));
    // Even a press reported on that edge starts no drag.
    bar->OnNcLButtonDown(CProjectBar::kHitRight, screen);
    EXPECT_FALSE(bar->IsTracking());
    EXPECT_EQ(ScreenRect(bar).Size(), CSize(200, 400));

    // Docked again it takes its docked width back.
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
    Settle();
    EXPECT_FALSE(bar->IsFloating());
    EXPECT_EQ(ScreenRect(bar).Width(), docked);
    EXPECT_EQ(ScreenRect(bar).Height(), ClientArea().Height() + 4);
}

namespace
{

class PropertyNamesRoad : public ProjectBarRoad
{
protected:
    void SetUp() override
    {
        ProjectBarRoad::SetUp();
        const QLMKERNELID module = Kernel().AddTopModule(0);
        static const OwnDiagramKind kind{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true,
                                         true};
        document = dynamic_cast<CClassDiagDoc*>(OpenOwnDiagram(module, Kernel().GetRootModule(), kind));
        ASSERT_NE(document, nullptr);
        Settle();
        CMDIChildWnd* child = frame->MDIGetActive();
        view = child != nullptr ? dynamic_cast<CClassDiagView*>(child->GetActiveView()) : nullptr;
        ASSERT_NE(view, nullptr);
    }
    QWidget* Surface()
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
        return area != nullptr ? area->viewport() : view->GetWidget();
    }
    void ClickAt(CPoint at)
    {
        QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(at.x, at.y));
        Settle();
    }
    void Refresh()
    {
        Bar()->GetPropertiesWindow().OnTimer(CQLMPraxtel::kRefreshTimer);
        Settle();
    }
    QTreeWidget* Tree()
    {
        for (QTreeWidget* tree : Bar()->GetPropertiesWindow().GetPraxtel().GetWidget()->findChildren<QTreeWidget*>())
            if (!tree->isHidden())
                return tree;
        return nullptr;
    }
    QTreeWidgetItem* Row(const char* page, const char* label)
    {
        QTreeWidget* tree = Tree();
        for (int p = 0; tree != nullptr && p < tree->topLevelItemCount(); ++p)
            if (tree->topLevelItem(p)->text(0) == page)
                for (int i = 0; i < tree->topLevelItem(p)->childCount(); ++i)
                    if (tree->topLevelItem(p)->child(i)->text(0) == label)
                        return tree->topLevelItem(p)->child(i);
        ADD_FAILURE() << "no row " << label << " on " << page;
        return nullptr;
    }

    CClassDiagDoc* document = nullptr;
    CClassDiagView* view = nullptr;
};

} // namespace

TEST_F(PropertyNamesRoad, TheNamesOfTheGridStayInPlaceWhileAListIsOpen)
{
    ClickTool(ID_TOOL_CLASS);
    ClickAt(CPoint(120, 120));
    ClickAt(CPoint(120, 120));
    Refresh();
    // The properties shown by their tab.
    CRect tab;
    Bar()->GetSheet().GetItem(CProjectBar::kPropertiesPage)->GetRect(&tab);
    QTest::mouseClick(Bar()->GetSheet().GetWidget(), Qt::LeftButton, {},
                      QPoint(tab.CenterPoint().x, tab.CenterPoint().y));
    Settle();
    ASSERT_TRUE(Bar()->GetPropertiesWindow().IsWindowVisible());
    ASSERT_NE(Tree(), nullptr);
    QTreeWidgetItem* newAttribute = Row("Attributes", "<New attribute>");
    ASSERT_NE(newAttribute, nullptr);
    auto* button = qobject_cast<QPushButton*>(Tree()->itemWidget(newAttribute, 1));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    Refresh();

    // The narrow bar as it docks: each list of the attribute's page opened in turn.
    QTreeWidget* tree = Tree();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->isVisible());
    QTreeWidgetItem* page = tree->topLevelItem(0);
    ASSERT_EQ(page->text(0), QString("Attribute properties"));
    const QRect pageRow = tree->visualItemRect(page);
    int lists = 0;
    for (int i = 0; i < page->childCount(); ++i)
    {
        auto* combo = qobject_cast<QComboBox*>(tree->itemWidget(page->child(i), 1));
        if (combo == nullptr || !combo->isEnabled())
            continue;
        ++lists;
        QTest::mouseClick(combo, Qt::LeftButton);
        Settle();
        const std::string label = page->child(i)->text(0).toStdString();
        EXPECT_TRUE(combo->view()->isVisible()) << label << ": the list opened";
        EXPECT_EQ(tree->horizontalScrollBar()->value(), 0) << label;
        EXPECT_EQ(tree->header()->sectionViewportPosition(0), 0) << label << ": the names start at the left";
        EXPECT_EQ(tree->visualItemRect(page).left(), pageRow.left()) << label << ": the page's title stays";
        // Name and editor both fit the width.
        EXPECT_LE(tree->header()->sectionSize(0) + tree->header()->sectionSize(1), tree->viewport()->width())
            << label;
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        Settle();
    }
    EXPECT_GE(lists, 2);
}
