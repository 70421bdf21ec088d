#include "framework/ui/CMDIFrameWnd.h"

#include "framework/ui/CCmdUI.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/MessageMap.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/IconImage.h"
#include "framework/ui/IconResources.h"
#include "framework/ui/Resources.h"
#include "framework/ui/WndBridge.h"

#include <QApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>
#include <functional>
#include <vector>

IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_CASCADE, OnWindowCascade)
    ON_COMMAND(ID_WINDOW_TILE_HORZ, OnWindowTile)
    ON_COMMAND(ID_WINDOW_ARRANGE, OnWindowArrange)
    ON_COMMAND(ID_NEXT_PANE, OnNextPane)
    ON_COMMAND(ID_PREV_PANE, OnPrevPane)
END_MESSAGE_MAP()

namespace {

// A child window reaching outside the client area (Qt centres one larger than
// the area, so that its left edge and title lie outside) is moved and shrunk
// to lie inside it; minimised and maximised windows are left to Qt.
void KeepInside(QMdiArea* area, QMdiSubWindow* window)
{
    if (window->isHidden() || window->isMinimized() || window->isMaximized()) return;
    const QSize client = area->viewport()->size();
    if (client.width() <= 0 || client.height() <= 0) return;
    const int width = std::min(window->width(), client.width());
    const int height = std::min(window->height(), client.height());
    const int x = std::clamp(window->x(), 0, client.width() - width);
    const int y = std::clamp(window->y(), 0, client.height() - height);
    if (QRect(x, y, width, height) != window->geometry()) window->setGeometry(x, y, width, height);
}

class CMDIClientNative : public QlmScrollWidget<QMdiArea>
{
public:
    using QlmScrollWidget<QMdiArea>::QlmScrollWidget;
};

class CMDIClientWnd : public CWnd
{
public:
    explicit CMDIClientWnd(CMDIFrameWnd* frame) : m_frame(frame) {}
    QMdiArea* Area() const { return static_cast<QMdiArea*>(GetWidget()); }

    void OnSize(UINT nType, int cx, int cy) override
    {
        CWnd::OnSize(nType, cx, cy);
        for (QMdiSubWindow* window : Area()->subWindowList()) KeepInside(Area(), window);
    }

protected:
    CWndNative* CreateNative(QWidget* pParent) override
    {
        auto* n = new CMDIClientNative(pParent);
        auto* area = static_cast<QMdiArea*>(n->Widget());
        area->setViewMode(QMdiArea::SubWindowView);
        area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
        CMDIFrameWnd* frame = m_frame;
        QObject::connect(area, &QMdiArea::subWindowActivated, [frame](QMdiSubWindow*) { frame->FollowActiveChild(); });
        return n;
    }

private:
    CMDIFrameWnd* m_frame;
};

CMDIChildWnd* ChildOf(QMdiSubWindow* sub)
{
    return sub ? dynamic_cast<CMDIChildWnd*>(QlmHandlerOf(sub->widget())) : nullptr;
}

} // namespace

// ---- the MDI frame ---------------------------------------------------------------------------------

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd() = default;

int CMDIFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The MDI client takes the place of the view.
    auto client = std::make_unique<CMDIClientWnd>(this);
    if (!client->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                        AFX_IDW_PANE_FIRST))
        return -1;
    m_pMDIClient = std::move(client);
    if (lpCreateStruct) lpCreateStruct->lpCreateParams = nullptr; // children make their own views
    return CFrameWnd::OnCreate(lpCreateStruct);
}

void CMDIFrameWnd::OnDestroy()
{
    m_pLastActive = nullptr;
    CFrameWnd::OnDestroy();
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    auto* client = static_cast<CMDIClientWnd*>(m_pMDIClient.get());
    QMdiArea* area = client && client->GetSafeHwnd() ? client->Area() : nullptr;
    // The MDI activation stays with its child while another window (a
    // question, a dialog) has the frame's activation: Qt may clear the active
    // sub-window then, and keeps it as the current one.
    QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
    if (!sub && area) sub = area->currentSubWindow();
    if (pbMaximized) *pbMaximized = sub && sub->isMaximized();
    return ChildOf(sub);
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    auto* child = dynamic_cast<CMDIChildWnd*>(pWndActivate);
    if (child && child->SubWindow()) static_cast<CMDIClientWnd*>(m_pMDIClient.get())->Area()->setActiveSubWindow(child->SubWindow());
}

void CMDIFrameWnd::MDINext()
{
    if (m_pMDIClient) static_cast<CMDIClientWnd*>(m_pMDIClient.get())->Area()->activateNextSubWindow();
}

