// The state-diagram view driven by mouse events and commands: each gesture
// (a state of each kind, a transition, a nesting, a region added or
// removed) one undoable step whose undo gives back the project bytes, the
// identifiers and the symbols as they were, and whose redo gives back the
// same objects; drops land in the region under the point; Delete takes
// states and transitions out of the model in one step that comes back whole;
// the tools' checks and a read-only diagram.

#include "quilma/commands/DeleteCommandFactory.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/commands/KernelCommands.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/ui/CStateDiagView.h"
#include "quilma/graphics/COMTFinalState.h"
#include "quilma/graphics/COMTInitialState.h"
#include "quilma/graphics/COMTState.h"
#include "quilma/graphics/COMTTransition.h"
#include "quilma/graphics/COrtogonal.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMPseudoState.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/resources/QuilmaCommands.h"
#include "tests/quilma/diagrams/ui/ViewTestSupport.h"

#include <QImage>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace
{

// The program's shell hands a line's deletion to the manager: recorded
// inside a deletion, detached at once outside one.
class StateDeletingShell : public ViewShell
{
public:
    void CmdDelRelatieGrafica(CRelatieGrafica* line) override
    {
        ViewShell::CmdDelRelatieGrafica(line);
        if (manager != nullptr)
            DeletionCommands::DeleteRelationLine(*manager, line);
    }
};

// The middle of a state box's name bar (y grows upward on the sheet).
CPoint NameBarOf(COMTState* box)
{
    CRect r = box->GetRect();
    r.NormalizeRect();
    return CPoint(r.CenterPoint().x, r.bottom - box->GetNameHeight() / 2);
}

// A row of the tables that act on one state box.
struct BoxRow
{
    const char* what;
    COMTState* box;
};

class StateViewTest : public ViewTest
{
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        deleting.manager = manager.get();
        SetDiagramShell(&deleting);
        // The kernel's command port as the program builds it.
        DeleteCommandFactory factory;
        DeletionCommands::FillFactory(factory, *manager);
        commands = std::make_unique<KernelCommands>(*manager, factory);
        kernel->SetCommands(commands.get());
        states = std::make_unique<CStateDiagDoc>();
        ASSERT_TRUE(states->OnNewDocument());
        states->SetElementId(orderId);
        states->SetParentElementId(shopId);
        // The top box as the class box's "Go to state diagram" makes it.
        top = new COMTState;
        top->SetEntityId(order->GetStateMachine()->GetId());
        top->AddOrthogonalRegion();
        top->SetEditing(TRUE);
        states->AddObject(top);
        top->Place(50, -50);
        stateView = static_cast<CStateDiagView*>(OpenAs(RUNTIME_CLASS(CStateDiagView), states.get()));
    }
    void TearDown() override
    {
        for (CFrameWnd* frame : frames)
            frame->DestroyWindow();
        frames.clear();
        AfxPumpMessages();
        manager.reset();
        states.reset();
        kernel->SetCommands(nullptr);
        ViewTest::TearDown();
        commands.reset();
    }
    template <class T> std::vector<T*> Symbols()
    {
        std::vector<T*> found;
        for (CObiectGrafic* object : states->GetObjectArray())
            if (auto* symbol = dynamic_cast<T*>(object))
                found.push_back(symbol);
        return found;
    }
    template <class T> T* Entity(CObiectGrafic* symbol) { return dynamic_cast<T*>(kernel->GetEntity(symbol->GetEntityId())); }
    CObiectGrafic* Place(UINT tool, CPoint at)
    {
        Command(tool);
        Click(at);
        return states->GetObjectArray().empty() ? nullptr : states->GetSelection().empty() ? nullptr
                                                                                           : states->GetSelection().front();
    }
    // Who holds whom among the symbols: each symbol's owner.
    std::vector<CSimbol*> Owners()
    {
        std::vector<CSimbol*> owners;
        for (CObiectGrafic* object : states->GetObjectArray())
            owners.push_back(object->GetOwner());
        return owners;
    }
    // Runs the gesture as one step; undo and redo, twice, give back the
    // project bytes (with the identifiers) and the symbols.
    void ExpectOneStep(const std::function<void()>& gesture, const char* what)
    {
        const std::vector<BYTE> bytesBefore = Store();
        const int counterBefore = Project()->GetSerialCounter();
        const std::vector<CObiectGrafic*> before = states->GetObjectArray();
        const std::vector<CSimbol*> ownersBefore = Owners();
        const int undo = manager->GetUndoCount();
        gesture();
        ASSERT_EQ(manager->GetUndoCount(), undo + 1) << what;
        const std::vector<BYTE> bytesAfter = Store();
        const std::vector<CObiectGrafic*> after = states->GetObjectArray();
        const std::vector<CSimbol*> ownersAfter = Owners();
        EXPECT_NE(bytesAfter, bytesBefore) << what;
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(manager->Undo()) << what;
            const int counterAfter = Project()->GetSerialCounter();
            Project()->SetSerialCounter(counterBefore);
            EXPECT_EQ(Store(), bytesBefore) << what;
            Project()->SetSerialCounter(counterAfter);
            EXPECT_EQ(states->GetObjectArray(), before) << what;
            EXPECT_EQ(Owners(), ownersBefore) << what;
            ASSERT_TRUE(manager->Redo()) << what;
            EXPECT_EQ(Store(), bytesAfter) << what;
            EXPECT_EQ(states->GetObjectArray(), after) << what;
            EXPECT_EQ(Owners(), ownersAfter) << what;
        }
    }
    // A point of the box itself, off what its first region holds: a box
    // takes hits in its regions' area only.
    static CPoint EdgeOf(COMTState* box)
    {
        CRect region = box->GetRegions().front()->GetRect();
        region.NormalizeRect();
        return CPoint(region.left + 2, region.CenterPoint().y);
    }
    QLMOrtogonalStateMachine* TopRegion(int i) { return order->GetTopState()->GetRegions()[i]; }

    StateDeletingShell deleting;
    std::unique_ptr<KernelCommands> commands;
    std::unique_ptr<CStateDiagDoc> states;
    CStateDiagView* stateView = nullptr;
    COMTState* top = nullptr;
};

