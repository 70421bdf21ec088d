#include "quilma/shell/CProjectBar.h"

#include "framework/gdi/CGdiObject.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/HelpWindow.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/WindowDC.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/commands/CmdDelStateMachine.h"
#include "quilma/commands/CmdDelUseCaseModule.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMModuleDiagram.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMUseCaseModule.h"
#include "quilma/kernel/RuntimeClassTest.h"
#include "quilma/shell/CQuilmaApp.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"

#include <vector>

IMPLEMENT_DYNAMIC(CProjectBar, CControlBar)

BOOL CProjectBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_dwBarStyle = dwStyle & CBRS_ALL;
    if (!(m_dwBarStyle & CBRS_ALIGN_ANY)) m_dwBarStyle |= CBRS_ALIGN_LEFT;
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    if (!CWnd::Create(nullptr, "Project", (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                      CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    constexpr DWORD kSheetStyle = 0x56000002;
    constexpr DWORD kPropertiesStyle = 0x40010000;
    constexpr DWORD kPageExStyle = 0x201;
    constexpr DWORD kModelTreeStyle = 0x4001002F;
    constexpr DWORD kFilesStyle = 0x40010027;
    constexpr UINT kFilesIcon = 277;
    constexpr DWORD kOverviewStyle = 0x4001010F;
    constexpr UINT kOverviewIcon = 279;
    constexpr UINT kPropertiesIcon = 278;
    constexpr UINT kModelTreeIcon = 275;
    if (!m_sheet.Create(kSheetStyle, CRect(0, 0, 0, 0), this, kSheetId))
        return FALSE;
    if (!m_modelTree.Create(kModelTreeStyle, CRect(0, 0, 0, 0), &m_sheet, kModelTreeId))
        return FALSE;
    if (!m_overview.Create("", kOverviewStyle, CRect(0, 0, 0, 0), &m_sheet, kOverviewId))
        return FALSE;
    if (!m_files.Create(kFilesStyle, CRect(0, 0, 0, 0), &m_sheet, kFilesId))
        return FALSE;
    if (!m_properties.Create(nullptr, nullptr, kPropertiesStyle, CRect(0, 0, 0, 0), &m_sheet, kPropertiesId))
        return FALSE;
    m_properties.ModifyStyleEx(0, kPageExStyle);
    m_modelTree.ModifyStyleEx(0, kPageExStyle);
    m_overview.ModifyStyleEx(0, kPageExStyle);
    m_files.ModifyStyleEx(0, kPageExStyle);
    // F1 in a page shows its part of the user guide.
    AfxSetHelpSection(&m_modelTree, "model-tree");
    AfxSetHelpSection(&m_overview, "overview");
    AfxSetHelpSection(&m_files, "files-tree");
    AfxSetHelpSection(&m_properties, "properties-window");
    m_files.InsertRoots();
    m_sheet.AddPage(&m_modelTree, XTabIcon(kModelTreeIcon), 0);
    m_sheet.AddPage(&m_overview, XTabIcon(kOverviewIcon), 0);
    m_sheet.AddPage(&m_files, XTabIcon(kFilesIcon), 0);
    m_sheet.AddPage(&m_properties, XTabIcon(kPropertiesIcon), 0);
    // The model tree is the page shown first.
    m_sheet.SetCurSel(0);
    return TRUE;
}

void CProjectBar::SelectPage(int page)
{
    CWnd* const pages[] = {&m_modelTree, &m_overview, &m_files, &m_properties};
    if (page < 0 || page > kPropertiesPage || pages[page] == nullptr)
        return;
    for (int tab = 0; tab < m_sheet.GetItemCount(); ++tab)
        if (m_sheet.GetPage(tab) == pages[page])
            m_sheet.SetCurSel(tab);
}

BOOL CProjectBar::GetClientArea(CRect& rect) const
{
    // The frame the bar belongs to (the main frame, also while it is being made).
    CWnd* main = GetDockingFrame();
    CWnd* client = main != nullptr && main->GetSafeHwnd() ? main->GetDlgItem(int(AFX_IDW_PANE_FIRST)) : nullptr;
    if (client == nullptr || client->GetSafeHwnd() == nullptr)
        return FALSE;
    client->GetWindowRect(&rect);
    return TRUE;
}

CSize CProjectBar::CalcFixedLayout(BOOL, BOOL)
{
    return CalcDynamicLayout(-1, 0);
}

CSize CProjectBar::CalcDynamicLayout(int, DWORD)
{
    CSize size;
    CRect area;
    if (IsFloating())
        size = CSize(kFloatingWidth, kFloatingHeight);
    else if (!GetClientArea(area))
        return CSize(-1, -1);
    else if (m_dwBarStyle & CBRS_ORIENT_HORZ)
        size = CSize(area.Width(), m_dockedSize.cy);
    else
        size = CSize(m_dockedSize.cx, area.Height() + 4);
    if (size != m_laidOutSize && m_sheet.GetSafeHwnd())
    {
        m_laidOutSize = size;
        m_sheet.MoveWindow(m_minimumSize.cx / 2, m_minimumSize.cy / 2, std::max(0, int(size.cx - m_minimumSize.cx)),
                           std::max(0, int(size.cy - m_minimumSize.cy * 3 / 2)));
    }
    return size;
}

void CProjectBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    // The frame's client area may have changed after the bar was laid out
    // (the frame lays the bar out before it): the frame lays out again, but
    // only when the bar's size is no longer the one it wants.
    if (pTarget == nullptr || pTarget->GetSafeHwnd() == nullptr)
        return;
    CRect window;
    GetWindowRect(&window);
    const CSize wanted = CalcDynamicLayout(-1, 0);
    if (wanted.cx >= 0 && wanted != window.Size())
        pTarget->RecalcLayout(FALSE);
}

// ---- the splitter edge ---------------------------------------------------------------------------

UINT CProjectBar::ActiveEdge() const
{
    if (IsFloating())
        return 0;
    if (m_dwBarStyle & CBRS_ALIGN_LEFT)
        return kHitRight;
    if (m_dwBarStyle & CBRS_ALIGN_RIGHT)
        return kHitLeft;
    if (m_dwBarStyle & CBRS_ALIGN_BOTTOM)
        return kHitTop;
    if (m_dwBarStyle & CBRS_ALIGN_TOP)
        return kHitBottom;
    return 0;
}

LRESULT CProjectBar::OnNcHitTest(CPoint point)
{
    if (IsFloating())
        return CControlBar::OnNcHitTest(point);
    CPoint at = point;
    ScreenToClient(&at);
    CRect client;
    GetClientRect(&client);
    if (at.y >= client.top && at.y < client.top + kEdgeBand)
        return kHitTop;
    if (at.y < client.bottom && at.y >= client.bottom - kEdgeBand)
        return kHitBottom;
    if (at.x >= client.left && at.x < client.left + kEdgeBand)
        return kHitLeft;
    if (at.x < client.right && at.x >= client.right - kEdgeBand)
        return kHitRight;
    return CControlBar::OnNcHitTest(point);
}

BOOL CProjectBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    const UINT active = ActiveEdge();
    if (active == 0 || nHitTest != active)
        return CControlBar::OnSetCursor(pWnd, nHitTest, message);
    // 30980 sizes across a side edge, 30981 across a top or bottom edge.
    const bool across = active == kHitLeft || active == kHitRight;
    SetCursor(AfxLoadStandardCursor(across ? IDC_SIZEWE : IDC_SIZENS));
    return TRUE;
}

