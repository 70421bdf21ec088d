/*
 * Turns mouse gestures and menu commands on a state diagram into undoable commands. Each edit is a
 * CmdStateDiagGesture that pairs a model command with a callback, and the callback makes, moves or
 * removes the matching symbols. The code in m_tool decides what a release does: CreateAtRelease
 * hands the point to PlaceState, DrawTransition or Nest. The gestures share m_anchor and m_last,
 * so the feedback line and the final edit work from the same points. Regions are numbered alike in
 * box and model, which lets one index serve both.
 */
#include "quilma/diagrams/ui/CStateDiagView.h"

#include "quilma/diagrams/ui/CreationTools.h"

#include "framework/core/Assert.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/CPen.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/WindowDC.h"
#include "quilma/commands/CmdAddRegion.h"
#include "quilma/commands/CmdNestState.h"
#include "quilma/commands/CmdNewState.h"
#include "quilma/commands/CmdNewTransition.h"
#include "quilma/commands/CmdRemoveRegion.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/CmdStateDiagGesture.h"
#include "quilma/graphics/COMTFinalState.h"
#include "quilma/graphics/COMTHistoryState.h"
#include "quilma/graphics/COMTInitialState.h"
#include "quilma/graphics/COMTState.h"
#include "quilma/graphics/COMTTransition.h"
#include "quilma/graphics/COrtogonal.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/StateChartRoom.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/diagrams/ui/ViewEntity.h"

IMPLEMENT_DYNCREATE(CStateDiagView, CGraficView)

namespace
{
// Each row gives command, tool code, cursor and gesture kind. Codes 15, 16 and 17 must stay
// consecutive, because CreateAtRelease subtracts 15 from them to get the kind of state.
constexpr CreationTool kStateTools[] = {
    {ID_TOOL_NORMAL_STATE, 15, 1290, ToolGesture::place}, {ID_TOOL_INITIAL_STATE, 16, 1293, ToolGesture::place},
    {ID_TOOL_FINAL_STATE, 17, 1292, ToolGesture::place},  {ID_TOOL_HISTORY_STATE, 18, 190, ToolGesture::place},
    {ID_TOOL_TRANSITION, 19, 1291, ToolGesture::line},    {ID_STATE_NEST, 20, 13, ToolGesture::own},
};
constexpr int kHistoryTool = 18;
constexpr int kTransitionTool = 19;
constexpr int kNestTool = 20;
// Replaces the history tool's cursor from the table while the pointer is over a state box that
// accepts a history state.
constexpr UINT kHistoryCursor = 30989;

} // namespace

// Each range holds a single ID. The range form passes the command ID to its handler, so one
// OnToolCommand can tell the six tools apart.
BEGIN_MESSAGE_MAP(CStateDiagView, CGraficView)
    ON_COMMAND_RANGE(ID_TOOL_NORMAL_STATE, ID_TOOL_NORMAL_STATE, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_INITIAL_STATE, ID_TOOL_INITIAL_STATE, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_FINAL_STATE, ID_TOOL_FINAL_STATE, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_HISTORY_STATE, ID_TOOL_HISTORY_STATE, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_TRANSITION, ID_TOOL_TRANSITION, OnToolCommand)
    ON_COMMAND_RANGE(ID_STATE_NEST, ID_STATE_NEST, OnToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_NORMAL_STATE, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_INITIAL_STATE, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_FINAL_STATE, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_HISTORY_STATE, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_TRANSITION, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_STATE_NEST, OnUpdateToolCommand)
    ON_COMMAND(ID_STATE_ADD_REGION, OnAddRegion)
    ON_COMMAND(ID_STATE_REMOVE_REGION, OnRemoveRegion)
    ON_COMMAND(ID_GO_TO_PARENT, OnGoToParent)
    ON_COMMAND(ID_TOOLS_VERIFY_STATE_DIAGRAM, OnVerifyStateDiagram)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_VERIFY_STATE_DIAGRAM, OnUpdateVerifyStateDiagram)
END_MESSAGE_MAP()

CStateDiagView::CStateDiagView()
{
    SetCreationTools(kStateTools, false);
}