TEST_F(StateViewTest, EachGestureIsOneUndoableStep)
{
    struct Row
    {
        UINT tool;
        CPoint at;
        const char* what;
        const char* name;
    };
    const Row rows[] = {
        {ID_TOOL_INITIAL_STATE, CPoint(100, -100), "initial", "InputState1"},
        {ID_TOOL_NORMAL_STATE, CPoint(200, -100), "state", "State1"},
        {ID_TOOL_NORMAL_STATE, CPoint(400, -100), "second state", "State2"},
        {ID_TOOL_FINAL_STATE, CPoint(550, -100), "final", "OutputState1"},
    };
    std::vector<CNod*> nodes;
    for (const Row& row : rows)
    {
        ExpectOneStep([&] { Place(row.tool, row.at); }, row.what);
        // The newest state of the top state's region, and its symbol.
        QLMStateArray& made = TopRegion(0)->GetStates();
        ASSERT_GT(made.GetSize(), 0) << row.what;
        QLMState* state = made[made.GetSize() - 1];
        auto* node = dynamic_cast<CNod*>(states->FindSymbolOf(state->GetId()));
        ASSERT_NE(node, nullptr) << row.what;
        EXPECT_EQ(state->GetName(), CString(row.name)) << row.what;
        // Outside every box: the top state's box and its region.
        EXPECT_EQ(state->GetRegion(), TopRegion(0)) << row.what;
        EXPECT_EQ(node->GetOwner(), top->GetRegions().back()) << row.what;
        EXPECT_EQ(stateView->GetTool(), 0) << row.what;
        nodes.push_back(node);
    }
    struct Line
    {
        int from;
        int to;
    };
    for (const Line line : {Line{0, 1}, Line{1, 2}, Line{2, 3}})
        ExpectOneStep(
            [&] {
                Command(ID_TOOL_TRANSITION);
                Drag(nodes[line.from]->GetCenter(), nodes[line.to]->GetCenter());
            },
            "transition");
    ASSERT_EQ(Symbols<COMTTransition>().size(), 3u);
    ASSERT_EQ(order->GetTransitions().GetSize(), 3);
    EXPECT_EQ(order->GetTransitions()[0]->GetSource(), Entity<QLMState>(nodes[0]));

    auto* first = static_cast<COMTState*>(nodes[1]);
    stateView->SetLastPoint(first->GetCenter());
    ExpectOneStep([&] { Command(ID_STATE_ADD_REGION); }, "region added");
    ASSERT_EQ(first->GetRegions().size(), 2u);
    auto* firstState = Entity<QLMConcreteState>(first);
    ASSERT_EQ(firstState->GetRegions().GetSize(), 2);
    // A state dropped into the new (right) region lands in model region 1.
    const CRect right = first->GetRegions()[1]->GetRect();
    ExpectOneStep([&] { Place(ID_TOOL_NORMAL_STATE, right.CenterPoint()); }, "state in the second region");
    ASSERT_EQ(firstState->GetRegions()[1]->GetStates().GetSize(), 1);
    QLMState* inner = firstState->GetRegions()[1]->GetStates()[0];
    CObiectGrafic* innerSymbol = states->FindSymbolOf(inner->GetId());
    ASSERT_NE(innerSymbol, nullptr);
    EXPECT_EQ(innerSymbol->GetOwner(), first->GetRegions()[1]);
    EXPECT_TRUE(firstState->IsComposite());
}

TEST_F(StateViewTest, RemovingARegionAsksTheModelAndDropsTheSameRegion)
{
    auto* box = static_cast<COMTState*>(Place(ID_TOOL_NORMAL_STATE, CPoint(200, -100)));
    ASSERT_NE(box, nullptr);
    auto* state = Entity<QLMConcreteState>(box);
    stateView->SetLastPoint(box->GetCenter());
    Command(ID_STATE_ADD_REGION);
    stateView->SetLastPoint(box->GetCenter());
    Command(ID_STATE_ADD_REGION);
    ASSERT_EQ(box->GetRegions().size(), 3u);
    // A state in the last region: the model's last empty one is the middle.
    Place(ID_TOOL_NORMAL_STATE, box->GetRegions()[2]->GetRect().CenterPoint());
    ASSERT_EQ(state->GetRegions()[2]->GetStates().GetSize(), 1);
    COrtogonal* middle = box->GetRegions()[1];
    QLMOrtogonalStateMachine* middleRegion = state->GetRegions()[1];
    stateView->SetLastPoint(box->GetCenter());
    ExpectOneStep([&] { Command(ID_STATE_REMOVE_REGION); }, "region removed");
    ASSERT_EQ(box->GetRegions().size(), 2u);
    EXPECT_EQ(std::find(box->GetRegions().begin(), box->GetRegions().end(), middle), box->GetRegions().end());
    ASSERT_EQ(state->GetRegions().GetSize(), 2);
    EXPECT_NE(state->GetRegions()[1], middleRegion);
    EXPECT_EQ(box->GetRegions()[1]->GetChildren().size(), 1u) << "the region holding a state stays";
}

TEST_F(StateViewTest, NestingMovesTheStateAndARefusedTransitionLeavesNothing)
{
    auto* outer = static_cast<COMTState*>(Place(ID_TOOL_NORMAL_STATE, CPoint(200, -100)));
    auto* node = static_cast<COMTState*>(Place(ID_TOOL_NORMAL_STATE, CPoint(450, -100)));
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(node, nullptr);
    ExpectOneStep(
        [&] {
            Command(ID_STATE_NEST);
            Drag(node->GetCenter(), outer->GetRegions()[0]->GetRect().CenterPoint());
        },
        "nest");
    EXPECT_EQ(Entity<QLMState>(node)->GetRegion(), Entity<QLMConcreteState>(outer)->GetRegions()[0]);
    EXPECT_EQ(node->GetOwner(), outer->GetRegions()[0]);
    // Nesting the outer state into its own sub-state does nothing.
    const int undo = manager->GetUndoCount();
    Command(ID_STATE_NEST);
    Drag(outer->GetCenter(), node->GetRegions()[0]->GetRect().CenterPoint());
    EXPECT_EQ(manager->GetUndoCount(), undo);
    // A transition from the composite to its own sub-state is refused.
    const std::size_t symbols = states->GetObjectArray().size();
    Command(ID_TOOL_TRANSITION);
    Drag(EdgeOf(outer), node->GetCenter());
    EXPECT_EQ(manager->GetUndoCount(), undo);
    EXPECT_EQ(states->GetObjectArray().size(), symbols);
    EXPECT_EQ(order->GetTransitions().GetSize(), 0);
}

