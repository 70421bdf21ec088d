// The diagram view's mouse tools, drag modes, keys and cursors.
#include "quilma/diagrams/SymbolGeometry.h"
#include "quilma/diagrams/ui/CGraficView.h"

#include "framework/gdi/CDC.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/WindowDC.h"
#include "quilma/commands/CmdCommand.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/diagrams/ui/CInPlaceEditor.h"
#include "quilma/diagrams/ui/IGraficViewHost.h"
#include "quilma/graphics/CBoxaText.h"
#include "quilma/graphics/CComentariu.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelatieDeComentariu.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/resources/ui/QuilmaCursors.h"

#include <algorithm>

// Lets the framework create the view from its runtime class, which is why the constructor takes no
// arguments.
IMPLEMENT_DYNCREATE(CGraficView, CScrollView)

namespace
{
// The toolbar button that brings the next diagram window to the front.
constexpr UINT kNavigateBack = 31116;
// Shared by the views of this program and not owned here: nothing below deletes it, and null
// simply means that no host is set.
IGraficViewHost* g_host = nullptr;

} // namespace

IGraficViewHost* GetGraficViewHost()
{
    return g_host;
}

// The caller keeps ownership and must pass null before the host goes away, since the views use the
// stored pointer up to their own destruction.
void SetGraficViewHost(IGraficViewHost* host)
{
    g_host = host;
}

// The range entries hand the command id to one shared handler, so the ids between the two ends of
// a range must stay reserved for the commands that handler understands.
BEGIN_MESSAGE_MAP(CGraficView, CScrollView)
    ON_COMMAND(ID_TOOL_SELECT, OnToolSelect)
    ON_COMMAND(ID_TOOL_COMMENT, OnToolComment)
    ON_COMMAND(ID_TOOL_DROP, OnToolDrop)
    ON_UPDATE_COMMAND_UI(ID_TOOL_SELECT, OnUpdateToolSelect)
    ON_UPDATE_COMMAND_UI(ID_TOOL_COMMENT, OnUpdateToolComment)
    ON_COMMAND(ID_QLM_EDIT_SELECT_ALL, OnSelectAll)
    ON_UPDATE_COMMAND_UI(ID_QLM_EDIT_SELECT_ALL, OnUpdateSelectAll)
    ON_COMMAND(ID_EDIT_DELETE, OnEditDelete)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE, OnUpdateNeedsSelection)
    ON_COMMAND(ID_ORDER_BACK_TO_FRONT, OnBackToFront)
    ON_UPDATE_COMMAND_UI(ID_ORDER_BACK_TO_FRONT, OnUpdateNeedsSelection)
    ON_COMMAND(ID_ORDER_FRONT_TO_BACK, OnFrontToBack)
    ON_UPDATE_COMMAND_UI(ID_ORDER_FRONT_TO_BACK, OnUpdateNeedsSelection)
    ON_COMMAND_RANGE(ID_ALIGN_LEFT, ID_ALIGN_BOTTOM, OnAlignCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ALIGN_LEFT, ID_ALIGN_BOTTOM, OnUpdateAlignCommand)
    ON_COMMAND_RANGE(ID_ALIGN_CENTER, ID_DISTRIBUTE_VERTICALLY, OnAlignCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ALIGN_CENTER, ID_DISTRIBUTE_VERTICALLY, OnUpdateAlignCommand)
    ON_COMMAND(ID_SYMBOL_PROPERTIES, OnSymbolProperties)
    ON_COMMAND(ID_TEXT_FONT, OnTextFont)
    ON_COMMAND(kNavigateBack, OnNavigateBack)
    ON_UPDATE_COMMAND_UI(kNavigateBack, OnUpdateNavigateBack)
    ON_COMMAND(ID_QLM_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_QLM_EDIT_COPY, OnUpdateNeedsSelection)
END_MESSAGE_MAP()

CGraficView::CGraficView()
{
    // In this mapping y grows upward, so points further down the sheet have smaller, negative y.
    // The signs in the scrolling, arrow-key and band-clamping code below depend on it.
    m_nMapMode = MM_LOENGLISH;
}

CGraficView::~CGraficView()
{
    // CreateEditor gave the editor the address of m_editor. That address dies with the view, so an
    // editor still open is told to drop it.
    if (m_editor != nullptr)
        m_editor->ForgetSlot();
    // OnDestroy detaches too; doing it here also covers a view deleted without ever having had a
    // window.
    if (g_host != nullptr)
        g_host->AttachOverview(nullptr);
}

CGraficDoc* CGraficView::GetGraficDoc() const
{
    // Gives null both without a document and for a document of another class, so callers test the
    // result before using it.
    return dynamic_cast<CGraficDoc*>(CView::GetDocument());
}

