// The menus of the document windows and the main window's accelerators.

#include "AppTestSupport.h"

#include "framework/ui/CMenu.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/resources/QuilmaCommands.h"

#include <QTest>
#include <QWidget>

namespace
{

using AppMenus = AppTest;

// Whether the popup of the menu bar at the position holds the command.
bool PopupHolds(CMenu* menu, int popup, UINT id)
{
    CMenu* sub = menu != nullptr ? menu->GetSubMenu(popup) : nullptr;
    for (UINT i = 0; sub != nullptr && i < sub->GetMenuItemCount(); ++i)
        if (sub->GetMenuItemID(int(i)) == id)
            return true;
    return false;
}

CMDIChildWnd* FrameOf(CDocument* document)
{
    POSITION pos = document->GetFirstViewPosition();
    CView* view = document->GetNextView(pos);
    return dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
}

TEST_F(AppMenus, EachDiagramKindShowsItsMenuAndCtrlZUndoesEverywhere)
{
    ASSERT_TRUE(Start());
    const QLMKERNELID module = Kernel().AddTopModule(0);
    CGraficDoc* classes = app->OpenClassDiagramOf(module);
    CGraficDoc* states = app->NewStateDiagram();
    ASSERT_NE(classes, nullptr);
    ASSERT_NE(states, nullptr);
    CMenu* classMenu = FrameOf(classes)->GetSharedMenu();
    CMenu* stateMenu = FrameOf(states)->GetSharedMenu();
    EXPECT_TRUE(PopupHolds(classMenu, 1, ID_QLM_EDIT_UNDO));
    EXPECT_FALSE(PopupHolds(stateMenu, 1, ID_QLM_EDIT_UNDO));

    // With the state diagram active, Ctrl+Z still undoes the class made in the other diagram.
    ASSERT_TRUE(GetDiagramShell()->ExecuteCommand(new CmdNewSimpleClass(classes, 100, -100, 1)));
    ASSERT_EQ(classes->GetObjectArray().size(), 1u);
    MainFrame()->ShowWindow(SW_SHOW);
    FrameOf(states)->MDIActivate();
    ASSERT_EQ(MainFrame()->MDIGetActive(), FrameOf(states));
    QWidget* target = FrameOf(states)->GetActiveView()->GetWidget();
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(classes->GetObjectArray().empty());
    QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(classes->GetObjectArray().size(), 1u);
}

} // namespace
