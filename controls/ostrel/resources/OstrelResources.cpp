/*
 * Builds the control library's resources in code and hands them out as one shared CResourceModule.
 * The first call to OstrelResources constructs the module and runs Fill over it; later calls
 * return the same filled object. Fill registers each entry under an id from resource.h, and users
 * such as COstrelPropPage name an entry by that id, so both sides must change together.
 */
#include "controls/ostrel/resources/OstrelResources.h"

#include "controls/ostrel/resources/resource.h"
#include "framework/ui/Resources.h"
#include "framework/ui/UiTypes.h"

namespace {

// Ids need to differ only within one kind of resource: 200 names both the page caption and the
// dialog template, and 1 both a string and the toolbox bitmap.
void Fill(CResourceModule& m)
{
    m.AddStrings({
        {IDS_OSTREL, "Ostrel Control"},
        {IDS_OSTREL_PPG, "Ostrel Property Page"},
        {IDS_OSTREL_PPG_CAPTION, "General"},
        {ID_OUTPUT_HELP, "Supplimentary information about the selected item."},
        {ID_OUTPUT_HIDE_TEXT, "Hide additonal text."},
        {ID_OUTPUT_HIDE_INFORMATIONS, "Hide lines marked as information lines"},
        {ID_OUTPUT_HIDE_WARNNINGS, "Hide warnnings"},
        {ID_OUTPUT_HIDE_ERRORS, "Hide errors - not recommanded"},
        {ID_OUTPUT_CLEAR, "Clear the contents of the output list"},
    });

    MenuResource menu;
    menu.nID = IDR_OUTPUT_MENU;
    // Popups carry id 0 because choosing one only opens its children. The leaf ids are the
    // commands; Enter and F1 in COutputListCtrl post the same Context and Help ids.
    menu.items = {
        {MF_POPUP, 0, "Menu",
         {
             {MF_STRING, ID_OUTPUT_HELP, "Help", {}},
             {MF_STRING, ID_OUTPUT_CONTEXT, "Context", {}},
             {MF_POPUP, 0, "Hide",
              {
                  {MF_STRING, ID_OUTPUT_HIDE_TEXT, "Additional text", {}},
                  {MF_STRING, ID_OUTPUT_HIDE_INFORMATIONS, "Informations", {}},
                  {MF_STRING, ID_OUTPUT_HIDE_WARNNINGS, "Warnnings", {}},
                  {MF_STRING, ID_OUTPUT_HIDE_ERRORS, "Hide errorrs", {}},
              }},
             {MF_STRING, ID_OUTPUT_CLEAR, "Clear", {}},
         }},
    };
    m.AddMenu(menu);

    DialogResource page;
    page.nID = IDD_PROPPAGE_OSTREL;
    page.style = WS_CHILD;
    page.cx = 250;
    page.cy = 110;
    page.fontName = "MS Sans Serif";
    page.fontSize = 8;
    page.items = {
        {"STATIC", "Output window control", 0xFFFF, 45, 44, 138, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, 0},
        {"STATIC", "Version 1.0", 0xFFFF, 45, 58, 138, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, 0},
    };
    m.AddDialog(page);

    // Plain text: blank, all white (masked out).
    std::vector<const char*> blank(16, "FFFFFFFFFFFFFFFF");
    // Each string is one row and each character one pixel, so a row must be as long as the width
    // of 16. The number of strings gives the height: 16 for the line icons, 15 for the toolbox
    // picture.
    m.AddBitmap(StandardBitmap(IDB_TEXT, 16, blank));
    // Information: a green disc with a light-grey letter I.
    m.AddBitmap(StandardBitmap(IDB_INFORMATION, 16,
                       {"FFFFFFFFFFFFFFFF", "FFFF22222222FFFF", "FFF2222222222FFF", "FF222222222222FF",
                        "F22222777222222F", "F22222272222222F", "F22222272222222F", "F22222272222222F",
                        "F22222272222222F", "F22222272222222F", "F22222777222222F", "F22222222222222F",
                        "FF222222222222FF", "FFF2222222222FFF", "FFFF22222222FFFF", "FFFFFFFFFFFFFFFF"}));
    // Warning: a yellow disc with a black letter W.
    m.AddBitmap(StandardBitmap(IDB_WARNING, 16,
                       {"FFFFFFFFFFFFFFFF", "FFFFBBBBBBBBFFFF", "FFFBBBBBBBBBBFFF", "FFBBBBBBBBBBBBFF",
                        "FBBBB0BBB0BBBBBF", "FBBBB0BBB0BBBBBF", "FBBBB0BBB0BBBBBF", "FBBBB0B0B0BBBBBF",
                        "FBBBB0B0B0BBBBBF", "FBBBB00B00BBBBBF", "FBBBB0BBB0BBBBBF", "FBBBBBBBBBBBBBBF",
                        "FFBBBBBBBBBBBBFF", "FFFBBBBBBBBBBFFF", "FFFFBBBBBBBBFFFF", "FFFFFFFFFFFFFFFF"}));
    // Error: a red disc with a light-grey letter E.
    m.AddBitmap(StandardBitmap(IDB_ERROR, 16,
                       {"FFFFFFFFFFFFFFFF", "FFFF99999999FFFF", "FFF9999999999FFF", "FF999999999999FF",
                        "F99997777799999F", "F99997999999999F", "F99997999999999F", "F99997777999999F",
                        "F99997999999999F", "F99997999999999F", "F99997777799999F", "F99999999999999F",
                        "FF999999999999FF", "FFF9999999999FFF", "FFFF99999999FFFF", "FFFFFFFFFFFFFFFF"}));
    // Toolbox picture (16 by 15): a framed list with a red and a yellow mark.
    m.AddBitmap(StandardBitmap(IDB_OSTREL, 16,
                       {"7777777777777777", "7888888888888887", "78FFFFFFFFFFFF87", "78F99F000000FF87",
                        "78F99FFFFFFFFF87", "78FFFFFFFFFFFF87", "78FBBF000000FF87", "78FBBFFFFFFFFF87",
                        "78FFFFFFFFFFFF87", "78F22F000000FF87", "78F22FFFFFFFFF87", "78FFFFFFFFFFFF87",
                        "7888888888888887", "7777777777777777", "7777777777777777"}));
}

} // namespace

CResourceModule& OstrelResources()
{
    static CResourceModule module("Ostrel");
    // The comma expression runs Fill and yields true, so initialising this static fills the module
    // once, even when several threads make the first call together. If Fill throws, the next call
    // runs it again on the same module, on top of what was already added.
    static const bool filled = (Fill(module), true);
    (void)filled;
    return module;
}
