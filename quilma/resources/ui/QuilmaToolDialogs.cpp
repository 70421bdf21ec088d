// The templates of the Tools commands' dialogs.

#include "quilma/resources/ui/QuilmaFrameResources.h"

#include "framework/ui/IconResources.h"
#include "framework/ui/Resources.h"
#include "framework/ui/CComboBox.h"
#include "framework/ui/CListBox.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/CTreeCtrl.h"
#include "framework/ui/UiTypes.h"

namespace
{

// Adds one dialog in the way the helpers below share: fill a DialogResource, then hand the
// finished template to the module. An item gives its window class, text, id, left, top, width,
// height and styles, with positions in dialog units. Items stand in tab order, so moving a line
// changes how the Tab key travels. The id 0xFFFF is -1 as a 16-bit value and goes to captions and
// frames that need no lookup, which is why several items can share it.
void AddCodeGenerationOptions(CResourceModule& m)
{
    DialogResource d;
    d.nID = 316;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.cx = 186;
    d.cy = 150;
    d.caption = "&Code generation options";
    // WS_GROUP splits the radio buttons into independent sets. The first set starts at 1395 and
    // runs on through 1396 and 1397 until the next item with WS_GROUP, 1526, which starts the
    // second; the check box 1398 ends that one. Without the style on 1526, choosing "Final" would
    // clear the choice under "Invariants", since automatic radio buttons clear the others of their
    // group. The group boxes only draw frames and play no part in this.
    d.items = {
        {"BUTTON", "&Invariants", 0xFFFF, 7, 7, 110, 52, WS_VISIBLE | BS_GROUPBOX, 0},
        {"BUTTON", "&Comments", 1395, 14, 18, 90, 10, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0},
        {"BUTTON", "&Assertion", 1396, 14, 30, 90, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
        {"BUTTON", "&Exception", 1397, 14, 42, 90, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
        {"BUTTON", "&Version", 0xFFFF, 7, 64, 110, 40, WS_VISIBLE | BS_GROUPBOX, 0},
        {"BUTTON", "&Test ( debug)", 1526, 14, 75, 90, 10, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON,
         0},
        {"BUTTON", "&Final ( release)", 1527, 14, 87, 90, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
        {"BUTTON", "&VC++", 0xFFFF, 7, 109, 110, 30, WS_VISIBLE | BS_GROUPBOX, 0},
        {"BUTTON", "&MFC project", 1398, 14, 121, 90, 10, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 0},
        {"BUTTON", "OK", 1, 129, 7, 50, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 129, 24, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
    };
    m.AddDialog(d);
}


// Height and margins follow from the picture: it ends at 39, and 7 more units give the 46 of cy.
// The button ends at 163 + 50 = 213, which leaves the same 7 units of the width of 220.
void AddAbout(CResourceModule& m)
{
    DialogResource d;
    d.nID = 336;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.cx = 220;
    // The picture (7 to 39, drawn by the dialog) is the lowest thing shown:
    // the same margin below it as above.
    d.cy = 46;
    d.caption = "About Quilma";
    // The class in braces is a CLSID, the way a dialog template names an ActiveX control instead
    // of a registered window class. Plain dialog creation knows no such class, so this dialog
    // needs control hosting to open. Static 1486 has an id of its own and no text, so it stays
    // blank until code fills it.
    d.items = {
        {"STATIC", "", 1486, 48, 10, 110, 8, WS_VISIBLE, 0},
        {"STATIC", "Web:", 0xFFFF, 48, 28, 20, 8, WS_VISIBLE, 0},
        {"{E4A88D06-9AD5-11D4-A183-00E07D77A6D4}", "", 1487, 70, 26, 100, 12, WS_VISIBLE, 0},
        {"BUTTON", "OK", 1, 163, 7, 50, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0},
    };
    // No item of the template refers to bitmap 337, so a new id for it must also be carried into
    // the code that draws the picture. The second argument of StandardBitmap is the width: 32
    // here, matching the 32 digits of each row.
    m.AddDialog(d);
    // The program's picture: a class box on a page.
    m.AddBitmap(StandardBitmap(337, 32, {
        "00000000000000000000000000000000",
        "0FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0",
        "0FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0",
        "0FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0",
        "0FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0",
        "0FFFFF44444444444444444444FFFFF0",
        "0FFFFF4EEEEEEEEEEEEEEEEEE4FFFFF0",
        "0FFFFF4EEEEEEEEEEEEEEEEEE4FFFFF0",
        "0FFFFF4EEEEEEEEEEEEEEEEEE4FFFFF0",
        "0FFFFF4EEEEEEEEEEEEEEEEEE4FFFFF0",
        "0FFFFF44444444444444444444FFFFF0",
        "0FFFFF4FFFFFFFFFFFFFFFFFF4FFFFF0",
        "0FFFFF4FFFFFFFFFFFFFFFFFF4FFFFF0",
        "0FFFFF4FFFFFFFFFFFFFFFFFF4FFFFF0",
        "0FFFFF4FFFFFFFFFFFFFFFFFF4FFFFF0",
        "0FFFFF4FFFFFFFFFFFFFFFFFF4FFFFF0",
        "0FFFFF4FFFFFFFFFFFFFFFFFF4FFFFF0",
        "0FFFFF44444444444444444444FFFFF0",
        "0FFFFF4FFFFFFFFFFFFFFFFFF4FFFFF0",
        "0FFFFF4FFFFFFFFFFFFFFFFFF4FFFFF0",
        "0FFFFF4FFFFFFFFFFFFFFFFFF4FFFFF0",
        "0FFFFF4FFFFFFFFFFFFFFFFFF4FFFFF0",
        "0FFFFF4FFFFFFFFFFFFFFFFFF4FFFFF0",
        "0FFFFF4FFFFFFFFFFFFFFFFFF4FFFFF0",
        "0FFFFF4FFFFFFFFFFFFFFFFFF4FFFFF0",
        "0FFFFF4FFFFFFFFFFFFFFFFFF4FFFFF0",
        "0FFFFF44444444444444444444FFFFF0",
        "0FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0",
        "0FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0",
        "0FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0",
        "0FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0",
        "00000000000000000000000000000000"}));
}


// Unlike the popup dialogs, these templates are child windows for a property sheet: the sheet
// takes a tab's text from the caption, and DS_CONTROL lets the Tab key move between the page and
// the sheet around it. They have no OK or Cancel, which belong to the sheet. The three share the
// size 250 by 180, so a page fits wherever another does.
void AddOptionsPages(CResourceModule& m)
{
    DialogResource directories;
    directories.nID = 285;
    directories.style = WS_CHILD | WS_CAPTION | DS_CONTROL;
    directories.cx = 250;
    directories.cy = 180;
    directories.caption = "Directories";
    // CBS_SORT puts the kinds of directories in alphabetical order, so an entry's index need not
    // be the order in which it was added. The combo box's height of 80 counts the dropped list,
    // not the closed box. Static 1387 fills the strip from 163 to 243 above the right end of the
    // list and ends at 38, just before the list starts at 40. A report list shows nothing until
    // columns are inserted, and a template can't hold them.
    directories.items = {
        {"STATIC", "Show directories for:", 0xFFFF, 7, 9, 80, 8, WS_VISIBLE, 0},
        {"COMBOBOX", "", 1378, 90, 7, 153, 80, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0},
        {"STATIC", "", 1387, 163, 24, 80, 14, WS_VISIBLE, 0},
        {"SysListView32", "", 1382, 7, 40, 236, 133,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0},
    };
    m.AddDialog(directories);

    DialogResource general;
    general.nID = 282;
    general.style = WS_CHILD | WS_CAPTION | DS_CONTROL;
    general.cx = 250;
    general.cy = 180;
    general.caption = "&General options";
    // The combo box 1379 has no CBS_SORT, so its entries keep the order in which they are added
    // and an index can stand for a style. The undo size 1520 is a plain edit without ES_NUMBER: it
    // accepts letters and an empty text as well as digits.
    general.items = {
        {"BUTTON", "Full drag", 1367, 7, 7, 120, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"BUTTON", "Show back", 1368, 7, 21, 120, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"BUTTON", "Redimension classes", 1369, 7, 35, 120, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"BUTTON", "Graphic access specificators", 1516, 7, 49, 140, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
         0},
        {"STATIC", "Diagrams style", 0xFFFF, 7, 67, 60, 8, WS_VISIBLE, 0},
        {"COMBOBOX", "", 1379, 70, 65, 80, 40, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0},
        {"BUTTON", "Enable Undo/Redo", 1518, 7, 87, 120, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"STATIC", "Undo list size:", 0xFFFF, 7, 103, 60, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1520, 70, 101, 40, 12, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0},
    };
    m.AddDialog(general);

    // A module's requested header files, shown alone in the "Code generation" sheet.
    DialogResource dependencies;
    dependencies.nID = 314;
    dependencies.style = WS_CHILD | WS_CAPTION | DS_CONTROL;
    dependencies.cx = 250;
    dependencies.cy = 180;
    dependencies.caption = "External &Dependencies";
    // Ids 1378, 1382 and 1387 have the same places and meaning of position as on the Directories
    // page; control ids need to be unique only within one dialog. Three things differ: the combo
    // box isn't sorted, the list allows its labels to be edited in place, and static 1387 lacks
    // WS_VISIBLE, so its text "Toolbar" stays hidden while its rectangle can still be read.
    // LVS_SHOWSELALWAYS keeps the chosen row marked when the focus leaves the list.
    dependencies.items = {
        {"STATIC", "Include form:", 0xFFFF, 7, 9, 80, 8, WS_VISIBLE, 0},
        {"COMBOBOX", "", 1378, 90, 7, 153, 60, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
        {"STATIC", "Toolbar", 1387, 163, 24, 80, 14, 0, 0},
        {"SysListView32", "", 1382, 7, 40, 236, 133,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_EDITLABELS, 0},
    };
    m.AddDialog(dependencies);

    // New, Delete, Up and Down of the list pages' toolbars.
    m.AddBitmap(StandardBitmap(301, 16, {"7777777777777777",
        "7777777777747477",
        "7777777777774447",
        "7000007777777474",
        "7000000000007777",
        "70EEEEEEEEE07777",
        "70EEEEEEEEE07777",
        "70EEEEEEEEE07777",
        "70EEEEEEEEE07777",
        "70EEEEEEEEE07777",
        "70EEEEEEEEE07777",
        "70EEEEEEEEE07777",
        "70EEEEEEEEE07777",
        "7000000000007777",
        "7777777777777777"}));
    // These button pictures are 16 wide and 15 high, one row fewer than the 16 by 16 pictures of
    // the tree items. The height comes from the number of strings alone, so a dropped or added row
    // changes the picture's size.
    m.AddBitmap(StandardBitmap(290, 16, {"7777777777777777",
        "7777777777777777",
        "7777777777777777",
        "7779977777779977",
        "7777997777799777",
        "7777799777997777",
        "7777779979977777",
        "7777777999777777",
        "7777777999777777",
        "7777779979977777",
        "7777799777997777",
        "7777997777799777",
        "7779977777779977",
        "7777777777777777",
        "7777777777777777"}));
    m.AddBitmap(StandardBitmap(291, 16, {"7777777777777777",
        "7777777777777777",
        "7777777777777777",
        "7777777007777777",
        "7777770000777777",
        "7777700000077777",
        "7777000000007777",
        "7770000000000777",
        "7700000000000077",
        "7777770000777777",
        "7777770000777777",
        "7777770000777777",
        "7777770000777777",
        "7777777777777777",
        "7777777777777777"}));
    // This is picture 291 turned upside down, row for row, so that the two arrows match; a change
    // to one needs the mirrored change in the other.
    m.AddBitmap(StandardBitmap(292, 16, {"7777777777777777",
        "7777777777777777",
        "7777770000777777",
        "7777770000777777",
        "7777770000777777",
        "7777770000777777",
        "7700000000000077",
        "7770000000000777",
        "7777000000007777",
        "7777700000077777",
        "7777770000777777",
        "7777777007777777",
        "7777777777777777",
        "7777777777777777",
        "7777777777777777"}));
}

// A folder tree with its folder edit: Choose Directory (293), Change
// Directory (317) and New User Directory (232).
void AddFolderDialogs(CResourceModule& m)
{
    // One style for the three trees, so they look and behave alike. TVS_HASBUTTONS alone gives
    // top-level folders no expand button; TVS_LINESATROOT is needed for that. TVS_SHOWSELALWAYS
    // keeps the selected folder marked while the user types in the edit below.
    const DWORD tree = WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                       TVS_SHOWSELALWAYS;
    DialogResource choose;
    choose.nID = 293;
    choose.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    choose.cx = 220;
    choose.cy = 200;
    choose.caption = "Choose Directory";
    choose.items = {
        {"SysTreeView32", "", 1388, 7, 7, 206, 140, tree, 0},
        {"STATIC", "Directory &name:", 0xFFFF, 7, 154, 60, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1389, 70, 152, 143, 12, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        {"BUTTON", "OK", 1, 109, 179, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 163, 179, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
    };
    m.AddDialog(choose);

    DialogResource moved;
    moved.nID = 317;
    moved.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    moved.cx = 220;
    moved.cy = 220;
    moved.caption = "Change Directory";
    // The tree 1388 and the edit 1389 keep the ids they have in dialog 293, so code that finds
    // them by id can work with either dialog. The read-only path 1055 takes a new row on top: the
    // tree moves from 7 to 24, the buttons from 179 to 199, and the dialog grows by 20. Having no
    // WS_TABSTOP, the path is skipped by the Tab key, though its text can still be selected with
    // the mouse.
    moved.items = {
        {"STATIC", "Path of moved project :", 0xFFFF, 7, 9, 80, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1055, 90, 7, 123, 12, WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 0},
        {"SysTreeView32", "", 1388, 7, 24, 206, 140, tree, 0},
        {"STATIC", "&New Path:", 0xFFFF, 7, 173, 60, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1389, 70, 171, 143, 12, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        {"BUTTON", "OK", 1, 109, 199, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 163, 199, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
    };
    m.AddDialog(moved);

    DialogResource user;
    user.nID = 232;
    user.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
    user.cx = 220;
    user.cy = 220;
    user.caption = "New User Directory";
    // Here the tree is 1137 and the edit 1143, so code written for 1388 and 1389 finds nothing in
    // this dialog. WS_THICKFRAME lets the user resize it, while the positions below describe only
    // the opening size. Label 1139 has a real id, unlike the labels of the other two dialogs, so
    // its text can be reached at run time.
    user.items = {
        {"STATIC", "User directory for : ", 1139, 7, 9, 70, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1141, 80, 7, 133, 12, WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 0},
        {"SysTreeView32", "", 1137, 7, 24, 206, 140, tree, 0},
        {"EDIT", "", 1143, 7, 171, 206, 12, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        {"BUTTON", "OK", 1, 109, 199, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 163, 199, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
    };
    m.AddDialog(user);
}

// "Open Library" (305) and the picture of its libraries (icon 297).
void AddOpenLibrary(CResourceModule& m)
{
    DialogResource d;
    d.nID = 305;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
    d.cx = 260;
    d.cy = 210;
    d.caption = "Open Library";
    // The default button is 1383 rather than the usual id 1, so Enter sends 1383 and the standard
    // OK handling isn't what answers it. Cancel keeps id 2, which Esc sends too. Check box 1385
    // starts disabled and can't be ticked until code enables it. Edit 1389 is a read-only,
    // scrolling description here, not the folder name it holds in the folder dialogs.
    d.items = {
        {"SysListView32", "", 1382, 7, 7, 190, 100, WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_ICON | LVS_SINGLESEL, 0},
        {"BUTTON", "&Open", 1383, 203, 7, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 203, 24, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
        {"BUTTON", "&Graphical information", 1384, 7, 112, 110, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"BUTTON", "Existing source &code", 1385, 120, 112, 110, 10,
         WS_VISIBLE | WS_DISABLED | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"STATIC", "", 1387, 7, 127, 246, 8, WS_VISIBLE, 0},
        {"STATIC", "Description:", 0xFFFF, 7, 139, 60, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1389, 7, 150, 246, 53, WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_READONLY | WS_VSCROLL, 0},
    };
    // The icon doesn't go through the module: AfxAddIconResource takes no module argument, unlike
    // the AddBitmap calls. In its rows a dot, which is no palette digit, marks the area around the
    // books and the shelf.
    m.AddDialog(d);

    // The picture of every library the dialog lists: books on a shelf.
    AfxAddIconResource(StandardBitmap(297, 32, {
                                                  "................................",
                                                  "................................",
                                                  "................................",
                                                  "..........0000000...............",
                                                  "..........0111110...............",
                                                  "..........0111110......000000...",
                                                  "..........0111110......066660...",
                                                  "...00000000BBBBB0......066660...",
                                                  "...04444400111110......066660...",
                                                  "...044444001111100000000BBBB0...",
                                                  "...04444400111110022220066660...",
                                                  "...0BBBBB00111110022220066660...",
                                                  "...04444400111110022220066660...",
                                                  "...044444001111100BBBB0066660...",
                                                  "...04444400111110022220066660...",
                                                  "...04444400111110022220066660...",
                                                  "...04444400111110022220066660...",
                                                  "...04444400111110022220066660...",
                                                  "...04444400111110022220066660...",
                                                  "...04444400111110022220066660...",
                                                  "...04444400111110022220066660...",
                                                  "...04444400111110022220066660...",
                                                  "...04444400111110022220066660...",
                                                  "...0BBBBB00BBBBB00BBBB00BBBB0...",
                                                  "...04444400111110022220066660...",
                                                  "...04444400111110022220066660...",
                                                  "...04444400111110022220066660...",
                                                  "...00000000000000000000000000...",
                                                  ".000000000000000000000000000000.",
                                                  ".888888888888888888888888888888.",
                                                  ".000000000000000000000000000000.",
                                                  "................................"}));
}

// "Class Wizzard" of the Visual C++ project; the checked messages list is
// made over list 1109 at run time.
void AddClassWizard(CResourceModule& m)
{
    DialogResource d;
    d.nID = 340;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
    d.cx = 378;
    d.cy = 257;
    d.caption = "Class Wizzard";
    // The five controls that add or delete something (1442 to 1446) start disabled and need
    // enabling at run time. LBS_NOTIFY is what makes a list box report a change of selection to
    // the dialog. List 1109 is sorted, so an index there doesn't follow the order of adding, while
    // list 1439 keeps that order. Since 1109 gives its place to the list made over it, moving or
    // resizing it here moves that list as well.
    d.items = {
        {"STATIC", "Class name : ", 0xFFFF, 7, 7, 60, 8, WS_VISIBLE, 0},
        {"COMBOBOX", "", 1441, 7, 17, 118, 103, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 0},
        {"STATIC", "Object ID's : ", 1093, 6, 36, 60, 8, WS_VISIBLE, 0},
        {"LISTBOX", "", 1439, 6, 46, 118, 102, WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, 0},
        {"STATIC", "Messages :", 1095, 134, 36, 60, 8, WS_VISIBLE, 0},
        {"LISTBOX", "", 1109, 134, 46, 162, 102,
         WS_VISIBLE | WS_DISABLED | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, 0},
        {"STATIC", "Member functions :", 1451, 6, 153, 80, 8, WS_VISIBLE, 0},
        {"SysListView32", "List3", 1440, 6, 163, 290, 67, WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT, 0},
        {"BUTTON", "&Add function", 1442, 303, 46, 68, 14, WS_VISIBLE | WS_DISABLED | WS_TABSTOP, 0},
        {"BUTTON", "&Delete function", 1443, 303, 65, 68, 14, WS_VISIBLE | WS_DISABLED | WS_TABSTOP, 0},
        {"BUTTON", " Member variables ", 1452, 300, 89, 71, 62, WS_VISIBLE | BS_GROUPBOX, 0},
        {"EDIT", "", 1445, 302, 100, 66, 14, WS_VISIBLE | WS_DISABLED | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        // The variable's type: its control's class, or a value.
        {"COMBOBOX", "", 1446, 302, 117, 66, 70,
         WS_VISIBLE | WS_DISABLED | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0},
        {"BUTTON", "Add &variable", 1444, 302, 134, 66, 14, WS_VISIBLE | WS_DISABLED | WS_TABSTOP, 0},
        {"BUTTON", "OK", 1, 321, 236, 50, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 263, 236, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
    };
    m.AddDialog(d);
}

} // namespace

// Fills the module with the dialogs, bitmaps and icon above. No helper reads what another has
// added, so their order is free, but a dialog's template has to be in place before that dialog is
// opened.
void QlmAddToolDialogResources(CResourceModule& m)
{
    AddCodeGenerationOptions(m);
    AddAbout(m);
    AddOptionsPages(m);
    AddFolderDialogs(m);
    AddOpenLibrary(m);
    AddClassWizard(m);
}
