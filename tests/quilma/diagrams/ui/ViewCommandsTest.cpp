// The diagram commands: when the alignments are enabled, an alignment undone
// and redone, z-order, select all and delete, the commands of the symbol
// context menus chosen through the menus, placing an existing class, and
// going to the parent diagram.

#include "quilma/diagrams/ui/CInPlaceEditor.h"
#include "quilma/codegen/CLWClass.h"
#include "quilma/graphics/CComentariu.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/resources/QuilmaCommands.h"
#include "tests/quilma/diagrams/ui/ViewTestSupport.h"

#include <algorithm>

namespace
{

// Drives a class diagram view from outside, with mouse and key events and WM_COMMAND messages, and
// checks the effect on the diagram, the kernel's elements and the undo stack. A test opens the
// view first, because the helpers that click, press keys and send commands go to that view. It
// then adds boxes, selects them directly or by clicking, sends a command and compares positions,
// array order, texts or counts with values taken beforehand. Menus do not wait for a user: a
// callback in the scripted modal hook supplies the chosen item, so it has to be set before the
// right click.
class ViewCommandsTest : public ViewTest
{
protected:
    // Replaces the selection without mouse events, in the order given. The order test relies on
    // this to pass boxes in another order than the diagram's.
    void Select(std::vector<CObiectGrafic*> objects)
    {
        diagram->DeselectAll(nullptr, nullptr);
        diagram->SetSelection(objects);
    }
    // Returns copies of the rectangles, so a result taken before a command can still be compared
    // after the boxes have moved.
    std::vector<CRect> Rects(const std::vector<COMTClass*>& boxes)
    {
        std::vector<CRect> rects;
        for (COMTClass* box : boxes)
            rects.push_back(box->GetRect());
        return rects;
    }
    // Right-clicks at the point and chooses the item from whatever menu opens.
    void ChooseFromContextMenu(CPoint logical, UINT id)
    {
        // The answer must be in place before the click that opens the menu. It is cleared at the
        // end so that a menu opened later does not pick this item again.
        modal.onMenu = [id](const CMenuTrackRequest&) -> UINT { return id; };
        RightClick(logical);
        // Handles the messages still waiting after the click, so the chosen command has taken
        // effect when the helper returns.
        AfxPumpMessages();
        modal.onMenu = nullptr;
    }
};

TEST_F(ViewCommandsTest, AlignmentsNeedTwoSelectedAndDistributionsThree)
{
    Open(diagram);
    COMTClass* a = AddClass(100, -100);
    COMTClass* b = AddClass(300, -250);
    COMTClass* c = AddClass(500, -400);
    const UINT aligns[] = {ID_ALIGN_LEFT,   ID_ALIGN_RIGHT,  ID_ALIGN_TOP,
                           ID_ALIGN_BOTTOM, ID_ALIGN_CENTER, ID_ALIGN_MIDDLE};
    const UINT distributes[] = {ID_DISTRIBUTE_HORIZONTALLY, ID_DISTRIBUTE_VERTICALLY};
    // The index of each selection is also its size, so the loop counter serves as the number
    // selected. With two boxes the alignments are enabled and the distributions are not; with
    // three both are.
    const std::vector<CObiectGrafic*> selections[] = {{}, {a}, {a, b}, {a, b, c}};
    for (size_t count = 0; count < 4; ++count)
    {
        Select(selections[count]);
        for (UINT id : aligns)
            EXPECT_EQ(Enabled(id), count >= 2) << id << " with " << count;
        for (UINT id : distributes)
            EXPECT_EQ(Enabled(id), count >= 3) << id << " with " << count;
        // The casts give the braced list a single element type, which the range loop needs to
        // deduce it.
        for (UINT id : {UINT(ID_EDIT_DELETE), UINT(ID_ORDER_BACK_TO_FRONT), UINT(ID_ORDER_FRONT_TO_BACK),
                        UINT(ID_QLM_EDIT_COPY)})
            EXPECT_EQ(Enabled(id), count >= 1) << id << " with " << count;
    }
    EXPECT_TRUE(Enabled(ID_QLM_EDIT_SELECT_ALL));
}

TEST_F(ViewCommandsTest, AlignLeftIsOneStepThatUndoPutsBackAndRedoDoesAgain)
{
    Open(diagram);
    // The centres differ in x and y, so the boxes start out unaligned.
    const std::vector<COMTClass*> boxes{AddClass(100, -100), AddClass(300, -250), AddClass(500, -400)};
    const std::vector<CRect> before = Rects(boxes);
    Command(ID_QLM_EDIT_SELECT_ALL);
    ASSERT_EQ(diagram->GetSelectionList().size(), 3u);
    // Taken after the boxes are added, since each AddClass runs a command through the same
    // manager.
    const int undo = manager->GetUndoCount();
    Command(ID_ALIGN_LEFT);
    const std::vector<CRect> aligned = Rects(boxes);
    // The left edges have to agree with each other; which box supplies the common edge is left
    // open.
    for (const CRect& rect : aligned)
        EXPECT_EQ(rect.left, aligned.front().left);
    EXPECT_NE(aligned, before);
    // Three boxes are aligned, yet the count rises by one, so a single Undo restores them all.
    EXPECT_EQ(manager->GetUndoCount(), undo + 1);
    EXPECT_EQ(manager->GetUndoText(), CString("Undo move"));

    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Rects(boxes), before);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(Rects(boxes), aligned);
}