CStateDiagView::~CStateDiagView() = default;

CStateDiagDoc* CStateDiagView::GetStateDiagDoc() const
{
    return DocumentAs<CStateDiagDoc>();
}

// Null when there is no document or its element is not a class. Callers test for this before they
// build a command.
QLMClass* CStateDiagView::GetShownClass() const
{
    CStateDiagDoc* doc = GetStateDiagDoc();
    return doc != nullptr ? EntityAs<QLMClass>(doc->GetElementId()) : nullptr;
}

CNod* CStateDiagView::NodeAt(CPoint logical)
{
    return TopSymbolAt<CNod>(logical);
}

COMTState* CStateDiagView::StateInnerAt(CPoint logical)
{
    return TopSymbolWhere<COMTState>([logical](COMTState& box)
                                     { return box.HitTestInner(logical.x, logical.y) != FALSE; });
}

// Compares entity ids, not symbols, so it holds for whichever symbol shows the top state. A null
// symbol, or a class without a top state, gives false.
bool CStateDiagView::ShowsTopState(CObiectGrafic* symbol)
{
    QLMClass* cls = GetShownClass();
    QLMConcreteState* top = cls != nullptr ? cls->GetTopState() : nullptr;
    return top != nullptr && symbol != nullptr && symbol->GetEntityId() == top->GetId();
}

// R2_NOT inverts the pixels under the line, so drawing the same line a second time restores the
// screen. Every erase therefore needs the same m_anchor and m_last as the draw before it.
void CStateDiagView::XorNestLine(CDC* pDC)
{
    CPen pen(PS_DASH, 2, 0);
    CPen* old = pDC->SelectObject(&pen);
    const int mode = pDC->SetROP2(R2_NOT);
    pDC->MoveTo(m_anchor);
    pDC->LineTo(m_last);
    pDC->SetROP2(mode);
    // The local pen must be out of the device context before its destructor deletes it, so the old
    // one goes back in here.
    pDC->SelectObject(old);
}

// ---- mouse ----------------------------------------------------------------------------------------

void CStateDiagView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CGraficView::OnLButtonDown(nFlags, point);
    if (GetStateDiagDoc() != nullptr)
        SetFocus();
}

// The nest tool's dashed line runs from the pressed symbol to the pointer.
void CStateDiagView::StartOwnGesture(CDC* pDC, CPoint logical)
{
    // The capture keeps mouse messages coming when the pointer leaves the window, and OnTimer
    // tests it to know that a drag is running.
    SetCapture();
    m_anchor = logical;
    // The first line has no length: both ends are the pressed point. It is still drawn, so that
    // the first drag step has a line to erase.
    m_last = logical;
    XorNestLine(pDC);
}

// The first call erases the old line and must run before m_last changes. With the anchor at
// (10,10) and m_last at (50,20), a move to (60,30) first inverts the line to (50,20) back, then
// draws the one to (60,30).
void CStateDiagView::DragOwnGesture(CDC* pDC, CPoint logical)
{
    XorNestLine(pDC);
    m_last = logical;
    XorNestLine(pDC);
}

void CStateDiagView::XorOwnGesture(CDC* pDC)
{
    XorNestLine(pDC);
}

void CStateDiagView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kDragTimer)
    {
        CGraficView::OnTimer(nIDEvent);
        return;
    }
    // Without the capture no drag belongs to this view, and a tick must not turn into a mouse
    // move.
    if (GetCapture() != this)
        return;
    CPoint cursor;
    GetCursorPos(&cursor);
    // GetCursorPos answers in screen coordinates, while the client rectangle and OnMouseMove use
    // client ones.
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    // Inside the window real mouse moves do the work. Outside it a pointer that stands still sends
    // none, so the tick supplies one. PtInRect leaves out the right and bottom edges: in a client
    // area 800 wide, x = 800 already counts as outside.
    if (!client.PtInRect(cursor))
        OnMouseMove(0, cursor);
}