// ---- coordinates ----------------------------------------------------------------------------------

void CGraficView::ClientToLogical(CPoint& point)
{
    // OnPrepareDC gives the fresh context the view's mapping, scroll offset included. Without it
    // the conversion would run in the default pixel mapping.
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(&point);
}

void CGraficView::ClientToLogicalRect(CRect& rect)
{
    // Because y runs downward in the window and upward in the diagram, a normal client rectangle
    // comes back with its top greater than its bottom.
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(&rect);
}

void CGraficView::LogicalToClient(CPoint& point)
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.LPtoDP(&point);
}

void CGraficView::LogicalToClientRect(CRect& rect)
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.LPtoDP(&rect);
    // The y axis turns over in the conversion, so top and bottom can arrive swapped; window
    // functions treat such a rectangle as empty.
    rect.NormalizeRect();
}

// ---- what the symbols call ------------------------------------------------------------------------

void CGraficView::InvalidateRect(const CRect& deviceRect)
{
    // The rectangle must already be in device units. FALSE asks for no background erase before the
    // repaint.
    CWnd::InvalidateRect(&deviceRect, FALSE);
}

void CGraficView::UpdateWindow()
{
    CWnd::UpdateWindow();
}

void CGraficView::ClientToScreen(CPoint& point)
{
    CWnd::ClientToScreen(&point);
}

BOOL CGraficView::TrackPopupMenu(int subMenu, CPoint screenPoint, const std::vector<UINT>& grayed,
                                 const std::vector<UINT>& checked)
{
    // Loaded afresh for each call, so items grayed or checked for one symbol do not stay that way
    // for the next.
    CMenu menu;
    if (!menu.LoadMenu(IDR_CONTEXT_POPUPS))
        return FALSE;
    CMenu* popup = menu.GetSubMenu(subMenu);
    if (popup == nullptr)
        return FALSE;
    for (UINT id : grayed)
    {
        // An entry of the list is either a command id or a position carrying the GrayedPosition
        // marker. Masking the marker off leaves the plain position, which can also reach items
        // without a command id, such as submenus.
        if ((id & GrayedPosition(0)) != 0)
            popup->EnableMenuItem(id & ~GrayedPosition(0), MF_BYPOSITION | MF_GRAYED);
        else
            popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    }
    for (UINT id : checked)
        popup->CheckMenuItem(id, MF_BYCOMMAND | MF_CHECKED);
    // The chosen item reaches this view as a command message. The TRUE below says that the menu
    // was found and tracked, not that something was picked.
    popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_LEFTBUTTON, screenPoint.x, screenPoint.y, this);
    return TRUE;
}

IInPlaceEditor* CGraficView::CreateEditor(const CRect& deviceRect, DWORD style, UINT id)
{
    m_editor = CInPlaceEditor::Create(this, deviceRect, style, id, &m_editor);
    return m_editor;
}

IGraficDoc* CGraficView::GetDocument()
{
    return GetGraficDoc();
}

BOOL CGraficView::UpdateFrameTitle()
{
    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr)
        return FALSE;
    // TRUE asks the frame to put the document's name into its title.
    frame->OnUpdateFrameTitle(TRUE);
    return TRUE;
}

void CGraficView::ActivateFrame()
{
    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr)
        return;
    frame->ActivateFrame(-1);
    // Restoring is limited to a minimised frame, because SW_RESTORE would also shrink a maximised
    // one to its normal size.
    frame->ShowWindow(frame->IsIconic() ? SW_RESTORE : SW_SHOW);
}

void CGraficView::ActivateFrameAsIs()
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->ActivateFrame(-1);
}

// ---- helpers --------------------------------------------------------------------------------------

void CGraficView::InvalidateOverview()
{
    // The host, when set, does the repaint itself; the application from the command ports is the
    // fallback. With neither, the call does nothing.
    if (g_host != nullptr)
        g_host->UpdateOverview(this);
    else if (ICommandApplication* application = GetCommandPorts().application)
        application->InvalidateOverview();
}

int CGraficView::Message(const CString& text, UINT type)
{
    if (ICommandDialogs* dialogs = GetCommandPorts().dialogs)
        return dialogs->MessageBox(text, type);
    return AfxMessageBox(text, type);
}

// R2_NOT inverts the pixels under the pen, so a second call with the same two points on the same
// mapping restores them. The null brush keeps the inside untouched. Whoever moves an end must
// therefore erase with the old points first and draw with the new ones afterwards.
void CGraficView::XorBand(CDC* pDC, CPoint from, CPoint to)
{
    const int rop = pDC->SetROP2(R2_NOT);
    CGdiObject* brush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(from.x, from.y, to.x, to.y);
    pDC->SelectObject(brush);
    pDC->SetROP2(rop);
}