TEST_F(ViewCommandsTest, OrderCommandsMoveTheSelectionAsAGroupKeepingBothOrders)
{
    Open(diagram);
    std::vector<CObiectGrafic*> boxes;
    for (int i = 0; i < 5; ++i)
        boxes.push_back(AddClass(100 + 120 * i, -150));
    CObiectGrafic* const a = boxes[0];
    CObiectGrafic* const b = boxes[1];
    CObiectGrafic* const c = boxes[2];
    CObiectGrafic* const d = boxes[3];
    CObiectGrafic* const e = boxes[4];
    // Selected in the reverse of their array order, to show that the selection order does not
    // decide the result.
    Select({d, b});
    Command(ID_ORDER_BACK_TO_FRONT);
    // From a, b, c, d, e the selected b and d go to the end of the array. They stay b before d
    // although d was selected first, and a, c, e close up in their old order.
    EXPECT_EQ(diagram->GetObjectArray(), (std::vector<CObiectGrafic*>{a, c, e, b, d}));
    Command(ID_ORDER_FRONT_TO_BACK);
    // The same group now goes to the start, again with b before d.
    EXPECT_EQ(diagram->GetObjectArray(), (std::vector<CObiectGrafic*>{b, d, a, c, e}));
}

TEST_F(ViewCommandsTest, SelectAllNeedsAnObjectAndDeleteRemovesTheSelection)
{
    Open(diagram);
    EXPECT_FALSE(Enabled(ID_QLM_EDIT_SELECT_ALL));
    COMTClass* a = AddClass(150, -150);
    COMTClass* b = AddClass(450, -150);
    Click(a->GetCenter());
    Key(Qt::Key_Delete);
    EXPECT_EQ(diagram->IndexOf(a), -1);
    // The box b was at index 1 and moves to 0 once a is gone.
    EXPECT_EQ(diagram->IndexOf(b), 0);
    Command(ID_QLM_EDIT_SELECT_ALL);
    Command(ID_EDIT_DELETE);
    EXPECT_TRUE(diagram->GetObjectArray().empty());
}

TEST_F(ViewCommandsTest, ContextMenuCommandsActOnTheSymbolUnderTheRightClick)
{
    Open(diagram);
    COMTClass* a = AddClass(150, -150);
    COMTClass* b = AddClass(450, -150);
    auto* cls = dynamic_cast<QLMClass*>(b->GetEntity());
    ASSERT_NE(cls, nullptr);
    // The count is compared relative to this value, so attributes the class may already have do
    // not matter.
    const int attributes = cls->GetAttributes().GetSize();
    ChooseFromContextMenu(b->GetCenter(), ID_CLASS_NEW_ATTRIBUTE);
    EXPECT_EQ(cls->GetAttributes().GetSize(), attributes + 1);
    // The right click has also made b the selection.
    EXPECT_EQ(diagram->GetSelectionList(), std::vector<CObiectGrafic*>{b});

    // At this point b is still selected, so hiding a shows that the click decides the target and
    // not the earlier selection.
    ChooseFromContextMenu(a->GetCenter(), ID_CLASS_HIDE);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());

    // On empty space the symbol commands find nothing to act on.
    view->SetLastPoint(CPoint(300, -600));
    // No menu is opened here: the last point set above takes the place of a right click. It lies
    // far below both boxes, whose centres are at y -150.
    Command(ID_CLASS_HIDE);
    Command(ID_CLASS_NEW_ATTRIBUTE);
    EXPECT_TRUE(b->IsVisible());
    EXPECT_EQ(cls->GetAttributes().GetSize(), attributes + 1);
}