void CStateDiagView::CreateAtRelease(CPoint logical)
{
    CStateDiagDoc* doc = GetStateDiagDoc();
    // The feedback goes first, whatever follows.
    EraseToolFeedback();
    switch (m_tool)
    {
    case 15:
    case 16:
    case 17:
    {
        CObiectGrafic* under = doc->ObjectAt(logical.x, logical.y);
        // Code 15 gives kind 0 (normal), 16 gives 1 (initial) and 17 gives 2 (final). If the
        // object under the point is no state box, the cast yields null and PlaceState falls back
        // to the top state's box.
        PlaceState(logical, m_tool - 15, dynamic_cast<COMTState*>(under));
        break;
    }
    case kHistoryTool:
    {
        // A history state has no such fallback: a release outside every state box, or on the top
        // state's own box, creates nothing. ToolCursor applies the same test, so the two must
        // change together.
        auto* under = dynamic_cast<COMTState*>(doc->ObjectAt(logical.x, logical.y));
        if (under != nullptr && !ShowsTopState(under))
            PlaceState(logical, 3, under);
        break;
    }
    case kTransitionTool: DrawTransition(logical); break;
    case kNestTool: Nest(logical); break;
    default: break;
    }
}

// Kinds are 0 normal, 1 initial, 2 final and 3 history. A null container means that the point lies
// on no state box.
void CStateDiagView::PlaceState(CPoint logical, int kind, COMTState* container)
{
    CStateDiagDoc* doc = GetStateDiagDoc();
    QLMClass* cls = GetShownClass();
    if (cls == nullptr)
        return;
    // Outside every box the new state goes into the top state's box.
    if (container == nullptr)
    {
        QLMConcreteState* top = cls->GetTopState();
        // The top state may have no box in this diagram. The container then stays null, the
        // command gets a null state with region -1, and the symbol joins no region.
        container = top != nullptr ? dynamic_cast<COMTState*>(doc->FindSymbolOf(top->GetId())) : nullptr;
    }
    auto* containerState = container != nullptr ? EntityAs<QLMConcreteState>(container->GetEntityId()) : nullptr;
    // Box region i is model region i: both add regions last.
    const int region = container != nullptr ? container->RegionAt(logical.x, logical.y) : -1;
    // The model command has to run before the callback, which reads the new entity's id from it to
    // tie the symbol to the model.
    auto* gesture = new CmdStateDiagGesture(
        doc, new CmdNewState(cls, kind, containerState, containerState != nullptr ? region : -1),
        [this, kind, container, logical](CStateDiagDoc& document, CmdCommand& model) -> CObiectGrafic* {
            CNod* symbol = nullptr;
            switch (kind)
            {
            // A new normal state's box starts with one region.
            case 0:
            {
                auto* box = new COMTState;
                box->AddOrthogonalRegion();
                symbol = box;
                break;
            }
            case 1: symbol = new COMTInitialState; break;
            case 2: symbol = new COMTFinalState; break;
            default: symbol = new COMTHistoryState; break;
            }
            symbol->SetEntityId(model.GetEntity()->GetId());
            document.AddObject(symbol);
            symbol->Place(logical.x, logical.y);
            CClientDC dc(this);
            OnPrepareDC(&dc);
            document.DeselectAll(this, &dc);
            if (container != nullptr)
            {
                // Beside what the region holds, and the boxes around make room.
                const int index = container->RegionAt(logical.x, logical.y);
                StateChartRoom::MoveBesideContents(container, index, symbol);
                container->AddToRegion(symbol, index);
                StateChartRoom::MakeRoomAround(symbol);
                // Hit tests take the last symbol in drawing order, so the new symbol must come
                // after its container to be found inside it.
                document.MoveAbove(symbol, container);
            }
            return symbol;
        },
        "add state");
    // The gesture is read again only after a successful Execute, when there is a symbol to select.
    if (!Execute(gesture))
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    doc->SelectObject(this, &dc, gesture->GetMainSymbol(), TRUE);
    Invalidate(TRUE);
}

