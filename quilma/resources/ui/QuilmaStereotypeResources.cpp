// The stereotype sheet's pages (345 general, 351 module, 348 class, 355
// relation, 106 association, 107 module use), the filter dialog (378) with
// its tree images, and the stereotyped-members dialog (368).

#include "quilma/resources/ui/QuilmaFrameResources.h"

#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CListBox.h"
#include "framework/ui/CTreeCtrl.h"
#include "framework/ui/Resources.h"
#include "framework/ui/UiTypes.h"

namespace
{

// The style of a property sheet page: a child window whose caption supplies the text of its tab.
// DS_CONTROL lets the dialog work inside a parent, so that Tab moves through the page's controls
// together with those around it.
constexpr DWORD kPage = WS_CHILD | WS_CAPTION | DS_CONTROL;
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
// An owner-drawn button paints nothing by itself: its parent is asked to draw it, which is how the
// button can show the chosen colour. The page that holds one must handle that drawing.
constexpr DWORD kColour = kTab | BS_OWNERDRAW;
// Read-only but still a tab stop, so the text can be reached and copied from the keyboard but not
// typed over. The Domain and Icon fields of the general page spell out their styles instead,
// because they leave the tab stop out.
constexpr DWORD kPreview = kTab | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
// CBS_DROPDOWNLIST allows a choice from the list but no free text. The height given with such a
// combo in a template is that of the field with its list dropped down, hence values such as 60 or
// 120 beside edits 12 high.
constexpr DWORD kCombo = kTab | WS_VSCROLL | CBS_DROPDOWNLIST;

// Lays out the stereotype list on the left and the chosen one's properties and graphics on the
// right. Both columns end 7 units above the page's bottom: the list at 57 + 150 = 207 and the
// lower group at 131 + 76 = 207, in a page of 214. A change of the page's size has to be carried
// into these numbers by hand.
void AddGeneralPage(CResourceModule& m)
{
    DialogResource d;
    d.nID = 345;
    d.style = kPage;
    d.cx = 356;
    d.cy = 214;
    d.caption = "General";
    // The order of the entries is also the tab order, and a label's mnemonic moves the focus to
    // the next control that accepts it. "&Filter :" must therefore stay directly before combo
    // 1418, and "&Name" before edit 1420. LBS_SORT keeps the list alphabetical, so a row's index
    // says nothing about the order in which it was added; LBS_NOTIFY is what makes the list report
    // selection changes to the page.
    d.items = {
        {"STATIC", "&Filter :", 0xFFFF, 7, 9, 28, 8, WS_VISIBLE, 0},
        {"COMBOBOX", "", 1418, 38, 7, 112, 120, kCombo, 0},
        // New and Delete above the list, which grows downwards with the page.
        {"BUTTON", "&New", 1020, 7, 24, 68, 18, kTab | BS_OWNERDRAW, 0},
        {"BUTTON", "&Delete", 1022, 82, 24, 68, 18, kTab | BS_OWNERDRAW, 0},
        {"STATIC", "Defined stereotipes", 0xFFFF, 7, 47, 100, 8, WS_VISIBLE, 0},
        {"LISTBOX", "", 1419, 7, 57, 143, 150, kTab | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT, 0},
        // The groups and the graphic labels have ids: they move when the page is sized.
        {"BUTTON", "Properties", 1436, 157, 7, 192, 120, WS_VISIBLE | BS_GROUPBOX, 0},
        {"STATIC", "&Name", 0xFFFF, 164, 20, 34, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1420, 200, 18, 142, 12, kTab | WS_BORDER | ES_AUTOHSCROLL, 0},
        {"STATIC", "Local", 0xFFFF, 164, 36, 34, 8, WS_VISIBLE, 0},
        {"COMBOBOX", "", 1425, 200, 34, 44, 60, kCombo, 0},
        {"STATIC", "Kind", 0xFFFF, 250, 36, 20, 8, WS_VISIBLE, 0},
        {"COMBOBOX", "", 1426, 272, 34, 70, 140, kCombo, 0},
        {"STATIC", "Domain", 0xFFFF, 164, 52, 34, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1421, 200, 50, 124, 12, WS_VISIBLE | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, 0},
        {"BUTTON", "...", 1409, 326, 50, 16, 12, kTab, 0},
        {"STATIC", "Description", 0xFFFF, 164, 67, 60, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1431, 164, 77, 178, 44, kTab | WS_BORDER | WS_VSCROLL | ES_MULTILINE, 0},
        {"BUTTON", "&Graphic info", 1437, 157, 131, 192, 76, WS_VISIBLE | BS_GROUPBOX, 0},
        {"STATIC", "Font", 1438, 164, 146, 34, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1427, 200, 144, 124, 12, kPreview, 0},
        {"BUTTON", "...", 1428, 326, 144, 16, 12, kTab, 0},
        {"STATIC", "Icon", 1439, 164, 162, 34, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1434, 200, 160, 124, 12, WS_VISIBLE | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, 0},
        {"BUTTON", "...", 1433, 326, 160, 16, 12, kTab, 0},
        // The icon's picture: a plain window the page paints.
        {"QlmPicture", "", 1435, 318, 176, 24, 24, WS_VISIBLE | WS_BORDER, 0},
    };
    m.AddDialog(d);
}

// A colour row: the label and its button.
void AddColour(DialogResource& d, const char* label, UINT id, int x, int y)
{
    // The label is 8 high and the button 14, so an offset of (14 - 8) / 2 = 3 centres one on the
    // other. The whole row is 72 + 60 = 132 wide, which leaves room for a second one on the same
    // line.
    d.items.push_back({"STATIC", label, 0xFFFF, x, y + 3, 70, 8, WS_VISIBLE, 0});
    d.items.push_back({"BUTTON", "", id, x + 72, y, 60, 14, kColour, 0});
}

// A font row: the label, the preview and its "..." button.
void AddFont(DialogResource& d, const char* label, UINT preview, UINT button, int x, int y)
{
    // The label's id is 0xFFFF, the usual value for a static text that code doesn't address; the
    // preview and its button need ids of their own.
    d.items.push_back({"STATIC", label, 0xFFFF, x, y + 2, 70, 8, WS_VISIBLE, 0});
    d.items.push_back({"EDIT", "", preview, x + 72, y, 100, 14, kPreview, 0});
    // One unit down centres the button, 12 high, in the row of 14. The row ends at x + 174 + 16,
    // so one that starts at 7 reaches 197 and takes up the start of a second column at 180.
    d.items.push_back({"BUTTON", "...", button, x + 174, y + 1, 16, 12, kTab, 0});
}

// A visibility row: the label and its "Hide"/"Show" combo.
void AddShown(DialogResource& d, const char* label, UINT id, int x, int y)
{
    d.items.push_back({"STATIC", label, 0xFFFF, x, y + 2, 80, 8, WS_VISIBLE, 0});
    // The template can't carry the combo's entries: they have to be added when the page is set up.
    d.items.push_back({"COMBOBOX", "", id, x + 82, y, 50, 60, kCombo, 0});
}

// Starts a page with the size and style of the general page, so that the sheet's pages match. It
// comes back without controls and isn't registered yet: the caller appends its rows and then
// passes it to AddDialog.
DialogResource Page(UINT id, const char* caption)
{
    DialogResource d;
    d.nID = id;
    d.style = kPage;
    d.cx = 356;
    d.cy = 214;
    d.caption = caption;
    return d;
}

// Builds the five pages for the kinds of item, each from the row helpers above. Control ids are
// unique within a page but not across pages: 1366 is the browse colour of a module and the border
// colour of a class, and 1497 is an edit on the association page but a colour button on the module
// use page. Code that handles an id must know which page it came from.
void AddKindPages(CResourceModule& m)
{
    DialogResource module = Page(351, "Module graphic info");
    AddColour(module, "Fill color", 1472, 7, 10);
    AddColour(module, "Browse color", 1366, 7, 30);
    AddColour(module, "Use color", 1488, 7, 50);
    // The Text row's button has the same id, 1477, here and on the class page, while its preview
    // is 1489 here and 1475 there.
    AddFont(module, "Text", 1489, 1477, 7, 74);
    m.AddDialog(module);

    DialogResource cls = Page(348, "Class graphic info");
    AddColour(cls, "Fill color", 1472, 7, 10);
    // Shares its line with the fill colour, which ends at 7 + 132 = 139, well before this column's
    // start at 180.
    AddColour(cls, "Border color", 1366, 180, 10);
    // The four font rows are 18 apart, which leaves 4 units between rows 14 high. They reach x =
    // 197, so nothing can stand beside them in the second column.
    AddFont(cls, "Text", 1475, 1477, 7, 34);
    AddFont(cls, "Attributes", 1473, 1478, 7, 52);
    AddFont(cls, "Methods", 1474, 1479, 7, 70);
    AddFont(cls, "Formal parameters", 1476, 1480, 7, 88);
    // Attributes go down the left column and methods down the right one. The calls are made column
    // by column, so Tab also walks through the three attribute combos before the methods.
    AddShown(cls, "Public attributes", 1481, 7, 114);
    AddShown(cls, "Private attributes", 1482, 7, 132);
    AddShown(cls, "Protected attributes", 1483, 7, 150);
    AddShown(cls, "Public methods", 1484, 180, 114);
    AddShown(cls, "Private methods", 1485, 180, 132);
    AddShown(cls, "Protected methods", 1486, 180, 150);
    m.AddDialog(cls);

    DialogResource relation = Page(355, "Relation graphic info");
    AddColour(relation, "Line color", 1496, 7, 10);
    m.AddDialog(relation);

    DialogResource association = Page(106, "Association graphical info");
    AddColour(association, "Line color", 1496, 7, 10);
    AddFont(association, "Multiplicity", 1497, 1501, 7, 34);
    AddFont(association, "Client Role", 1498, 1502, 7, 52);
    AddFont(association, "Server Role", 1499, 1503, 7, 70);
    AddFont(association, "Qualifier", 1500, 1504, 7, 88);
    // These two rows show or hide the role names, whereas the "Client Role" and "Server Role" rows
    // above choose their fonts; the labels differ just in a capital letter.
    AddShown(association, "Client role", 1505, 7, 114);
    AddShown(association, "Server role", 1506, 7, 132);
    m.AddDialog(association);

    DialogResource use = Page(107, "Module use graphic info");
    // Both rows are colours, one for the intended use and one for the effective use, so the page
    // has no font or visibility rows.
    AddColour(use, "Intention of use color", 1496, 7, 10);
    AddColour(use, "Effective use color", 1497, 7, 30);
    m.AddDialog(use);
}

// Two lists side by side with the transfer buttons between them. The columns are 7 units apart:
// the tree covers 7 to 177, the buttons 184 to 209 and the list 216 to 386.
void AddFilterDialog(CResourceModule& m)
{
    DialogResource d;
    d.nID = 378;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.cx = 393;
    d.cy = 268;
    d.caption = "Stereotypes filter for eXport/Import";
    // The SHOWSELALWAYS styles keep the selection of the tree and the list visible after the focus
    // has moved to a transfer button; without them the user would lose sight of what is about to
    // be moved. A list view in report mode shows its rows under columns, and a template can't
    // define these, so they have to be inserted at run time. Ids 1 and 2 are IDOK and IDCANCEL,
    // which the dialog manager also sends for Enter and Esc.
    d.items = {
        {"STATIC", "Existing stereotypes", 0xFFFF, 7, 7, 120, 8, WS_VISIBLE, 0},
        {"SysTreeView32", "", 1363, 7, 17, 170, 222,
         kTab | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0},
        {"BUTTON", ">", 1542, 184, 70, 25, 14, kTab, 0},
        {"BUTTON", ">>", 1543, 184, 90, 25, 14, kTab, 0},
        {"BUTTON", "<", 1544, 184, 110, 25, 14, kTab, 0},
        {"BUTTON", "<<", 1545, 184, 130, 25, 14, kTab, 0},
        {"STATIC", "Selected stereotypes", 0xFFFF, 216, 7, 120, 8, WS_VISIBLE, 0},
        {"SysListView32", "", 1109, 216, 17, 170, 222, kTab | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0},
        {"BUTTON", "Expand tree", 1546, 7, 246, 60, 14, kTab, 0},
        {"BUTTON", "OK", 1, 280, 246, 50, 14, kTab | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 336, 246, 50, 14, kTab, 0},
    };
    m.AddDialog(d);
}

// Shows two lists with OK and Cancel beside them. The ids run against the order on screen:
// methods, on top, are 1522 and attributes, below, are 1521.
void AddMembersDialog(CResourceModule& m)
{
    DialogResource d;
    d.nID = 368;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.cx = 222;
    d.cy = 200;
    d.caption = "Stereotyped members visibility";
    // The lists are disabled and have no tab stop or LBS_NOTIFY, so they display names but take no
    // selection; the focus starts on OK.
    d.items = {
        {"STATIC", "Methods : ", 0xFFFF, 7, 7, 100, 8, WS_VISIBLE, 0},
        {"LISTBOX", "", 1522, 7, 17, 150, 80, WS_VISIBLE | WS_DISABLED | WS_BORDER, 0},
        {"STATIC", "Attributes :", 0xFFFF, 7, 103, 100, 8, WS_VISIBLE, 0},
        {"LISTBOX", "", 1521, 7, 113, 150, 80, WS_VISIBLE | WS_DISABLED | WS_BORDER, 0},
        {"BUTTON", "OK", 1, 165, 7, 50, 14, kTab | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 165, 24, 50, 14, kTab, 0},
    };
    m.AddDialog(d);
}

// The filter tree's images, white around the picture (the mask colour).
void AddFilterImages(CResourceModule& m)
{
    // A stereotype: "<<>>" marks.
    m.AddBitmap(StandardBitmap(379, 16, {
        "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF",
        "FFFFFFFFFFFFFFFF", "FFF44FF44FF44FF4", "FF44FF44FFF44FF4", "F44FF44FFFFF44FF",
        "F44FF44FFFFF44FF", "FF44FF44FFF44FF4", "FFF44FF44FF44FF4", "FFFFFFFFFFFFFFFF",
        "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"}));
    // A module: a folder with a tab.
    m.AddBitmap(StandardBitmap(207, 16, {
        "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "F00000FFFFFFFFFF", "F0BBB0FFFFFFFFFF",
        "F000000000000FFF", "F0BBBBBBBBBB0FFF", "F0BBBBBBBBBB0FFF", "F0BBBBBBBBBB0FFF",
        "F0BBBBBBBBBB0FFF", "F0BBBBBBBBBB0FFF", "F0BBBBBBBBBB0FFF", "F000000000000FFF",
        "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"}));
    // A class: a box of three compartments.
    m.AddBitmap(StandardBitmap(208, 16, {
        "FFFFFFFFFFFFFFFF", "FF00000000000FFF", "FF0EEEEEEEEE0FFF", "FF0EEEEEEEEE0FFF",
        "FF00000000000FFF", "FF0EEEEEEEEE0FFF", "FF0EEEEEEEEE0FFF", "FF0EEEEEEEEE0FFF",
        "FF00000000000FFF", "FF0EEEEEEEEE0FFF", "FF0EEEEEEEEE0FFF", "FF0EEEEEEEEE0FFF",
        "FF00000000000FFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"}));
    // A generalisation: a line ending in a hollow triangle.
    m.AddBitmap(StandardBitmap(287, 16, {
        "FFFFFFF0FFFFFFFF", "FFFFFF000FFFFFFF", "FFFFF0FFF0FFFFFF", "FFFF0FFFFF0FFFFF",
        "FFF000000000FFFF", "FFFFFFF0FFFFFFFF", "FFFFFFF0FFFFFFFF", "FFFFFFF0FFFFFFFF",
        "FFFFFFF0FFFFFFFF", "FFFFFFF0FFFFFFFF", "FFFFFFF0FFFFFFFF", "FFFFFFF0FFFFFFFF",
        "FFFFFFF0FFFFFFFF", "FFFFFFF0FFFFFFFF", "FFFFFFF0FFFFFFFF", "FFFFFFFFFFFFFFFF"}));
    // An association: a line between two small boxes.
    m.AddBitmap(StandardBitmap(210, 16, {
        "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF",
        "FFFFFFFFFFFFFFFF", "0000FFFFFFFF0000", "0EE0FFFFFFFF0EE0", "0EE0000000000EE0",
        "0EE0FFFFFFFF0EE0", "0000FFFFFFFF0000", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF",
        "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"}));
    // An association class: a dashed line from an association up to a box.
    m.AddBitmap(StandardBitmap(247, 16, {
        "FFFFF000000FFFFF", "FFFFF0EEEE0FFFFF", "FFFFF000000FFFFF", "FFFFFFF0FFFFFFFF",
        "FFFFFFFFFFFFFFFF", "FFFFFFF0FFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFF0FFFFFFFF",
        "FFFFFFFFFFFFFFFF", "0000FFF0FFFF0000", "0EE0FFFFFFFF0EE0", "0EE0000000000EE0",
        "0EE0FFFFFFFF0EE0", "0000FFFFFFFF0000", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"}));
    // A constraint or a module use: a dotted arrow.
    m.AddBitmap(StandardBitmap(367, 16, {
        "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF",
        "FFFFFFFFFFF0FFFF", "FFFFFFFFFFF00FFF", "FFFFFFFFFFF000FF", "F0F0F0F0F0F0000F",
        "FFFFFFFFFFF000FF", "FFFFFFFFFFF00FFF", "FFFFFFFFFFF0FFFF", "FFFFFFFFFFFFFFFF",
        "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"}));
    // A method: a purple diamond.
    m.AddBitmap(StandardBitmap(222, 16, {
        "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFF5FFFFFFFF",
        "FFFFFF555FFFFFFF", "FFFFF55D55FFFFFF", "FFFF55DDD55FFFFF", "FFF55DDDDD55FFFF",
        "FFFF55DDD55FFFFF", "FFFFF55D55FFFFFF", "FFFFFF555FFFFFFF", "FFFFFFF5FFFFFFFF",
        "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"}));
    // An attribute: a cyan brick.
    m.AddBitmap(StandardBitmap(205, 16, {
        "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF",
        "FFFFFFFFFFFFFFFF", "FFF6666666666FFF", "FF6EEEEEEEEE66FF", "F666666666666E6F",
        "F6EEEEEEEEEE6E6F", "F6EEEEEEEEEE66FF", "F666666666666FFF", "FFFFFFFFFFFFFFFF",
        "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"}));
}

} // namespace

// Registers the whole set with the module: six pages, two dialogs and nine images. Each helper
// just adds to the module and reads nothing that another has added, so none depends on the order
// of the calls.
void QlmAddStereotypeResources(CResourceModule& m)
{
    AddGeneralPage(m);
    AddKindPages(m);
    AddFilterDialog(m);
    AddMembersDialog(m);
    // The images are separate bitmaps whose ids don't follow one another (379, 207, 208, 287 and
    // so on), so an image's id can't be worked out from its position in a list. Each is 16 rows of
    // 16 palette digits, where F is the white that serves as the mask; a white pixel inside a
    // picture would turn transparent too.
    AddFilterImages(m);
}