TEST_F(ViewCommandsTest, PlacingAnExistingClassAddsAReferenceBoxUndoably)
{
    Open(diagram);
    CPoint screen = Client(CPoint(250, -200));
    // The view takes the drop position in screen coordinates, so the diagram point is converted to
    // client and then to screen units.
    view->CWnd::ClientToScreen(&screen);
    auto* box = dynamic_cast<COMTClass*>(view->PlaceClassEntity(orderId, screen));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsOwn());
    EXPECT_EQ(box->GetEntityId(), orderId);
    EXPECT_EQ(diagram->GetSelectionList(), std::vector<CObiectGrafic*>{box});
    // The point has passed through whole pixels and back, so the centre may be off by one.
    EXPECT_NEAR(box->GetRect().CenterPoint().x, 250, 1);
    EXPECT_EQ(manager->GetUndoText(), CString("Undo insert secondary representation"));
    // An element that is no class adds nothing.
    const size_t count = diagram->GetObjectArray().size();
    // The module's id is used at the same point, so the kind of element is the one thing that
    // differs.
    EXPECT_EQ(view->PlaceClassEntity(shopId, screen), nullptr);
    EXPECT_EQ(diagram->GetObjectArray().size(), count);
}

TEST_F(ViewCommandsTest, AFrameworkClassGetsItsOwnBoxAndAClickOnAHandlerLineChoosesTheHandler)
{
    Open(diagram);
    const QLMKERNELID framework = kernel->AddAppFrameworkClass(shopId);
    ASSERT_NE(framework, 0u);
    // The single handler added becomes item 0 of the class, which is looked up after the click
    // below.
    kernel->AddMessageHandler("WM_PAINT", framework);
    CPoint screen = Client(CPoint(250, -200));
    view->CWnd::ClientToScreen(&screen);
    auto* box = dynamic_cast<CLWClass*>(view->PlaceClassEntity(framework, screen));
    ASSERT_NE(box, nullptr);
    // The framework kind is the last one it passes: its box, made by name.
    EXPECT_STREQ(box->GetRuntimeClass()->m_lpszClassName, "CLWClass");
    EXPECT_FALSE(box->IsOwn());
    EXPECT_EQ(box->GetEntityId(), framework);
    EXPECT_EQ(diagram->GetSelectionList(), std::vector<CObiectGrafic*>{box});
    // A secondary box has no handler compartment.
    EXPECT_EQ(box->GetHandlerOffset(), 0);

    // The class's own box, as attaching the project adds it, with its
    // handler compartment below the methods.
    auto* own = new CLWClass; // the reclaimer's
    own->SetEntityId(framework);
    // This box is added directly and not through a command, so the placement above remains the
    // step that Undo takes back.
    diagram->AddObject(own);
    own->Place(480, -200);
    diagram->UpdateAllViews(0);
    const CRect r = own->GetRect();
    ASSERT_GT(own->GetHandlerOffset(), 0);
    // Diagram y grows upwards, so the rectangle's bottom is the upper edge on screen and offsets
    // are subtracted from it. With a bottom of -140, an offset of 40 and a line height of 12, the
    // middle of the first handler line is at -186.
    const int lineY = r.bottom - own->GetHandlerOffset() - own->GetHandlerLineHeight() / 2;
    // A click on the handler line makes the handler the current entity, one
    // on the name the class.
    Click(CPoint(r.CenterPoint().x, lineY));
    EXPECT_EQ(diagram->GetCurrentEntity(), kernel->GetFrameworkItemId(framework, 0));
    EXPECT_NE(diagram->GetCurrentEntity(), framework);
    Click(CPoint(r.CenterPoint().x, r.bottom - 8));
    EXPECT_EQ(diagram->GetCurrentEntity(), framework);
    diagram->DeselectAll(nullptr, nullptr);
    ASSERT_TRUE(manager->Undo());
    // Searches by address, so the removed box itself is not accessed.
    EXPECT_TRUE(std::find(diagram->GetObjectArray().begin(), diagram->GetObjectArray().end(), box) ==
                diagram->GetObjectArray().end());
}

TEST_F(ViewCommandsTest, GoToParentActivatesItsViewOrOpensItsFileOrSaysItIsMissing)
{
    Open(diagram);
    // No view is registered for this parent yet and no diagram file is recorded, which leads to
    // the message.
    diagram->SetParentElementId(basicTypesId);
    Command(ID_GO_TO_PARENT);
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{"Nu este gasita diagrama de module"});

    // Counts activations in place of bringing a frame to the front.
    struct ParentView : RecordingView
    {
        void ActivateFrame() override { ++activated; }
        int activated = 0;
    } parentView;
    shell.views[basicTypesId] = &parentView;
    Command(ID_GO_TO_PARENT);
    EXPECT_EQ(parentView.activated, 1);
    // The list of messages accumulates over the test, so a size of one means the second command
    // added none.
    EXPECT_EQ(MessageBoxes().size(), 1u);
}

} // namespace

