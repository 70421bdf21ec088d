/*
 * Builds the three-answer question as a dialog template in memory and adds it to the module; the
 * message starts empty and has its own id, 1003, through which it can be set.
 */
#include "quilma/resources/ui/QuilmaQuestionResources.h"

#include "framework/ui/Resources.h"
#include "framework/ui/UiTypes.h"

void QlmAddQuestionResources(CResourceModule& m)
{
    DialogResource d;
    d.nID = 129;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.cx = 186;
    d.cy = 66;
    d.caption = "Quilma";
    // The answers are 1000 to 1002, not the standard IDOK and IDCANCEL; Enter presses the default
    // button, Yes.
    d.items = {
        {"STATIC", "", 1003, 7, 7, 172, 24, WS_VISIBLE | SS_CENTER, 0},
        {"BUTTON", "Yes", 1000, 14, 42, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Yes To All", 1001, 68, 42, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
        {"BUTTON", "No", 1002, 122, 42, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
    };
    m.AddDialog(d);
}
