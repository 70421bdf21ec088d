// The Add-Ins page of the Options sheet (356) and the icons of its list:
// 357 loaded, 358 error, 359 not loaded, 360 the start-up column, 361 the
// status column.

#include "quilma/resources/ui/QuilmaFrameResources.h"

#include "framework/ui/CListCtrl.h"
#include "framework/ui/IconResources.h"
#include "framework/ui/Resources.h"
#include "framework/ui/UiTypes.h"

// Fills a local template, hands it to the module, then registers the five icons one by one. The
// template holds only positions, texts and styles: the list gets no columns here, and the statics
// 1387 and 1510 start empty, so anything they show has to be set at run time through their control
// ids. A control id or icon number changed here must therefore change in the code that uses it
// too.
void QlmAddAddInsPageResources(CResourceModule& m)
{
    DialogResource page;
    page.nID = 356;
    // WS_CHILD makes the page a window inside the sheet instead of a popup of its own, and
    // DS_CONTROL lets the Tab key pass between the page's controls and those of the sheet around
    // it. WS_VISIBLE is left out, so the template itself does not show the page; that is up to the
    // sheet, which shows one page at a time.
    page.style = WS_CHILD | WS_CAPTION | DS_CONTROL;
    // Sizes are in dialog units, not pixels, so they scale with the dialog's font. The controls
    // keep a margin of 7 at the right and the bottom: the list ends at 7 + 236 = 243 of 250, and
    // both group boxes end at 110 + 63 = 173 of 180. A control moved beyond these edges is clipped
    // by the page.
    page.cx = 250;
    page.cy = 180;
    page.caption = "Add-Ins";
    // The order of the items is also the Tab order: list, Loaded, Load at Startup. Labels that no
    // code needs to find have the id 0xFFFF, which may repeat. LVS_SINGLESEL keeps the description
    // and the two check boxes about one add-in at a time, and LVS_SHOWSELALWAYS keeps that row
    // marked while the focus is on a check box. The check boxes are BS_AUTOCHECKBOX, so a click
    // has already flipped the tick when the parent is told of it. Each group box only draws a
    // frame; its controls are siblings placed inside it by their coordinates, not its children.
    page.items = {
        {"STATIC", "Add-Ins : ", 0xFFFF, 7, 11, 60, 8, WS_VISIBLE, 0},
        {"STATIC", "", 1387, 163, 7, 80, 14, WS_VISIBLE, 0},
        {"SysListView32", "", 1509, 7, 24, 236, 82,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0},
        {"BUTTON", "Description", 1515, 7, 110, 150, 63, WS_VISIBLE | BS_GROUPBOX, 0},
        {"STATIC", "", 1510, 13, 122, 138, 46, WS_VISIBLE, 0},
        {"BUTTON", "Add-In status", 1512, 163, 110, 80, 63, WS_VISIBLE | BS_GROUPBOX, 0},
        {"BUTTON", "&Loaded", 1511, 169, 124, 70, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"BUTTON", "Load at &Startup", 1513, 169, 140, 70, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
    };
    // The dialog goes to the module passed in, but the icons below go through a free function that
    // takes no module, so their numbers must not clash with icons registered elsewhere. Each
    // picture is 16 strings of 16 characters, matching the size given as the second argument, so
    // an edited row has to keep its length. The ring for "not loaded" has the same '.' inside as
    // outside, so both areas come out alike.
    m.AddDialog(page);

    // Loaded: a green disc with a white tick.
    AfxAddIconResource(StandardBitmap(357, 16, {"................",
                                                 ".....222222.....",
                                                 "...2222222222...",
                                                 "..222222222222..",
                                                 "..2222222222F2..",
                                                 ".22222222222FF2.",
                                                 ".2222222222FF22.",
                                                 ".2F22222222FF22.",
                                                 ".2FF22222FF2222.",
                                                 ".22FF222FF22222.",
                                                 ".222FF2FF222222.",
                                                 "..222FFF22222...",
                                                 "..2222F222222...",
                                                 "...2222222222...",
                                                 ".....222222.....",
                                                 "................"}));
    // Error: a red disc with a white cross.
    AfxAddIconResource(StandardBitmap(358, 16, {"................",
                                                 ".....999999.....",
                                                 "...9999999999...",
                                                 "..999999999999..",
                                                 "..99F999999F99..",
                                                 ".999FF9999FF999.",
                                                 ".9999FF99FF9999.",
                                                 ".99999FFFF99999.",
                                                 ".999999FF999999.",
                                                 ".99999FFFF99999.",
                                                 ".9999FF99FF9999.",
                                                 "..99FF9999FF99..",
                                                 "..99F999999F99..",
                                                 "...9999999999...",
                                                 ".....999999.....",
                                                 "................"}));
    // Not loaded: a grey ring.
    AfxAddIconResource(StandardBitmap(359, 16, {"................",
                                                 ".....888888.....",
                                                 "...8877777788...",
                                                 "..87........78..",
                                                 "..87........78..",
                                                 ".87..........78.",
                                                 ".87..........78.",
                                                 ".87..........78.",
                                                 ".87..........78.",
                                                 ".87..........78.",
                                                 ".87..........78.",
                                                 "..87........78..",
                                                 "..87........78..",
                                                 "...8877777788...",
                                                 ".....888888.....",
                                                 "................"}));
    // The start-up column: a lightning bolt.
    AfxAddIconResource(StandardBitmap(360, 16, {"................",
                                                 ".......BBBB.....",
                                                 "......BBBB......",
                                                 "......BBB.......",
                                                 ".....BBB........",
                                                 ".....BBBBBBB....",
                                                 "....BBBBBBB.....",
                                                 ".......BBB......",
                                                 "......BBB.......",
                                                 "......BB........",
                                                 ".....BB.........",
                                                 ".....B..........",
                                                 "....B...........",
                                                 "................",
                                                 "................",
                                                 "................"}));
    // The status column: a small plug.
    AfxAddIconResource(StandardBitmap(361, 16, {"................",
                                                 ".....0....0.....",
                                                 ".....0....0.....",
                                                 ".....0....0.....",
                                                 "...0000000000...",
                                                 "...0777777770...",
                                                 "...0777777770...",
                                                 "...0777777770...",
                                                 "....07777770....",
                                                 ".....077770.....",
                                                 "......0770......",
                                                 ".......00.......",
                                                 ".......00.......",
                                                 ".......00.......",
                                                 ".......00.......",
                                                 "................"}));
}
