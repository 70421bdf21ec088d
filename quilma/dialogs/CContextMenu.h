#pragma once
// A popup menu taken from a menu resource: one of its sub-menus is shown at a
// point after the owner window's command-update handlers set its items.

#include "framework/ui/CMenu.h"

class CWnd;

class CContextMenu
{
public:
    CContextMenu(UINT nIDResource, int nSubMenu);

    // FALSE when no menu is loaded, else the popup menu's result. With
    // bRelative the point is taken from the owner window's top-left corner.
    BOOL Track(int x, int y, CWnd* pOwner, BOOL bRelative = FALSE);

    CMenu* GetSubMenu() const;

private:
    int m_nSubMenu;
    CMenu m_menu;
    BOOL m_bLoaded = FALSE;
};
