/*
 * Describes the project browser's dialogs as templates built in code instead of a resource script.
 * Each Add function fills a local DialogResource with size, styles and control rows and passes it
 * to the module, while the two hierarchy icons are registered apart from it. Behaviour is not set
 * here: the code that runs a dialog finds its controls by the numbers in these rows, so the
 * numbers are the contract between the two. They need to be unique only within one dialog; the
 * tree is 1363 in three of them.
 */
#include "quilma/resources/ui/QuilmaBrowserDialogs.h"

#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CTreeCtrl.h"
#include "framework/ui/IconResources.h"
#include "framework/ui/Resources.h"
#include "framework/ui/UiTypes.h"

namespace
{

// For the dialogs whose lists gain from a larger window: WS_THICKFRAME gives the sizing border.
// Select and Filter Entities use DS_MODALFRAME instead and keep their size.
constexpr DWORD kResizable = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
// TVS_LINESATROOT is needed beside TVS_HASBUTTONS, or the top-level items would get no expand
// button. TVS_SHOWSELALWAYS keeps the chosen item marked while the focus is on a button.
constexpr DWORD kTree = WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                        TVS_SHOWSELALWAYS;

// Find has the id 1 (IDOK) and is the default button, so Enter starts a search; Close has the id 2
// (IDCANCEL), so Esc does the same as Close. A handler for IDOK therefore has to search without
// ending the dialog if the results are to stay in view.
void AddFind(CResourceModule& m)
{
    DialogResource d;
    d.nID = 323;
    d.style = kResizable;
    d.cx = 330;
    d.cy = 230;
    d.caption = "Find";
    // Order matters in three ways. It is the Tab order; a label's mnemonic moves the focus to the
    // control after it, so "&Named:" must stand right before combo box 1406; and a radio group
    // runs from one WS_GROUP to the next, so Project, Libraries and Both exclude each other and
    // the group ends at "&Recurse tree". The height of a combo box includes its dropped list,
    // which is why 90 or 120 is given for a control that looks one line high. Boxes 1406 and 1408
    // accept typed text, while 1407 offers only its sorted entries.
    d.items = {
        {"STATIC", "&Named:", 0xFFFF, 7, 9, 40, 8, WS_VISIBLE, 0},
        {"COMBOBOX", "", 1406, 50, 7, 200, 90, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
         0},
        {"STATIC", "Of &type:", 0xFFFF, 7, 26, 40, 8, WS_VISIBLE, 0},
        {"COMBOBOX", "", 1407, 50, 24, 200, 120,
         WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0},
        {"STATIC", "Find in:", 0xFFFF, 7, 43, 40, 8, WS_VISIBLE, 0},
        {"COMBOBOX", "", 1408, 50, 41, 140, 90, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
         0},
        {"BUTTON", "&Browse ...", 1409, 195, 40, 55, 14, WS_VISIBLE | WS_TABSTOP, 0},
        {"BUTTON", "&Find", 1, 265, 7, 58, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "&Close", 2, 265, 24, 58, 14, WS_VISIBLE | WS_TABSTOP, 0},
        {"BUTTON", "&Stop", 1410, 265, 41, 58, 14, WS_VISIBLE | WS_TABSTOP, 0},
        {"BUTTON", "&Project", 1412, 7, 60, 50, 10, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0},
        {"BUTTON", "&Libraries", 1413, 60, 60, 50, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
        {"BUTTON", "&Both", 1414, 113, 60, 40, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
        {"BUTTON", "&Recurse tree", 1411, 7, 74, 60, 10, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 0},
        {"BUTTON", "Case sensitive", 1539, 70, 74, 65, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"BUTTON", "Wildcard search by default", 1538, 140, 74, 110, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
         0},
        {"SysListView32", "", 1415, 7, 88, 316, 120,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0},
        {"STATIC", "Ready", 1416, 7, 213, 316, 8, WS_VISIBLE, 0},
    };
    m.AddDialog(d);
}

// The smallest of the dialogs: one tree and the standard ids 1 and 2, so Enter confirms and Esc
// cancels without further controls.
void AddSelect(CResourceModule& m)
{
    DialogResource d;
    d.nID = 328;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.cx = 220;
    d.cy = 200;
    d.caption = "Select";
    d.items = {
        {"SysTreeView32", "", 1363, 7, 7, 150, 186, kTree, 0},
        {"BUTTON", "OK", 1, 163, 7, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 163, 24, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
    };
    m.AddDialog(d);
}

void AddFilter(CResourceModule& m)
{
    DialogResource d;
    d.nID = 326;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.cx = 250;
    d.cy = 200;
    d.caption = "Filter Entities";
    // This tree alone adds TVS_CHECKBOXES, giving each item a tick beside its selection. The five
    // view buttons form one radio group: WS_GROUP on 1371 opens it and WS_GROUP on "&Hide all"
    // closes it, so a button added between them joins the choice. Their ids run from 1371 to 1375
    // without a gap, which suits calls that take a first and a last id. "S&tatic" uses T because
    // "&Show all" already has S.
    d.items = {
        {"SysTreeView32", "", 1363, 7, 7, 150, 186, kTree | TVS_CHECKBOXES, 0},
        {"BUTTON", "OK", 1, 163, 7, 80, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 163, 24, 80, 14, WS_VISIBLE | WS_TABSTOP, 0},
        {"BUTTON", "&Apply", 1370, 163, 41, 80, 14, WS_VISIBLE | WS_TABSTOP, 0},
        {"BUTTON", "View", 0xFFFF, 163, 60, 80, 76, WS_VISIBLE | BS_GROUPBOX, 0},
        {"BUTTON", "&Behavioural", 1371, 168, 71, 70, 10, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0},
        {"BUTTON", "&Logical", 1372, 168, 83, 70, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
        {"BUTTON", "S&tatic", 1373, 168, 95, 70, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
        {"BUTTON", "&Dinamic", 1374, 168, 107, 70, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
        {"BUTTON", "&User defined", 1375, 168, 119, 70, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
        {"BUTTON", "&Hide all", 1376, 163, 145, 80, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP, 0},
        {"BUTTON", "&Show all", 1377, 163, 162, 80, 14, WS_VISIBLE | WS_TABSTOP, 0},
    };
    m.AddDialog(d);
}

// The buttons have unusual roles: "Go to ..." carries the id 1 and is the default, so Enter jumps
// to the selection, while the button labelled OK carries the id 2, so it arrives as IDCANCEL, just
// as Esc does. No caption is given, so a title has to be set at run time.
void AddClassHierarchy(CResourceModule& m)
{
    DialogResource d;
    d.nID = 374;
    d.style = kResizable;
    d.cx = 360;
    d.cy = 220;
    // The headings and filter labels have ids of their own instead of 0xFFFF, so code can find
    // them, for instance to move them when the window is resized. Attributes allow one selected
    // row; the methods list lacks LVS_SINGLESEL and allows several.
    d.items = {
        {"SysTreeView32", "", 1363, 7, 7, 120, 186, kTree, 0},
        {"STATIC", "Attributes", 1534, 133, 7, 60, 8, WS_VISIBLE, 0},
        {"STATIC", "Filter : ", 1536, 250, 7, 30, 8, WS_VISIBLE, 0},
        {"COMBOBOX", "", 1532, 282, 5, 71, 60, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
        {"SysListView32", "", 1531, 133, 20, 220, 76,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0},
        {"STATIC", "Methods", 1535, 133, 102, 60, 8, WS_VISIBLE, 0},
        {"STATIC", "Filter : ", 1537, 250, 102, 30, 8, WS_VISIBLE, 0},
        {"COMBOBOX", "", 1533, 282, 100, 71, 60, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
        {"SysListView32", "", 1109, 133, 115, 220, 78,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0},
        {"BUTTON", "Go to ...", 1, 243, 199, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "OK", 2, 303, 199, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
    };
    m.AddDialog(d);
}

// The hierarchy dialog's large icons: two class boxes joined by a
// generalisation, the end the dialog lists filled (376 the bases above, 377
// the derived classes below).
void AddHierarchyIcons()
{
    // The apex of the triangle touches the upper box, which makes that box the base class in both
    // pictures. They differ only in which box is filled with 'B', so a change to the outline has
    // to be made in both. Each needs 32 rows of 32 characters.
    AfxAddIconResource(StandardBitmap(376, 32, {
                                                  "................................",
                                                  "........0000000000000000........",
                                                  "........0BBBBBBBBBBBBBB0........",
                                                  "........0BBBBBBBBBBBBBB0........",
                                                  "........0BBBBBBBBBBBBBB0........",
                                                  "........0000000000000000........",
                                                  "........0BBBBBBBBBBBBBB0........",
                                                  "........0BBBBBBBBBBBBBB0........",
                                                  "........0BBBBBBBBBBBBBB0........",
                                                  "........0BBBBBBBBBBBBBB0........",
                                                  "........0000000000000000........",
                                                  "...............00...............",
                                                  "..............0FF0..............",
                                                  ".............0FFFF0.............",
                                                  "............0FFFFFF0............",
                                                  "...........0000000000...........",
                                                  "...............00...............",
                                                  "...............00...............",
                                                  "...............00...............",
                                                  "...............00...............",
                                                  "...............00...............",
                                                  "........0000000000000000........",
                                                  "........0FFFFFFFFFFFFFF0........",
                                                  "........0FFFFFFFFFFFFFF0........",
                                                  "........0FFFFFFFFFFFFFF0........",
                                                  "........0000000000000000........",
                                                  "........0FFFFFFFFFFFFFF0........",
                                                  "........0FFFFFFFFFFFFFF0........",
                                                  "........0FFFFFFFFFFFFFF0........",
                                                  "........0FFFFFFFFFFFFFF0........",
                                                  "........0000000000000000........",
                                                  "................................"}));
    // The same drawing with the fill in the lower box.
    AfxAddIconResource(StandardBitmap(377, 32, {
                                                  "................................",
                                                  "........0000000000000000........",
                                                  "........0FFFFFFFFFFFFFF0........",
                                                  "........0FFFFFFFFFFFFFF0........",
                                                  "........0FFFFFFFFFFFFFF0........",
                                                  "........0000000000000000........",
                                                  "........0FFFFFFFFFFFFFF0........",
                                                  "........0FFFFFFFFFFFFFF0........",
                                                  "........0FFFFFFFFFFFFFF0........",
                                                  "........0FFFFFFFFFFFFFF0........",
                                                  "........0000000000000000........",
                                                  "...............00...............",
                                                  "..............0FF0..............",
                                                  ".............0FFFF0.............",
                                                  "............0FFFFFF0............",
                                                  "...........0000000000...........",
                                                  "...............00...............",
                                                  "...............00...............",
                                                  "...............00...............",
                                                  "...............00...............",
                                                  "...............00...............",
                                                  "........0000000000000000........",
                                                  "........0BBBBBBBBBBBBBB0........",
                                                  "........0BBBBBBBBBBBBBB0........",
                                                  "........0BBBBBBBBBBBBBB0........",
                                                  "........0000000000000000........",
                                                  "........0BBBBBBBBBBBBBB0........",
                                                  "........0BBBBBBBBBBBBBB0........",
                                                  "........0BBBBBBBBBBBBBB0........",
                                                  "........0BBBBBBBBBBBBBB0........",
                                                  "........0000000000000000........",
                                                  "................................"}));
}

void AddShowHide(CResourceModule& m)
{
    // The lists one above the other with the buttons that move rows between
    // them in a row, so that a wider window widens both lists.
    DialogResource d;
    d.nID = 354;
    d.style = kResizable;
    d.cx = 300;
    d.cy = 246;
    d.caption = "Show/Hide entities";
    // Without LVS_SINGLESEL, so several entities can be selected and moved in one step.
    constexpr DWORD kList = WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
    // BS_OWNERDRAW leaves the painting to the parent: these four buttons stay blank unless the
    // dialog answers WM_DRAWITEM, and the texts below serve as their window text and mnemonics.
    constexpr DWORD kMove = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    // Rows are stacked from top to bottom: the first list ends at 18 + 70 = 88, the moving buttons
    // take 93 to 107, and the second list runs from 123 to 193. The option frame and its check box
    // come last, below the OK and Cancel row, in the strip from 218 to 240. A taller list means
    // shifting every row under it.
    d.items = {
        {"STATIC", "Visible entities list", 0xFFFF, 7, 7, 150, 8, WS_VISIBLE, 0},
        {"SysListView32", "", 1492, 7, 18, 286, 70, kList, 0},
        {"BUTTON", "&Show all", 1490, 7, 93, 50, 14, kMove, 0},
        {"BUTTON", "Sho&w entity", 1405, 62, 93, 50, 14, kMove, 0},
        {"BUTTON", "Hi&de entity", 1404, 117, 93, 50, 14, kMove, 0},
        {"BUTTON", "&Hide all", 1491, 172, 93, 50, 14, kMove, 0},
        {"STATIC", "Invisible entities list", 0xFFFF, 7, 112, 150, 8, WS_VISIBLE, 0},
        {"SysListView32", "", 1109, 7, 123, 286, 70, kList, 0},
        {"BUTTON", "Options...", 1495, 7, 199, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
        {"BUTTON", "OK", 1, 188, 199, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 243, 199, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
        {"BUTTON", "Options", 1494, 7, 218, 286, 22, WS_VISIBLE | BS_GROUPBOX, 0},
        {"BUTTON", "Show relations when revealing entity", 1493, 14, 227, 200, 10,
         WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
    };
    m.AddDialog(d);
}

} // namespace

// The five templates and two icons have different numbers and none refers to another while being
// added, so the order of these calls is free.
void QlmAddBrowserDialogResources(CResourceModule& m)
{
    AddShowHide(m);
    AddClassHierarchy(m);
    AddHierarchyIcons();
    AddFind(m);
    AddSelect(m);
    AddFilter(m);
}