CRect CProjectBar::TrackingLine(CPoint point) const
{
    CRect bar;
    GetWindowRect(&bar);
    switch (m_trackHitCode)
    {
    case kHitLeft: return CRect(point.x, bar.top, point.x + 2, bar.bottom);
    case kHitRight: return CRect(point.x - 2, bar.top, point.x, bar.bottom);
    case kHitTop: return CRect(bar.left, point.y, bar.right, point.y + 2);
    default: return CRect(bar.left, point.y + 2, bar.right, point.y);
    }
}

void CProjectBar::DrawTrackingLine(CPoint point)
{
    if (m_tracker == nullptr)
        return;
    const CRect line = TrackingLine(point);
    m_tracker->DrawTrackerRect(&line, nullptr, nullptr, nullptr);
}

void CProjectBar::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // Only the active edge of a docked bar starts a drag; nothing else happens here.
    if (m_tracking || ActiveEdge() == 0 || nHitTest != ActiveEdge())
        return;
    m_trackHitCode = nHitTest;
    m_trackStart = point;
    SetCapture();
    m_tracker = std::make_unique<CRectTracker>();
    m_trackPoint = point;
    DrawTrackingLine(m_trackPoint);
    m_tracking = TRUE;
}

void CProjectBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_tracking)
    {
        CPoint screen = point;
        ClientToScreen(&screen);
        CRect area;
        CRect bar;
        GetWindowRect(&bar);
        const int m = kMinimumWidth;
        bool accepted = false;
        if (GetClientArea(area))
        {
            if (IsFloating())
                accepted = area.PtInRect(screen) != FALSE;
            else if (m_dwBarStyle & CBRS_ALIGN_LEFT)
                accepted = bar.left + m < screen.x && screen.x < area.right - m;
            else if (m_dwBarStyle & CBRS_ALIGN_RIGHT)
                accepted = area.left + m < screen.x && screen.x < bar.right - m;
            else if (m_dwBarStyle & CBRS_ALIGN_TOP)
                accepted = bar.top + m < screen.y && screen.y < area.bottom - m;
            else if (m_dwBarStyle & CBRS_ALIGN_BOTTOM)
                accepted = area.top + m < screen.y && screen.y < bar.bottom - m;
        }
        if (accepted && screen != m_trackPoint)
        {
            DrawTrackingLine(m_trackPoint);
            m_trackPoint = screen;
            DrawTrackingLine(m_trackPoint);
        }
    }
    CControlBar::OnMouseMove(nFlags, point);
}

void CProjectBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_tracking)
    {
        // The line the bar goes to is the last accepted one.
        const bool across = m_trackHitCode == kHitLeft || m_trackHitCode == kHitRight;
        int delta = across ? m_trackPoint.x - m_trackStart.x : m_trackPoint.y - m_trackStart.y;
        if (m_trackHitCode == kHitLeft || m_trackHitCode == kHitTop)
            delta = -delta;
        if (across)
            m_dockedSize.cx = std::max<int>(m_dockedSize.cx + delta, kMinimumWidth);
        else
            m_dockedSize.cy = std::max<int>(m_dockedSize.cy + delta, kMinimumHeight);
        EndTracking();
        if (CFrameWnd* frame = GetDockingFrame(); frame != nullptr && frame->GetSafeHwnd())
        {
            frame->RecalcLayout(TRUE);
            frame->Invalidate();
        }
        Invalidate();
    }
    CControlBar::OnLButtonUp(nFlags, point);
}

void CProjectBar::OnCancelMode()
{
    // A drag cut short (another window took the mouse) leaves the size as it was.
    if (m_tracking)
        EndTracking();
    CControlBar::OnCancelMode();
}

void CProjectBar::EndTracking()
{
    if (m_tracker != nullptr)
        m_tracker->DrawTrackerRect(nullptr, nullptr, nullptr, nullptr);
    m_tracking = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
    m_tracker.reset();
}

BOOL CProjectBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr || header->idFrom != kModelTreeId || header->code != TVN_KEYDOWN)
        return CControlBar::OnNotify(wParam, lParam, pResult);
    const WORD key = reinterpret_cast<NMTVKEYDOWN*>(lParam)->wVKey;
    if (key == VK_ESCAPE)
        return TRUE;
    if (key == VK_DELETE)
        return DeleteSelectedElement();
    return CControlBar::OnNotify(wParam, lParam, pResult);
}