// Each deletion is one step that takes states and transitions out of the
// model; undo gives back bytes, identifiers, drawing order and nesting.
TEST_F(StateViewTest, DeletingStatesAndTransitionsIsOneStepThatComesBackWhole)
{
    // I -> A (a composite holding N), N -> B.
    CObiectGrafic* initial = Place(ID_TOOL_INITIAL_STATE, CPoint(100, -100));
    auto* outer = static_cast<COMTState*>(Place(ID_TOOL_NORMAL_STATE, CPoint(250, -100)));
    ASSERT_NE(outer, nullptr);
    auto* inner = static_cast<COMTState*>(Place(ID_TOOL_NORMAL_STATE, outer->GetRegions()[0]->GetRect().CenterPoint()));
    auto* lone = static_cast<COMTState*>(Place(ID_TOOL_NORMAL_STATE, CPoint(450, -100)));
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(lone, nullptr);
    ASSERT_EQ(inner->GetOwner(), outer->GetRegions()[0]);
    ASSERT_EQ(lone->GetOwner(), top->GetRegions()[0]) << "B lies outside A";
    Command(ID_TOOL_TRANSITION);
    Drag(initial->GetCenter(), EdgeOf(outer));
    Command(ID_TOOL_TRANSITION);
    Drag(inner->GetCenter(), lone->GetCenter());
    ASSERT_EQ(order->GetTransitions().GetSize(), 2) << ::testing::PrintToString(MessageBoxes());
    const std::vector<COMTTransition*> lines = Symbols<COMTTransition>();
    ASSERT_EQ(lines.size(), 2u);
    QLMOrtogonalStateMachine* outerRegion = Entity<QLMConcreteState>(outer)->GetRegions()[0];
    const QLMKERNELID innerId = inner->GetEntityId();

    struct Row
    {
        const char* what;
        std::vector<CObiectGrafic*> chosen;
        int transitionsLeft;
        // The states of the top state's region afterwards, in order.
        std::vector<CObiectGrafic*> topStates;
        // The symbols that stay, each with the region that holds it then.
        std::vector<std::pair<CObiectGrafic*, CSimbol*>> owners;
    };
    const Row rows[] = {
        {"a transition alone", {lines[0]}, 1, {initial, outer, lone}, {{inner, outer->GetRegions()[0]}}},
        {"a state with its transition", {lone}, 1, {initial, outer}, {{inner, outer->GetRegions()[0]}}},
        {"a composite with its inner state", {outer, inner}, 0, {initial, lone}, {{lone, top->GetRegions()[0]}}},
        // The inner state not chosen moves out to the top state's region.
        {"a composite alone", {outer}, 1, {initial, lone, inner}, {{inner, top->GetRegions()[0]}}},
        {"a state with the top box", {lone, top}, 1, {initial, outer}, {{top, nullptr}}},
    };
    for (const Row& row : rows)
    {
        ExpectOneStep(
            [&] {
                states->DeselectAll(nullptr, nullptr);
                states->SetSelection(row.chosen);
                Command(ID_EDIT_DELETE);
            },
            row.what);
        EXPECT_EQ(order->GetTransitions().GetSize(), row.transitionsLeft) << row.what;
        QLMStateArray& topStates = TopRegion(0)->GetStates();
        ASSERT_EQ(topStates.GetSize(), int(row.topStates.size())) << row.what;
        for (int i = 0; i < int(row.topStates.size()); ++i)
            EXPECT_EQ(topStates[i]->GetId(), row.topStates[std::size_t(i)]->GetEntityId()) << row.what << " " << i;
        for (CObiectGrafic* gone : row.chosen)
        {
            const bool stays = gone == top;
            EXPECT_EQ(states->IndexOf(gone) >= 0, stays) << row.what;
            EXPECT_EQ(kernel->GetEntity(gone->GetEntityId()) != nullptr, stays) << row.what;
        }
        for (const auto& [symbol, owner] : row.owners)
            EXPECT_EQ(symbol->GetOwner(), owner) << row.what;
        // A line that goes takes its label along.
        for (COMTTransition* line : lines)
        {
            if (states->IndexOf(line) < 0 && line->GetLabel() != nullptr)
            {
                EXPECT_LT(states->IndexOf(static_cast<CObiectGrafic*>(line->GetLabel())), 0) << row.what;
            }
        }
        // Back to the scene for the next row.
        ASSERT_TRUE(manager->Undo()) << row.what;
    }
    EXPECT_EQ(inner->GetOwner(), outer->GetRegions()[0]);
    EXPECT_EQ(Entity<QLMState>(inner)->GetRegion(), outerRegion);
    EXPECT_EQ(kernel->GetEntity(innerId), Entity<QLMState>(inner));
    EXPECT_EQ(order->GetTransitions().GetSize(), 2);
}

// A placement undone and then dropped from the redo list by a new step
// frees the box it made, its region with it (the sanitizer build checks).
TEST_F(StateViewTest, AnUndonePlacementLeftBehindFreesItsBox)
{
    ASSERT_NE(Place(ID_TOOL_NORMAL_STATE, CPoint(200, -100)), nullptr);
    ASSERT_TRUE(manager->Undo());
    ASSERT_EQ(manager->GetRedoCount(), 1);
    ASSERT_NE(Place(ID_TOOL_NORMAL_STATE, CPoint(300, -100)), nullptr);
    EXPECT_EQ(manager->GetRedoCount(), 0);
    EXPECT_EQ(Symbols<COMTState>().size(), 2u) << "the top box and the new one";
}

// The Delete key on a state chosen with the mouse (Ctrl+Z through the
// frame's keys is the road test's).
TEST_F(StateViewTest, TheDeleteKeyTakesTheClickedStateAndUndoBringsItBack)
{
    auto* box = static_cast<COMTState*>(Place(ID_TOOL_NORMAL_STATE, CPoint(200, -100)));
    ASSERT_NE(box, nullptr);
    const QLMKERNELID id = box->GetEntityId();
    const std::vector<BYTE> before = Store();
    states->DeselectAll(nullptr, nullptr);
    Click(EdgeOf(box));
    ASSERT_EQ(states->GetSelection(), std::vector<CObiectGrafic*>{box});
    Key(Qt::Key_Delete);
    EXPECT_EQ(kernel->GetEntity(id), nullptr);
    EXPECT_LT(states->IndexOf(box), 0);
    EXPECT_EQ(TopRegion(0)->GetStates().GetSize(), 0);
    ASSERT_TRUE(manager->Undo());
    EXPECT_NE(kernel->GetEntity(id), nullptr);
    EXPECT_EQ(box->GetOwner(), top->GetRegions()[0]);
    EXPECT_EQ(Store(), before);
}

// A composite "Confirmed" in the top box holding one state: the pointer
// on a nested state's name, and a drag of it, as a user clicks and drags.
TEST_F(StateViewTest, ClicksAndDragsTakeTheInnermostStateAndADragIsOneStep)
{
    auto* outer = static_cast<COMTState*>(Place(ID_TOOL_NORMAL_STATE, CPoint(200, -150)));
    ASSERT_NE(outer, nullptr);
    auto* inner =
        static_cast<COMTState*>(Place(ID_TOOL_NORMAL_STATE, outer->GetRegions()[0]->GetRect().CenterPoint()));
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->GetOwner(), outer->GetRegions()[0]);
    // Another state of the top box, beside the composite: it stays put
    // unless the top box itself is dragged.
    CRect composite = outer->GetRect();
    composite.NormalizeRect();
    auto* sibling = static_cast<COMTState*>(
        Place(ID_TOOL_NORMAL_STATE, CPoint(composite.right + 100, composite.CenterPoint().y)));
    ASSERT_NE(sibling, nullptr);
    ASSERT_EQ(sibling->GetOwner(), top->GetRegions()[0]);
    for (const BoxRow& row : {BoxRow{"the nested state's name", inner}, BoxRow{"the composite's name", outer},
                           BoxRow{"the top state's name", top}})
    {
        states->DeselectAll(nullptr, nullptr);
        Click(NameBarOf(row.box));
        EXPECT_EQ(states->GetSelection(), std::vector<CObiectGrafic*>{row.box}) << row.what;
    }

    // The nested state, selected, has no handle (a box sizes itself): a
    // drag of it from its name takes the nested state alone, in one step.
    states->DeselectAll(nullptr, nullptr);
    Click(NameBarOf(inner));
    CRect box = inner->GetRect();
    box.NormalizeRect();
    EXPECT_EQ(inner->HitTestHandle(box.right + 2, box.bottom + 2), 0);
    const CPoint handle = NameBarOf(inner);
    const CRect outerBefore = outer->GetRect();
    const CPoint innerBefore = inner->GetCenter();
    const CPoint siblingBefore = sibling->GetCenter();
    const CRect topBefore = top->GetRect();
    const int undo = manager->GetUndoCount();
    Drag(handle, handle + CPoint(-10, -30));
    EXPECT_EQ(inner->GetCenter(), innerBefore + CPoint(-10, -30)) << "the nested state moved";
    EXPECT_EQ(sibling->GetCenter(), siblingBefore) << "the top box did not move as a whole";
    EXPECT_EQ(inner->GetOwner(), outer->GetRegions()[0]);
    ASSERT_EQ(manager->GetUndoCount(), undo + 1) << "the drag is one step";
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(inner->GetCenter(), innerBefore);
    EXPECT_EQ(outer->GetRect(), outerBefore);
    EXPECT_EQ(top->GetRect(), topBefore);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(inner->GetCenter(), innerBefore + CPoint(-10, -30));
    // A click that moves nothing is no step.
    Click(NameBarOf(inner));
    EXPECT_EQ(manager->GetUndoCount(), undo + 1);
}

