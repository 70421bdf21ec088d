#pragma once
// The recent-file list in a menu: the list's entries ("&1 name" ...) take the
// place of the placeholder item, whose text comes back, grayed, while the
// list is empty.

class CCmdUI;
class CRecentFileList;

// Runs as the update of the placeholder's command (the first of the list's
// commands); the entries get the following commands in order. Without a menu
// behind the update only the enabled state is set.
void AfxUpdateRecentFileMenu(CRecentFileList* pList, CCmdUI* pCmdUI);
