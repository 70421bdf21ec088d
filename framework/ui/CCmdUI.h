#pragma once
// Command-update objects: ask a command's handlers whether it is enabled,
// checked or renamed, for a menu item (before the menu opens), a toolbar
// button (at idle) or a command about to be delivered.

#include "framework/core/CString.h"
#include "framework/ui/MessageMap.h"

class CMenu;
class CWnd;

class CCmdUI
{
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE) { SetCheck(bOn ? 1 : 0); }
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the update request to the target; with bDisableIfNoHndler, an
    // item whose update handler did not enable or disable it is enabled
    // exactly when some handler takes the command. Answers whether an update
    // handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr; // the menu holding the item, or null
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr; // the window (toolbar, button) otherwise
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};

// Collects what the handlers said, without a menu or window behind it: used
// before a command is delivered and by tests.
class CCmdUIState : public CCmdUI
{
public:
    void Enable(BOOL bOn = TRUE) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck = 1) override { m_nCheck = nCheck; }
    void SetText(LPCTSTR lpszText) override { m_strText = lpszText; }

    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    CString m_strText;
};
