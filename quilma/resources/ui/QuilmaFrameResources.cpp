/*
 * Fills a resource module with the dialog templates and indicator strings of the main frame. The
 * one entry point takes the module, passes it to four local builders and to the sibling functions
 * that supply the toolbars, question boxes, tab, tree and sheet resources, and keeps no state of
 * its own. Each local builder fills a DialogResource, gives its controls as a list of class, text,
 * identifier, position, size and style, and hands it to AddDialog.
 */
#include "quilma/resources/ui/QuilmaFrameResources.h"
#include "quilma/resources/ui/QuilmaBrowserDialogs.h"
#include "quilma/resources/ui/QuilmaTabResources.h"
#include "quilma/resources/ui/QuilmaTreeResources.h"
#include "quilma/resources/ui/QuilmaTypeSheetResources.h"

#include "quilma/resources/ui/QuilmaQuestionResources.h"
#include "quilma/resources/ui/QuilmaToolBars.h"

#include "framework/ui/CComboBox.h"
#include "framework/ui/CTreeCtrl.h"
#include "framework/ui/Resources.h"
#include "framework/ui/UiTypes.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// A child window with no caption and no buttons, meant to sit inside another window. Its one
// control covers the whole 300 x 60 page, so the two sizes have to change together.
void AddOutputPage(CResourceModule& m)
{
    DialogResource page;
    page.nID = 308;
    page.style = WS_CHILD | WS_BORDER | DS_CONTROL;
    page.cx = 300;
    page.cy = 60;
    // A class name in braces is a CLSID, the way a dialog template names an ActiveX control; the
    // control has to be registered for the page to show it.
    page.items = {{"{A7121DB1-3A04-11D3-9B98-00400561FB65}", "", 1383, 0, 0, 300, 60, WS_VISIBLE | WS_TABSTOP, 0}};
    m.AddDialog(page);
}

// The user name is read-only and cannot take a tab stop, so the first field to take the focus is
// further down the list.
void AddSaveAs(CResourceModule& m)
{
    DialogResource d;
    d.nID = 149;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
    d.cx = 250;
    d.cy = 200;
    d.caption = "Save As";
    // OK and Cancel sit at the top right: a wider window moves them right only.
    d.items = {
        {"STATIC", "User Name:", 0xFFFF, 7, 7, 60, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1111, 70, 5, 119, 12, WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 0},
        {"BUTTON", "OK", 1, 193, 5, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 193, 22, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
        {"SysTreeView32", "", 1114, 7, 40, 236, 112,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0},
        {"STATIC", "Project Name:", 1451, 7, 160, 60, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1108, 70, 158, 173, 12, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        {"STATIC", "Project Directory:", 1093, 7, 178, 60, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1112, 70, 176, 173, 12, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0},
    };
    m.AddDialog(d);
}

// The right margin is 7 units for the list (7 + 286 = 293 of 300) and for Cancel (243 + 50 = 293).
void AddClients(CResourceModule& m)
{
    DialogResource d;
    d.nID = 315;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
    d.cx = 300;
    d.cy = 160;
    d.caption = "Clients";
    d.items = {
        {"SysListView32", "", 1382, 7, 7, 286, 124,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0},
        {"BUTTON", "&Definition", 1433, 7, 139, 60, 14, WS_VISIBLE | WS_TABSTOP, 0},
        {"BUTTON", "OK", 1, 179, 139, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 243, 139, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
    };
    m.AddDialog(d);
}

// Without WS_THICKFRAME the user cannot resize this dialog. The line under the list has an
// identifier of its own, 1432, so that code can replace its text.
void AddCommandList(CResourceModule& m)
{
    DialogResource d;
    d.nID = 331;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.cx = 200;
    d.cy = 180;
    d.caption = "Undo list";
    d.items = {
        {"SysListView32", "", 1109, 7, 7, 186, 130,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0},
        {"STATIC", "No command selected", 1432, 7, 142, 186, 8, WS_VISIBLE, 0},
        {"BUTTON", "OK", 1, 87, 159, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 143, 159, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
    };
    m.AddDialog(d);
}

// The edit has ES_MULTILINE but not ES_WANTRETURN: Enter presses the default button OK, and
// Ctrl+Enter starts a new line. Without ES_AUTOHSCROLL long lines wrap.
void AddTextDialog(CResourceModule& m)
{
    DialogResource d;
    d.nID = 251;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
    d.cx = 300;
    d.cy = 180;
    d.caption = "Text";
    d.items = {
        {"EDIT", "", 1365, 7, 7, 230, 166,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE, 0},
        {"BUTTON", "OK", 1, 243, 7, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 243, 24, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
    };
    m.AddDialog(d);
}

} // namespace

void QlmAddFrameResources(CResourceModule& m)
{
    QlmAddToolBars(m);
    m.AddStrings({{0xE701, "CAP"}, {0xE702, "NUM"}, {0xE703, "SCRL"}});
    AddOutputPage(m);
    AddSaveAs(m);
    AddClients(m);
    AddCommandList(m);
    QlmAddQuestionResources(m);
    QlmAddToolDialogResources(m);
    QlmAddInvariantDialogResources(m);
    QlmAddStereotypeResources(m);
    QlmAddAddInsPageResources(m);
    AddTextDialog(m);
    QlmAddTabResources(m);
    QlmAddTreeResources(m);
    QlmAddTypeSheetResources(m);
    QlmAddBrowserDialogResources(m);
}