// A state dropped on a composite's lower part (its lists band, below the
// region) goes into the composite, in front of it, and lies wholly inside
// it: the composite grows to hold it.
TEST_F(StateViewTest, AStatePlacedOnACompositesLowerPartLiesWhollyInsideIt)
{
    auto* outer = static_cast<COMTState*>(Place(ID_TOOL_NORMAL_STATE, CPoint(250, -200)));
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(Place(ID_TOOL_NORMAL_STATE, outer->GetRegions()[0]->GetRect().CenterPoint()), nullptr);
    CRect box = outer->GetRect();
    box.NormalizeRect();
    CObiectGrafic* added = Place(ID_TOOL_NORMAL_STATE, CPoint(box.CenterPoint().x, box.top + 4));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetOwner(), outer->GetRegions()[0]);
    EXPECT_GT(states->IndexOf(added), states->IndexOf(outer)) << "drawn in front of the composite";
    box = outer->GetRect();
    box.NormalizeRect();
    const CRect regions(box.left, box.top + outer->GetListsHeight(), box.right,
                        box.bottom - outer->GetNameHeight());
    CRect placed = added->GetRect();
    placed.NormalizeRect();
    EXPECT_GE(placed.left, regions.left);
    EXPECT_LE(placed.right, regions.right);
    EXPECT_GE(placed.top, regions.top) << "clear of the composite's lower edge and lists";
    EXPECT_LE(placed.bottom, regions.bottom);
}

// ---- room on the chart ------------------------------------------------------------------------------

// The painted view, as a copy.
QImage Painted(CGraficView* shown)
{
    shown->Invalidate(FALSE);
    shown->UpdateWindow();
    const QImage* image = AfxGetBackingImage(shown);
    return image != nullptr ? image->copy() : QImage();
}

// Which pixels of a column across the symbol's upper edge the selection changed.
std::vector<bool> ChangedAcross(const QImage& before, const QImage& after, CPoint edge)
{
    std::vector<bool> changed;
    for (int dy = -8; dy <= 8; ++dy)
    {
        const int y = edge.y + dy;
        changed.push_back(y >= 0 && y < after.height() && before.pixel(edge.x, y) != after.pixel(edge.x, y));
    }
    return changed;
}

// A point of the line where a click takes the line (not its label or a box).
CPoint PointOn(COMTTransition* line)
{
    std::vector<CPoint> route;
    for (const CPunct* p : line->GetPoints())
        route.emplace_back(p->x, p->y);
    for (std::size_t i = 0; i + 1 < route.size(); ++i)
    {
        const CPoint middle((route[i].x + route[i + 1].x) / 2, (route[i].y + route[i + 1].y) / 2);
        CRelText* label = line->GetLabel();
        CRect text = label != nullptr ? label->GetRect() : CRect();
        text.NormalizeRect();
        text.InflateRect(2, 2);
        if (!text.PtInRect(middle) && !line->GetSource()->HitTest(middle.x, middle.y) &&
            !line->GetTarget()->HitTest(middle.x, middle.y))
            return middle;
    }
    return route.empty() ? CPoint() : route.front();
}

// Whether a symbol lies over another of the same region (the ones in a
// region are meant to stand side by side).
std::vector<std::string> OverlapsIn(COrtogonal* region)
{
    std::vector<std::string> found;
    const std::vector<CObiectGrafic*>& children = region->GetChildren();
    for (std::size_t i = 0; i < children.size(); ++i)
        for (std::size_t j = i + 1; j < children.size(); ++j)
        {
            CRect a = children[i]->GetRect(), b = children[j]->GetRect(), meet;
            a.NormalizeRect();
            b.NormalizeRect();
            if (meet.IntersectRect(&a, &b))
                found.push_back(std::to_string(i) + " over " + std::to_string(j));
        }
    return found;
}

// A state box, a nested one and the pseudo-states, selected with a click:
// none shows handles (each sizes itself), each shows a frame that runs the
// same along its whole edge, and a drag of it moves it without resizing it.
TEST_F(StateViewTest, StateSymbolsShowAFrameWhenSelectedAndNoHandles)
{
    auto* composite = static_cast<COMTState*>(Place(ID_TOOL_NORMAL_STATE, CPoint(320, -150)));
    ASSERT_NE(composite, nullptr);
    CObiectGrafic* nested = Place(ID_TOOL_NORMAL_STATE, composite->GetRegions()[0]->GetRect().CenterPoint());
    ASSERT_NE(nested, nullptr);
    struct Row
    {
        const char* what;
        CObiectGrafic* symbol;
    };
    const Row rows[] = {
        {"a state", Place(ID_TOOL_NORMAL_STATE, CPoint(150, -150))},
        {"a nested state", nested},
        {"an initial state", Place(ID_TOOL_INITIAL_STATE, CPoint(150, -300))},
        {"a final state", Place(ID_TOOL_FINAL_STATE, CPoint(250, -300))},
        {"a history state", Place(ID_TOOL_HISTORY_STATE, nested->GetCenter())},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ASSERT_NE(row.symbol, nullptr);
        states->DeselectAll(nullptr, nullptr);
        const QImage plain = Painted(stateView);
        CRect box = row.symbol->GetRect();
        box.NormalizeRect();
        // A point of the symbol that none nested in it covers.
        const CPoint grip = dynamic_cast<COMTState*>(row.symbol) != nullptr
                                ? CPoint(box.CenterPoint().x, box.bottom - 3)
                                : box.CenterPoint();
        Click(grip);
        ASSERT_EQ(states->GetSelection(), std::vector<CObiectGrafic*>{row.symbol});
        for (int n = 1; n <= 8; ++n)
        {
            const CPoint handle = row.symbol->GetHandlePoint(n);
            EXPECT_EQ(row.symbol->HitTestHandle(handle.x, handle.y), 0) << "handle " << n;
        }
        const QImage selected = Painted(stateView);
        ASSERT_FALSE(selected.isNull());
        // Across the upper edge, at its middle (where a handle would be) and
        // a quarter along it: the same frame, no square of a handle.
        const std::vector<bool> middle =
            ChangedAcross(plain, selected, Client(CPoint(box.CenterPoint().x, box.bottom)));
        const std::vector<bool> quarter =
            ChangedAcross(plain, selected, Client(CPoint(box.left + box.Width() / 4, box.bottom)));
        EXPECT_NE(std::count(quarter.begin(), quarter.end(), true), 0) << "a frame shows the selection";
        EXPECT_EQ(middle, quarter);
        // A drag moves it and keeps its size.
        const CSize size = box.Size();
        Drag(grip, grip + CPoint(0, -12));
        CRect moved = row.symbol->GetRect();
        moved.NormalizeRect();
        EXPECT_EQ(moved.Size(), size);
        EXPECT_EQ(moved.CenterPoint(), box.CenterPoint() + CPoint(0, -12));
    }
}

