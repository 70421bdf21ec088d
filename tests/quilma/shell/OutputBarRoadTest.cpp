// The output bar as the user sees it: on screen exactly while View > "&Output"
// is ticked, from the start, through a refused edit that writes its reason
// there, full-screen mode and the View item; the line added last in view.

#include "RoadTestSupport.h"

#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMRole.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace
{

class OutputBarRoad : public RoadTest
{
protected:
    bool Ticked()
    {
        QMenu* view = OpenMenu("&View");
        for (QAction* action : view != nullptr ? view->actions() : QList<QAction*>())
            if (IsItem(action, "&Output"))
                return action->isChecked();
        ADD_FAILURE() << "no &Output in the View menu";
        return false;
    }
    // The bar lies in the frame's client area, with room for its list, and
    // nothing covers its middle.
    bool OnScreen()
    {
        AfxPumpMessages();
        COutputBar* bar = frame->GetOutputBar();
        if (!bar->IsWindowVisible())
            return false;
        CRect rect, client;
        bar->GetWindowRect(&rect);
        frame->GetClientRect(&client);
        frame->ClientToScreen(&client);
        CRect inside;
        if (rect.Height() < 20 || !inside.IntersectRect(&rect, &client) || inside != rect)
            return false;
        QWidget* hit = QApplication::widgetAt(QPoint(rect.CenterPoint().x, rect.CenterPoint().y));
        return hit != nullptr && (hit == bar->GetWidget() || bar->GetWidget()->isAncestorOf(hit));
    }
    // View > "To&ggle Full Screen View" (some windows' menus write it with a leading blank).
    void ToggleFullScreen()
    {
        QMenu* view = OpenMenu("&View");
        for (QAction* action : view != nullptr ? view->actions() : QList<QAction*>())
            if (action->text().trimmed() == "To&ggle Full Screen View")
            {
                action->trigger();
                AfxPumpMessages();
                return;
            }
        ADD_FAILURE() << "no full-screen item in the View menu";
    }
    QTreeWidget* List() { return frame->GetOutputBar()->GetWidget()->findChild<QTreeWidget*>(); }
    // The list's last line, in its view.
    std::string LastLineInView()
    {
        QTreeWidget* list = List();
        if (list == nullptr || list->topLevelItemCount() == 0)
            return "";
        QTreeWidgetItem* last = list->topLevelItem(list->topLevelItemCount() - 1);
        return list->visualItemRect(last).intersects(list->viewport()->rect()) ? last->text(0).toStdString() : "";
    }
    // A multiplicity given to the end of an association that cannot be navigated.
    void RefusedEdit()
    {
        const QLMKERNELID module = Kernel().AddTopModule(0);
        ASSERT_NE(app->OpenClassDiagramOf(module), nullptr);
        const QLMKERNELID a = Kernel().AddClass(module, 0, "Shelf");
        const QLMKERNELID b = Kernel().AddClass(module, 0, "Book");
        const QLMKERNELID link = Kernel().AddAssociation(a, b).first;
        auto* association = dynamic_cast<QLMAssociation*>(Kernel().GetEntity(link));
        ASSERT_NE(association, nullptr);
        association->GetClientRole()->SetNavigable(1);
        CPropertiesObject::GetPropertiesWnd()->RefreshLater(Kernel().GetEntity(link));
        RefreshProperties();
        QPushButton* role = Row<QPushButton>("Association properties", "Server role");
        ASSERT_NE(role, nullptr);
        QTest::mouseClick(role, Qt::LeftButton);
        AfxPumpMessages();
        RefreshProperties();
        Pick(Row<QComboBox>("Server role properties", "Navigability"), "Absent");
        RefreshProperties();
        Pick(Row<QComboBox>("Server role properties", "Predefined multiplicity"), "0..n");
    }
};

} // namespace

TEST_F(OutputBarRoad, TheBarIsOnScreenExactlyWhileItsViewItemIsTicked)
{
    struct Case
    {
        const char* what;
        std::function<void()> step;
        bool shown;
    };
    const Case cases[] = {
        {"at start", [] {}, false},
        {"a refused edit", [this] { RefusedEdit(); }, true},
        {"full screen and back",
         [this]
         {
             ToggleFullScreen();
             ToggleFullScreen();
         },
         true},
        {"unticked", [this] { Choose("&View", "&Output"); }, false},
        {"full screen and back while hidden",
         [this]
         {
             ToggleFullScreen();
             ToggleFullScreen();
         },
         false},
        {"ticked", [this] { Choose("&View", "&Output"); }, true},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.what);
        row.step();
        EXPECT_EQ(Ticked(), row.shown);
        EXPECT_EQ(OnScreen(), row.shown);
    }
    // The refusal's reason was the line shown last.
    const std::vector<std::string> lines = OutputLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Can't specify multiplicity for a nonnavigable association."),
              lines.end())
        << ::testing::PrintToString(lines);
}

TEST_F(OutputBarRoad, TheLineAddedLastComesIntoView)
{
    // More lines than the bar shows: a model check with many findings.
    const QLMKERNELID module = Kernel().AddTopModule(0);
    ASSERT_NE(app->OpenClassDiagramOf(module), nullptr);
    const QLMKERNELID cls = Kernel().AddClass(module, 0, "Crowded");
    for (int i = 0; i < 30; ++i)
        Kernel().AddAttributeTyped(("vague" + std::to_string(i)).c_str(), "Undefined", cls);
    Choose("&Tools", "&Verify model");
    ASSERT_TRUE(OnScreen());
    ASSERT_GT(List()->verticalScrollBar()->maximum(), 0) << "more lines than the bar shows";
    EXPECT_EQ(LastLineInView(), OutputLines().back());
    EXPECT_NE(LastLineInView().find(" Warnnings"), std::string::npos) << "the summary comes last";
}