void CMDIFrameWnd::MDICascade()
{
    // Qt's cascade sizes each window from its size hint, which the framework's
    // windows leave empty (the windows shrink to their title bars). Here, as on
    // the desktop the program comes from: each visible, not minimised window
    // one title bar lower and to the right of the one before, all of one size
    // filling what the stagger leaves of the client area; the active one on top.
    if (!m_pMDIClient) return;
    QMdiArea* area = static_cast<CMDIClientWnd*>(m_pMDIClient.get())->Area();
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
        if (window->isVisible() && !window->isMinimized()) windows.push_back(window);
    if (windows.empty()) return;
    const int step = std::max(area->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()), 8);
    const QSize client = area->viewport()->size();
    const int stagger = step * int(windows.size() - 1);
    const int width = std::max(client.width() - stagger, std::min(client.width(), 200));
    const int height = std::max(client.height() - stagger, std::min(client.height(), 150));
    int offset = 0;
    for (QMdiSubWindow* window : windows) {
        if (window->isMaximized()) window->showNormal();
        window->setGeometry(offset, offset, width, height);
        window->raise();
        offset += step;
    }
    if (QMdiSubWindow* active = area->activeSubWindow(); active && active->isVisible()) active->raise();
}

void CMDIFrameWnd::MDITile(int)
{
    // Qt's tile would size from the empty size hints too; rows of equal
    // height, as many columns as rows or one more, the last row sharing its width.
    if (!m_pMDIClient) return;
    QMdiArea* area = static_cast<CMDIClientWnd*>(m_pMDIClient.get())->Area();
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
        if (window->isVisible() && !window->isMinimized()) windows.push_back(window);
    if (windows.empty()) return;
    const int count = int(windows.size());
    int columns = 1;
    while (columns * columns < count) ++columns;
    const int rows = (count + columns - 1) / columns;
    const QSize client = area->viewport()->size();
    const int height = std::max(client.height() / rows, 1);
    for (int row = 0, index = 0; row < rows; ++row) {
        const int inRow = std::min(columns, count - index);
        const int width = std::max(client.width() / inRow, 1);
        for (int column = 0; column < inRow; ++column, ++index) {
            QMdiSubWindow* window = windows[std::size_t(index)];
            if (window->isMaximized()) window->showNormal();
            window->setGeometry(column * width, row * height, width, height);
        }
    }
}

void CMDIFrameWnd::MDIIconArrange()
{
    if (!m_pMDIClient) return;
    QMdiArea* area = static_cast<CMDIClientWnd*>(m_pMDIClient.get())->Area();
    const QSize client = area->viewport()->size();
    int x = 0;
    int bottom = client.height();
    int rowHeight = 0;
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isVisible() || !window->isMinimized()) continue;
        const QSize size = window->size();
        if (x > 0 && x + size.width() > client.width()) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        window->move(x, bottom - size.height());
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
}

void CMDIFrameWnd::GetPanes(std::vector<CWnd*>& panes)
{
    if (CMDIChildWnd* child = MDIGetActive(); child && child->GetActiveView()) panes.push_back(child->GetActiveView());
}

void CMDIFrameWnd::MoveFocusToPane(BOOL bNext)
{
    std::vector<CWnd*> panes;
    GetPanes(panes);
    std::erase_if(panes, [](CWnd* pane) { return !pane || !pane->GetWidget() || !pane->GetWidget()->isVisible(); });
    if (panes.empty()) return;
    const int count = int(panes.size());
    QWidget* focus = QApplication::focusWidget();
    int current = -1;
    for (int i = 0; i < count && current < 0; ++i) {
        QWidget* w = panes[std::size_t(i)]->GetWidget();
        if (focus && (focus == w || w->isAncestorOf(focus))) current = i;
    }
    int target;
    if (current < 0) target = bNext ? 0 : count - 1;
    else target = (current + (bNext ? 1 : count - 1)) % count;
    QWidget* pane = panes[std::size_t(target)]->GetWidget();
    // A pane that takes no focus itself (a bar) gives it to its first child that does.
    QWidget* receiver = pane->focusPolicy() != Qt::NoFocus ? pane : nullptr;
    if (!receiver)
        for (QWidget* child : pane->findChildren<QWidget*>())
            if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
                receiver = child;
                break;
            }
    (receiver ? receiver : pane)->setFocus(Qt::ShortcutFocusReason);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    if (auto* child = dynamic_cast<CMDIChildWnd*>(pWnd); child && child->SubWindow()) child->SubWindow()->showMaximized();
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    if (auto* child = dynamic_cast<CMDIChildWnd*>(pWnd); child && child->SubWindow()) child->SubWindow()->showNormal();
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetWindowList() const
{
    std::vector<CMDIChildWnd*> list;
    auto* client = static_cast<CMDIClientWnd*>(m_pMDIClient.get());
    if (!client || !client->GetSafeHwnd()) return list;
    for (QMdiSubWindow* window : client->Area()->subWindowList(QMdiArea::CreationOrder))
        if (CMDIChildWnd* child = ChildOf(window); child && !window->isHidden()) list.push_back(child);
    return list;
}

