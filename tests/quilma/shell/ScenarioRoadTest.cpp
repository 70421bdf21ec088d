// A scenario's objects, links and messages worked through the windows as a
// user does: the model tree's popup "&Properties" on an item, the grid's
// own editors, Ctrl+Z and Ctrl+Y; and Delete on the scenario's item.

#include "PropertiesGridSupport.h"
#include "RoadTestSupport.h"
#include "framework/ui/CMenu.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CProjectList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace
{

// Drives a scenario's objects, links and messages through the model tree and the properties
// window, then checks the kernel's entities and the undo text. SetUp builds the model by direct
// kernel calls. The tests open an entity's properties with Popup, run the window's deferred
// refresh with Refresh, edit a row with Pick or Type, and undo or redo with Keys. Refresh has to
// come between a change of the shown object and the use of its rows. The frame stays hidden,
// because the constructor clears showFrame before RoadTest::SetUp reads it.
class ScenarioRoad : public RoadTest
{
protected:
    ScenarioRoad() { showFrame = false; }
    // Shop with Order (pay(amount)) and Item; a scenario with Object1 and
    // Object2 linked 1 -> 2.
    void SetUp() override
    {
        RoadTest::SetUp();
        module = Kernel().AddTopModule(0);
        ASSERT_TRUE(Kernel().GetEntity(module)->Rename("Shop"));
        orderId = Kernel().AddClass(module, 0, "Order");
        itemId = Kernel().AddClass(module, 0, "Item");
        payId = Kernel().AddMethod("pay", 0, orderId);
        Kernel().AddParameterTyped("amount", "Order", payId);
        Kernel().AddAttributeTyped("owner", "Order", itemId);
        scenarioId = Kernel().AddObjectScenario(module);
        first = dynamic_cast<QLMObject*>(Kernel().GetEntity(Kernel().AddObject(scenarioId)));
        second = dynamic_cast<QLMObject*>(Kernel().GetEntity(Kernel().AddObject(scenarioId)));
        ASSERT_NE(second, nullptr);
        link = dynamic_cast<QLMInstanceLink*>(
            Kernel().GetEntity(Kernel().AddInstanceLink(first->GetId(), second->GetId())));
        ASSERT_NE(link, nullptr);
        // Only Object2 gets a class here. Object1 starts without one, which the first test relies
        // on when it expects undo to lead back to null.
        second->SetClass(dynamic_cast<QLMSimpleClass*>(Kernel().GetEntity(itemId)));
    }

    CProjectList& Tree() { return frame->GetProjectBar()->GetModelTree(); }
    HTREEITEM ItemOf(QLMKERNELID id) { return Tree().GetAdapter().ItemOf(id); }
    QWidget* Viewport() { return static_cast<QTreeWidget*>(Tree().GetWidget())->viewport(); }
    QPoint ItemPoint(HTREEITEM item)
    {
        // A collapsed ancestor would hide the item, so each one from the parent up to the root is
        // expanded; the item itself is left as it is.
        for (HTREEITEM up = Tree().GetParentItem(item); up != nullptr; up = Tree().GetParentItem(up))
            Tree().Expand(up, TVE_EXPAND);
        // Scrolling moves the item, so its rectangle is read only afterwards.
        Tree().EnsureVisible(item);
        CRect r;
        EXPECT_TRUE(Tree().GetItemRect(item, &r, TRUE));
        // With TRUE the rectangle covers just the item's text; three pixels in from its left edge
        // lands on the label even when the label is short.
        return QPoint(r.left + 3, r.CenterPoint().y);
    }
    // A right click on the entity's item choosing the popup's command.
    void Popup(QLMKERNELID id, UINT command)
    {
        HTREEITEM item = ItemOf(id);
        ASSERT_NE(item, nullptr) << "an item for " << id;
        bool offered = false;
        // The handler answers the command whether or not the menu has it, and notes separately if
        // it was present and not grayed. When no menu opens at all, offered stays false and the
        // check below fails too.
        hook.onMenu = [&](const CMenuTrackRequest& request) -> UINT
        {
            offered = request.pMenu->GetMenuState(command, MF_BYCOMMAND) != UINT(-1) &&
                      (request.pMenu->GetMenuState(command, MF_BYCOMMAND) & MF_GRAYED) == 0;
            return command;
        };
        QTest::mouseClick(Viewport(), Qt::RightButton, {}, ItemPoint(item));
        AfxPumpMessages();
        // The handler refers to locals of this call, so it must not outlive it.
        hook.onMenu = nullptr;
        EXPECT_TRUE(offered) << "the popup offers " << command;
    }
    // The properties window's deferred refresh, run now.
    void Refresh() { RefreshProperties(); }
    CQLMPraxtel& Window() { return PropertiesWindow(); }
    // Ctrl+Z or Ctrl+Y pressed in the model tree.
    void Keys(Qt::Key key)
    {
        QTest::keyClick(Viewport(), key, Qt::ControlModifier);
        AfxPumpMessages();
    }
    CString UndoText() { return app->GetCommandManager().GetUndoText(); }

    QLMKERNELID module = 0;
    QLMKERNELID orderId = 0;
    QLMKERNELID itemId = 0;
    QLMKERNELID payId = 0;
    QLMKERNELID scenarioId = 0;
    QLMObject* first = nullptr;
    QLMObject* second = nullptr;
    QLMInstanceLink* link = nullptr;
};

} // namespace

