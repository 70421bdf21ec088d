/*
 * Shows one sub-menu of a loaded menu resource, with its items first brought up to date by the
 * owner window. Track walks the popup by position and sends each command item through the owner's
 * update handlers, whose answers CMenuItemUI writes straight into the menu.
 */
#include "quilma/dialogs/CContextMenu.h"

#include "framework/ui/CCmdUI.h"
#include "framework/ui/CWnd.h"

CContextMenu::CContextMenu(UINT nIDResource, int nSubMenu) : m_nSubMenu(nSubMenu)
{
    m_bLoaded = m_menu.LoadMenu(nIDResource);
}

CMenu* CContextMenu::GetSubMenu() const
{
    return m_bLoaded ? m_menu.GetSubMenu(m_nSubMenu) : nullptr;
}

namespace
{
// Sets a menu item from the owner's update handlers, leaving it as the
// resource has it when no handler says anything.
class CMenuItemUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
        // Tells the framework's DoUpdate that a handler has decided the state.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override
    {
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
    void SetText(LPCTSTR lpszText) override
    {
        // The identifier is passed again so that the renamed item keeps its command.
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING, m_nID, lpszText);
    }
};
} // namespace

BOOL CContextMenu::Track(int x, int y, CWnd* pOwner, BOOL bRelative)
{
    CMenu* popup = GetSubMenu();
    if (!popup || !pOwner) return FALSE;
    CMenuItemUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = popup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = popup->GetMenuItemID(int(state.m_nIndex));
        if (state.m_nID == 0 || state.m_nID == UINT(-1)) continue; // separators and sub-menus
        // FALSE keeps items without a handler from being greyed.
        state.DoUpdate(pOwner, FALSE);
    }
    // With the owner at (200, 150), the point (10, 20) becomes (210, 170).
    if (bRelative) {
        CRect window;
        pOwner->GetWindowRect(&window);
        x += window.left;
        y += window.top;
    }
    return popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y, pOwner);
}