// A composite holding one state, with a state beside it in the top box: a
// second state dropped on the composite's margin, and one nested into it
// with the nest tool, stand beside the one there, and the composite, grown,
// pushes its neighbour aside; each is one step.
TEST_F(StateViewTest, ASubStateAddedOrNestedStandsBesideTheOnesThere)
{
    auto* composite = static_cast<COMTState*>(Place(ID_TOOL_NORMAL_STATE, CPoint(200, -150)));
    ASSERT_NE(composite, nullptr);
    ASSERT_NE(Place(ID_TOOL_NORMAL_STATE, composite->GetRegions()[0]->GetRect().CenterPoint()), nullptr);
    CRect box = composite->GetRect();
    box.NormalizeRect();
    CObiectGrafic* neighbour = Place(ID_TOOL_NORMAL_STATE, CPoint(box.right + 50, box.CenterPoint().y));
    ASSERT_NE(neighbour, nullptr);
    CObiectGrafic* loose = Place(ID_TOOL_NORMAL_STATE, CPoint(200, -400));
    ASSERT_NE(loose, nullptr);
    // The composite's margin, left of the state it holds.
    auto margin = [&]
    {
        CRect region = composite->GetRegions()[0]->GetRect();
        region.NormalizeRect();
        return CPoint(region.left + 2, region.CenterPoint().y);
    };
    struct Row
    {
        const char* what;
        std::function<void()> gesture;
    };
    const Row rows[] = {
        {"a state dropped on the margin", [&] { Place(ID_TOOL_NORMAL_STATE, margin()); }},
        {"a state nested with the tool",
         [&]
         {
             Command(ID_STATE_NEST);
             Drag(loose->GetCenter(), margin());
         }},
    };
    std::size_t held = 1;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ExpectOneStep(row.gesture, row.what);
        COrtogonal* region = composite->GetRegions()[0];
        ASSERT_EQ(region->GetChildren().size(), ++held);
        EXPECT_EQ(OverlapsIn(region), std::vector<std::string>{});
        EXPECT_EQ(OverlapsIn(top->GetRegions()[0]), std::vector<std::string>{})
            << "the composite pushed aside";
        CRect inside = region->GetRect();
        inside.NormalizeRect();
        for (CObiectGrafic* child : region->GetChildren())
        {
            CRect r = child->GetRect(), meet;
            r.NormalizeRect();
            meet.IntersectRect(&r, &inside);
            EXPECT_EQ(meet, r) << "inside the composite";
        }
    }
}

// Transitions between states close together, one above the other, and one
// from a state to itself, each given a method and a guard: the label stands
// clear of every box it does not stand in, and the top box holds it. A
// transition into the final state, bound to the destructor, shows no
// method text.
TEST_F(StateViewTest, TransitionLabelsStandClearOfTheStateBoxes)
{
    const QLMKERNELID pay = kernel->AddMethod("payInFull", 0, orderId);
    ASSERT_NE(pay, QLMKERNELID(0));
    auto* a = static_cast<CNod*>(Place(ID_TOOL_NORMAL_STATE, CPoint(150, -200)));
    auto* b = static_cast<CNod*>(Place(ID_TOOL_NORMAL_STATE, CPoint(230, -200)));
    auto* c = static_cast<CNod*>(Place(ID_TOOL_NORMAL_STATE, CPoint(150, -290)));
    auto* f = static_cast<CNod*>(Place(ID_TOOL_FINAL_STATE, CPoint(330, -200)));
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr && f != nullptr);
    auto draw = [&](CNod* from, CNod* to, CPoint press, CPoint release)
    {
        Command(ID_TOOL_TRANSITION);
        Drag(press, release);
        std::vector<COMTTransition*> lines = Symbols<COMTTransition>();
        return lines.empty() || lines.back()->GetSource() != from || lines.back()->GetTarget() != to
                   ? nullptr
                   : lines.back();
    };
    struct Row
    {
        const char* what;
        CNod* from;
        CNod* to;
    };
    const Row rows[] = {{"side by side", a, b}, {"one above the other", a, c}, {"to itself", b, b}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        CRect from = row.from->GetRect();
        from.NormalizeRect();
        // A transition to itself is drawn from the state's edge to its middle.
        const CPoint press =
            row.from == row.to ? CPoint(from.left + 3, from.CenterPoint().y) : row.from->GetCenter();
        COMTTransition* line = draw(row.from, row.to, press, row.to->GetCenter());
        ASSERT_NE(line, nullptr);
        auto* transition = Entity<QLMTransition>(line);
        ASSERT_NE(transition, nullptr);
        transition->SetOperation(Get<QLMMethod>(pay));
        transition->GetPrecondition()->SetExpression("amount > 0 and customer.isKnown");
        // What the diagram's refresh does when the transition changed, then
        // a click on the line with live dragging (the label follows the route).
        line->UpdateEnds();
        for (const char* after : {"its text changed", "a click on its line"})
        {
            SCOPED_TRACE(after);
            if (std::string(after) == "a click on its line")
            {
                deleting.liveDrag = TRUE;
                Click(PointOn(line));
                deleting.liveDrag = FALSE;
                ASSERT_EQ(states->GetSelection().front(), static_cast<CObiectGrafic*>(line));
            }
            CRelText* label = line->GetLabel();
            ASSERT_NE(label, nullptr);
            ASSERT_EQ(label->GetText().Find("payInFull("), 0);
            CRect text = label->GetRect();
            text.NormalizeRect();
            for (CNod* node : Symbols<CNod>())
            {
                if (row.from->IsInside(node) && row.to->IsInside(node))
                    continue; // a box around both ends holds the label too
                CRect r = node->GetRect(), meet;
                r.NormalizeRect();
                EXPECT_FALSE(meet.IntersectRect(&r, &text))
                    << label->GetText().GetString() << " over "
                    << kernel->GetName(node->GetEntityId()).GetString();
            }
            CRect region = top->GetRegions()[0]->GetRect(), meet;
            region.NormalizeRect();
            meet.IntersectRect(&region, &text);
            EXPECT_EQ(meet, text) << "the top box holds the label";
        }
    }
    // A state dropped into the first box makes it grow: the labels it would
    // cover move clear of it.
    ASSERT_NE(
        Place(ID_TOOL_NORMAL_STATE, static_cast<COMTState*>(a)->GetRegions()[0]->GetRect().CenterPoint()),
        nullptr);
    for (COMTTransition* line : Symbols<COMTTransition>())
    {
        CRect text = line->GetLabel()->GetRect();
        text.NormalizeRect();
        for (CNod* node : Symbols<CNod>())
        {
            CRect r = node->GetRect(), meet;
            r.NormalizeRect();
            if (!(line->GetSource()->IsInside(node) && line->GetTarget()->IsInside(node)))
                EXPECT_FALSE(meet.IntersectRect(&r, &text))
                    << line->GetLabel()->GetText().GetString() << " over "
                    << kernel->GetName(node->GetEntityId()).GetString() << " after the box grew";
        }
    }
    // Into the final state: the page binds the destructor; no "~() : Undefined".
    COMTTransition* last = draw(b, f, b->GetCenter(), f->GetCenter());
    ASSERT_NE(last, nullptr);
    auto* ending = Entity<QLMTransition>(last);
    ending->SetOperation(order->GetDestructor());
    ending->SetName("~Order()");
    last->UpdateEnds();
    ASSERT_NE(last->GetLabel(), nullptr);
    EXPECT_EQ(last->GetLabel()->GetText(), CString());
    // Nor its name, once its line is clicked.
    deleting.liveDrag = TRUE;
    Click(PointOn(last));
    deleting.liveDrag = FALSE;
    EXPECT_EQ(last->GetLabel()->GetText(), CString());
    ending->GetPrecondition()->SetExpression("closed");
    last->UpdateEnds();
    EXPECT_EQ(last->GetLabel()->GetText(), CString("[closed]"));
}