void CGraficView::XorLine(CDC* pDC, CPoint from, CPoint to)
{
    const int rop = pDC->SetROP2(R2_NOT);
    pDC->MoveTo(from);
    pDC->LineTo(to);
    pDC->SetROP2(rop);
}

// Drawing twice cancels out only while the symbol keeps its geometry between the calls. A resize
// has to sit between an erasing call and a drawing call, as in TrackSelectOrComment.
void CGraficView::XorOutline(CDC* pDC, CObiectGrafic* object, BOOL normal)
{
    const int rop = pDC->SetROP2(R2_NOT);
    CGdiObject* brush = pDC->SelectStockObject(NULL_BRUSH);
    object->Draw(pDC, normal);
    pDC->SelectObject(brush);
    pDC->SetROP2(rop);
}

void CGraficView::ShowCursor(UINT cursorId)
{
    // Recorded before loading, so GetCursorId reports the requested id even when a standard shape
    // stands in for it.
    m_cursorId = cursorId;
    if (HCURSOR drawn = QlmLoadCursor(cursorId))
    {
        SetCursor(drawn);
        return;
    }
    // Reached when no cursor could be loaded for the id. Ids without a case of their own, such as
    // the comment tool's 1283, get the cross.
    LPCTSTR shape = IDC_ARROW;
    switch (cursorId)
    {
    case 900: shape = IDC_ARROW; break;
    case 30993: shape = IDC_SIZEWE; break;
    case 248: shape = IDC_SIZENS; break;
    case 31001: shape = IDC_SIZENESW; break;
    case 30999: shape = IDC_SIZENWSE; break;
    default: shape = IDC_CROSS; break;
    }
    SetCursor(AfxLoadStandardCursor(shape));
}

// Works on m_last, not on the pointer's present place. The right-button and keyboard menu handlers
// store their point there before showing a menu, so a command chosen from it acts on the symbol it
// was opened for.
CObiectGrafic* CGraficView::ObjectAtLastPoint()
{
    CGraficDoc* doc = GetGraficDoc();
    return doc != nullptr ? doc->ObjectAt(m_last.x, m_last.y) : nullptr;
}

// ---- creation -------------------------------------------------------------------------------------

BOOL CGraficView::Execute(CmdCommand* command)
{
    // The caller gives the command up in either case: on success it belongs to the command
    // manager, otherwise it is freed here. It must not be used after this call.
    IDiagramShell* shell = GetDiagramShell();
    if (shell != nullptr && shell->ExecuteCommand(command))
        return TRUE;
    GarbageCollector::GetInstance()->Free(command);
    return FALSE;
}

int CGraficView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base class has to succeed first; returning -1 makes Windows abandon the window.
    if (CScrollView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The one tooltip of the whole view: its text follows the symbol under the pointer.
    m_tooltip.Empty();
    // A tip that cannot be created is not an error: the view still opens.
    if (m_tip.Create(this, TTS_ALWAYSTIP))
    {
        // The whole view is registered as one tool with an empty text, which TrackSelectOrComment
        // replaces as the pointer moves.
        m_tip.AddTool(this, "");
        m_tip.SetDelayTime(250);
        // Setting a maximum width also makes the tooltip control honour line breaks in the text.
        m_tip.SetMaxTipWidth(1000);
    }
    return 0;
}

void CGraficView::OnDestroy()
{
    if (g_host != nullptr)
        g_host->AttachOverview(nullptr);
    // The timer belongs to the window, so it is stopped while the window still exists, before the
    // base class handles the message.
    if (m_timerRunning)
        KillTimer(kDragTimer);
    m_timerRunning = false;
    CScrollView::OnDestroy();
}

UINT CGraficView::OnGetDlgCode()
{
    // Claims the arrow keys and Return, among others, so that dialog-style keyboard handling in a
    // parent does not consume them before OnKeyDown.
    return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
}

// While the button is held outside the window, the drag timer moves the
// gesture on (and auto-scrolls) as a mouse move at the pointer would.
void CGraficView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kDragTimer)
    {
        CScrollView::OnTimer(nIDEvent);
        return;
    }
    // The capture marks a gesture under way; without it a tick has nothing to continue.
    if (GetCapture() != this)
        return;
    CPoint cursor;
    GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    // Inside the window real mouse moves drive the gesture. The window rectangle includes the
    // scroll bars, so a pointer resting on them does not count as outside.
    if (window.PtInRect(cursor))
        return;
    ScreenToClient(&cursor);
    // No key or button flags are passed. TrackSelectOrComment recognises a drag by the capture, so
    // the missing MK_LBUTTON does not end it.
    OnMouseMove(0, cursor);
}

