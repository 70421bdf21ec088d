#include "quilma/resources/ui/QuilmaFrameResources.h"
#include "quilma/resources/ui/QuilmaTabResources.h"
#include "quilma/resources/ui/QuilmaTreeResources.h"
#include "quilma/resources/ui/QuilmaTypeSheetResources.h"

#include "quilma/resources/ui/QuilmaQuestionResources.h"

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

constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;

// A strip of 16 by 15 button images on a character grid (palette indices of
// the standard palette: '7' light grey is the transparent background).
class ButtonStrip
{
public:
    explicit ButtonStrip(int count)
        : m_rows(std::size_t(kImageHeight), std::string(std::size_t(kImageWidth * count), '7'))
    {
    }
    void Put(int image, int x, int y, char c)
    {
        if (x < 0 || x >= kImageWidth || y < 0 || y >= kImageHeight) return;
        m_rows[std::size_t(y)][std::size_t(image * kImageWidth + x)] = c;
    }
    void Fill(int image, int x0, int y0, int x1, int y1, char c)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Put(image, x, y, c);
    }
    void Frame(int image, int x0, int y0, int x1, int y1, char c)
    {
        for (int x = x0; x <= x1; ++x) {
            Put(image, x, y0, c);
            Put(image, x, y1, c);
        }
        for (int y = y0; y <= y1; ++y) {
            Put(image, x0, y, c);
            Put(image, x1, y, c);
        }
    }
    void Line(int image, int x0, int y0, int x1, int y1, char c)
    {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i)
            Put(image, x0 + (steps ? (x1 - x0) * i / steps : 0), y0 + (steps ? (y1 - y0) * i / steps : 0), c);
    }
    BitmapResource Resource(unsigned id)
    {
        static std::vector<std::vector<std::string>> keep; // the rows outlive the table
        keep.push_back(m_rows);
        BitmapResource b;
        b.nID = id;
        b.width = int(m_rows.front().size());
        b.height = kImageHeight;
        b.palette = StandardPalette();
        for (const std::string& r : keep.back()) b.rows.push_back(r.c_str());
        return b;
    }

private:
    std::vector<std::string> m_rows;
};

// One image per command: a few shapes tell the commands apart.
void DrawButton(ButtonStrip& s, int i, unsigned id)
{
    switch (id) {
    case 30982: // select: an arrow
        s.Line(i, 4, 2, 4, 12, '0');
        s.Line(i, 4, 2, 11, 9, '0');
        s.Line(i, 4, 12, 7, 9, '0');
        s.Line(i, 7, 9, 11, 9, '0');
        return;
    case 57600: // new: a page
        s.Fill(i, 3, 1, 11, 13, 'F');
        s.Frame(i, 3, 1, 11, 13, '0');
        return;
    case 57601: // open: a folder
        s.Fill(i, 1, 5, 13, 12, 'B');
        s.Frame(i, 1, 5, 13, 12, '0');
        s.Frame(i, 1, 3, 6, 5, '0');
        return;
    case 32831: // save: a disk
        s.Fill(i, 2, 2, 13, 13, '4');
        s.Fill(i, 4, 2, 11, 6, 'F');
        s.Frame(i, 2, 2, 13, 13, '0');
        return;
    case 57607: // print
        s.Fill(i, 1, 6, 14, 11, '8');
        s.Fill(i, 4, 2, 11, 6, 'F');
        s.Frame(i, 1, 6, 14, 11, '0');
        return;
    case 57609: // print preview and the zoom button: a magnifier
    case 1346:
        s.Frame(i, 2, 2, 8, 8, '0');
        s.Line(i, 8, 8, 13, 13, '0');
        s.Line(i, 9, 8, 13, 12, '0');
        return;
    case 57643: // undo
        s.Line(i, 3, 7, 12, 7, '0');
        s.Line(i, 3, 7, 6, 4, '0');
        s.Line(i, 3, 7, 6, 10, '0');
        return;
    case 57644: // redo
        s.Line(i, 3, 7, 12, 7, '0');
        s.Line(i, 12, 7, 9, 4, '0');
        s.Line(i, 12, 7, 9, 10, '0');
        return;
    case 57664: // about and context help
    case 57669:
        s.Line(i, 5, 3, 10, 3, '4');
        s.Line(i, 10, 3, 10, 7, '4');
        s.Line(i, 10, 7, 7, 8, '4');
        s.Line(i, 7, 8, 7, 10, '4');
        s.Put(i, 7, 12, '4');
        return;
    case 31013: // comment: a page with a folded corner
        s.Fill(i, 2, 3, 13, 12, 'E');
        s.Frame(i, 2, 3, 13, 12, '0');
        s.Line(i, 10, 3, 13, 6, '0');
        return;
    default:
        break;
    }
    // Every other command: a box with a colour of its own and a bar across it.
    static const char colours[] = "12345689ABCDE";
    const char colour = colours[id % (sizeof(colours) - 1)];
    s.Fill(i, 2, 3, 13, 12, colour);
    s.Frame(i, 2, 3, 13, 12, '0');
    s.Line(i, 2, 3 + int(id % 8) + 1, 13, 3 + int(id % 8) + 1, '0');
}