namespace
{

TEST_F(ViewCommandsTest, DeleteAndArrowsActOnTheTextOfABoxEditedInPlace)
{
    Open(diagram);
    Command(ID_TOOL_COMMENT);
    // Press and release at the same point place the comment with the tool just chosen; the new
    // object is then the last in the array.
    Drag(CPoint(300, -300), CPoint(300, -300));
    auto* note = dynamic_cast<CComentariu*>(diagram->GetObjectArray().back());
    ASSERT_NE(note, nullptr);
    const CPoint at = note->GetCenter();
    MouseAt(QEvent::MouseButtonDblClick, Client(at), Qt::LeftButton, Qt::LeftButton);
    MouseAt(QEvent::MouseButtonRelease, Client(at), Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(note->IsEditing());
    CInPlaceEditor* editor = view->GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetWindowText(), note->GetText());

    const CString original = note->GetText();
    // The text without its second character: "Note" would become "Nte".
    const CString expected = original.Left(1) + original.Mid(2);
    editor->SetSel(0, 0);
    // The keys are sent to the view's window, not to the editor, so the view has to pass them on.
    // From 0 the caret goes to 1, 2 and back to 1.
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Left);
    int start = -1;
    int end = -1;
    editor->GetSel(start, end);
    EXPECT_EQ(start, 1) << "the caret moves, not the box";
    EXPECT_EQ(end, 1);
    const CRect where = note->GetRect();
    Key(Qt::Key_Delete);
    EXPECT_EQ(editor->GetWindowText(), expected) << "the character after the caret goes";
    EXPECT_EQ(diagram->IndexOf(note), int(diagram->GetObjectArray().size()) - 1) << "the box stays";

    // The editor paints in the diagram's colours.
    CClientDC dc(view);
    // The handler is called directly with a device context, whose colours can then be read back.
    EXPECT_NE(view->OnCtlColor(&dc, &editor->GetEdit(), CTLCOLOR_EDIT), nullptr);
    EXPECT_EQ(dc.GetBkColor(), diagram->GetCommentFillColor());
    EXPECT_EQ(dc.GetTextColor(), diagram->GetCommentTextColor());

    // Leaving the edit keeps the text.
    diagram->DeselectAll(view, nullptr);
    // Ending the edit also removes the editor, so its pointer must not be used from here on.
    EXPECT_EQ(view->GetEditor(), nullptr);
    EXPECT_EQ(note->GetText(), expected);
    // Just the centre is compared, which leaves the box free to change size with its text.
    EXPECT_EQ(note->GetRect().CenterPoint(), where.CenterPoint());
}

TEST_F(ViewCommandsTest, TheEmptyDiagramsMenuGraysItsCreatingItemsWhenReadOnly)
{
    Open(diagram);
    std::vector<UINT> states;
    std::string useCaseItem;
    modal.onMenu = [&](const CMenuTrackRequest& request) -> UINT {
        // The callback stays set for both right clicks, so the states of the first menu have to be
        // dropped before the second is read.
        states.clear();
        for (UINT i = 0; i < request.pMenu->GetMenuItemCount(); ++i)
            states.push_back(request.pMenu->GetMenuState(i, MF_BYPOSITION) & MF_GRAYED);
        CString text;
        request.pMenu->GetMenuString(ID_GO_TO_USECASE_DIAGRAM, text, MF_BYCOMMAND);
        useCaseItem = text.GetString();
        // Zero chooses no item, so the menu is inspected without running a command.
        return 0;
    };
    RightClick(CPoint(300, -300));
    ASSERT_EQ(states.size(), 8u);
    EXPECT_EQ(useCaseItem, "Create Use Case diagram");
    EXPECT_EQ(states[0], 0u);
    diagram->SetReadOnly(TRUE);
    RightClick(CPoint(300, -300));
    ASSERT_EQ(states.size(), 8u);
    // These are positions in the menu, so inserting or moving an item means adjusting them
    // together with the expected size of 8.
    for (size_t i : {0u, 1u, 2u, 7u})
        EXPECT_NE(states[i], 0u) << i;
    EXPECT_EQ(states[3], 0u) << "Go to parent stays";
}

} // namespace