// ---- left button ------------------------------------------------------------------------------------

// A press on a handle drawn for a selected symbol that cannot be resized,
// or on the frame drawn instead for one that sizes itself, takes that
// symbol, not the one around it that the square or the frame reaches into.
CObiectGrafic* CGraficView::GrabbedAt(CPoint logical)
{
    CGraficDoc* doc = GetGraficDoc();
    const auto& selection = doc->GetSelectionList();
    // Walks the selection backwards, so of two selected symbols whose handles overlap the later
    // one in the list wins. The caller must have checked that there is a document.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it)
        if ((*it)->IsVisible() && ((*it)->HitTestHandle(logical.x, logical.y) != 0 ||
                                   (*it)->HitTestFrame(logical.x, logical.y)))
            return *it;
    return doc->ObjectAt(logical.x, logical.y);
}

void CGraficView::PressSelectOrComment(UINT nFlags, CPoint point)
{
    m_tip.Pop();
    CGraficDoc* doc = GetGraficDoc();
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPoint logical = point;
    dc.DPtoLP(&logical);
    // ReleaseSelectOrComment leaves the mode as it was, so a press starts again from none.
    m_dragMode = 0;
    // Ticks every 10 ms, which keeps a drag held still outside the window scrolling.
    SetTimer(kDragTimer, 10, nullptr);
    m_timerRunning = true;
    if (doc == nullptr)
        return;
    // A read-only diagram (a library's) selects but neither moves nor resizes:
    // nothing would end such a gesture, and its document must stay unchanged.
    const bool fixed = doc->IsReadOnly();
    if (m_tool == 0)
    {
        SetCapture();
        // Handles are tested before symbols: a handle lies on a symbol's edge, and the other order
        // would turn a resize into a move.
        if (!fixed && doc->HandleAt(logical.x, logical.y) != 0)
        {
            m_dragMode = 3;
            m_resized = doc->ObjectWithHandleAt(logical.x, logical.y);
            // The handle number is kept for the whole gesture, because the pointer need not stay
            // on the handle while dragging. m_resized may be null, which the later steps test for.
            m_resizeHandle = m_resized != nullptr ? m_resized->HitTestHandle(logical.x, logical.y) : 0;
            IDiagramShell* shell = GetDiagramShell();
            if (m_resized != nullptr && !(shell != nullptr && shell->IsLiveDrag()))
            {
                m_resized->OnButtonDown(this, &dc, nFlags, logical.x, logical.y);
                // Without live drag the painted symbol stays put and an inverted outline moves
                // instead. This first outline is the one the next mouse move erases.
                XorOutline(&dc, m_resized);
            }
        }
        else if (CObiectGrafic* object = GrabbedAt(logical))
        {
            doc->SetCurrentEntity(object->GetEntityAt(logical.x, logical.y));
            // Without Shift the last argument is TRUE and the symbol replaces the selection; with
            // Shift the others stay selected.
            doc->SelectObject(this, &dc, object, (nFlags & MK_SHIFT) == 0);
            if (!fixed)
            {
                m_dragMode = 2;
                doc->BeginDrag(this, &dc, nFlags, logical.x, logical.y);
                // One symbol dragged shows its kind's cursor, several the document's.
                const auto& selection = doc->GetSelectionList();
                ShowCursor(selection.size() == 1 ? selection.front()->GetCursorId() : UINT(doc->GetCursorId()));
            }
        }
        else
        {
            // With Shift held the earlier selection survives the start of a new band.
            if ((nFlags & MK_SHIFT) == 0)
                doc->DeselectAll(this, &dc);
            m_dragMode = 1;
            m_anchor = logical;
            // Draws a band of no size, so that the first move can erase at m_last like the later
            // ones.
            XorBand(&dc, m_anchor, m_anchor);
        }
        m_last = logical;
    }
    else if (m_tool == 1)
    {
        // Both ends start at the press point. The anchor later decides which symbol the note is
        // linked to, the release point where the note goes.
        m_anchor = m_last = logical;
        SetCapture();
        XorLine(&dc, m_anchor, m_last);
    }
    else
    {
        // The remaining tool codes take no capture here, so no select or comment gesture begins.
        doc->SetCurrentEntity(0);
    }
    CWnd::UpdateWindow();
}

