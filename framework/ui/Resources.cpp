/*
 * Finds strings, menus, dialogs, bitmaps and accelerators by id in the maps of a module, and keeps
 * the pointer to the module in force. While no other module is set, that is the application's own.
 * Strings alone have a second source, the process-wide table, asked when the current module has no
 * such id.
 */
#include "framework/ui/Resources.h"

#include "framework/core/StringTable.h"

const std::vector<COLORREF>& StandardPalette()
{
    static const std::vector<COLORREF> palette = {
        RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),
        RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255),
    };
    return palette;
}

BitmapResource StandardBitmap(UINT id, int width, std::vector<const char*> rows)
{
    BitmapResource b;
    b.nID = id;
    b.width = width;
    // Counted before the move below empties the parameter.
    b.height = int(rows.size());
    b.palette = StandardPalette();
    b.rows = std::move(rows);
    return b;
}

// Only digits and capital letters count: in the row "0F", x = 1 gives index 15, white in the
// standard palette, while "f" is malformed.
COLORREF BitmapResource::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height || y >= int(rows.size()) || !rows[y]) return 0xFFFFFFFF;
    const char* row = rows[y];
    // A row may be shorter than the width, so its end is looked for before row[x] is read.
    for (int i = 0; i < x; ++i)
        if (!row[i]) return 0xFFFFFFFF;
    char c = row[x];
    int index = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (index < 0 || index >= int(palette.size())) return 0xFFFFFFFF;
    return palette[index];
}

void CResourceModule::AddStrings(std::initializer_list<std::pair<UINT, const char*>> strings)
{
    // A later text for the same id replaces the earlier; a null one is stored as empty and is
    // still found.
    for (const auto& [id, text] : strings) m_strings[id] = text ? text : "";
}

// On a miss the caller's text is left as it was.
BOOL CResourceModule::FindString(UINT nID, CString& text) const
{
    auto it = m_strings.find(nID);
    if (it == m_strings.end()) return FALSE;
    text = it->second.c_str();
    return TRUE;
}

// The pointer leads into the map: adding other ids leaves it valid, adding the same id overwrites
// what it points at.
const MenuResource* CResourceModule::FindMenu(UINT nID) const
{
    auto it = m_menus.find(nID);
    return it == m_menus.end() ? nullptr : &it->second;
}

const DialogResource* CResourceModule::FindDialog(UINT nID) const
{
    auto it = m_dialogs.find(nID);
    return it == m_dialogs.end() ? nullptr : &it->second;
}

const BitmapResource* CResourceModule::FindBitmap(UINT nID) const
{
    auto it = m_bitmaps.find(nID);
    return it == m_bitmaps.end() ? nullptr : &it->second;
}

const AcceleratorResource* CResourceModule::FindAccelerators(UINT nID) const
{
    auto it = m_accelerators.find(nID);
    return it == m_accelerators.end() ? nullptr : &it->second;
}

// The ids come in ascending order, as the map keeps them.
std::vector<UINT> CResourceModule::BitmapIds() const
{
    std::vector<UINT> ids;
    for (const auto& [id, b] : m_bitmaps) ids.push_back(id);
    return ids;
}

std::vector<UINT> CResourceModule::DialogIds() const
{
    std::vector<UINT> ids;
    for (const auto& [id, d] : m_dialogs) ids.push_back(id);
    return ids;
}

namespace {

// Each copy of the layer (the program's, a component library's) has its own
// current module: a component's resources are its own.
CResourceModule*& Current()
{
    static CResourceModule* p = nullptr;
    return p;
}

} // namespace

CResourceModule* AfxGetAppResources()
{
    // Built on the first call, so static initialisers elsewhere can fill it in whatever order they
    // run.
    static CResourceModule app("application");
    return &app;
}

CResourceModule* AfxGetResourceHandle() { return Current() ? Current() : AfxGetAppResources(); }

// Null goes back to the application's module. The pointer is not owned: the module must live as
// long as it is current.
void AfxSetResourceHandle(CResourceModule* pModule) { Current() = pModule; }

BOOL AfxLoadResourceString(UINT nID, CString& text)
{
    if (AfxGetResourceHandle()->FindString(nID, text)) return TRUE;
    std::string s;
    if (AfxLookupStringResource(nID, s)) {
        text = s.c_str();
        return TRUE;
    }
    return FALSE;
}
