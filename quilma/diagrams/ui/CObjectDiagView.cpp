/*
 * Turns tool gestures and menu commands on an object diagram into commands that change the kernel
 * model and the drawing together. One document has two representations, objects or interaction,
 * and IsInteractionDiagram decides which tools are enabled, which popup opens and what the nudges
 * do. A tool gesture ends in CreateAtRelease, which finds the symbols at the press and release
 * points and pairs a kernel command with a function that adds the symbols. Execute receives the
 * pair as one gesture, and the new symbol is selected only if it succeeds. Interaction objects
 * need no gesture on the diagram and come from OnInteractionObject.
 */
#include "quilma/diagrams/ui/CObjectDiagView.h"

#include "quilma/diagrams/ui/CreationTools.h"
#include "quilma/diagrams/ui/IGraficViewHost.h"

#include "framework/core/Assert.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/WindowDC.h"
#include "quilma/commands/CmdNewActorInstance.h"
#include "quilma/commands/CmdNewInstanceLink.h"
#include "quilma/commands/CmdNewMessage.h"
#include "quilma/commands/CmdNewObject.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CmdObjectDiagGesture.h"
#include "quilma/graphics/CControlObject.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/graphics/CInteractionMessage.h"
#include "quilma/graphics/COMTInstantiatedActor.h"
#include "quilma/graphics/COMTInteractionObject.h"
#include "quilma/graphics/COMTLink.h"
#include "quilma/graphics/COMTObject.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/diagrams/ui/ViewEntity.h"

IMPLEMENT_DYNCREATE(CObjectDiagView, CGraficView)

namespace
{
// Each row holds the command, tool code, cursor resource and gesture. The codes are repeated as
// literals in CreateAtRelease and IsToolEnabled, so all three places must change together. The
// interaction object has no row because its command creates the lifeline at once.
constexpr CreationTool kObjectTools[] = {
    {ID_TOOL_OBJECT, 21, 1320, ToolGesture::place},
    {ID_TOOL_LINK, 22, 1322, ToolGesture::line},
    {ID_TOOL_INTERACTION_MESSAGE, 24, 1322, ToolGesture::line},
    {ID_TOOL_ACTOR, 26, 1303, ToolGesture::place},
};
// The popups of the empty diagram's context menu.
constexpr int kObjectDiagPopup = 8;
// Positions count from zero, so 8 is the ninth popup of the menu resource and 10 the eleventh.
// Inserting a popup before them shifts both.
constexpr int kInterDiagPopup = 10;

} // namespace

// The first range takes in every id from ID_TOOL_OBJECT to ID_TOOL_LINK, so an unrelated command
// numbered between them would also reach OnToolCommand. The update entries name each id
// separately.
BEGIN_MESSAGE_MAP(CObjectDiagView, CGraficView)
    ON_COMMAND_RANGE(ID_TOOL_OBJECT, ID_TOOL_LINK, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_INTERACTION_MESSAGE, ID_TOOL_INTERACTION_MESSAGE, OnToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_OBJECT, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_LINK, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_INTERACTION_MESSAGE, OnUpdateToolCommand)
    ON_COMMAND(ID_TOOL_INTERACTION_OBJECT, OnInteractionObject)
    ON_UPDATE_COMMAND_UI(ID_TOOL_INTERACTION_OBJECT, OnUpdateInteractionObject)
    ON_COMMAND_RANGE(ID_TOOL_ACTOR, ID_TOOL_ACTOR, OnToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ACTOR, OnUpdateToolCommand)
    ON_COMMAND(ID_OBJECT_GO_TO_PARENT, OnGoToParent)
END_MESSAGE_MAP()

CObjectDiagView::CObjectDiagView()
{
    SetCreationTools(kObjectTools, false);
}

CObjectDiagView::~CObjectDiagView() = default;

CObjectDiagDoc* CObjectDiagView::GetObjectDiagDoc() const
{
    return DocumentAs<CObjectDiagDoc>();
}

// Finds the node a link can be attached to at a point. The loop does not stop at the first hit, so
// the last one in the array wins: if the objects at positions 2 and 5 both contain the point, the
// one at 5 is returned. Null means that no link end is there.
CNod* CObjectDiagView::LinkEndAt(CPoint logical)
{
    CObjectDiagDoc* doc = GetObjectDiagDoc();
    CNod* found = nullptr;
    if (doc == nullptr)
        return nullptr;
    auto consider = [&](CNod* node) {
        if (node->HitTest(logical.x, logical.y))
            found = node;
    };
    for (CObiectGrafic* object : doc->GetObjectArray())
    {
        // A dialog mock-up draws its controls over itself, in their order.
        if (auto* dialog = dynamic_cast<CDialogObject*>(object))
        {
            // The controls are tested in place of the dialog, so a link attaches to a control and
            // never to the dialog's bare surface. A hit on bare surface leaves an earlier find
            // unchanged.
            for (CControlObject* control : dialog->GetControls())
                consider(control);
        }
        else if (dynamic_cast<COMTObject*>(object) != nullptr ||
                 dynamic_cast<COMTInstantiatedActor*>(object) != nullptr)
        {
            consider(static_cast<CNod*>(object));
        }
    }
    return found;
}