void CGraficView::TrackSelectOrComment(UINT nFlags, CPoint point)
{
    if (m_drawing != 0)
        return;
    CGraficDoc* doc = GetGraficDoc();
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPoint logical = point;
    dc.DPtoLP(&logical);
    if (doc == nullptr)
        return;
    // With the capture held this move belongs to a drag; without it the method goes on to the
    // tooltip.
    if (GetCapture() == this)
    {
        // A repeated point needs no redraw, but AutoScroll below still runs. Once it has scrolled,
        // the same pointer position gives a different logical point and the drag goes on.
        if (m_tool == 0 && logical != m_last)
        {
            if (m_dragMode == 1)
            {
                XorBand(&dc, m_anchor, m_last);
                // Keeps the band on the sheet, where x >= 0 and y <= 0: a pointer at (-5, 12)
                // gives the corner (0, 0). The clamped point also goes to AutoScroll, so the band
                // does not push the view beyond the sheet's top or left edge.
                if (logical.x < 1)
                    logical.x = 0;
                if (logical.y > 0)
                    logical.y = 0;
                XorBand(&dc, m_anchor, logical);
                dc.SelectStockObject(WHITE_BRUSH);
                m_last = logical;
            }
            else if (m_dragMode == 2)
            {
                // The document gets the pointer's position, not a distance.
                doc->DragSelection(this, &dc, nFlags, logical.x, logical.y);
                doc->SetModifiedFlag(TRUE);
                m_last = logical;
            }
            else if (m_dragMode == 3 && m_resized != nullptr)
            {
                IDiagramShell* shell = GetDiagramShell();
                if (shell != nullptr && shell->IsLiveDrag())
                {
                    // The box is taken before and after the resize, and their union repainted, so
                    // that a shrinking symbol leaves no remains of its old edges.
                    const CRect before = m_resized->GetBoundingRect();
                    // The distance is old point minus new point: dragging from x = 100 to x = 110
                    // passes -10. ResizeByHandle is given this sign in both branches.
                    m_resized->ResizeByHandle(m_resizeHandle, m_last.x - logical.x, m_last.y - logical.y);
                    m_resized->FollowMove(0, 0, TRUE);
                    CRect changed;
                    const CRect after = m_resized->GetBoundingRect();
                    changed.UnionRect(&before, &after);
                    // Widened while still in logical units, so the margin scales with the zoom.
                    changed.InflateRect(4, 4);
                    dc.LPtoDP(&changed);
                    changed.NormalizeRect();
                    CWnd::InvalidateRect(&changed, FALSE);
                }
                else
                {
                    // Erase, resize, draw: changing the symbol first would make the erasing call
                    // invert other pixels and leave the old outline on screen.
                    XorOutline(&dc, m_resized);
                    m_resized->ResizeByHandle(m_resizeHandle, m_last.x - logical.x, m_last.y - logical.y);
                    XorOutline(&dc, m_resized);
                    dc.SelectStockObject(WHITE_BRUSH);
                }
                m_last = logical;
            }
        }
        else if (m_tool == 1)
        {
            XorLine(&dc, m_anchor, m_last);
            m_last = logical;
            XorLine(&dc, m_anchor, m_last);
        }
        // Called after the feedback has been redrawn with the current mapping, since a scroll
        // changes where logical points fall in the window.
        AutoScroll(&dc, logical);
        return;
    }
    // Tooltips: the symbol's text when the diagram shows them.
    m_tooltip.Empty();
    // A symbol without a text, or settings with tips switched off, leave m_tooltip empty.
    CObiectGrafic* object = doc->ObjectAt(logical.x, logical.y);
    CDocGraphicalInfo* settings = doc->GetGraphicalInfo();
    if (object != nullptr && settings != nullptr && settings->m_showTooltips)
        m_tooltip = object->GetToolTipText(logical);
    // The tooltip control takes a whole message, so the move is rebuilt from the handler's
    // arguments. The WORD casts keep the low 16 bits of each coordinate, as a real mouse message
    // does.
    MSG message;
    message.hwnd = GetSafeHwnd();
    message.message = WM_MOUSEMOVE;
    message.wParam = nFlags;
    message.lParam = MAKELPARAM(WORD(point.x), WORD(point.y));
    m_tip.RelayEvent(&message);
    CString shown;
    m_tip.GetText(shown, this);
    // The control is updated only when the text differs, so moving within one symbol does not
    // touch its tip.
    if (shown != m_tooltip)
        m_tip.UpdateTipText(m_tooltip, this);
    CScrollView::OnMouseMove(nFlags, point);
}