BOOL CProjectBar::DeleteSelectedElement()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    const QLMKERNELID id = m_modelTree.GetSelectedId();
    if (kernel == nullptr || id == 0 || kernel->GetProject() == nullptr || GetLibraryNumber(id) != 0)
        return FALSE;
    // An entity the tree itself deleted (a confirmed type) is gone already.
    QLMProjectEntity* entity = kernel->GetEntity(id);
    if (entity == nullptr || entity->IsLibraryEntity())
        return FALSE;
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (frame == nullptr)
        return TRUE;
    if (IsKindOfClassName(entity, "QLMClassDiagram") || IsKindOfClassName(entity, "QLMModuleDiagram"))
    {
        DeleteDiagram(entity);
        return TRUE;
    }
    if (auto* scenario = dynamic_cast<QLMObjectScenario*>(entity))
    {
        DeleteScenario(scenario);
        return TRUE;
    }
    // A class's top state takes its chart along; the other states go as
    // their diagram deletes them.
    if (auto* top = dynamic_cast<QLMConcreteState*>(entity);
        top != nullptr && dynamic_cast<QLMClass*>(top->GetOwner()) != nullptr)
    {
        DeleteStateMachine(top);
        return TRUE;
    }
    if (auto* model = dynamic_cast<QLMUseCaseModule*>(entity))
    {
        DeleteUseCaseModel(model);
        return TRUE;
    }

    // The diagram's own Delete on the symbol that shows the entity, that
    // symbol alone selected (not what a click at its centre would hit: a
    // comment or label on top of it); an entity no open diagram shows stays.
    auto* view = dynamic_cast<CGraficView*>(frame->FindSymbolView(id));
    CObiectGrafic* symbol = frame->GetFoundSymbol();
    CGraficDoc* document = view != nullptr ? view->GetGraficDoc() : nullptr;
    if (document == nullptr || symbol == nullptr)
        return TRUE;
    view->SendMessage(WM_COMMAND, ID_TOOL_SELECT, 0);
    {
        CClientDC dc(view);
        view->OnPrepareDC(&dc);
        document->DeselectAll(view, &dc);
        document->SelectObject(view, &dc, symbol, TRUE);
    }
    const std::vector<CObiectGrafic*>& selection = document->GetSelectionList();
    if (selection.size() == 1 && selection.front() == symbol)
        view->SendMessage(WM_COMMAND, ID_EDIT_DELETE, 0);
    return TRUE;
}

namespace
{

// Closing a diagram ends the undo history (its steps name the document), so
// the user is told first and may cancel. TRUE to go on.
BOOL ConfirmHistoryClear(const char* text)
{
    return AfxMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK ? TRUE : FALSE;
}

// The deletion itself is not undoable.
constexpr const char* kDeletionClearsHistory = "This cannot be undone; the undo history will be cleared.";
// The deletion is undoable, the steps before it are not.
constexpr const char* kEarlierStepsCleared = "The undo history will be cleared; earlier steps cannot be undone.";

// Before a deletion that stays undoable closes an open diagram: the history
// goes, the user asked first when there is some to lose. FALSE on cancel.
BOOL ClearHistoryBeforeClosing(CommandManager& manager)
{
    const bool losing = manager.GetUndoCount() != 0 || manager.GetRedoCount() != 0;
    if (losing && !ConfirmHistoryClear(kEarlierStepsCleared))
        return FALSE;
    manager.Clear();
    return TRUE;
}

// Selects everything the view's diagram shows and deletes it as the
// diagram's Delete would; TRUE when the deletion was done.
BOOL DeleteAllIn(CGraficView* view)
{
    CGraficDoc* document = view != nullptr ? view->GetGraficDoc() : nullptr;
    if (document == nullptr)
        return FALSE;
    CClientDC dc(view);
    view->OnPrepareDC(&dc);
    document->SelectAll(view, &dc);
    return document->DeleteSelection(view, &dc);
}

} // namespace