// A transition whose label shows no text (no method chosen; into the final
// state without a guard): a click at its middle, where the empty label
// stands, takes the line, not an invisible label with handles around nothing.
TEST_F(StateViewTest, AClickOnALabelThatShowsNothingTakesItsLine)
{
    auto* a = static_cast<CNod*>(Place(ID_TOOL_NORMAL_STATE, CPoint(150, -200)));
    auto* f = static_cast<CNod*>(Place(ID_TOOL_FINAL_STATE, CPoint(330, -200)));
    auto* b = static_cast<CNod*>(Place(ID_TOOL_NORMAL_STATE, CPoint(150, -320)));
    ASSERT_TRUE(a != nullptr && f != nullptr && b != nullptr);
    struct Row
    {
        const char* what;
        CNod* to;
        bool destructor;
    };
    for (const Row& row : {Row{"into the final state", f, true}, Row{"without a method", b, false}})
    {
        SCOPED_TRACE(row.what);
        Command(ID_TOOL_TRANSITION);
        Drag(a->GetCenter(), row.to->GetCenter());
        std::vector<COMTTransition*> lines = Symbols<COMTTransition>();
        ASSERT_FALSE(lines.empty());
        COMTTransition* line = lines.back();
        ASSERT_EQ(line->GetTarget(), row.to);
        if (row.destructor)
            Entity<QLMTransition>(line)->SetOperation(order->GetDestructor());
        line->UpdateEnds();
        CRelText* label = line->GetLabel();
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->GetText(), CString());
        CRect text = label->GetRect();
        text.NormalizeRect();
        states->DeselectAll(nullptr, nullptr);
        Click(text.CenterPoint());
        EXPECT_EQ(states->GetSelection(), std::vector<CObiectGrafic*>{line});
    }
}

// A state dragged onto the label of one of its transitions: the label moves
// clear of it in the same step, and Undo puts both back.
TEST_F(StateViewTest, AStateDraggedOverItsTransitionsLabelPushesTheLabelClear)
{
    const QLMKERNELID pay = kernel->AddMethod("payInFull", 0, orderId);
    auto* a = static_cast<CNod*>(Place(ID_TOOL_NORMAL_STATE, CPoint(150, -200)));
    auto* b = static_cast<CNod*>(Place(ID_TOOL_NORMAL_STATE, CPoint(330, -200)));
    ASSERT_TRUE(a != nullptr && b != nullptr);
    Command(ID_TOOL_TRANSITION);
    Drag(a->GetCenter(), b->GetCenter());
    std::vector<COMTTransition*> lines = Symbols<COMTTransition>();
    ASSERT_EQ(lines.size(), 1u);
    COMTTransition* line = lines.front();
    auto* transition = Entity<QLMTransition>(line);
    transition->SetOperation(Get<QLMMethod>(pay));
    transition->GetPrecondition()->SetExpression("amount > 0");
    line->UpdateEnds();
    CRect text = line->GetLabel()->GetRect();
    text.NormalizeRect();
    ASSERT_FALSE(text.IsRectEmpty());
    // b, grabbed by its name, dropped with its middle on the label.
    states->DeselectAll(nullptr, nullptr);
    CRect box = b->GetRect();
    box.NormalizeRect();
    const CPoint grip(box.CenterPoint().x, box.bottom - 3);
    Click(grip);
    ASSERT_EQ(states->GetSelection(), std::vector<CObiectGrafic*>{b});
    const CRect labelBefore = text;
    const int undo = manager->GetUndoCount();
    Drag(grip, grip + (text.CenterPoint() - box.CenterPoint()));
    ASSERT_EQ(manager->GetUndoCount(), undo + 1);
    box = b->GetRect();
    box.NormalizeRect();
    ASSERT_TRUE(box.PtInRect(labelBefore.CenterPoint())) << "the state lies where the label stood";
    text = line->GetLabel()->GetRect();
    text.NormalizeRect();
    CRect meet;
    EXPECT_FALSE(meet.IntersectRect(&box, &text)) << "the label stands clear of the moved state";
    ASSERT_TRUE(manager->Undo());
    text = line->GetLabel()->GetRect();
    text.NormalizeRect();
    EXPECT_EQ(text, labelBefore);
}

// A state dropped on the name of a box near the sheet's upper edge goes
// into that box beside what it holds, in one step; the chart stays wholly
// inside the sheet, where the view can scroll to it.
TEST_F(StateViewTest, AStateDroppedOnANameKeepsTheChartInsideTheSheet)
{
    auto* composite = static_cast<COMTState*>(Place(ID_TOOL_NORMAL_STATE, CPoint(150, -60)));
    ASSERT_NE(composite, nullptr);
    ASSERT_NE(Place(ID_TOOL_NORMAL_STATE, composite->GetRegions()[0]->GetRect().CenterPoint()), nullptr);
    for (const BoxRow& row : {BoxRow{"a composite's name", composite}, BoxRow{"the top box's name", top}})
    {
        SCOPED_TRACE(row.what);
        const std::size_t held = row.box->GetRegions()[0]->GetChildren().size();
        ExpectOneStep([&] { Place(ID_TOOL_NORMAL_STATE, NameBarOf(row.box)); }, row.what);
        ASSERT_EQ(row.box->GetRegions()[0]->GetChildren().size(), held + 1);
        EXPECT_EQ(OverlapsIn(row.box->GetRegions()[0]), std::vector<std::string>{});
        for (CObiectGrafic* object : states->GetObjectArray())
        {
            CRect r = object->GetRect();
            r.NormalizeRect();
            EXPECT_GE(r.left, 0) << kernel->GetName(object->GetEntityId()).GetString();
            EXPECT_LE(r.bottom, 0) << kernel->GetName(object->GetEntityId()).GetString() << " above the sheet";
        }
    }
}