// Moves the view 10 scroll units toward the side on which the point has left the window; past a
// corner both axes move at once.
void CGraficView::AutoScroll(CDC* pDC, CPoint logical)
{
    CRect client;
    GetClientRect(&client);
    // After the conversion bottom is less than top. With the window showing y from 0 to -400, a
    // pointer at y = -410 lies below it, and the position goes down by 10.
    pDC->DPtoLP(&client);
    const CPoint was = GetScrollPosition();
    CPoint to = was;
    if (logical.y < client.bottom)
        to.y -= 10;
    if (logical.x > client.right)
        to.x += 10;
    if (logical.y > client.top)
        to.y += 10;
    if (logical.x < client.left)
        to.x -= 10;
    // A point inside the window changes nothing, so no scroll or repaint is caused.
    if (to != was)
        ScrollTo(to.x, to.y);
}

void CGraficView::ReleaseSelectOrComment(UINT nFlags, CPoint point)
{
    // A release without the capture ends no gesture that began in this view.
    if (GetCapture() != this)
        return;
    m_release = point;
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr)
        return;
    if (doc->IsReadOnly())
    {
        doc->UpdateProperties();
        KillTimer(kDragTimer);
        m_timerRunning = false;
        m_last = m_anchor;
        return;
    }
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPoint logical = point;
    dc.DPtoLP(&logical);
    // Stopped before the gesture is completed, so that no later tick carries it on.
    KillTimer(kDragTimer);
    m_timerRunning = false;
    if (m_tool == 0)
    {
        if (m_dragMode == 1)
        {
            // Erases at m_last, the corner last drawn, which can differ from the release point.
            XorBand(&dc, m_anchor, m_last);
            // A drag may run in any direction. From (200, -50) to (120, -90) the band covers x
            // from 120 to 200 and y from -90 to -50.
            const CRect band = Normalised(CRect(m_anchor, m_last));
            m_last = m_anchor;
            doc->SelectInRect(band, this, &dc);
        }
        else if (m_dragMode == 3)
        {
            IDiagramShell* shell = GetDiagramShell();
            // The same test as in the press: only without live drag is there an outline to erase.
            // FollowMove is due here for the same reason, as a live drag already calls it at each
            // step.
            if (m_resized != nullptr && !(shell != nullptr && shell->IsLiveDrag()))
            {
                m_resized->FollowMove(0, 0, TRUE);
                XorOutline(&dc, m_resized);
            }
            if (m_resized != nullptr)
                doc->SetModifiedFlag(TRUE);
            m_last = m_anchor;
        }
        else if (m_dragMode == 2)
        {
            doc->EndDrag(this, &dc, nFlags, logical.x, logical.y);
            // Puts back the arrow in place of the symbol or document cursor shown by the press.
            ShowCursor(900);
        }
    }
    else if (m_tool == 1)
    {
        // The rubber line goes before the note is added, while the pixels under it are still those
        // it inverted.
        XorLine(&dc, m_anchor, m_last);
        DropComment(&dc, logical);
    }
    InvalidateOverview();
}

void CGraficView::DropComment(CDC* pDC, CPoint logical)
{
    CGraficDoc* doc = GetGraficDoc();
    CNod* target = nullptr;
    // The search runs through the whole array without stopping, so the last hit in it becomes the
    // target. It looks under the press point, not where the note will lie.
    for (CObiectGrafic* object : doc->GetObjectArray())
    {
        if (!object->HitTest(m_anchor.x, m_anchor.y))
            continue;
        if (auto* node = dynamic_cast<CNod*>(object))
            target = node;
        else if (auto* line = dynamic_cast<CRelatieGrafica*>(object))
            target = line->GetControlVertex() != nullptr ? static_cast<CNod*>(line->GetControlVertex()) : target;
    }
    // The note is told at construction whether it will be linked.
    auto* note = new CComentariu(target != nullptr);
    doc->AddObject(note);
    note->Place(logical.x, logical.y);
    doc->SelectObject(this, pDC, note, TRUE);
    // A note dropped without a target is complete at this point, already in the document and
    // selected.
    if (target == nullptr || note->GetLinkVertex() == nullptr)
        return;
    auto* link = new CRelatieDeComentariu(note->GetLinkVertex(), target);
    // The link is entered at both of its ends, so the note and the target alike know it, before
    // the document takes it over.
    note->GetLinkVertex()->AddLine(link);
    target->AddLine(link);
    doc->AddObject(link);
    link->CreateDecorations();
    // TRUE replaces the selection, so the link, not the note, is what stays selected.
    doc->SelectObject(this, pDC, link, TRUE);
    CRect rect = link->GetRect();
    // A level or upright link can have a rectangle without height or width, which would invalidate
    // nothing; one unit on each side prevents that.
    rect.InflateRect(1, 1);
    pDC->LPtoDP(&rect);
    rect.NormalizeRect();
    CWnd::InvalidateRect(&rect, FALSE);
}

