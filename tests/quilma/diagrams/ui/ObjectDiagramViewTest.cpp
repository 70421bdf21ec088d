// The object-diagram view driven by mouse events, keys and commands: each
// gesture (an object, a link, a message, the interaction side's object) one
// undoable step whose undo and redo give back the very symbols in both
// representations; the tools of each representation, the link a message
// needs, a read-only diagram, Ctrl+arrows on the lifeline layout, the empty
// diagram's popups and Go to parent without a parent diagram.

#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/ui/CObjectDiagView.h"
#include "quilma/graphics/CInteractionMessage.h"
#include "quilma/graphics/COMTInteractionObject.h"
#include "quilma/graphics/COMTLink.h"
#include "quilma/graphics/COMTObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/resources/QuilmaCommands.h"
#include "tests/quilma/diagrams/ui/ViewTestSupport.h"

#include <functional>
#include <memory>

namespace
{

class ObjectViewTest : public ViewTest
{
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        scenarioId = kernel->AddObjectScenario(shopId);
        objects = std::make_unique<CObjectDiagDoc>();
        ASSERT_TRUE(objects->OnNewDocument());
        objects->SetElementId(scenarioId);
        objects->SetParentElementId(shopId);
        objectView = static_cast<CObjectDiagView*>(OpenAs(RUNTIME_CLASS(CObjectDiagView), objects.get()));
    }
    void TearDown() override
    {
        for (CFrameWnd* frame : frames)
            frame->DestroyWindow();
        frames.clear();
        AfxPumpMessages();
        manager.reset();
        objects.reset();
        ViewTest::TearDown();
    }
    QLMObjectScenario* Scenario() { return dynamic_cast<QLMObjectScenario*>(kernel->GetEntity(scenarioId)); }
    template <class T> static std::vector<T*> Symbols(const std::vector<CObiectGrafic*>& from)
    {
        std::vector<T*> found;
        for (CObiectGrafic* object : from)
            if (auto* symbol = dynamic_cast<T*>(object))
                found.push_back(symbol);
        return found;
    }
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
        const std::vector<CObiectGrafic*> shownBefore = objects->GetObjectArray();
        const std::vector<CObiectGrafic*> otherBefore = objects->GetOtherSymbols();
        const int instances = int(Scenario()->GetInstances().GetSize());
        const int links = int(Scenario()->GetLinks().GetSize());
        const WORD count = objects->GetLifelineCount();
        const int undo = manager->GetUndoCount();
        gesture();
        ASSERT_EQ(manager->GetUndoCount(), undo + 1) << what;
        const std::vector<CObiectGrafic*> shownAfter = objects->GetObjectArray();
        const std::vector<CObiectGrafic*> otherAfter = objects->GetOtherSymbols();
        const int instancesAfter = int(Scenario()->GetInstances().GetSize());
        const int linksAfter = int(Scenario()->GetLinks().GetSize());
        const WORD countAfter = objects->GetLifelineCount();
        EXPECT_NE(shownAfter.size() + otherAfter.size(), shownBefore.size() + otherBefore.size()) << what;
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

    QLMKERNELID scenarioId = 0;
    std::unique_ptr<CObjectDiagDoc> objects;
    CObjectDiagView* objectView = nullptr;
};

TEST_F(ObjectViewTest, EachGestureIsOneUndoableStep)
{
    ExpectOneStep([&] { PlaceObject(CPoint(100, -100)); }, "object");
    ExpectOneStep([&] { PlaceObject(CPoint(300, -100)); }, "second object");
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
            Drag(CPoint(lifelines[0]->GetCenter().x, -300), CPoint(lifelines[1]->GetCenter().x, -300));
        },
        "message");
    EXPECT_EQ(Symbols<CInteractionMessage>(objects->GetObjectArray()).size(), 1u);
    EXPECT_EQ(Scenario()->GetLinks().GetSize(), 1) << "the message reuses the link";
    ExpectOneStep([&] { Command(ID_TOOL_INTERACTION_OBJECT); }, "interaction object");
    EXPECT_EQ(Symbols<COMTInteractionObject>(objects->GetObjectArray()).back()->GetCenter(), CPoint(350, -250));
}

TEST_F(ObjectViewTest, AMessageBetweenUnlinkedObjectsMakesTheLinkAndTheNextReusesIt)
{
    PlaceObject(CPoint(100, -100));
    PlaceObject(CPoint(300, -100));
    Command(ID_GO_TO_OTHER_OBJECT_VIEW);
    const std::vector<COMTInteractionObject*> lifelines = Symbols<COMTInteractionObject>(objects->GetObjectArray());
    ASSERT_EQ(lifelines.size(), 2u);
    for (int y : {-300, -350})
    {
        Command(ID_TOOL_INTERACTION_MESSAGE);
        Drag(CPoint(lifelines[0]->GetCenter().x, y), CPoint(lifelines[1]->GetCenter().x, y));
    }
    EXPECT_EQ(Scenario()->GetLinks().GetSize(), 1);
    EXPECT_EQ(Symbols<COMTLink>(objects->GetOtherSymbols()).size(), 1u) << "visible in the object diagram";
    const std::vector<CInteractionMessage*> messages = Symbols<CInteractionMessage>(objects->GetObjectArray());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(kernel->GetDisplayText(messages[0]->GetEntityId()).Left(2), CString("1."));
    EXPECT_EQ(kernel->GetDisplayText(messages[1]->GetEntityId()).Left(2), CString("2."));
    // Undoing the first message takes the link it made along.
    ASSERT_TRUE(manager->Undo());
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Scenario()->GetLinks().GetSize(), 0);
    EXPECT_TRUE(Symbols<COMTLink>(objects->GetOtherSymbols()).empty());
}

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
    Drag(box->GetCenter(), CPoint(500, -600));
    EXPECT_EQ(manager->GetUndoCount(), undo);
    EXPECT_TRUE(Symbols<COMTLink>(objects->GetObjectArray()).empty());
    EXPECT_EQ(objectView->GetTool(), 0);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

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
    EXPECT_EQ(lifelines[1]->GetCenter(), CPoint(210, -250));
}

TEST_F(ObjectViewTest, AReadOnlyDiagramRefusesEveryTool)
{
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
    modal.onMenu = [&](const CMenuTrackRequest& request) -> UINT {
        CMenu* sub = request.pMenu != nullptr ? request.pMenu->GetSubMenu(0) : nullptr;
        firstItems.push_back(sub != nullptr ? sub->GetMenuItemID(0) : 0);
        return 0;
    };
    RightClick(CPoint(400, -500));
    Command(ID_GO_TO_OTHER_OBJECT_VIEW);
    RightClick(CPoint(400, -500));
    modal.onMenu = nullptr;
    EXPECT_EQ(firstItems, (std::vector<UINT>{ID_TOOL_OBJECT, ID_TOOL_INTERACTION_OBJECT}));
}

TEST_F(ObjectViewTest, GoToParentWithoutAParentDiagramSaysSo)
{
    Command(ID_OBJECT_GO_TO_PARENT);
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{"Parent does not exist for this object diagram!"});
}

} // namespace