void CStateDiagView::DrawTransition(CPoint logical)
{
    CStateDiagDoc* doc = GetStateDiagDoc();
    // In this line gesture m_last still holds the pressed point, so it gives the source and the
    // release point gives the target. Nest differs: there the press is in m_anchor.
    CNod* source = NodeAt(m_last);
    CNod* target = NodeAt(logical);
    auto* from = source != nullptr ? EntityAs<QLMState>(source->GetEntityId()) : nullptr;
    auto* to = target != nullptr ? EntityAs<QLMState>(target->GetEntityId()) : nullptr;
    // Both ends must show states. Source and target may be the same node, which gives a transition
    // from a state to itself.
    if (from == nullptr || to == nullptr)
        return;
    auto* gesture = new CmdStateDiagGesture(
        doc, new CmdNewTransition(from, to),
        [source, target](CStateDiagDoc& document, CmdCommand& model) -> CObiectGrafic* {
            auto* line = new COMTTransition(source, target);
            line->SetEntityId(model.GetEntity()->GetId());
            line->SetDocument(&document);
            source->AddLine(line);
            // A transition from a state to itself is attached to its node once, not twice.
            if (target != source)
                target->AddLine(line);
            line->BuildInitialRoute();
            // After the route: the label goes to its middle.
            line->CreateDecorations();
            document.AddObject(line);
            // The label is a document object of its own, so it has to be added beside the line.
            if (line->GetLabel() != nullptr)
                document.AddObject(line->GetLabel());
            // Its ends on the boxes' borders now, as the next refresh would
            // put them: undo and redo give back the line as the user saw it.
            line->UpdateEnds();
            StateChartRoom::PlaceLabelClear(line);
            return line;
        },
        "add transition");
    if (!Execute(gesture))
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    doc->SelectObject(this, &dc, gesture->GetMainSymbol(), TRUE);
}

void CStateDiagView::Nest(CPoint logical)
{
    CStateDiagDoc* doc = GetStateDiagDoc();
    CNod* node = NodeAt(m_anchor);
    COMTState* container = StateInnerAt(logical);
    // A state can go neither into itself nor into a box that already lies inside it, since either
    // would make the containment circular.
    if (node == nullptr || container == nullptr || node == container || container->IsInside(node))
        return;
    const int region = container->RegionAt(logical.x, logical.y);
    auto* state = EntityAs<QLMState>(node->GetEntityId());
    auto* containerState = EntityAs<QLMConcreteState>(container->GetEntityId());
    // A negative region means that the drop point is in none of the container's regions, and
    // nothing is nested.
    if (region < 0 || state == nullptr || containerState == nullptr)
        return;
    // Taken now and captured by value, because later gestures overwrite both points. A press at
    // (100,80) with m_last at (160,120) gives (60,40), and the symbol moves by that much before it
    // is fitted beside the region's contents.
    const CSize drag = m_last - m_anchor;
    auto* gesture = new CmdStateDiagGesture(
        doc, new CmdNestState(state, containerState, region),
        [node, container, region, drag](CStateDiagDoc& document, CmdCommand&) -> CObiectGrafic* {
            // The symbol leaves its old owner before it joins the new region, so it never has two.
            // The owner's centre is read after the removal, and the owner is placed on that same
            // point.
            if (CSimbol* owner = node->GetOwner())
            {
                owner->RemoveChild(node);
                const CPoint centre = owner->GetCenter();
                owner->Place(centre.x, centre.y);
            }
            node->MoveBy(drag.cx, drag.cy);
            StateChartRoom::MoveBesideContents(container, region, node);
            container->AddToRegion(node, region);
            StateChartRoom::MakeRoomAround(node);
            document.MoveAbove(node, container);
            // Nesting creates no symbol, so there is none to report or select; the caller only
            // repaints.
            return nullptr;
        },
        "nest state");
    if (Execute(gesture))
        Invalidate(TRUE);
}

// ---- regions, parent, check -----------------------------------------------------------------------

