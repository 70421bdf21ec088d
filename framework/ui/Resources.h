#pragma once
// Resources written as C++ tables: strings, menus, dialog templates (in
// dialog units) and bitmaps (palette plus one character per pixel). Each
// program and component library fills one CResourceModule; the window layer
// reads the current one (AfxGetResourceHandle), which a component switches to
// its own while it runs (CResourceScope).

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <map>
#include <string>
#include <vector>

struct MenuItemResource
{
    UINT nFlags = 0; // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED ...
    UINT nID = 0;
    const char* text = "";
    std::vector<MenuItemResource> items; // of a pop-up
};

struct MenuResource
{
    UINT nID = 0;
    std::vector<MenuItemResource> items;
};

struct DialogItemResource
{
    const char* className = "STATIC"; // "STATIC", "BUTTON", "EDIT", "LISTBOX", "COMBOBOX", "SysListView32" ...
    const char* text = "";
    UINT nID = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    DWORD style = 0;
    DWORD exStyle = 0;
};

struct DialogResource
{
    UINT nID = 0;
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    const char* caption = "";
    const char* fontName = "MS Sans Serif";
    int fontSize = 8;
    std::vector<DialogItemResource> items;
};

// A bitmap drawn as text: row by row from the top, one character per pixel,
// '0'-'9' and 'A'-'F' indexing the palette.
struct BitmapResource
{
    UINT nID = 0;
    int width = 0;
    int height = 0;
    std::vector<COLORREF> palette;
    std::vector<const char*> rows;

    // The colour of one pixel; CLR_INVALID-like 0xFFFFFFFF when outside or malformed.
    COLORREF Pixel(int x, int y) const;
};

// The sixteen colours the programs' bitmaps are drawn with, indexed '0'-'F'
// (black, the dark colours, light and dark grey, the bright colours, white).
const std::vector<COLORREF>& StandardPalette();
// A bitmap in the standard palette; its rows must outlive the bitmap.
BitmapResource StandardBitmap(UINT id, int width, std::vector<const char*> rows);

// One keyboard accelerator: FVIRTKEY with a virtual key, else a character.
struct ACCEL
{
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct AcceleratorResource
{
    UINT nID = 0;
    std::vector<ACCEL> entries;
};

// A toolbar: the button ids in order (0 for a separator); the images are the
// bitmap of the same id, one image of the given size per button.
struct ToolBarResource
{
    UINT nID = 0;
    int cx = 16;
    int cy = 15;
    std::vector<UINT> items;
};

class CResourceModule
{
public:
    explicit CResourceModule(const char* name = "") : m_name(name) {}

    void AddStrings(std::initializer_list<std::pair<UINT, const char*>> strings);
    void AddMenu(MenuResource menu) { m_menus[menu.nID] = std::move(menu); }
    void AddDialog(DialogResource dialog) { m_dialogs[dialog.nID] = std::move(dialog); }
    void AddBitmap(BitmapResource bitmap) { m_bitmaps[bitmap.nID] = std::move(bitmap); }
    void AddAccelerators(AcceleratorResource table) { m_accelerators[table.nID] = std::move(table); }
    void AddToolBar(ToolBarResource bar) { m_toolBars[bar.nID] = std::move(bar); }
    const ToolBarResource* FindToolBar(UINT nID) const
    {
        auto it = m_toolBars.find(nID);
        return it == m_toolBars.end() ? nullptr : &it->second;
    }
    const AcceleratorResource* FindAccelerators(UINT nID) const;

    BOOL FindString(UINT nID, CString& text) const;
    const MenuResource* FindMenu(UINT nID) const;
    const DialogResource* FindDialog(UINT nID) const;
    const BitmapResource* FindBitmap(UINT nID) const;
    const std::string& GetName() const { return m_name; }
    std::vector<UINT> BitmapIds() const;
    std::vector<UINT> DialogIds() const;

private:
    std::string m_name;
    std::map<UINT, std::string> m_strings;
    std::map<UINT, MenuResource> m_menus;
    std::map<UINT, DialogResource> m_dialogs;
    std::map<UINT, BitmapResource> m_bitmaps;
    std::map<UINT, AcceleratorResource> m_accelerators;
    std::map<UINT, ToolBarResource> m_toolBars;
};

// The program's resources (the process-wide string table of the core backs
// its strings), or a component's while the component runs.
CResourceModule* AfxGetResourceHandle();
void AfxSetResourceHandle(CResourceModule* pModule);
CResourceModule* AfxGetAppResources();

// Looks in the current module, then in the process-wide string table.
BOOL AfxLoadResourceString(UINT nID, CString& text);

class CResourceScope
{
public:
    explicit CResourceScope(CResourceModule* pModule) : m_pPrevious(AfxGetResourceHandle())
    {
        if (pModule) AfxSetResourceHandle(pModule);
    }
    ~CResourceScope() { AfxSetResourceHandle(m_pPrevious); }
    CResourceScope(const CResourceScope&) = delete;
    CResourceScope& operator=(const CResourceScope&) = delete;

private:
    CResourceModule* m_pPrevious;
};
