// The template of the constraint editor (342); its "&Delete" button shows
// bitmap 290 of the list toolbars.

#include "quilma/resources/ui/QuilmaFrameResources.h"

#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/Resources.h"
#include "framework/ui/UiTypes.h"

// Lays out two editors, one above the other: the upper one ends at 26 + 87 = 113, the label row
// starts at 118 and the lower editor at 133. WS_CAPTION gives a title bar, but the template sets
// no text for it.
void QlmAddInvariantDialogResources(CResourceModule& m)
{
    // Both editors are the same ActiveX control, named by its CLSID; only the identifiers 1446
    // (expression) and 1447 (translation) tell them apart.
    constexpr const char* kOclEditor = "{A74618B0-78FA-11D4-A14D-00400565623E}";
    DialogResource d;
    d.nID = 342;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    d.cx = 400;
    d.cy = 241;
    // BS_OWNERDRAW makes Windows ask the dialog to paint the 12 x 12 button, so its text is not
    // drawn by itself.
    d.items = {
        {"STATIC", "Expression", 0xFFFF, 7, 10, 38, 8, WS_VISIBLE, 0},
        {"COMBOBOX", "", 1508, 46, 10, 142, 78, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
        {"BUTTON", "&Delete", 1530, 189, 10, 12, 12, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0},
        {"STATIC", "Type: ", 0xFFFF, 217, 10, 26, 8, WS_VISIBLE, 0},
        {"STATIC", "Undefined", 1528, 244, 10, 143, 8, WS_VISIBLE, 0},
        {kOclEditor, "", 1446, 7, 26, 386, 87, WS_VISIBLE | WS_TABSTOP, 0},
        {"STATIC", "&CPP Translation", 1093, 7, 118, 80, 8, WS_VISIBLE, 0},
        {"BUTTON", "&Disable automatic check", 1449, 292, 118, 101, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {kOclEditor, "", 1447, 7, 133, 386, 84, WS_VISIBLE | WS_TABSTOP, 0},
        {"BUTTON", "&Ok", 1, 7, 220, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 63, 220, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
        {"BUTTON", "&Check", 1448, 119, 220, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
    };
    m.AddDialog(d);
}