void CStateDiagView::OnAddRegion()
{
    // Works on the symbol at the last point, not on the selection, and does nothing unless that is
    // a box showing a concrete state.
    CStateDiagDoc* doc = GetStateDiagDoc();
    auto* box = dynamic_cast<COMTState*>(ObjectAtLastPoint());
    auto* state = box != nullptr ? EntityAs<QLMConcreteState>(box->GetEntityId()) : nullptr;
    if (state == nullptr)
        return;
    auto* gesture = new CmdStateDiagGesture(
        doc, new CmdAddRegion(state),
        [box](CStateDiagDoc&, CmdCommand&) -> CObiectGrafic* {
            box->AddOrthogonal();
            // Runs after the region is added, since the boxes around have to make room for the box
            // as it is then.
            StateChartRoom::MakeRoomAround(box);
            return nullptr;
        },
        "add region");
    if (Execute(gesture))
        Invalidate(TRUE);
}

void CStateDiagView::OnRemoveRegion()
{
    CStateDiagDoc* doc = GetStateDiagDoc();
    auto* box = dynamic_cast<COMTState*>(ObjectAtLastPoint());
    auto* state = box != nullptr ? EntityAs<QLMConcreteState>(box->GetEntityId()) : nullptr;
    if (state == nullptr)
        return;
    // The model chooses the region; the box drops the same one.
    auto* gesture = new CmdStateDiagGesture(
        doc, new CmdRemoveRegion(state),
        [box](CStateDiagDoc&, CmdCommand& model) -> CObiectGrafic* {
            // The cast holds because this gesture was built with a CmdRemoveRegion. The index is
            // known only once that command has chosen the region.
            box->TakeOutRegion(static_cast<CmdRemoveRegion&>(model).GetRemovedIndex());
            return nullptr;
        },
        "remove region");
    if (Execute(gesture))
        Invalidate(TRUE);
}

void CStateDiagView::OnGoToParent()
{
    GoToParentDiagram();
}

void CStateDiagView::OnVerifyStateDiagram()
{
    QLMClass* cls = GetShownClass();
    QLMKernelInterface* kernel = GetKernelInterface();
    if (cls == nullptr || kernel == nullptr)
        return;
    QLMConcreteState* top = cls->GetStateMachine();
    // A class without a state machine has nothing to check, although the menu entry is enabled for
    // any shown class.
    if (top != nullptr)
        kernel->VerifyStateMachine(top->GetId());
}

void CStateDiagView::OnUpdateVerifyStateDiagram(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetShownClass() != nullptr);
}

// ---- cursor, tools, menus -------------------------------------------------------------------------

UINT CStateDiagView::ToolCursor(const CreationTool& tool)
{
    // Only the history tool's cursor depends on what is under the pointer.
    if (tool.tool != kHistoryTool)
        return tool.cursor;
    const CPoint point = PointerLogical();
    CStateDiagDoc* doc = GetStateDiagDoc();
    auto* under = doc != nullptr ? dynamic_cast<COMTState*>(doc->ObjectAt(point.x, point.y)) : nullptr;
    return under != nullptr && !ShowsTopState(under) ? kHistoryCursor : tool.cursor;
}

void CStateDiagView::OnToolPicked()
{
    if (m_tool != kNestTool)
        return;
    if (CStateDiagDoc* doc = GetStateDiagDoc())
    {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        doc->DeselectAll(this, &dc);
    }
}

void CStateDiagView::OnRButtonDown(UINT nFlags, CPoint point)
{
    CGraficView::OnRButtonDown(nFlags, point);
    CStateDiagDoc* doc = GetStateDiagDoc();
    // The base class goes first; m_last then serves as the pressed point in logical units, while
    // point stays in client units for the menu. The menu opens only with no tool active and no
    // object there.
    if (doc == nullptr || m_tool != 0 || doc->ObjectAt(m_last.x, m_last.y) != nullptr)
        return;
    ShowEmptyDiagramMenu(point);
}

void CStateDiagView::ShowEmptyDiagramMenu(CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_CONTEXT_POPUPS))
        return;
    CMenu* popup = menu.GetSubMenu(int(ContextPopup::StateDiagram));
    if (popup == nullptr)
        return;
    CPoint screen = point;
    // TrackPopupMenu wants screen coordinates. It returns once the popup has closed, so the local
    // menu that owns the popup outlives it.
    CWnd::ClientToScreen(&screen);
    popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}