TEST_F(ScenarioRoad, AnObjectGetsItsClassOnItsPageAndLosesItWithCtrlZ)
{
    Popup(first->GetId(), ID_SYMBOL_PROPERTIES);
    Refresh();
    // Stops the test before it edits the rows of some other entity.
    ASSERT_EQ(Window().GetObject(), first);
    Pick(Row<QComboBox>("Object properties", "Class"), "Order");
    EXPECT_EQ(Kernel().GetObjectClassName(first->GetId()), CString("Order"));
    EXPECT_EQ(UndoText(), CString("Undo changing object's class"));
    Keys(Qt::Key_Z);
    EXPECT_EQ(first->GetClass(), nullptr);
    Keys(Qt::Key_Y);
    EXPECT_EQ(Kernel().GetObjectClassName(first->GetId()), CString("Order"));
}

TEST_F(ScenarioRoad, ALinksPathAndANewMessageAreTypedAndPickedOnItsPages)
{
    // Set straight on the object, not through the grid, as only the link and its messages are
    // under test here.
    first->SetClass(dynamic_cast<QLMSimpleClass*>(Kernel().GetEntity(orderId)));
    Popup(link->GetId(), ID_SYMBOL_PROPERTIES);
    Refresh();
    ASSERT_EQ(Window().GetObject(), link);
    // From Item, "owner" reaches Object1's Order.
    Type(Row<QLineEdit>("Link properties", "To Object1"), "owner");
    EXPECT_EQ(link->GetFirstPath()->GetExpression(), CString("owner"));
    Refresh();
    // Picking a method in the "<New message>" row is what creates the message; "pay" belongs to
    // Order, the class of the receiving Object1.
    Pick(Row<QComboBox>("Messages towards Object1", "<New message>"), "pay");
    ASSERT_EQ(link->GetMessages().GetSize(), 1);
    // This pointer is used again after the message has been undone and redone, so the test relies
    // on the undo history keeping the same object alive and putting it back.
    QLMMessage* message = link->GetMessages()[0];
    EXPECT_EQ(message->GetLabel(), CString("1. Object1: pay()"));
    EXPECT_EQ(UndoText(), CString("Undo add message"));

    // The message's page: its argument typed, then taken back and given again.
    Refresh();
    // The window has moved on to the new message by itself, with no click in the tree.
    ASSERT_EQ(Window().GetObject(), message);
    // The row is labelled with the parameter's name and type; the text typed is the argument,
    // which then shows between the parentheses of the label.
    Type(Row<QLineEdit>("Message properties", "amount:Order"), "owner");
    EXPECT_EQ(message->GetLabel(), CString("1. Object1: pay(owner)"));
    Keys(Qt::Key_Z);
    EXPECT_EQ(message->GetLabel(), CString("1. Object1: pay()"));
    // The first undo took back the argument, this second one the whole message. The two redos
    // below replay them in the opposite order: message first, then argument.
    Keys(Qt::Key_Z);
    EXPECT_EQ(link->GetMessages().GetSize(), 0);
    Keys(Qt::Key_Y);
    Keys(Qt::Key_Y);
    EXPECT_EQ(message->GetLabel(), CString("1. Object1: pay(owner)"));
}

TEST_F(ScenarioRoad, DeleteOnTheScenariosItemTakesItOutOfTheModelUntilCtrlZ)
{
    // The id is taken before the deletion so that it can be looked up while the object is out of
    // the model.
    const QLMKERNELID object = first->GetId();
    HTREEITEM item = ItemOf(scenarioId);
    ASSERT_NE(item, nullptr);
    // The click selects the scenario's item, which is what Delete then acts on.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, ItemPoint(item));
    QTest::keyClick(Viewport(), Qt::Key_Delete);
    AfxPumpMessages();
    EXPECT_EQ(Kernel().GetEntity(scenarioId), nullptr);
    EXPECT_EQ(Kernel().GetEntity(object), nullptr);
    EXPECT_EQ(ItemOf(object), nullptr);
    EXPECT_EQ(UndoText(), CString("Undo delete object scenario"));
    Keys(Qt::Key_Z);
    EXPECT_NE(Kernel().GetEntity(scenarioId), nullptr);
    // Undo must bring back the very same object, not an equal copy, so the pointer from SetUp is
    // compared.
    EXPECT_EQ(Kernel().GetEntity(object), first);
    EXPECT_NE(ItemOf(object), nullptr);
}