void CGraficView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_drawing != 0 || m_tool != 0)
        return;
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPoint logical = point;
    dc.DPtoLP(&logical);
    CObiectGrafic* object = doc->ObjectAt(logical.x, logical.y);
    // Empty space and notes go through the document, which hands the click
    // to the one selected object or shows the properties window.
    if (object == nullptr || dynamic_cast<CComentariu*>(object) != nullptr)
        doc->OnDoubleClick(this, &dc, nFlags, logical.x, logical.y);
    else if (object->HasProperties())
    {
        object->ShowProperties();
    }
}

// ---- right button ---------------------------------------------------------------------------------

void CGraficView::OnRButtonDown(UINT nFlags, CPoint point)
{
    // A right click drops the current tool and goes on as a select-tool click.
    if (m_tool != 0)
    {
        m_tool = 0;
        ShowCursor(900);
    }
    CGraficDoc* doc = GetGraficDoc();
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPoint logical = point;
    dc.DPtoLP(&logical);
    // Stored before a menu opens, because its commands find their symbol through
    // ObjectAtLastPoint.
    m_last = logical;
    if (doc == nullptr)
        return;
    if (CObiectGrafic* object = doc->ObjectAt(logical.x, logical.y))
    {
        doc->SetCurrentEntity(object->GetEntityAt(logical.x, logical.y));
        doc->SelectObject(this, &dc, object, (nFlags & MK_SHIFT) == 0);
        // The one selected object shows its menu through the document; a
        // Shift click that kept others selected asks the symbol itself.
        if (doc->GetSelectionList().size() == 1 && doc->GetSelectionList().front() == object)
            doc->ShowSymbolMenu(this, &dc, nFlags, logical.x, logical.y);
        else
            object->OnContextMenu(this, &dc, nFlags, logical.x, logical.y);
    }
    // Set again because messages handled while the menu was open may have moved m_last, and the
    // chosen command still needs the clicked point.
    m_last = logical;
}

void CGraficView::OnContextMenu(CWnd* pWnd, CPoint point)
{
    CGraficDoc* doc = GetGraficDoc();
    // Windows sends (-1, -1) when the menu is asked for by keyboard. Other requests go to the base
    // class, as OnRButtonDown handles the mouse.
    if (point != CPoint(-1, -1) || doc == nullptr)
    {
        CScrollView::OnContextMenu(pWnd, point);
        return;
    }
    if (m_tool != 0)
    {
        m_tool = 0;
        ShowCursor(900);
    }
    CClientDC dc(this);
    OnPrepareDC(&dc);
    if (doc->GetSelectionList().size() == 1)
    {
        CRect box = doc->GetSelectionList().front()->GetRect();
        box.NormalizeRect();
        const CPoint centre = box.CenterPoint();
        // The pointer may be anywhere, so the symbol's centre takes the place of the click for the
        // menu's commands.
        m_last = centre;
        doc->ShowSymbolMenu(this, &dc, 0, centre.x, centre.y);
        return;
    }
    CRect client;
    GetClientRect(&client);
    CPoint logical = client.CenterPoint();
    dc.DPtoLP(&logical);
    // m_last holds the window's centre in logical units, while the menu below takes the same point
    // in client units.
    m_last = logical;
    ShowEmptyDiagramMenu(client.CenterPoint());
}

void CGraficView::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_tool != 0)
        return;
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPoint logical = point;
    dc.DPtoLP(&logical);
    if (doc->ObjectAt(logical.x, logical.y) != nullptr)
        doc->OnRightDoubleClick(this, &dc, nFlags, logical.x, logical.y);
}

// ---- cursor and keys ------------------------------------------------------------------------------

CPoint CGraficView::PointerLogical()
{
    // Goes from screen to client to logical units; the last step depends on the present scroll
    // position and zoom.
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    ClientToLogical(point);
    return point;
}

BOOL CGraficView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (const CreationTool* tool = CurrentCreationTool(); tool != nullptr && pWnd == this)
    {
        // Over the scroll bars and borders the default cursor applies even with a creation tool
        // chosen.
        if (nHitTest != HTCLIENT)
            return CWnd::OnSetCursor(pWnd, nHitTest, message);
        ShowCursor(ToolCursor(*tool));
        return TRUE;
    }
    if (pWnd == this && nHitTest == HTCLIENT)
    {
        if (m_tool == 1)
        {
            ShowCursor(1283);
            // TRUE tells Windows that the cursor is set; passing the message on would let the
            // default handling replace it.
            return TRUE;
        }
        CGraficDoc* doc = GetGraficDoc();
        const CPoint cursor = PointerLogical();
        // Indexed by handle number less one: handle 3 gives 31001, for which ShowCursor falls back
        // to the diagonal IDC_SIZENESW.
        static const UINT kResize[] = {30993, 248, 31001, 30999};
        const int handle = doc != nullptr ? doc->HandleAt(cursor.x, cursor.y) : 0;
        if (handle >= 1 && handle <= 4)
        {
            ShowCursor(kResize[handle - 1]);
            return TRUE;
        }
    }
    return CScrollView::OnSetCursor(pWnd, nHitTest, message);
}