// A composite holding two states, with a state beside it: the second
// nested state, selected (a frame, no handles), dragged by a corner of its
// frame moves alone, in one step; its composite grows around it where it
// must and pushes its neighbour aside, so no state stays over another.
TEST_F(StateViewTest, ADragFromASelectedStatesFrameMovesThatStateAlone)
{
    auto* composite = static_cast<COMTState*>(Place(ID_TOOL_NORMAL_STATE, CPoint(150, -150)));
    ASSERT_NE(composite, nullptr);
    ASSERT_NE(Place(ID_TOOL_NORMAL_STATE, composite->GetRegions()[0]->GetRect().CenterPoint()), nullptr);
    CRect region = composite->GetRegions()[0]->GetRect();
    region.NormalizeRect();
    CObiectGrafic* nested = Place(ID_TOOL_NORMAL_STATE, CPoint(region.left + 2, region.CenterPoint().y));
    ASSERT_NE(nested, nullptr);
    ASSERT_EQ(nested->GetOwner(), composite->GetRegions()[0]);
    CRect box = composite->GetRect();
    box.NormalizeRect();
    CObiectGrafic* neighbour = Place(ID_TOOL_NORMAL_STATE, CPoint(box.right + 40, box.CenterPoint().y));
    ASSERT_NE(neighbour, nullptr);
    ASSERT_EQ(neighbour->GetOwner(), top->GetRegions()[0]);
    struct Row
    {
        const char* what;
        // The corner of the frame (x: 0 left, 1 right; y: 0 lower, 1 upper) and the drag.
        int right;
        int upper;
        CPoint by;
    };
    const Row rows[] = {{"lower right", 1, 0, CPoint(50, -50)},
                        {"upper right", 1, 1, CPoint(50, 20)},
                        {"lower left", 0, 0, CPoint(-20, -50)}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        states->DeselectAll(nullptr, nullptr);
        CRect r = nested->GetRect();
        r.NormalizeRect();
        Click(CPoint(r.CenterPoint().x, r.bottom - 3));
        ASSERT_EQ(states->GetSelection(), std::vector<CObiectGrafic*>{nested});
        // On the frame, one unit outside the bounds and two wide.
        const CPoint corner(row.right != 0 ? r.right + 2 : r.left - 2, row.upper != 0 ? r.bottom + 2 : r.top - 2);
        const CPoint centre = nested->GetCenter();
        const int undo = manager->GetUndoCount();
        Drag(corner, corner + row.by);
        EXPECT_EQ(states->GetSelection(), std::vector<CObiectGrafic*>{nested});
        EXPECT_EQ(nested->GetCenter(), centre + row.by) << "the selected state moved";
        EXPECT_EQ(nested->GetOwner(), composite->GetRegions()[0]);
        EXPECT_EQ(OverlapsIn(composite->GetRegions()[0]), std::vector<std::string>{});
        EXPECT_EQ(OverlapsIn(top->GetRegions()[0]), std::vector<std::string>{}) << "the neighbour pushed aside";
        CRect inside = composite->GetRegions()[0]->GetRect(), moved = nested->GetRect(), meet;
        inside.NormalizeRect();
        moved.NormalizeRect();
        meet.IntersectRect(&moved, &inside);
        EXPECT_EQ(meet, moved) << "inside its composite";
        ASSERT_EQ(manager->GetUndoCount(), undo + 1) << "the drag is one step";
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(nested->GetCenter(), centre);
    }
}

// How every symbol stands: its bounds, a state's regions, a line's route.
std::vector<std::string> Geometry(CGraficDoc& document)
{
    std::vector<std::string> found;
    auto add = [&found](const char* kind, std::size_t i, CRect r)
    {
        r.NormalizeRect();
        found.push_back(std::string(kind) + " " + std::to_string(i) + ": " + std::to_string(r.left) + "," +
                        std::to_string(r.top) + " " + std::to_string(r.right) + "," + std::to_string(r.bottom));
    };
    const std::vector<CObiectGrafic*>& objects = document.GetObjectArray();
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        add("symbol", i, objects[i]->GetRect());
        if (auto* state = dynamic_cast<COMTState*>(objects[i]))
            for (COrtogonal* region : state->GetRegions())
                add("region", i, region->GetRect());
        if (auto* line = dynamic_cast<CRelatieGraficaCompusa*>(objects[i]))
            for (const CPunct* p : line->GetPoints())
                add("point", i, CRect(p->x, p->y, p->x, p->y));
    }
    return found;
}

// What a label stands over: the boxes that do not hold both ends of its
// line; and whether it stands farther from its route than beside the boxes
// its line runs between.
std::vector<std::string> LabelFaults(CGraficDoc& document, QLMKernelInterface& kernel)
{
    std::vector<std::string> found;
    for (CObiectGrafic* object : document.GetObjectArray())
    {
        auto* line = dynamic_cast<COMTTransition*>(object);
        CRelText* label = line != nullptr ? line->GetLabel() : nullptr;
        if (label == nullptr || label->GetText().IsEmpty())
            continue;
        CRect text = label->GetRect();
        text.NormalizeRect();
        const std::string shown = label->GetText().GetString();
        for (CObiectGrafic* other : document.GetObjectArray())
        {
            auto* node = dynamic_cast<CNod*>(other);
            if (node == nullptr || (line->GetSource()->IsInside(node) && line->GetTarget()->IsInside(node)))
                continue;
            CRect r = node->GetRect(), meet;
            r.NormalizeRect();
            if (meet.IntersectRect(&r, &text))
                found.push_back(shown + " over " + kernel.GetName(node->GetEntityId()).GetString());
        }
        // The gap between the label and the nearest point of its route.
        long long nearest = -1;
        std::vector<CPoint> route;
        for (const CPunct* p : line->GetPoints())
            route.emplace_back(p->x, p->y);
        for (std::size_t i = 0; i + 1 < route.size(); ++i)
            for (int k = 0; k <= 16; ++k)
            {
                const CPoint q(route[i].x + (route[i + 1].x - route[i].x) * k / 16,
                               route[i].y + (route[i + 1].y - route[i].y) * k / 16);
                const long long dx = q.x < text.left ? text.left - q.x : q.x > text.right ? q.x - text.right : 0;
                const long long dy = q.y < text.top ? text.top - q.y : q.y > text.bottom ? q.y - text.bottom : 0;
                const long long d = std::max(dx, dy);
                if (nearest < 0 || d < nearest)
                    nearest = d;
            }
        CRect from = line->GetSource()->GetRect(), to = line->GetTarget()->GetRect();
        from.NormalizeRect();
        to.NormalizeRect();
        if (nearest > std::max(from.Height(), to.Height()) / 2 + 10)
            found.push_back(shown + " " + std::to_string(nearest) + " away from its line");
    }
    return found;
}