COMTInteractionInstance* CObjectDiagView::LifelineAt(CPoint logical)
{
    return TopSymbolAt<COMTInteractionInstance>(logical);
}

// ---- mouse ----------------------------------------------------------------------------------------

void CObjectDiagView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CGraficView::OnLButtonDown(nFlags, point);
    // Focus is taken after the base class has handled the press, so that later keystrokes go to
    // this view.
    if (GetGraficDoc() != nullptr)
        SetFocus();
}

void CObjectDiagView::OnTimer(UINT_PTR nIDEvent)
{
    // Only the drag timer is handled here; other timers belong to the base class.
    if (nIDEvent != kDragTimer)
    {
        CGraficView::OnTimer(nIDEvent);
        return;
    }
    // A tick without mouse capture means no drag is running in this view, and it is ignored.
    if (GetCapture() != this)
        return;
    // Repeats the mouse move at the cursor's present position, so a drag goes on while the mouse
    // is held still. The flags are passed as 0, so the move handler cannot learn the button or key
    // state from them.
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    OnMouseMove(0, cursor);
}

// Builds the gesture for the active tool and runs it. Each case either sets gesture or leaves it
// null to refuse, and the shared code after the switch executes it and selects the result. The
// symbol functions take their id from the model command's entity, so that command must have run
// before they are called.
void CObjectDiagView::CreateAtRelease(CPoint logical)
{
    CObjectDiagDoc* doc = GetObjectDiagDoc();
    auto* scenario = EntityAs<QLMObjectScenario>(doc->GetElementId());
    CmdObjectDiagGesture* gesture = nullptr;
    switch (m_tool)
    {
    case 21:
    {
        // Objects are placed by hand only in the object representation; in an interaction diagram
        // OnInteractionObject adds them as lifelines.
        if (scenario == nullptr || doc->IsInteractionDiagram())
            break;
        gesture = new CmdObjectDiagGesture(
            doc, new CmdNewObject(scenario),
            [logical](CObjectDiagDoc& document, CmdCommand& model, CmdObjectDiagGesture::Symbols& symbols) {
                COMTObject* box = document.AddObjectSymbols(model.GetEntity()->GetId(), logical);
                // The box and its counterpart in the other representation are both listed as
                // added, so the gesture knows the whole pair.
                symbols.added = {box, box->GetLink()};
            },
            "add object");
        break;
    }
    case 26:
    {
        // Unlike the object tool, this one does not test the representation, as actor instances
        // may be placed in both.
        if (scenario == nullptr)
            break;
        gesture = new CmdObjectDiagGesture(
            doc, new CmdNewActorInstance(scenario),
            [logical](CObjectDiagDoc& document, CmdCommand& model, CmdObjectDiagGesture::Symbols& symbols) {
                COMTInstantiatedActor* figure =
                    document.AddActorInstanceSymbols(model.GetEntity()->GetId(), logical);
                symbols.added = {figure, figure->GetLink()};
            },
            "add actor instance");
        break;
    }
    case 22:
    case 24:
    {
        // Erased before any check, so the line is gone from the screen when the message box
        // appears or the gesture is refused.
        EraseToolFeedback();
        // Links join boxes, actors or dialog controls, while messages join lifelines, so each tool
        // has its own search. The press point gives the source and the release point the target.
        CNod* source = m_tool == 22 ? LinkEndAt(m_last) : static_cast<CNod*>(LifelineAt(m_last));
        CNod* target = m_tool == 22 ? LinkEndAt(logical) : static_cast<CNod*>(LifelineAt(logical));
        // A link between two actor instances is refused aloud; one actor with one object passes.
        // The test does not apply to messages.
        if (m_tool == 22 && dynamic_cast<COMTInstantiatedActor*>(source) != nullptr &&
            dynamic_cast<COMTInstantiatedActor*>(target) != nullptr)
        {
            Message("Invalid message", MB_OK | MB_ICONSTOP);
            break;
        }
        // The commands work on kernel instances, so each symbol is resolved to its entity. A miss
        // at either end gives a null instance and drops the gesture without a message. The same
        // instance at both ends is not refused here.
        auto* first = source != nullptr ? EntityAs<QLMInstance>(source->GetEntityId()) : nullptr;
        auto* second = target != nullptr ? EntityAs<QLMInstance>(target->GetEntityId()) : nullptr;
        if (first == nullptr || second == nullptr)
            break;
        if (m_tool == 22)
        {
            gesture = new CmdObjectDiagGesture(
                doc, new CmdNewInstanceLink(first, second),
                [source, target](CObjectDiagDoc& document, CmdCommand& model, CmdObjectDiagGesture::Symbols& symbols) {
                    COMTLink* line = document.AddLinkSymbol(model.GetEntity()->GetId(), source, target);
                    symbols.added = {line};
                    // The label is optional, and when present it must be listed as added too, next
                    // to its line.
                    if (line->GetLabel() != nullptr)
                        symbols.added.push_back(line->GetLabel());
                    symbols.lines = {line};
                },
                "add link");
            break;
        }
        // Copied to a local so that the function below holds the press position itself and does
        // not depend on the view's m_last.
        const CPoint press = m_last;
        gesture = new CmdObjectDiagGesture(
            doc, new CmdNewMessage(first, second),
            [source, target, press, logical](CObjectDiagDoc& document, CmdCommand& model,
                                             CmdObjectDiagGesture::Symbols& symbols) {
                auto& command = static_cast<CmdNewMessage&>(model);
                // These casts hold because with tool 24 both ends came from LifelineAt, and null
                // ends were dropped above.
                auto* from = static_cast<COMTInteractionInstance*>(source);
                auto* to = static_cast<COMTInteractionInstance*>(target);
                CInteractionMessage* line = document.AddInteractionMessage(
                    model.GetEntity()->GetId(), from, to, press.x, press.y, logical.x, logical.y);
                symbols.added = {line};
                if (line->GetLabel() != nullptr)
                    symbols.added.push_back(line->GetLabel());
                symbols.lines = {line};
                // The link the message needed, visible in the object representation.
                auto* fromBox = dynamic_cast<CNod*>(from->GetLink());
                auto* toBox = dynamic_cast<CNod*>(to->GetLink());
                // A link is drawn only if the message had to create one; a message over an
                // existing link adds no second line. Both lifelines must also have a node as
                // counterpart to attach it to. With labels on both, a message that needs a link
                // lists four added symbols and two lines.
                if (command.GetNewLink() != nullptr && fromBox != nullptr && toBox != nullptr)
                {
                    COMTLink* link = document.AddLinkSymbol(command.GetLink()->GetId(), fromBox, toBox);
                    symbols.added.push_back(link);
                    if (link->GetLabel() != nullptr)
                        symbols.added.push_back(link->GetLabel());
                    symbols.lines.push_back(link);
                }
            },
            "add message");
        break;
    }
    default: break;
    }
    // Refused gestures arrive here as null. The gesture is read again after Execute, so a
    // successful Execute must leave it alive.
    if (gesture == nullptr || !Execute(gesture))
        return;
    if (CObiectGrafic* main = gesture->GetMainSymbol())
    {
        CClientDC dc(this);
        // Sets the view's mapping on the device context, so that the selection is drawn where the
        // symbol is.
        OnPrepareDC(&dc);
        doc->SelectObject(this, &dc, main, TRUE);
    }
    if (m_tool == 24)
        doc->UpdateAllViews(LPARAM(1));
}

