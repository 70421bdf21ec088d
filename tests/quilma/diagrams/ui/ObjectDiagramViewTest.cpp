// The object-diagram view driven by mouse events, keys and commands: each
// gesture (an object, a link, a message, the interaction side's object) one
// undoable step whose undo and redo give back the very symbols in both
// representations; the tools of each representation, the link a message
// needs, a read-only diagram, Ctrl+arrows on the lifeline layout, the empty
// diagram's popups and Go to parent without a parent diagram.

#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/ui/CObjectDiagView.h"
#include "quilma/graphics/CControlObject.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/graphics/CInteractionMessage.h"
#include "quilma/graphics/COMTInstantiatedActor.h"
#include "quilma/graphics/COMTInteractionObject.h"
#include "quilma/graphics/COMTLink.h"
#include "quilma/graphics/COMTObject.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/kernel/QLMControlObject.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/resources/QuilmaCommands.h"
#include "tests/quilma/diagrams/ui/ViewTestSupport.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace
{

// Gives each test an empty object diagram of a new scenario under the shop, open in a view. The
// document keeps two symbol lists: GetObjectArray is the representation on show, GetOtherSymbols
// the one behind it. ID_GO_TO_OTHER_OBJECT_VIEW exchanges them, so the same call yields object
// boxes before the switch and lifelines after it.
class ObjectViewTest : public ViewTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first: the kernel and the shop used below are its members.
        ViewTest::SetUp();
        scenarioId = kernel->AddObjectScenario(shopId);
        objects = std::make_unique<CObjectDiagDoc>();
        // A failure here leaves objectView null; GoogleTest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(objects->OnNewDocument());
        // The document is tied to its scenario and parent before the view opens on it.
        objects->SetElementId(scenarioId);
        objects->SetParentElementId(shopId);
        objectView = static_cast<CObjectDiagView*>(OpenAs(RUNTIME_CLASS(CObjectDiagView), objects.get()));
    }
    void TearDown() override
    {
        // The teardown order matters: the windows go first, while the document they show still
        // exists.
        for (CFrameWnd* frame : frames)
            frame->DestroyWindow();
        frames.clear();
        // Messages still queued by the closing windows are handled before the document goes.
        AfxPumpMessages();
        // Undo steps put back the document's very symbols, so the manager is dropped before the
        // document is.
        manager.reset();
        // Reset by hand, because as a member the document would otherwise outlive the base
        // fixture's TearDown.
        objects.reset();
        ViewTest::TearDown();
    }
    // Looks the scenario up by id on each call, so no pointer is held across undo and redo. The
    // result is null if the id no longer names a scenario, and the callers use it unchecked.
    QLMObjectScenario* Scenario() { return dynamic_cast<QLMObjectScenario*>(kernel->GetEntity(scenarioId)); }
    // Picks the symbols of one type, derived types included, in the order of the list. The tests
    // lean on that order when they take back() as the newest symbol. The pointers are borrowed
    // from the document.
    template <class T> static std::vector<T*> Symbols(const std::vector<CObiectGrafic*>& from)
    {
        std::vector<T*> found;
        for (CObiectGrafic* object : from)
            if (auto* symbol = dynamic_cast<T*>(object))
                found.push_back(symbol);
        return found;
    }
    // Draws an object as a user would and returns the last box in the list. It needs the object
    // representation on show and a writable diagram: if the click made nothing in an empty
    // diagram, back() would be called on an empty vector.
    COMTObject* PlaceObject(CPoint at)
    {
        Command(ID_TOOL_OBJECT);
        Click(at);
        return Symbols<COMTObject>(objects->GetObjectArray()).back();
    }
    // Runs the gesture as one step; undo and redo, twice, give back both
    // representations and the scenario as they were.
    void ExpectOneStep(const std::function<void()>& gesture, const char* what)
    {
        // The lists hold pointers, so the comparisons below ask for the same symbols in the same
        // order; equal copies made by redo would fail.
        const std::vector<CObiectGrafic*> shownBefore = objects->GetObjectArray();
        const std::vector<CObiectGrafic*> otherBefore = objects->GetOtherSymbols();
        const int instances = int(Scenario()->GetInstances().GetSize());
        const int links = int(Scenario()->GetLinks().GetSize());
        const WORD count = objects->GetLifelineCount();
        const int undo = manager->GetUndoCount();
        gesture();
        // A fatal assertion leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_EQ(manager->GetUndoCount(), undo + 1) << what;
        const std::vector<CObiectGrafic*> shownAfter = objects->GetObjectArray();
        const std::vector<CObiectGrafic*> otherAfter = objects->GetOtherSymbols();
        const int instancesAfter = int(Scenario()->GetInstances().GetSize());
        const int linksAfter = int(Scenario()->GetLinks().GetSize());
        const WORD countAfter = objects->GetLifelineCount();
        // A recorded step is not enough: the number of symbols over both representations must
        // change too.
        EXPECT_NE(shownAfter.size() + otherAfter.size(), shownBefore.size() + otherBefore.size()) << what;
        // The second round shows that a redone step can be undone again. Each round ends with a
        // redo, so the test continues with the gesture's result in place.
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(manager->Undo()) << what;
            EXPECT_EQ(objects->GetObjectArray(), shownBefore) << what;
            EXPECT_EQ(objects->GetOtherSymbols(), otherBefore) << what;
            EXPECT_EQ(int(Scenario()->GetInstances().GetSize()), instances) << what;
            EXPECT_EQ(int(Scenario()->GetLinks().GetSize()), links) << what;
            EXPECT_EQ(objects->GetLifelineCount(), count) << what;
            ASSERT_TRUE(manager->Redo()) << what;
            EXPECT_EQ(objects->GetObjectArray(), shownAfter) << what;
            EXPECT_EQ(objects->GetOtherSymbols(), otherAfter) << what;
            EXPECT_EQ(int(Scenario()->GetInstances().GetSize()), instancesAfter) << what;
            EXPECT_EQ(int(Scenario()->GetLinks().GetSize()), linksAfter) << what;
            EXPECT_EQ(objects->GetLifelineCount(), countAfter) << what;
        }
    }

    // A dialog mock-up "Main" centred at the point with an OK button and an
    // edit box; bound, the dialog and its controls stand for resource objects
    // of the scenario (as an attached project's are), else they are the bare
    // mock-ups "Insert dialogs..." draws.
    CDialogObject* AddDialog(CPoint centre, bool bound)
    {
        auto* dialog = new CDialogObject("Main", "IDD_MAIN", 200, 100);
        // The order of the two calls counts: the tests take GetControls()[0] as the button and [1]
        // as the edit box.
        dialog->AddControl(new CControlObject("IDOK", "DEFPUSHBUTTON", CRect(10, 10, 60, 24)));
        dialog->AddControl(new CControlObject("IDC_EDIT1", "EDITTEXT", CRect(10, 40, 150, 54)));
        objects->AddObject(dialog);
        dialog->SetDocument(objects.get());
        dialog->Place(centre.x, centre.y);
        if (bound)
        {
            // Binding gives the dialog and each control a kernel entity of its own. The unbound
            // controls get none, which is why a link to one of them is refused.
            dialog->SetEntityId(kernel->AddResourceObject(scenarioId, "Main", "Dialog"));
            for (CControlObject* control : dialog->GetControls())
                control->SetEntityId(kernel->AddResourceObject(scenarioId, control->GetControlId(), "Control"));
        }
        return dialog;
    }
    // Draws with the link tool, chosen anew each time because a finished gesture returns to the
    // select tool. Nothing is reported back: callers compare the link or undo counts. The object
    // representation must be on show, as the other one disables this tool.
    void DrawLink(CPoint from, CPoint to)
    {
        Command(ID_TOOL_LINK);
        Drag(from, to);
    }

    QLMKERNELID scenarioId = 0;
    std::unique_ptr<CObjectDiagDoc> objects;
    // Borrowed: the view belongs to its window and is gone once TearDown has destroyed the frames.
    CObjectDiagView* objectView = nullptr;
};

