#pragma once
// Menus as data (items with ids, texts, check and gray states, pop-ups),
// shown as Qt menus only while they are tracked. A pop-up menu's states are
// updated through CCmdUI by its owner before it opens.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/ui/UiTypes.h"

#include <memory>
#include <string>
#include <vector>

class CWnd;
struct MenuItemResource;

class CMenu : public CObject
{
public:
    CMenu() = default;
    ~CMenu() override;

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // From the current resource module's menu table.
    BOOL LoadMenu(UINT nIDResource);
    BOOL DestroyMenu();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }
    // The menu object of a handle (pop-ups answer their own permanent object).
    static CMenu* FromHandle(HMENU hMenu);

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    // Removes an item; a pop-up's menu is destroyed with it.
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    // Removes an item; a pop-up's menu is left to the caller (who holds its handle).
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);

    UINT GetMenuItemCount() const;
    // 0 for a separator, (UINT)-1 for a pop-up.
    UINT GetMenuItemID(int nPos) const;
    CMenu* GetSubMenu(int nPos) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // The item's flags (MF_CHECKED, MF_GRAYED ...), or (UINT)-1 when there is no such item.
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    // Both answer the previous state, or (UINT)-1 when there is no such item.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);

    // Updates the menu through its owner, shows it (or asks the modal hook),
    // and posts the chosen command to the owner; with TPM_RETURNCMD it answers
    // the command instead. A disabled item cannot be chosen.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    HMENU m_hMenu = nullptr;

    struct Item;
    struct Data;

private:
    Item* Find(UINT nID, UINT nFlags, Data** ppOwner = nullptr) const;
    bool m_bPermanent = false; // the object kept inside a menu's data; never destroys it
};

struct CMenu::Item
{
    UINT flags = 0;
    UINT id = 0;
    std::string text;
    CMenu::Data* popup = nullptr; // owned
};

struct CMenu::Data
{
    std::vector<Item> items;
    CMenu self; // the permanent object of this handle
};

// Builds a menu's items from a resource table (used by LoadMenu and tests).
void AfxFillMenu(CMenu* pMenu, const std::vector<MenuItemResource>& items);
// A deep copy of a menu bar (texts, ids, check and gray states, pop-ups), so
// that a frame keeps its menu when the caller's goes; null for no menu.
std::unique_ptr<CMenu> AfxCopyMenu(CMenu* pMenu);
// Whether a popup menu is open (tracked, or a popup of a menu bar): tips
// stay hidden then, so that none covers the menu's items.
BOOL AfxIsMenuOpen();