// Adds an object to an interaction diagram as a lifeline. No point is passed on, so the document
// chooses the place. The read-only check is made here because the command does not pass through
// the creation tools.
void CObjectDiagView::OnInteractionObject()
{
    CObjectDiagDoc* doc = GetObjectDiagDoc();
    auto* scenario = doc != nullptr ? EntityAs<QLMObjectScenario>(doc->GetElementId()) : nullptr;
    if (scenario == nullptr || !doc->IsInteractionDiagram())
        return;
    if (doc->IsReadOnly())
    {
        Message("Read only diagram");
        return;
    }
    auto* gesture = new CmdObjectDiagGesture(
        doc, new CmdNewObject(scenario),
        [](CObjectDiagDoc& document, CmdCommand& model, CmdObjectDiagGesture::Symbols& symbols) {
            COMTInteractionObject* lifeline = document.AddLifelineSymbols(model.GetEntity()->GetId());
            symbols.added = {lifeline, lifeline->GetLink()};
        },
        "add object");
    if (!Execute(gesture))
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    doc->SelectObject(this, &dc, gesture->GetMainSymbol(), TRUE);
    // Repaints the whole view without erasing the background first.
    Invalidate(FALSE);
}

void CObjectDiagView::OnUpdateInteractionObject(CCmdUI* pCmdUI)
{
    CObjectDiagDoc* doc = GetObjectDiagDoc();
    // Read-only diagrams keep the command enabled, and the handler answers them with a message.
    pCmdUI->Enable(doc != nullptr && doc->IsInteractionDiagram());
}