// A composite holding two states, and a state beside it: each step of a
// user's walk (transitions drawn, one given a method and a guard, a drag)
// undone one by one, then redone, gives back every symbol exactly as it
// stood at that step (the refresh after the model changed included); then
// a nested state renamed, and that undone, leave no state over another.
// Each label stands clear of the boxes and near its line all along.
TEST_F(StateViewTest, UndoAndRedoGiveBackTheChartAsItStoodAtEachStep)
{
    const QLMKERNELID parse = kernel->AddMethod("parseAll", 0, orderId);
    ASSERT_NE(parse, QLMKERNELID(0));
    auto* composite = static_cast<COMTState*>(Place(ID_TOOL_NORMAL_STATE, CPoint(150, -150)));
    ASSERT_NE(composite, nullptr);
    auto* first = static_cast<CNod*>(Place(ID_TOOL_NORMAL_STATE, composite->GetRegions()[0]->GetRect().CenterPoint()));
    ASSERT_NE(first, nullptr);
    CRect region = composite->GetRegions()[0]->GetRect();
    region.NormalizeRect();
    auto* second = static_cast<CNod*>(Place(ID_TOOL_NORMAL_STATE, CPoint(region.left + 2, region.CenterPoint().y)));
    ASSERT_NE(second, nullptr);
    CRect box = composite->GetRect();
    box.NormalizeRect();
    auto* neighbour = static_cast<CNod*>(Place(ID_TOOL_NORMAL_STATE, CPoint(box.right + 40, box.CenterPoint().y)));
    ASSERT_NE(neighbour, nullptr);
    ASSERT_EQ(second->GetOwner(), composite->GetRegions()[0]);
    ASSERT_EQ(neighbour->GetOwner(), top->GetRegions()[0]);
    auto draw = [&](CPoint press, CPoint release)
    {
        Command(ID_TOOL_TRANSITION);
        Drag(press, release);
    };
    struct Step
    {
        const char* what;
        std::function<void()> gesture;
    };
    const Step steps[] = {
        {"a transition into the composite",
         [&] { draw(neighbour->GetCenter(), EdgeOf(composite)); }},
        {"a transition between the nested states, given a method and a guard",
         [&]
         {
             draw(second->GetCenter(), first->GetCenter());
             COMTTransition* line = Symbols<COMTTransition>().back();
             auto* transition = Entity<QLMTransition>(line);
             transition->GetPrecondition()->SetExpression("true");
             transition->SetOperation(Get<QLMMethod>(parse));
             // The program's refresh of the diagrams that show a changed entity.
             states->UpdateAllViews(LPARAM(0));
         }},
        {"a nested state dragged",
         [&]
         {
             states->DeselectAll(nullptr, nullptr);
             CRect r = first->GetRect();
             r.NormalizeRect();
             const CPoint grip(r.CenterPoint().x, r.bottom - 3);
             Click(grip);
             Drag(grip, grip + CPoint(30, -20));
         }},
    };
    auto overlaps = [&]
    {
        std::vector<std::string> found;
        for (COMTState* box : Symbols<COMTState>())
            for (COrtogonal* inner : box->GetRegions())
                for (const std::string& overlap : OverlapsIn(inner))
                    found.push_back(kernel->GetName(box->GetEntityId()).GetString() + std::string(": ") + overlap);
        return found;
    };
    std::vector<std::vector<std::string>> stood{Geometry(*states)};
    std::vector<int> undos{manager->GetUndoCount()};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.gesture();
        stood.push_back(Geometry(*states));
        undos.push_back(manager->GetUndoCount());
        EXPECT_EQ(LabelFaults(*states, *kernel), std::vector<std::string>{});
        EXPECT_EQ(overlaps(), std::vector<std::string>{});
    }
    for (int round = 0; round < 2; ++round)
    {
        for (std::size_t i = stood.size() - 1; i > 0; --i)
        {
            SCOPED_TRACE(std::string("undo of ") + steps[i - 1].what);
            while (manager->GetUndoCount() > undos[i - 1])
                ASSERT_TRUE(manager->Undo());
            EXPECT_EQ(Geometry(*states), stood[i - 1]);
            EXPECT_EQ(LabelFaults(*states, *kernel), std::vector<std::string>{});
            EXPECT_EQ(overlaps(), std::vector<std::string>{});
        }
        for (std::size_t i = 1; i < stood.size(); ++i)
        {
            SCOPED_TRACE(std::string("redo of ") + steps[i - 1].what);
            while (manager->GetUndoCount() < undos[i])
                ASSERT_TRUE(manager->Redo());
            EXPECT_EQ(Geometry(*states), stood[i]);
            EXPECT_EQ(LabelFaults(*states, *kernel), std::vector<std::string>{});
            EXPECT_EQ(overlaps(), std::vector<std::string>{});
        }
    }
    // A longer name makes the boxes grow: they push their neighbours aside.
    ASSERT_TRUE(commands->ChangeText(Entity<QLMState>(second), 0, "WaitingForTheWholeOrder"));
    states->UpdateAllViews(LPARAM(0));
    EXPECT_EQ(overlaps(), std::vector<std::string>{}) << "renamed";
    EXPECT_EQ(LabelFaults(*states, *kernel), std::vector<std::string>{}) << "renamed";
    ASSERT_TRUE(manager->Undo());
    states->UpdateAllViews(LPARAM(0));
    EXPECT_EQ(overlaps(), std::vector<std::string>{}) << "the rename undone";
    EXPECT_EQ(LabelFaults(*states, *kernel), std::vector<std::string>{}) << "the rename undone";
}

TEST_F(StateViewTest, ToolsAreCheckedWhileCurrentAndAReadOnlyDiagramTakesNothing)
{
    for (UINT id : {ID_TOOL_NORMAL_STATE, ID_TOOL_INITIAL_STATE, ID_TOOL_FINAL_STATE, ID_TOOL_HISTORY_STATE,
                    ID_TOOL_TRANSITION, ID_STATE_NEST})
    {
        Command(id);
        EXPECT_EQ(Checked(id), 1) << id;
        EXPECT_TRUE(Enabled(id)) << id;
    }
    EXPECT_TRUE(Enabled(ID_TOOLS_VERIFY_STATE_DIAGRAM));
    // The history tool over the top state's box creates nothing.
    Command(ID_TOOL_HISTORY_STATE);
    Click(top->GetCenter());
    EXPECT_EQ(manager->GetUndoCount(), 0);
    states->SetReadOnly(TRUE);
    Place(ID_TOOL_NORMAL_STATE, CPoint(300, -300));
    EXPECT_EQ(manager->GetUndoCount(), 0);
    EXPECT_EQ(MessageBoxes().back(), "Read only diagram");
}

} // namespace