void AddToolBar(CResourceModule& m, unsigned id, std::vector<unsigned> items)
{
    int images = 0;
    for (unsigned item : items)
        if (item) ++images;
    ButtonStrip strip(images);
    int image = 0;
    for (unsigned item : items)
        if (item) DrawButton(strip, image++, item);
    m.AddBitmap(strip.Resource(id));
    m.AddToolBar({id, kImageWidth, kImageHeight, std::move(items)});
}

void AddOutputPage(CResourceModule& m)
{
    DialogResource page;
    page.nID = 308;
    page.style = WS_CHILD | WS_BORDER | DS_CONTROL;
    page.cx = 300;
    page.cy = 60;
    page.items = {{"{A7121DB1-3A04-11D3-9B98-00400561FB65}", "", 1383, 0, 0, 300, 60, WS_VISIBLE | WS_TABSTOP, 0}};
    m.AddDialog(page);
}

void AddSaveAs(CResourceModule& m)
{
    DialogResource d;
    d.nID = 149;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.cx = 250;
    d.cy = 220;
    d.caption = "Save As";
    d.items = {
        {"STATIC", "User Name:", 0xFFFF, 7, 7, 60, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1111, 70, 5, 173, 12, WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 0},
        {"SysTreeView32", "", 1114, 7, 22, 236, 120,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0},
        {"STATIC", "Project Name:", 1451, 7, 150, 60, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1108, 70, 148, 173, 12, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        {"STATIC", "Project Directory:", 1093, 7, 168, 60, 8, WS_VISIBLE, 0},
        {"EDIT", "", 1112, 70, 166, 173, 12, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        {"BUTTON", "OK", 1, 139, 198, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", 2, 193, 198, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
    };
    m.AddDialog(d);
}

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
    // The standard toolbar's images in the order its buttons take them.
    AddToolBar(m, 2, {57600, 57601, 32831, 57607, 57609, 57634, 57643, 57644, 1346, 57664, 57669, 31116});
    AddToolBar(m, 117, {30982, 31013, 0,     30984, 30990, 30994, 30998, 31004, 31002, 31098, 0, 31017,
                        31020, 31022, 32840, 31024, 31082, 0,     31087, 31088, 31036, 31106, 31105, 0,
                        31021, 31054, 31025, 0,     32921, 32922, 30998, 32943, 32923, 32924});
    AddToolBar(m, 181, {31009, 31011, 0, 31075, 31076, 31078, 31077, 0, 32849, 32850, 0, 32851, 32852});
    AddToolBar(m, 305, {57635, 57634, 57637, 0, 57636});
    AddToolBar(m, 364, {32983});
    m.AddStrings({{0xE701, "CAP"}, {0xE702, "NUM"}, {0xE703, "SCRL"}});
    AddOutputPage(m);
    AddSaveAs(m);
    AddClients(m);
    AddCommandList(m);
    QlmAddQuestionResources(m);
    QlmAddToolDialogResources(m);
    AddTextDialog(m);
    QlmAddTabResources(m);
    QlmAddTreeResources(m);
    QlmAddTypeSheetResources(m);
}