// ---- cursor, tools, menus -------------------------------------------------------------------------

BOOL CObjectDiagView::IsToolEnabled(const CreationTool& tool)
{
    CObjectDiagDoc* doc = GetObjectDiagDoc();
    // The object and link tools (21 and 22) need this to be false and the message tool (24) needs
    // it to be true. A missing document counts as the object representation.
    const BOOL interaction = doc != nullptr && doc->IsInteractionDiagram();
    // Actor instances are placed in either representation.
    return tool.tool == 26 || (tool.tool == 24 ? interaction : !interaction);
}

void CObjectDiagView::OnRButtonDown(UINT nFlags, CPoint point)
{
    CGraficView::OnRButtonDown(nFlags, point);
    CObjectDiagDoc* doc = GetObjectDiagDoc();
    // As the menu is for empty ground, it opens only with no tool active and no object at the last
    // point.
    if (doc == nullptr || m_tool != 0 || doc->ObjectAt(m_last.x, m_last.y) != nullptr)
        return;
    ShowEmptyDiagramMenu(point);
}

void CObjectDiagView::ShowEmptyDiagramMenu(CPoint point)
{
    CObjectDiagDoc* doc = GetObjectDiagDoc();
    CMenu menu;
    if (doc == nullptr || !menu.LoadMenu(IDR_CONTEXT_POPUPS))
        return;
    CMenu* popup = menu.GetSubMenu(doc->IsInteractionDiagram() ? kInterDiagPopup : kObjectDiagPopup);
    if (popup == nullptr)
        return;
    // One command switches between the representations, and its check mark shows that the
    // interaction one is current.
    popup->CheckMenuItem(ID_GO_TO_OTHER_OBJECT_VIEW,
                         MF_BYCOMMAND | (doc->IsInteractionDiagram() ? MF_CHECKED : MF_UNCHECKED));
    CPoint screen = point;
    CWnd::ClientToScreen(&screen);
    popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

// Goes to the parent by the cheapest way that works: an open view is raised, otherwise its file is
// opened. The file goes to the host as a module diagram, so the parent is taken to be one.
void CObjectDiagView::OnGoToParent()
{
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr)
        return;
    const QLMKERNELID parent = doc->GetParentElementId();
    IDiagramShell* shell = GetDiagramShell();
    if (IGraficView* view = shell != nullptr ? shell->FindDiagramView(parent) : nullptr)
    {
        view->ActivateFrame();
        return;
    }
    // Without a shell the name stays empty, so that case ends in the same message as a parent with
    // no file.
    const CString file = shell != nullptr ? shell->GetDiskFileName(parent) : CString();
    if (file.IsEmpty())
    {
        Message("Parent does not exist for this object diagram!");
        return;
    }
    if (IGraficViewHost* host = GetGraficViewHost())
        host->OpenModuleDiagram(file);
}

// ---- Ctrl+arrows ----------------------------------------------------------------------------------

void CObjectDiagView::NudgeUp()
{
    // In an interaction diagram the nudges change the layout of the lifelines as a whole: up and
    // down alter their length, left and right their spacing. In the object representation the base
    // class handles them.
    CObjectDiagDoc* doc = GetObjectDiagDoc();
    if (doc != nullptr && doc->IsInteractionDiagram())
        doc->ShortenLifelines();
    else
        CGraficView::NudgeUp();
}

void CObjectDiagView::NudgeDown()
{
    CObjectDiagDoc* doc = GetObjectDiagDoc();
    if (doc != nullptr && doc->IsInteractionDiagram())
        doc->LengthenLifelines();
    else
        CGraficView::NudgeDown();
}

void CObjectDiagView::NudgeLeft()
{
    CObjectDiagDoc* doc = GetObjectDiagDoc();
    if (doc != nullptr && doc->IsInteractionDiagram())
        doc->NarrowLifelineSpacing();
    else
        CGraficView::NudgeLeft();
}

void CObjectDiagView::NudgeRight()
{
    CObjectDiagDoc* doc = GetObjectDiagDoc();
    if (doc != nullptr && doc->IsInteractionDiagram())
        doc->WidenLifelineSpacing();
    else
        CGraficView::NudgeRight();
}