void CProjectBar::DeleteDiagram(QLMProjectEntity* diagram)
{
    auto* app = dynamic_cast<CQuilmaApp*>(AfxGetApp());
    QLMProjectEntity* module = diagram->GetOwner();
    if (app == nullptr || module == nullptr)
        return;
    // A diagram that is not open has nothing to delete through.
    auto* view = dynamic_cast<CGraficView*>(app->FindDiagramView(module->GetId()));
    CGraficDoc* document = view != nullptr ? view->GetGraficDoc() : nullptr;
    if (document == nullptr || !ConfirmHistoryClear(kDeletionClearsHistory) || !DeleteAllIn(view))
        return;
    const QLMKERNELID element = document->GetElementId();
    std::vector<CGraficDoc*> children;
    for (CGraficDoc* open : app->GetOpenDiagrams())
        if (open != document && open->GetParentElementId() == element)
            children.push_back(open);
    std::vector<CGraficDoc*> closing;
    for (CGraficDoc* child : children)
    {
        POSITION position = child->GetFirstViewPosition();
        auto* childView = position != nullptr ? dynamic_cast<CGraficView*>(child->GetNextView(position)) : nullptr;
        if (childView != nullptr && DeleteAllIn(childView))
            closing.push_back(child);
    }
    // The deletions just made name the documents about to close: the
    // history goes before they do, so no undo reaches a closed diagram.
    app->GetCommandManager().Clear();
    for (CGraficDoc* child : closing)
    {
        app->RemoveDiskFile(child->GetElementId());
        child->OnCloseDocument();
    }
    document->OnCloseDocument();
    if (auto* owner = dynamic_cast<QLMModule*>(module))
        owner->ReleaseContents();
    app->RemoveDiskFile(module->GetId());
    app->GetPropertiesObject().Refresh(nullptr);
    const QLMKERNELID id = diagram->GetId();
    if (auto* classDiagram = dynamic_cast<QLMClassDiagram*>(diagram))
        classDiagram->UnregisterDiagramEntity();
    else if (auto* moduleDiagram = dynamic_cast<QLMModuleDiagram*>(diagram))
        moduleDiagram->UnregisterDiagramEntity();
    m_modelTree.GetAdapter().Delete(id);
}

void CProjectBar::DeleteScenario(QLMObjectScenario* scenario)
{
    auto* app = dynamic_cast<CQuilmaApp*>(AfxGetApp());
    if (app == nullptr)
        return;
    auto* view = dynamic_cast<CGraficView*>(app->FindDiagramView(scenario->GetId()));
    CGraficDoc* document = view != nullptr ? view->GetGraficDoc() : nullptr;
    // The steps made in the diagram name the document about to close: the
    // history goes first, so no undo reaches a closed diagram.
    if (document != nullptr && !ClearHistoryBeforeClosing(app->GetCommandManager()))
        return;
    // The scenario leaves its module through an undoable deletion.
    scenario->Delete();
    if (document != nullptr)
        document->OnCloseDocument();
    app->GetPropertiesObject().Refresh(nullptr);
}

namespace
{

// Runs the deletion of what an open diagram (element id) shows, closes the
// diagram and forgets its file; nothing when the deletion is refused.
void DeleteWithItsDiagram(CQuilmaApp* app, CmdCommand* deletion, QLMKERNELID element)
{
    auto* view = dynamic_cast<CGraficView*>(app->FindDiagramView(element));
    CGraficDoc* document = view != nullptr ? view->GetGraficDoc() : nullptr;
    // The steps made in the diagram name the document about to close: the
    // history goes first, so no undo reaches a closed diagram.
    if (document != nullptr && !ClearHistoryBeforeClosing(app->GetCommandManager()))
    {
        GarbageCollector::GetInstance()->Free(deletion);
        return;
    }
    if (!app->GetCommandManager().ExecuteOrFree(deletion))
        return;
    if (document != nullptr)
        document->OnCloseDocument();
    // A diagram file kept would show identifiers the model no longer has.
    app->RemoveDiskFile(element);
    app->GetPropertiesObject().Refresh(nullptr);
}

} // namespace

void CProjectBar::DeleteStateMachine(QLMConcreteState* top)
{
    auto* app = dynamic_cast<CQuilmaApp*>(AfxGetApp());
    auto* cls = dynamic_cast<QLMClass*>(top->GetOwner());
    if (app == nullptr || cls == nullptr || cls->GetTopState() != top)
        return;
    DeleteWithItsDiagram(app, new CmdDelStateMachine(cls), cls->GetId());
}

void CProjectBar::DeleteUseCaseModel(QLMUseCaseModule* model)
{
    auto* app = dynamic_cast<CQuilmaApp*>(AfxGetApp());
    if (app == nullptr)
        return;
    DeleteWithItsDiagram(app, new CmdDelUseCaseModule(model), model->GetId());
}