// The steps build on each other: the link needs the two boxes, and the message needs their
// lifelines and reuses that link.
TEST_F(ObjectViewTest, EachGestureIsOneUndoableStep)
{
    ExpectOneStep([&] { PlaceObject(CPoint(100, -100)); }, "object");
    ExpectOneStep([&] { PlaceObject(CPoint(300, -100)); }, "second object");
    // Taken after the steps have been undone and redone; the pointers stay good because redo
    // brings back the same boxes.
    const std::vector<COMTObject*> boxes = Symbols<COMTObject>(objects->GetObjectArray());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(objectView->GetTool(), 0);
    ExpectOneStep(
        [&] {
            Command(ID_TOOL_LINK);
            Drag(boxes[0]->GetCenter(), boxes[1]->GetCenter());
        },
        "link");
    ASSERT_EQ(Symbols<COMTLink>(objects->GetObjectArray()).size(), 1u);
    Command(ID_GO_TO_OTHER_OBJECT_VIEW);
    ASSERT_TRUE(objects->IsInteractionDiagram());
    EXPECT_EQ(Checked(ID_GO_TO_OTHER_OBJECT_VIEW), 1);
    const std::vector<COMTInteractionObject*> lifelines = Symbols<COMTInteractionObject>(objects->GetObjectArray());
    ASSERT_EQ(lifelines.size(), 2u);
    ExpectOneStep(
        [&] {
            Command(ID_TOOL_INTERACTION_MESSAGE);
            // A level drag from one lifeline to the other. With the centre at y -250 and a half
            // length of 200, a lifeline covers -50 to -450, so -300 lies on both.
            Drag(CPoint(lifelines[0]->GetCenter().x, -300), CPoint(lifelines[1]->GetCenter().x, -300));
        },
        "message");
    EXPECT_EQ(Symbols<CInteractionMessage>(objects->GetObjectArray()).size(), 1u);
    EXPECT_EQ(Scenario()->GetLinks().GetSize(), 1) << "the message reuses the link";
    // This tool needs no click: the command alone adds the object, and the layout decides its
    // place.
    ExpectOneStep([&] { Command(ID_TOOL_INTERACTION_OBJECT); }, "interaction object");
    // Lifelines stand at x = 50 + index * spacing, so the third, at the starting spacing of 150,
    // is at 50 + 2 * 150 = 350. The y is the depth of 250, counted downwards.
    EXPECT_EQ(Symbols<COMTInteractionObject>(objects->GetObjectArray()).back()->GetCenter(), CPoint(350, -250));
}

