/*
 * Builds three property page templates and one popup menu in code and hands them to the resource
 * module it is given. The pages go through one helper that fixes their style and size, so a call
 * states just the id, the caption and the rows of controls.
 */
#include "quilma/resources/ui/QuilmaTypeSheetResources.h"

#include "framework/ui/CListCtrl.h"
#include "framework/ui/Resources.h"
#include "framework/ui/UiTypes.h"

namespace
{

constexpr DWORD kPage = WS_CHILD | WS_CAPTION;
constexpr DWORD kWantReturn = 0x1000;
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP;
constexpr DWORD kLabel = WS_VISIBLE;
constexpr DWORD kAutoArrange = 0x0100;

// The shared size of 210 by 120 dialog units bounds the rows below: the description box starts at
// 38, is 75 high and so ends at 113, which leaves 7 units at the bottom, the same margin as at the
// left.
DialogResource Page(UINT id, const char* caption, std::vector<DialogItemResource> items)
{
    DialogResource d;
    d.nID = id;
    d.style = kPage;
    d.cx = 210;
    d.cy = 120;
    d.caption = caption;
    d.items = std::move(items);
    return d;
}

} // namespace

void QlmAddTypeSheetResources(CResourceModule& m)
{
    m.AddDialog(Page(110, "&General",
                     {{"STATIC", "&Name", 0xFFFF, 7, 9, 40, 8, kLabel, 0},
                      {"EDIT", "", 1005, 50, 7, 153, 13, kEdit | ES_AUTOHSCROLL, 0},
                      {"STATIC", "&Description", 0xFFFF, 7, 27, 60, 8, kLabel, 0},
                      {"EDIT", "", 1011, 7, 38, 196, 75, kEdit | ES_MULTILINE | kWantReturn | WS_VSCROLL, 0}}));
    m.AddDialog(Page(141, "&Subdomain",
                     {{"STATIC", "&Lower limit", 0xFFFF, 7, 9, 60, 8, kLabel, 0},
                      {"EDIT", "", 1031, 70, 7, 80, 13, kEdit | ES_AUTOHSCROLL, 0},
                      {"STATIC", "&Upper limit", 0xFFFF, 7, 29, 60, 8, kLabel, 0},
                      {"EDIT", "", 1035, 70, 27, 80, 13, kEdit | ES_AUTOHSCROLL, 0}}));
    m.AddDialog(Page(142, "&Entities",
                     {{"SysListView32", "", 1063, 7, 7, 196, 106,
                       kEdit | LVS_LIST | LVS_SINGLESEL | kAutoArrange | LVS_EDITLABELS, 0}}));
    m.AddMenu({144,
               {{MF_POPUP, 0, "Items",
                 {{MF_STRING, 30988, "&Add item", {}}, {MF_STRING, 30992, "&Delete item\tDel", {}}}}}});
}