void CGraficView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CGraficDoc* doc = GetGraficDoc();
    // GetKeyState sets the high bit of its signed result while the key is down, hence the test for
    // a negative value.
    const bool control = GetKeyState(VK_CONTROL) < 0;
    CPoint position = GetScrollPosition();
    auto move = [&](int dx, int dy) { MoveSelectionBy(dx, dy); };
    // A text box edited in place keeps Left and Right for its caret.
    auto caret = [&](int step) -> bool {
        if (doc == nullptr || doc->GetSelectionList().empty())
            return false;
        auto* box = dynamic_cast<CBoxaText*>(doc->GetSelectionList().front());
        if (box == nullptr || !box->IsEditing() || !box->HasEditor() || m_editor == nullptr)
            return false;
        int start = 0;
        int end = 0;
        m_editor->GetSel(start, end);
        // Both ends get the same value, so a selected range collapses to a caret: with 2 to 5
        // selected, Right puts it at 3. The lower limit keeps Left at the start of the text from
        // passing -1, which the edit control reads specially.
        m_editor->SetSel(std::max(0, start + step), std::max(0, start + step));
        return true;
    };
    switch (nChar)
    {
    // Up is the positive direction: from y = -250 Page Up goes to -150 and Page Down to -350.
    case VK_PRIOR: ScrollTo(position.x, position.y + 100); break;
    case VK_NEXT: ScrollTo(position.x, position.y - 100); break;
    case VK_END: ScrollTo(position.x + 100, position.y); break;
    case VK_HOME: ScrollTo(position.x - 100, position.y); break;
    // Plain arrows move the selection by one unit, with Ctrl by the nudge step of 10. Up and Down
    // do not consult the caret.
    case VK_UP: control ? NudgeUp() : move(0, 1); break;
    case VK_DOWN: control ? NudgeDown() : move(0, -1); break;
    case VK_LEFT:
        if (control)
            NudgeLeft();
        else if (!caret(-1))
            move(-1, 0);
        break;
    case VK_RIGHT:
        if (control)
            NudgeRight();
        else if (!caret(1))
            move(1, 0);
        break;
    case VK_DELETE: OnEditDelete(); break;
    case VK_RETURN:
        // With a creation tool chosen (from the toolbar or a menu), Return
        // is the click at the middle of the window that the tool waits for.
        if (m_tool != 0)
        {
            CRect client;
            GetClientRect(&client);
            const CPoint centre = client.CenterPoint();
            // Press and release fall on the same point, so the gesture has no extent. The early
            // return skips the base class's handling of the key.
            OnLButtonDown(MK_LBUTTON, centre);
            OnLButtonUp(0, centre);
            return;
        }
        break;
    default: break;
    }
    // Most keys above scroll the view or change the diagram, so the overview is refreshed once
    // here for the whole switch.
    InvalidateOverview();
    CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Positive dy moves up and positive dx right. The document does the move and needs the prepared
// context; without a document nothing happens.
void CGraficView::MoveSelectionBy(int dx, int dy)
{
    if (CGraficDoc* doc = GetGraficDoc())
    {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        doc->MoveSelection(this, &dc, dx, dy);
    }
}

// The four nudges are virtual, so a kind view can replace the step used for Ctrl and an arrow key.
void CGraficView::NudgeUp()
{
    MoveSelectionBy(0, 10);
}

void CGraficView::NudgeLeft()
{
    MoveSelectionBy(-10, 0);
}

void CGraficView::NudgeRight()
{
    MoveSelectionBy(10, 0);
}

void CGraficView::NudgeDown()
{
    MoveSelectionBy(0, -10);
}

// ---- tool commands --------------------------------------------------------------------------------

void CGraficView::OnToolSelect()
{
    m_tool = 0;
}

void CGraficView::OnToolComment()
{
    m_tool = 1;
}

void CGraficView::OnToolDrop()
{
    // Refused while a gesture holds the capture: with another tool code the release would take a
    // different branch and leave the inverted feedback on screen.
    if (GetCapture() == this)
        return;
    m_tool = 0;
    ShowCursor(900);
}

void CGraficView::OnUpdateToolSelect(CCmdUI* pCmdUI)
{
    // With a kind view's own tool active, neither this button nor the comment button is checked.
    pCmdUI->SetCheck(m_tool == 0);
}

void CGraficView::OnUpdateToolComment(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_tool == 1);
}