TEST_F(ObjectViewTest, AMessageBetweenUnlinkedObjectsMakesTheLinkAndTheNextReusesIt)
{
    PlaceObject(CPoint(100, -100));
    PlaceObject(CPoint(300, -100));
    Command(ID_GO_TO_OTHER_OBJECT_VIEW);
    const std::vector<COMTInteractionObject*> lifelines = Symbols<COMTInteractionObject>(objects->GetObjectArray());
    ASSERT_EQ(lifelines.size(), 2u);
    // The second message is drawn below the first, and the numbers checked further down follow
    // that order.
    for (int y : {-300, -350})
    {
        Command(ID_TOOL_INTERACTION_MESSAGE);
        Drag(CPoint(lifelines[0]->GetCenter().x, y), CPoint(lifelines[1]->GetCenter().x, y));
    }
    EXPECT_EQ(Scenario()->GetLinks().GetSize(), 1);
    // The interaction diagram is on show, so the object diagram's link is in the other list.
    EXPECT_EQ(Symbols<COMTLink>(objects->GetOtherSymbols()).size(), 1u) << "visible in the object diagram";
    const std::vector<CInteractionMessage*> messages = Symbols<CInteractionMessage>(objects->GetObjectArray());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(kernel->GetDisplayText(messages[0]->GetEntityId()).Left(2), CString("1."));
    EXPECT_EQ(kernel->GetDisplayText(messages[1]->GetEntityId()).Left(2), CString("2."));
    // Undoing the first message takes the link it made along.
    ASSERT_TRUE(manager->Undo());
    // Undo runs from the newest step: the call before took the second message, which only reused
    // the link, and this one takes the first message, which made it.
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Scenario()->GetLinks().GetSize(), 0);
    EXPECT_TRUE(Symbols<COMTLink>(objects->GetOtherSymbols()).empty());
}

