#pragma once
// The Qt menu a menu is shown as when it is tracked: its pop-ups as submenus,
// its separators, check marks and grayed items. Tests read it.

class CMenu;
class QMenu;

void AfxFillQtMenu(QMenu* qmenu, CMenu* pMenu);