namespace {

// The window menu is the pop-up that holds one of the arrangement commands.
bool IsWindowMenu(CMenu* menu)
{
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        const UINT id = menu->GetMenuItemID(int(i));
        if (id == ID_WINDOW_CASCADE || id == ID_WINDOW_TILE_HORZ || id == ID_WINDOW_ARRANGE) return true;
    }
    return false;
}

} // namespace

void CMDIFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    if (!bSysMenu && pPopupMenu && IsWindowMenu(pPopupMenu)) {
        // The list of the last opening goes, with the separator before it.
        UINT count = pPopupMenu->GetMenuItemCount();
        while (count > 0) {
            const UINT id = pPopupMenu->GetMenuItemID(int(count - 1));
            if (id < AFX_IDM_FIRST_MDICHILD || id > AFX_IDM_LAST_MDICHILD) break;
            pPopupMenu->DeleteMenu(--count, MF_BYPOSITION);
        }
        if (count > 0 && pPopupMenu->GetMenuItemID(int(count - 1)) == 0 &&
            !(pPopupMenu->GetMenuState(count - 1, MF_BYPOSITION) & MF_POPUP))
            pPopupMenu->DeleteMenu(--count, MF_BYPOSITION);
        const std::vector<CMDIChildWnd*> windows = GetWindowList();
        if (!windows.empty()) pPopupMenu->AppendMenu(MF_SEPARATOR);
        UINT id = AFX_IDM_FIRST_MDICHILD;
        for (CMDIChildWnd* child : windows) {
            if (id > AFX_IDM_LAST_MDICHILD) break;
            CString title;
            child->GetWindowText(title);
            const int number = int(id - AFX_IDM_FIRST_MDICHILD) + 1;
            CString text;
            if (number < 10) text.Format("&%d %s", number, title.GetString());
            else text.Format("%d %s", number, title.GetString());
            pPopupMenu->AppendMenu(MF_STRING, id++, text);
        }
    }
    CFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The window menu's list: each entry activates its window, the active one checked.
    if (nID >= AFX_IDM_FIRST_MDICHILD && nID <= AFX_IDM_LAST_MDICHILD) {
        const std::vector<CMDIChildWnd*> windows = GetWindowList();
        const std::size_t index = nID - AFX_IDM_FIRST_MDICHILD;
        if (index < windows.size()) {
            if (pHandlerInfo) return TRUE;
            CMDIChildWnd* child = windows[index];
            if (nCode == CN_UPDATE_COMMAND_UI) {
                auto* ui = static_cast<CCmdUI*>(pExtra);
                ui->Enable(TRUE);
                ui->SetCheck(child == MDIGetActive() ? 1 : 0);
                return TRUE;
            }
            if (nCode == CN_COMMAND) {
                if (QMdiSubWindow* sub = child->SubWindow(); sub && sub->isMinimized()) sub->showNormal();
                const bool inFront = child == MDIGetActive();
                MDIActivate(child);
                // The window in front is not activated again: its view is told
                // once more, so that it takes the keyboard all the same.
                if (CView* view = child->GetActiveView(); inFront && view) view->OnActivateView(TRUE, view, view);
                return TRUE;
            }
        }
    }
    // The active child (its view and document) first; it does not go on to the application.
    if (CMDIChildWnd* child = MDIGetActive()) {
        if (child->GetActiveView() && child->GetActiveView()->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
        if (child->CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The client's own key: Ctrl+F4 closes the active child as its close box
    // does, whatever key the desktop's scheme gives Qt's close action.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F4 && GetKeyState(VK_CONTROL) < 0 &&
        GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0) {
        if (CMDIChildWnd* active = MDIGetActive()) {
            if (QMdiSubWindow* sub = active->SubWindow())
                sub->close();
            else
                active->SendMessage(WM_CLOSE);
            return TRUE;
        }
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CMDIFrameWnd::SetMenu(CMenu* pMenu)
{
    m_pDefaultMenu = AfxCopyMenu(pMenu);
    CMDIChildWnd* active = MDIGetActive();
    if (active && active->GetSharedMenu()) return TRUE; // shown once no child with a menu is active
    return CFrameWnd::SetMenu(pMenu);
}

void CMDIFrameWnd::FollowActiveChild()
{
    if (m_menuHolds == 0 && GetSafeHwnd()) OnUpdateFrameMenu(MDIGetActive());
}

CMDIFrameWnd::MenuUpdateHold::MenuUpdateHold(CMDIFrameWnd* frame) : m_frame(frame)
{
    if (m_frame) ++m_frame->m_menuHolds;
}

CMDIFrameWnd::MenuUpdateHold::~MenuUpdateHold()
{
    if (m_frame && --m_frame->m_menuHolds == 0) m_frame->FollowActiveChild();
}

void CMDIFrameWnd::OnUpdateFrameMenu(CMDIChildWnd* pActive)
{
    if (pActive != m_pLastActive) {
        CMDIChildWnd* old = m_pLastActive;
        m_pLastActive = pActive;
        if (old) old->OnMDIActivate(FALSE, pActive, old);
        if (pActive) pActive->OnMDIActivate(TRUE, pActive, old);
    }
    CMenu* menu = pActive && pActive->GetSharedMenu() ? pActive->GetSharedMenu() : m_pDefaultMenu.get();
    CFrameWnd::SetMenu(menu);
}

// ---- the child frames ---------------------------------------------------------------------------------

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd() = default;

QMdiSubWindow* CMDIChildWnd::SubWindow() const
{
    QWidget* w = GetWidget();
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    if (!pParentWnd) pParentWnd = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!pParentWnd || !pParentWnd->GetMDIClient()) return FALSE;
    m_pMDIFrame = pParentWnd;
    // Made as a top-level window, then placed into a sub-window of the MDI client.
    DWORD style = dwStyle & ~(WS_CHILD | WS_VISIBLE);
    if (!CFrameWnd::Create(lpszClassName, lpszWindowName, style, CRect(0, 0, CRect(rect).Width(), CRect(rect).Height()),
                           nullptr, nullptr, 0, pContext))
        return FALSE;
    m_dwStyle = dwStyle | WS_CHILD;
    auto* area = static_cast<CMDIClientWnd*>(pParentWnd->GetMDIClient())->Area();
    QMdiSubWindow* sub = area->addSubWindow(GetWidget());
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->resize(CRect(rect).Width(), CRect(rect).Height());
    // Placed here rather than by Qt, which centres a window larger than the
    // area partly outside it.
    sub->move(0, 0);
    KeepInside(area, sub);
    if (dwStyle & WS_VISIBLE) {
        GetWidget()->show();
        sub->show();
        area->setActiveSubWindow(sub);
    }
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    CString title;
    if (AfxLoadResourceString(nIDResource, title)) {
        int nl = title.Find('\n');
        if (nl >= 0) title = title.Left(nl);
    }
    if (!Create(nullptr, title, dwDefaultStyle, CRect(0, 0, 400, 300), dynamic_cast<CMDIFrameWnd*>(pParentWnd),
                pContext))
        return FALSE;
    CMenu menu;
    if (menu.LoadMenu(nIDResource)) SetSharedMenu(&menu);
    // The title bar shows the document type's icon, else the program's, else
    // a plain document: never the toolkit's own logo.
    QIcon icon;
    if (const BitmapResource* picture = AfxFindIconResource(nIDResource))
        icon.addPixmap(QPixmap::fromImage(QlmIconImage(*picture)));
    if (icon.isNull()) icon = QApplication::windowIcon();
    if (icon.isNull()) icon = GetWidget()->style()->standardIcon(QStyle::SP_FileIcon);
    GetWidget()->setWindowIcon(icon);
    if (QMdiSubWindow* sub = SubWindow()) sub->setWindowIcon(icon);
    return TRUE;
}

void CMDIChildWnd::MDIActivate()
{
    if (m_pMDIFrame) m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::SetSharedMenu(CMenu* pMenu)
{
    m_pSharedMenu = AfxCopyMenu(pMenu);
    if (m_pMDIFrame && m_pMDIFrame->MDIGetActive() == this) m_pMDIFrame->FollowActiveChild();
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd*, CWnd*)
{
    if (bActivate && GetActiveView()) GetActiveView()->OnActivateView(TRUE, GetActiveView(), nullptr);
}

BOOL CMDIChildWnd::DestroyWindow()
{
    QMdiSubWindow* sub = SubWindow();
    CMDIFrameWnd* frame = m_pMDIFrame;
    if (frame && frame->m_pLastActive == this) frame->m_pLastActive = nullptr;
    // Closed from inside the sub-window's own events (its close box, its
    // menu): it leaves the area now and goes once Qt is done with it.
    const bool busy = sub && QlmIsBusy(sub);
    BOOL r = CFrameWnd::DestroyWindow();
    // The empty sub-window frame goes too; the frame's menu follows the next active child.
    if (busy) {
        sub->hide();
        if (QMdiArea* area = sub->mdiArea()) area->removeSubWindow(sub);
        sub->deleteLater();
    } else {
        delete sub;
    }
    if (frame) frame->FollowActiveChild();
    return r;
}