// Reads the same table twice, once per representation, each time against its own column. The actor
// tool is the one row enabled in both.
TEST_F(ObjectViewTest, EachRepresentationEnablesItsOwnTools)
{
    const struct
    {
        UINT id;
        bool inObjects, inInteraction;
    } rows[] = {
        {ID_TOOL_OBJECT, true, false},
        {ID_TOOL_LINK, true, false},
        {ID_TOOL_INTERACTION_MESSAGE, false, true},
        {ID_TOOL_INTERACTION_OBJECT, false, true},
        {ID_TOOL_ACTOR, true, true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Enabled(row.id), row.inObjects) << row.id;
    EXPECT_EQ(Checked(ID_GO_TO_OTHER_OBJECT_VIEW), 0);
    Command(ID_GO_TO_OTHER_OBJECT_VIEW);
    for (const auto& row : rows)
        EXPECT_EQ(Enabled(row.id), row.inInteraction) << row.id;
}

TEST_F(ObjectViewTest, ALinkReleasedOnEmptySpaceMakesNothing)
{
    COMTObject* box = PlaceObject(CPoint(100, -100));
    EXPECT_EQ(objects->GetSelectionList(), std::vector<CObiectGrafic*>{box}) << "the new object is selected";
    const int undo = manager->GetUndoCount();
    Command(ID_TOOL_LINK);
    // The release point is far from the only box, so the line has no target. The gesture must
    // still end fully, with the select tool back and the mouse capture released.
    Drag(box->GetCenter(), CPoint(500, -600));
    EXPECT_EQ(manager->GetUndoCount(), undo);
    EXPECT_TRUE(Symbols<COMTLink>(objects->GetObjectArray()).empty());
    EXPECT_EQ(objectView->GetTool(), 0);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

// Each row leaves its link in place, so lines.back() is the row's own link and three remain at the
// end.
TEST_F(ObjectViewTest, ControlMockUpsAreLinkEndsEachLinkOneUndoableStep)
{
    COMTObject* box = PlaceObject(CPoint(100, -100));
    CDialogObject* dialog = AddDialog(CPoint(400, -300), true);
    CControlObject* ok = dialog->GetControls()[0];
    CControlObject* edit = dialog->GetControls()[1];
    ASSERT_NE(ok->GetEntityId(), 0u);
    const struct
    {
        const char* what;
        CNod* from;
        CNod* to;
    } rows[] = {
        {"object to control", box, ok},
        {"control to object", edit, box},
        {"control to control", ok, edit},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        ExpectOneStep([&] { DrawLink(row.from->GetCenter(), row.to->GetCenter()); }, row.what);
        const std::vector<COMTLink*> lines = Symbols<COMTLink>(objects->GetObjectArray());
        ASSERT_FALSE(lines.empty());
        COMTLink* line = lines.back();
        EXPECT_EQ(line->GetSource(), row.from);
        EXPECT_EQ(line->GetTarget(), row.to);
        // The end node must list the line as well, not just the line its node.
        const std::vector<CRelatieGrafica*>& atEnd = row.to->GetLines();
        EXPECT_NE(std::find(atEnd.begin(), atEnd.end(), line), atEnd.end());
        auto* link = dynamic_cast<QLMInstanceLink*>(kernel->GetEntity(line->GetEntityId()));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetSource()->GetId(), row.from->GetEntityId());
        EXPECT_EQ(link->GetTarget()->GetId(), row.to->GetEntityId());
        EXPECT_EQ(link->GetOwner(), Scenario());
    }
    EXPECT_EQ(Scenario()->GetLinks().GetSize(), 3);
    auto* control = dynamic_cast<QLMControlObject*>(kernel->GetEntity(ok->GetEntityId()));
    ASSERT_NE(control, nullptr);
    // The button takes part in the first and third rows, hence two relations.
    EXPECT_EQ(control->GetRelations().GetSize(), 2) << "linked to the box and to the edit box";

    // Dragging the dialog by its caption bar takes the ends on its controls along.
    COMTLink* toOk = Symbols<COMTLink>(objects->GetObjectArray()).front();
    auto lastPoint = [](COMTLink* line) { return CPoint(line->GetPoints().back()->x, line->GetPoints().back()->y); };
    const CPoint endBefore = lastPoint(toOk);
    // Since y grows upwards, the rectangle's bottom, its larger y, is the upper edge on screen; 5
    // units inside it is the caption bar.
    const CPoint caption(dialog->GetRect().left + 100, dialog->GetRect().bottom - 5);
    Click(caption);
    Drag(caption, caption + CPoint(60, -40));
    // The line's last point is its end on the OK button, so it must move by exactly the drag, (60,
    // -40).
    EXPECT_EQ(lastPoint(toOk), endBefore + CPoint(60, -40));
}

TEST_F(ObjectViewTest, ALinkNeedsTwoInstancesAndNotTwoActorInstances)
{
    COMTObject* box = PlaceObject(CPoint(100, -100));
    CDialogObject* bare = AddDialog(CPoint(400, -300), false);
    Command(ID_TOOL_ACTOR);
    Click(CPoint(100, -400));
    Command(ID_TOOL_ACTOR);
    Click(CPoint(250, -400));
    const std::vector<COMTInstantiatedActor*> figures = Symbols<COMTInstantiatedActor>(objects->GetObjectArray());
    ASSERT_EQ(figures.size(), 2u);
    const struct
    {
        const char* what;
        CPoint from, to;
        const char* message; // null: none
    } rows[] = {
        {"two actor instances", figures[0]->GetCenter(), figures[1]->GetCenter(), "Invalid message"},
        {"a mock-up without its resource object", box->GetCenter(), bare->GetControls()[0]->GetCenter(), nullptr},
        {"the dialog itself", box->GetCenter(), CPoint(bare->GetRect().left + 100, bare->GetRect().bottom - 5),
         nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Emptied for each row, so that a message from the row before is not counted again.
        ports.dialogs.boxes.clear();
        const int undo = manager->GetUndoCount();
        DrawLink(row.from, row.to);
        EXPECT_EQ(manager->GetUndoCount(), undo);
        EXPECT_TRUE(Symbols<COMTLink>(objects->GetObjectArray()).empty());
        EXPECT_EQ(Scenario()->GetLinks().GetSize(), 0);
        EXPECT_EQ(objectView->GetTool(), 0);
        // Only the pair of actor instances is answered with a message; the other two rows are
        // refused silently.
        if (row.message == nullptr)
        {
            EXPECT_TRUE(MessageBoxes().empty());
            continue;
        }
        EXPECT_EQ(MessageBoxes(), std::vector<std::string>{row.message});
        ASSERT_EQ(ports.dialogs.boxes.size(), 1u);
        EXPECT_EQ(ports.dialogs.boxes[0].type & MB_ICONSTOP, MB_ICONSTOP);
    }
    // An actor instance and an object may be linked.
    DrawLink(figures[0]->GetCenter(), box->GetCenter());
    // The rows above left no link, so this one makes exactly one.
    EXPECT_EQ(Scenario()->GetLinks().GetSize(), 1);
}

// The rows are cumulative, starting from spacing 150, depth 250 and half length 200. Up and Down
// change depth and half length together by 10, Left and Right the spacing by 10: Left gives 140,
// and two Rights bring it to 160.
TEST_F(ObjectViewTest, CtrlArrowsChangeTheLifelineLayoutInTheInteractionDiagram)
{
    PlaceObject(CPoint(100, -100));
    PlaceObject(CPoint(300, -100));
    Command(ID_GO_TO_OTHER_OBJECT_VIEW);
    const struct
    {
        int key;
        int spacing, depth, half;
    } rows[] = {
        {Qt::Key_Up, 150, 240, 190},
        {Qt::Key_Down, 150, 250, 200},
        {Qt::Key_Left, 140, 250, 200},
        {Qt::Key_Right, 150, 250, 200},
        {Qt::Key_Right, 160, 250, 200},
    };
    for (const auto& row : rows)
    {
        Key(row.key, Qt::ControlModifier);
        EXPECT_EQ(objects->GetLifelineSpacing(), row.spacing) << row.key;
        EXPECT_EQ(objects->GetLifelineDepth(), row.depth) << row.key;
        EXPECT_EQ(objects->GetHalfLength(), row.half) << row.key;
    }
    // The second lifeline follows the wider spacing.
    const std::vector<COMTInteractionObject*> lifelines = Symbols<COMTInteractionObject>(objects->GetObjectArray());
    ASSERT_EQ(lifelines.size(), 2u);
    // The second lifeline is at 50 + 160 = 210; the depth is back at 250 after Up and Down.
    EXPECT_EQ(lifelines[1]->GetCenter(), CPoint(210, -250));
}

TEST_F(ObjectViewTest, AReadOnlyDiagramRefusesEveryTool)
{
    // Set after the view has opened, so the view must ask the document at the time of the click.
    objects->SetReadOnly(TRUE);
    Command(ID_TOOL_OBJECT);
    Click(CPoint(100, -100));
    EXPECT_TRUE(Symbols<COMTObject>(objects->GetObjectArray()).empty());
    EXPECT_EQ(Scenario()->GetInstances().GetSize(), 0);
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{"Read only diagram"});
}

TEST_F(ObjectViewTest, TheEmptyDiagramOffersThePopupOfTheRepresentationOnShow)
{
    std::vector<UINT> firstItems;
    // Stands in for the user at the popup: it notes the first item of the first submenu, or 0 if
    // there is none, and returns 0 to choose nothing.
    modal.onMenu = [&](const CMenuTrackRequest& request) -> UINT {
        CMenu* sub = request.pMenu != nullptr ? request.pMenu->GetSubMenu(0) : nullptr;
        firstItems.push_back(sub != nullptr ? sub->GetMenuItemID(0) : 0);
        return 0;
    };
    RightClick(CPoint(400, -500));
    Command(ID_GO_TO_OTHER_OBJECT_VIEW);
    RightClick(CPoint(400, -500));
    // The handler refers to the local vector, so it is removed before that goes out of scope.
    modal.onMenu = nullptr;
    EXPECT_EQ(firstItems, (std::vector<UINT>{ID_TOOL_OBJECT, ID_TOOL_INTERACTION_OBJECT}));
}

// SetUp names the shop as the parent element, so what is missing here is a diagram for it, not the
// parent's id.
TEST_F(ObjectViewTest, GoToParentWithoutAParentDiagramSaysSo)
{
    Command(ID_OBJECT_GO_TO_PARENT);
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{"Parent does not exist for this object diagram!"});
}

} // namespace
