// Handles, stock objects, system colours and the drawing objects.

#include "framework/gdi/CBitmap.h"
#include "framework/gdi/CBrush.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/CFont.h"
#include "framework/gdi/CPen.h"
#include "framework/gdi/CRgn.h"
#include "framework/gdi/GdiDevice.h"
#include "framework/gdi/GdiPrivate.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

// Keeps GDI objects as shared data blocks whose addresses serve as handles, and builds pens,
// brushes, fonts, bitmaps and regions on top of them with Qt images and regions. A create method
// checks its arguments, gets a block from MakeData and passes it to SetData, which lets go of the
// old block and makes the wrapper the owner. A handle coming back from a caller is looked up in
// the live registry before its data is touched. Detached data waits in the loose map until a
// wrapper attaches it or DeleteObject drops it. Stock data and system colour brushes outlive such
// deletions.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

// ---- handle registry --------------------------------------------------------

namespace
{
// Objects may live in static storage of the program (pens made before main
// starts and destroyed at exit), so the registry itself is never destroyed.
std::recursive_mutex& RegistryMutex()
{
    // The mutex is recursive because releasing the last reference to a block while it is held runs
    // ~GdiObjectData, which locks it again. The free DeleteObject does this when it drops a loose
    // handle.
    static auto* m = new std::recursive_mutex;
    return *m;
}
// Every live data object, so that a stale or foreign handle is refused.
std::unordered_map<const void*, std::weak_ptr<GdiObjectData>>& Live()
{
    // The entries are weak, so being listed here does not keep an object alive. The key is the
    // address of the data, which is also the value of its handle.
    static auto* live = new std::unordered_map<const void*, std::weak_ptr<GdiObjectData>>;
    return *live;
}
// Handles nobody owns yet: they hold their data until attached or deleted.
std::map<HGDIOBJ, std::shared_ptr<GdiObjectData>>& Loose()
{
    static auto* loose = new std::map<HGDIOBJ, std::shared_ptr<GdiObjectData>>;
    return *loose;
}

// Creates data and lists it as live in one step. Data made in another way would not be found by
// GdiLookup, so its handle would be refused everywhere.
template <class T>
std::shared_ptr<T> MakeData()
{
    auto data = std::make_shared<T>();
    std::lock_guard lock(RegistryMutex());
    Live()[data.get()] = data;
    return data;
}

// Temporary wrappers handed out for data without an owner.
struct TempMap
{
    // Each wrapper holds a strong reference, so the data behind a temporary wrapper stays alive at
    // least until the wrapper lets go of it or the map is cleared.
    std::unordered_map<const GdiObjectData*, std::unique_ptr<CGdiObject>> wrappers;
};
// One map per thread: a handle looked up on two threads may get two wrappers, and clearing the map
// affects the calling thread alone.
thread_local TempMap t_temp;

// Picks the wrapper class that matches the type of the data, so that a pointer from GdiWrapperFor
// can be cast to CPen, CBrush and so on. An unknown type gets a plain CGdiObject.
std::unique_ptr<CGdiObject> NewWrapper(UINT type)
{
    switch (type)
    {
    case OBJ_PEN: return std::make_unique<CPen>();
    case OBJ_BRUSH: return std::make_unique<CBrush>();
    case OBJ_FONT: return std::make_unique<CFont>();
    case OBJ_BITMAP: return std::make_unique<CBitmap>();
    case OBJ_REGION: return std::make_unique<CRgn>();
    default: return std::make_unique<CGdiObject>();
    }
}
} // namespace

GdiObjectData::GdiObjectData(UINT t) : type(t) {}

// Takes the entry out of the registry before the memory is freed, so that a later object at the
// same address starts with an entry of its own.
GdiObjectData::~GdiObjectData()
{
    std::lock_guard lock(RegistryMutex());
    Live().erase(this);
}

// Turns a handle into a strong reference, or null for a null, unknown or dying object. The handle
// is used only as a key and is not dereferenced, so a stale value can be passed in. The caller's
// reference keeps the data alive while it works on it.
std::shared_ptr<GdiObjectData> GdiLookup(HGDIOBJ handle)
{
    if (!handle)
        return nullptr;
    std::lock_guard lock(RegistryMutex());
    auto it = Live().find(handle);
    if (it == Live().end())
        return nullptr;
    // lock() gives null when the last strong reference has gone but the destructor has not yet
    // removed the entry.
    return it->second.lock();
}

// Stores a strong reference under the handle, which is then the thing that keeps ownerless data
// alive. Null data gives a null handle, so the result of a failed creation can be passed straight
// in.
HGDIOBJ GdiAddLooseHandle(std::shared_ptr<GdiObjectData> data)
{
    if (!data)
        return nullptr;
    std::lock_guard lock(RegistryMutex());
    // The address is read before the move, since data is empty afterwards.
    HGDIOBJ h = data.get();
    Loose()[h] = std::move(data);
    return h;
}

// Returns the owning wrapper if there is one, otherwise this thread's temporary wrapper, made on
// first use. A temporary pointer is valid only until DeleteTempMap runs, so callers must not store
// it.
CGdiObject* GdiWrapperFor(const std::shared_ptr<GdiObjectData>& data)
{
    if (!data)
        return nullptr;
    if (data->owner)
        return data->owner;
    // operator[] inserts an empty slot for unseen data, and the test below fills it. Later calls
    // for the same data return the same wrapper.
    auto& slot = t_temp.wrappers[data.get()];
    if (!slot)
    {
        // A temporary wrapper shares the data without owning the handle.
        slot = NewWrapper(data->type);
        slot->m_data = data;
        slot->m_hObject = data.get();
    }
    return slot.get();
}

// ---- stock objects and system colours --------------------------------------------

namespace
{
// The position in the table is the system colour index, so the order must not change:
// COLOR_BTNFACE is 15 and finds the button face entry. The size of the table is also the bound for
// the index checks of the system colour functions.
constexpr std::array<COLORREF, 31> kClassicColors = {
    RGB(192, 192, 192), // scroll bar
    RGB(0, 128, 128),   // desktop
    RGB(0, 0, 128),     // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(192, 192, 192), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(192, 192, 192), // active border
    RGB(192, 192, 192), // inactive border
    RGB(128, 128, 128), // application workspace
    RGB(0, 0, 128),     // highlight
    RGB(255, 255, 255), // highlight text
    RGB(192, 192, 192), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(192, 192, 192), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(0, 0, 0),       // 3-D dark shadow
    RGB(223, 223, 223), // 3-D light
    RGB(0, 0, 0),       // tooltip text
    RGB(255, 255, 225), // tooltip background
    RGB(181, 181, 181), // (unused)
    RGB(0, 0, 255),     // hot light
    RGB(16, 132, 208),  // gradient active caption
    RGB(181, 181, 181), // gradient inactive caption
    RGB(0, 0, 128),     // menu highlight
    RGB(192, 192, 192), // menu bar
};

// Holds the current colours, starting as a copy of the classic ones, and one brush for each index,
// created when first asked for.
struct SysColorState
{
    std::array<COLORREF, 31> colors = kClassicColors;
    std::array<std::shared_ptr<GdiBrushData>, 31> brushes;
};
SysColorState& SysColors()
{
    // Allocated once and not freed, so objects with static storage can still use colours and
    // brushes while the program exits.
    static auto* state = new SysColorState;
    return *state;
}

// Fills a font record for the stock fonts. By GDI convention a negative height means character
// height and a positive one cell height.
LOGFONT StockLogFont(LONG height, LONG weight, BYTE pitchAndFamily, const char* face)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = pitchAndFamily;
    // Copies at most LF_FACESIZE - 1 characters into a zeroed record, so the last byte stays zero
    // and the name is terminated even when it is cut.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Builds fresh data for one stock index and returns null for an index that has no object. It does
// not cache or mark the data as stock; GdiStockData does both.
std::shared_ptr<GdiObjectData> MakeStock(int index)
{
    auto brush = [](UINT style, COLORREF c) {
        auto d = MakeData<GdiBrushData>();
        d->logBrush.lbStyle = style;
        d->logBrush.lbColor = c;
        return std::shared_ptr<GdiObjectData>(d);
    };
    auto pen = [](UINT style, COLORREF c) {
        auto d = MakeData<GdiPenData>();
        d->logPen.lopnStyle = style;
        // Width 0 is the GDI way to ask for a pen one device pixel wide whatever the mapping.
        d->logPen.lopnWidth = POINT{0, 0};
        d->logPen.lopnColor = c;
        return std::shared_ptr<GdiObjectData>(d);
    };
    auto font = [](const LOGFONT& lf) {
        auto d = MakeData<GdiFontData>();
        d->logFont = lf;
        return std::shared_ptr<GdiObjectData>(d);
    };
    switch (index)
    {
    case WHITE_BRUSH: return brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return brush(BS_NULL, 0);
    case WHITE_PEN: return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return pen(PS_NULL, 0);
    case OEM_FIXED_FONT: return font(StockLogFont(-13, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal"));
    case ANSI_FIXED_FONT: return font(StockLogFont(-13, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier"));
    case ANSI_VAR_FONT: return font(StockLogFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
    case SYSTEM_FONT: return font(StockLogFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"));
    case DEVICE_DEFAULT_FONT: return font(StockLogFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"));
    case SYSTEM_FIXED_FONT: return font(StockLogFont(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys"));
    case DEFAULT_GUI_FONT: return font(StockLogFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"));
    default: return nullptr;
    }
}
} // namespace

// Returns the shared data for a stock index, creating it on first use and keeping it for the life
// of the process. Null comes back for an index outside the 18 slots or one that MakeStock does not
// know; such a slot stays empty.
std::shared_ptr<GdiObjectData> GdiStockData(int index)
{
    struct Stock
    {
        std::shared_ptr<GdiObjectData> data;
        std::unique_ptr<CGdiObject> wrapper;
    };
    static auto& stock = *new std::array<Stock, 18>;
    // A mutex of its own guards the slots. The registry mutex is taken inside it, through MakeData
    // and Attach, so code holding the registry mutex should not call in here, or two threads could
    // block each other.
    static auto& mutex = *new std::recursive_mutex;
    if (index < 0 || index >= int(stock.size()))
        return nullptr;
    std::lock_guard lock(mutex);
    Stock& s = stock[std::size_t(index)];
    if (!s.data)
    {
        s.data = MakeStock(index);
        if (!s.data)
            return nullptr;
        s.data->stock = true;
        s.wrapper = NewWrapper(s.data->type);
        s.wrapper->Attach(s.data.get());
        // Attach does not claim stock data, so the owner is set by hand. GdiWrapperFor then
        // returns this lasting wrapper instead of a temporary one that DeleteTempMap would
        // destroy.
        s.data->owner = s.wrapper.get();
    }
    return s.data;
}

HGDIOBJ GetStockObject(int nIndex)
{
    // The returned raw pointer stays valid after the temporary reference ends because the stock
    // slot holds its own.
    return GdiStockData(nIndex).get();
}

// An index out of range gives 0, which is also the value of black, so the result alone does not
// tell the two apart.
DWORD GetSysColor(int nIndex)
{
    if (nIndex < 0 || nIndex >= int(kClassicColors.size()))
        return 0;
    return SysColors().colors[std::size_t(nIndex)];
}

// Returns the shared brush for a system colour, or null when the index is out of range. Repeated
// calls give the same handle.
HBRUSH GetSysColorBrush(int nIndex)
{
    if (nIndex < 0 || nIndex >= int(kClassicColors.size()))
        return nullptr;
    auto& slot = SysColors().brushes[std::size_t(nIndex)];
    if (!slot)
    {
        slot = MakeData<GdiBrushData>();
        // Marked as stock so that DeleteObject reports success without touching it and no wrapper
        // becomes its owner.
        slot->stock = true;
        slot->logBrush.lbStyle = BS_SOLID;
        slot->logBrush.lbColor = GetSysColor(nIndex);
    }
    return slot.get();
}

void GdiSetSysColor(int nIndex, COLORREF color)
{
    if (nIndex < 0 || nIndex >= int(kClassicColors.size()))
        return;
    SysColors().colors[std::size_t(nIndex)] = color;
    // A brush that was already handed out is recoloured in place, so its handle stays valid and
    // paints with the new colour. If none exists yet, nothing is created, and GetSysColorBrush
    // will read the new colour later.
    if (auto& slot = SysColors().brushes[std::size_t(nIndex)])
        slot->logBrush.lbColor = color;
}

void GdiResetSysColors()
{
    // Going through GdiSetSysColor rather than copying the table makes the existing brushes follow
    // as well.
    for (int i = 0; i < int(kClassicColors.size()); ++i)
        GdiSetSysColor(i, kClassicColors[std::size_t(i)]);
}

// ---- CGdiObject -----------------------------------------------------------

CGdiObject::~CGdiObject()
{
    // Clears the back pointer only when it points here. A wrapper that merely shares the data,
    // such as a temporary or one holding a stock object, must leave the real owner in place.
    if (m_data && m_data->owner == this)
        m_data->owner = nullptr;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    return GdiWrapperFor(GdiLookup(hObject));
}

// Destroys this thread's temporary wrappers, and with them any data that nothing else holds.
// Pointers obtained from FromHandle for ownerless data must not be used after this.
void CGdiObject::DeleteTempMap()
{
    t_temp.wrappers.clear();
}

// Common last step of the create methods. The object held before is released first, even if data
// is null, in which case the wrapper ends up empty. That is why the creators check their arguments
// before calling it: a refused argument leaves the current object as it was.
BOOL CGdiObject::SetData(std::shared_ptr<GdiObjectData> data)
{
    DeleteObject();
    if (!data)
        return FALSE;
    m_data = std::move(data);
    m_hObject = m_data.get();
    if (!m_data->stock)
        m_data->owner = this;
    return TRUE;
}

// Takes over a handle. Loose data moves out of the loose map, which ends its ownerless state;
// other live data is shared. The call fails for a null or unknown handle and then leaves the
// current object alone.
BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (!hObject)
        return FALSE;
    std::shared_ptr<GdiObjectData> data;
    {
        std::lock_guard lock(RegistryMutex());
        auto it = Loose().find(hObject);
        if (it != Loose().end())
        {
            // The reference is copied before the entry is erased; otherwise the loose map could be
            // the last holder and the data would die here.
            data = it->second;
            Loose().erase(it);
        }
    }
    if (!data)
        data = GdiLookup(hObject);
    if (!data)
        return FALSE;
    // Attaching the handle already held must not release it first, so only a different object is
    // let go.
    if (m_data != data)
        DeleteObject();
    m_data = std::move(data);
    m_hObject = m_data.get();
    // An existing owner is kept, so a second wrapper attached to the same handle only shares the
    // data and does not take it over.
    if (!m_data->stock && !m_data->owner)
        m_data->owner = this;
    return TRUE;
}

// Gives up the object but keeps the handle usable: data that is not stock goes to the loose map
// before m_data is reset, or the returned handle could already be dead. The caller should later
// attach it or pass it to DeleteObject. An empty wrapper returns its null handle.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (m_data)
    {
        if (m_data->owner == this)
            m_data->owner = nullptr;
        if (!m_data->stock)
            GdiAddLooseHandle(m_data);
    }
    m_data.reset();
    m_hObject = nullptr;
    return h;
}

// Drops this wrapper's reference only. The data is freed once no other holder is left, for example
// a device context or a temporary wrapper that shares it.
BOOL CGdiObject::DeleteObject()
{
    if (!m_data)
        return FALSE;
    if (m_data->owner == this)
        m_data->owner = nullptr;
    m_data.reset();
    m_hObject = nullptr;
    return TRUE;
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    // Fetched before the old object is released, so an unknown index leaves the wrapper unchanged.
    auto data = GdiStockData(nIndex);
    if (!data)
        return FALSE;
    DeleteObject();
    // The owner field is not touched: it belongs to the wrapper kept beside the stock data, and
    // many wrappers may share one stock object.
    m_data = data;
    m_hObject = data.get();
    return TRUE;
}

UINT CGdiObject::GetObjectType() const
{
    return m_data ? m_data->type : 0;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObject(m_hObject, nCount, lpObject);
}

UINT GetObjectType(HGDIOBJ hObject)
{
    auto data = GdiLookup(hObject);
    return data ? data->type : 0;
}

// Copies the record that describes an object and returns the number of bytes. With a null lpObject
// it returns the full size of the record, so a caller can size a buffer first. Unknown handles and
// types without a record, such as regions, give 0.
int GetObject(HGDIOBJ hObject, int nCount, LPVOID lpObject)
{
    auto data = GdiLookup(hObject);
    if (!data)
        return 0;
    auto copy = [&](const void* record, int size) {
        if (!lpObject)
            return size;
        // A smaller buffer gets the leading part of the record only, and a zero or negative count
        // copies nothing.
        int n = std::min(nCount, size);
        if (n <= 0)
            return 0;
        std::memcpy(lpObject, record, std::size_t(n));
        return n;
    };
    switch (data->type)
    {
    case OBJ_PEN: return copy(&static_cast<GdiPenData&>(*data).logPen, sizeof(LOGPEN));
    case OBJ_BRUSH: return copy(&static_cast<GdiBrushData&>(*data).logBrush, sizeof(LOGBRUSH));
    case OBJ_FONT: return copy(&static_cast<GdiFontData&>(*data).logFont, sizeof(LOGFONT));
    case OBJ_BITMAP:
    {
        auto& b = static_cast<GdiBitmapData&>(*data);
        BITMAP bm{};
        bm.bmType = 0;
        bm.bmWidth = b.image.width();
        bm.bmHeight = b.image.height();
        bm.bmPlanes = 1;
        bm.bmBitsPixel = WORD(b.bitsPixel);
        // Rows are padded to whole 16-bit words: 10 pixels at 1 bit give (10 + 15) / 16 = 1 word,
        // so 2 bytes, and at 24 bits (240 + 15) / 16 = 15 words, so 30 bytes. RowBytes uses the
        // same sum, which keeps this size in step with GetBitmapBits.
        bm.bmWidthBytes = ((bm.bmWidth * b.bitsPixel + 15) / 16) * 2;
        bm.bmBits = nullptr;
        return copy(&bm, sizeof(BITMAP));
    }
    default: return 0;
    }
}

// Handles three cases in turn: loose data is dropped from its map, stock data is left alone but
// reported as deleted, and owned data is released through its wrapper so that the wrapper does not
// keep a handle to it.
BOOL DeleteObject(HGDIOBJ hObject)
{
    if (!hObject)
        return FALSE;
    {
        std::lock_guard lock(RegistryMutex());
        auto it = Loose().find(hObject);
        if (it != Loose().end())
        {
            // Moved out first so the data is released after the map entry has gone. keep ends
            // before the lock does, so the data's destructor may run with the mutex held.
            auto keep = std::move(it->second);
            Loose().erase(it);
            return TRUE;
        }
    }
    auto data = GdiLookup(hObject);
    if (!data)
        return FALSE;
    if (data->stock)
        return TRUE;
    if (data->owner)
        return data->owner->DeleteObject();
    return TRUE;
}

// ---- CPen ------------------------------------------------------------------

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    LOGPEN lp{};
    lp.lopnStyle = UINT(nPenStyle);
    lp.lopnWidth = POINT{nWidth, 0};
    lp.lopnColor = crColor;
    return CreatePenIndirect(&lp);
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen)
{
    // The mask ignores flag bits outside the style field, so only the line style itself is
    // compared with the last one accepted.
    if (!lpLogPen || (lpLogPen->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME)
        return FALSE;
    auto data = MakeData<GdiPenData>();
    data->logPen = *lpLogPen;
    if (data->logPen.lopnWidth.x < 0)
        data->logPen.lopnWidth.x = data->logPen.lopnWidth.x == INT_MIN ? INT_MAX : -data->logPen.lopnWidth.x;
    return SetData(data);
}

int CPen::GetLogPen(LOGPEN* pLogPen) const
{
    return GetObject(sizeof(LOGPEN), pLogPen);
}

// ---- CBrush ----------------------------------------------------------------

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    LOGBRUSH lb{BS_SOLID, crColor, 0};
    return CreateBrushIndirect(&lb);
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    // A negative index turns into a very large unsigned value, which the range check in
    // CreateBrushIndirect refuses.
    LOGBRUSH lb{BS_HATCHED, crColor, std::uintptr_t(nIndex)};
    return CreateBrushIndirect(&lb);
}

// Makes a brush from a snapshot of the bitmap. It fails for a null wrapper, a handle that is no
// live bitmap, or an empty image, and the current brush is then kept.
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    if (!pBitmap)
        return FALSE;
    auto source = GdiLookupAs<GdiBitmapData>(pBitmap->m_hObject, OBJ_BITMAP);
    if (!source || source->image.isNull())
        return FALSE;
    auto data = MakeData<GdiBrushData>();
    data->logBrush.lbStyle = BS_PATTERN;
    auto copy = MakeData<GdiBitmapData>();
    // A deep copy of the pixels, so drawing on the bitmap later, or deleting it, does not change
    // the brush.
    copy->image = source->image.copy();
    copy->mono = source->mono;
    copy->bitsPixel = source->bitsPixel;
    data->pattern = copy;
    // Only the value of the source handle is recorded, for callers that read the LOGBRUSH back. It
    // does not keep the source alive; painting data is in pattern.
    data->logBrush.lbHatch = std::uintptr_t(pBitmap->m_hObject);
    return SetData(data);
}

BOOL CBrush::CreatePatternBrush(const BYTE rows[8], COLORREF clr0, COLORREF clr1)
{
    if (!rows)
        return FALSE;
    auto bitmap = GdiNewBitmap(8, 8, false);
    if (!bitmap)
        return FALSE;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bitmap->image.setPixel(x, y, GdiToRgb(((rows[y] >> (7 - x)) & 1) ? clr1 : clr0));
    bitmap->bitsPixel = 32;
    auto data = MakeData<GdiBrushData>();
    data->logBrush.lbStyle = BS_PATTERN;
    data->pattern = bitmap;
    return SetData(data);
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    if (!lpLogBrush)
        return FALSE;
    // Must come before the range check, since BS_PATTERN is greater than BS_HATCHED and would be
    // refused there. For this style lbHatch carries a bitmap handle rather than a hatch index.
    if (lpLogBrush->lbStyle == BS_PATTERN)
        return CreatePatternBrush(CBitmap::FromHandle(reinterpret_cast<HBITMAP>(lpLogBrush->lbHatch)));
    if (lpLogBrush->lbStyle > BS_HATCHED)
        return FALSE;
    if (lpLogBrush->lbStyle == BS_HATCHED && lpLogBrush->lbHatch > std::uintptr_t(HS_DIAGCROSS))
        return FALSE;
    auto data = MakeData<GdiBrushData>();
    data->logBrush = *lpLogBrush;
    return SetData(data);
}

BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    if (nIndex < 0 || nIndex >= int(kClassicColors.size()))
        return FALSE;
    // This is an ordinary brush in the colour of the moment. Unlike the shared one from
    // GetSysColorBrush, it does not follow later calls to GdiSetSysColor.
    return CreateSolidBrush(GetSysColor(nIndex));
}

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const
{
    return GetObject(sizeof(LOGBRUSH), pLogBrush);
}

// ---- CFont -----------------------------------------------------------------

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    if (!lpLogFont)
        return FALSE;
    auto data = MakeData<GdiFontData>();
    data->logFont = *lpLogFont;
    // The stored face may lack its terminating zero; the copy used here has one.
    data->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    return SetData(data);
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
                       BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic;
    lf.lfUnderline = bUnderline;
    lf.lfStrikeOut = cStrikeOut;
    lf.lfCharSet = nCharSet;
    lf.lfOutPrecision = nOutPrecision;
    lf.lfClipPrecision = nClipPrecision;
    lf.lfQuality = nQuality;
    lf.lfPitchAndFamily = nPitchAndFamily;
    if (lpszFacename)
        std::strncpy(lf.lfFaceName, lpszFacename, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// nPointSize is in tenths of a point, so 120 asks for 12 points. The size travels in lfHeight
// until CreatePointFontIndirect turns it into logical units.
BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = nPointSize;
    if (lpszFaceName)
        std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    if (!lpLogFont)
        return FALSE;
    LOGFONT lf = *lpLogFont;
    int dpi = pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : 96;
    // A point is 1/72 inch and the size is in tenths, hence 720. For 120 at 96 dpi this gives 96 *
    // 120 / 720 = 16 pixels; without a DC the final lfHeight is -16.
    POINT pt{0, MulDiv(dpi, lf.lfHeight, 720)};
    POINT origin{0, 0};
    if (pDC)
    {
        pDC->DPtoLP(&pt);
        // The origin is converted too and subtracted below, so that a shifted window or viewport
        // origin does not add to the height and only the scale remains.
        pDC->DPtoLP(&origin);
    }
    // The difference is taken in 64 bits and capped at INT_MAX, so neither the subtraction nor the
    // negation can overflow. The negative sign asks for character height.
    lf.lfHeight = LONG(-std::min<std::int64_t>(std::abs(std::int64_t(pt.y) - origin.y), INT_MAX));
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    return GetObject(sizeof(LOGFONT), pLogFont);
}

// ---- CBitmap ---------------------------------------------------------------

std::shared_ptr<GdiBitmapData> GdiNewBitmap(int width, int height, bool mono)
{
    auto data = MakeData<GdiBitmapData>();
    data->image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    if (data->image.isNull())
        return nullptr;
    data->image.fill(0xFF000000u);
    data->mono = mono;
    data->bitsPixel = mono ? 1 : 32;
    return data;
}

namespace
{
// Bytes in one row of device-dependent bits, padded to 16 bits: 17 pixels at 1 bit need 2 words,
// so 4 bytes. ReadBits and WriteBits must share this layout, or bits read from a bitmap could not
// be set again.
int RowBytes(int width, int bits)
{
    return ((width * bits + 15) / 16) * 2;
}

// Loads packed rows, top row first, into the image. Input that ends early stops the copy at the
// first incomplete pixel and leaves the remaining pixels as they were.
void ReadBits(GdiBitmapData& b, const BYTE* bits, std::size_t count)
{
    const int w = b.image.width(), h = b.image.height();
    const int row = RowBytes(w, b.bitsPixel);
    for (int y = 0; y < h; ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(b.image.scanLine(y));
        for (int x = 0; x < w; ++x)
        {
            std::size_t at;
            QRgb value;
            if (b.bitsPixel == 1)
            {
                at = std::size_t(y) * std::size_t(row) + std::size_t(x / 8);
                if (at >= count)
                    return;
                // The leftmost pixel is the highest bit of its byte: x = 10 uses byte 1 and bit 7
                // - 2 = 5. A set bit becomes white, a clear one black.
                value = (bits[at] >> (7 - x % 8)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
            }
            else
            {
                const int bytes = b.bitsPixel / 8;
                at = std::size_t(y) * std::size_t(row) + std::size_t(x * bytes);
                if (at + std::size_t(bytes) > count)
                    return;
                // Bytes come in the order blue, green, red. At 32 bits the fourth byte is skipped,
                // and qRgb makes the pixel opaque.
                value = qRgb(bits[at + 2], bits[at + 1], bits[at]);
            }
            line[x] = value;
        }
    }
}

// The reverse of ReadBits. It returns the number of bytes filled, which is the smaller of count
// and the size of the whole bitmap.
DWORD WriteBits(const GdiBitmapData& b, BYTE* bits, std::size_t count)
{
    const int w = b.image.width(), h = b.image.height();
    const int row = RowBytes(w, b.bitsPixel);
    const std::size_t total = std::min(count, std::size_t(row) * std::size_t(h));
    // Cleared first because the loops below do not write everything: row padding, the fourth byte
    // of 32-bit pixels and a pixel cut off by the end of the buffer stay zero, and mono bits are
    // only ever set.
    std::memset(bits, 0, total);
    for (int y = 0; y < h; ++y)
    {
        auto* line = reinterpret_cast<const QRgb*>(b.image.constScanLine(y));
        for (int x = 0; x < w; ++x)
        {
            if (b.bitsPixel == 1)
            {
                std::size_t at = std::size_t(y) * std::size_t(row) + std::size_t(x / 8);
                if (at >= total)
                    return DWORD(total);
                if (qRed(line[x]))
                    bits[at] = BYTE(bits[at] | (0x80 >> (x % 8)));
            }
            else
            {
                const int bytes = b.bitsPixel / 8;
                std::size_t at = std::size_t(y) * std::size_t(row) + std::size_t(x * bytes);
                if (at + std::size_t(bytes) > total)
                    return DWORD(total);
                bits[at] = BYTE(qBlue(line[x]));
                bits[at + 1] = BYTE(qGreen(line[x]));
                bits[at + 2] = BYTE(qRed(line[x]));
            }
        }
    }
    return DWORD(total);
}

// Bitmaps larger than this are refused rather than allocated.
constexpr qint64 kMaxPixels = 64ll * 1024 * 1024;

std::map<UINT, QImage>& BitmapResources()
{
    static std::map<UINT, QImage> table;
    return table;
}
std::mutex& ResourceMutex()
{
    static auto* m = new std::mutex;
    return *m;
}

// Converts a decoded image to the 32-bit form that the bitmap code works on. The depth reported
// later stays 24 if the source had 24 bits, is 1 for mono, and is 32 otherwise.
std::shared_ptr<GdiBitmapData> BitmapFromImage(const QImage& image, bool mono)
{
    if (image.isNull())
        return nullptr;
    auto data = MakeData<GdiBitmapData>();
    data->image = image.convertToFormat(QImage::Format_RGB32);
    data->mono = mono;
    data->bitsPixel = mono ? 1 : (image.depth() == 24 ? 24 : 32);
    if (mono)
    {
        for (int y = 0; y < data->image.height(); ++y)
        {
            auto* line = reinterpret_cast<QRgb*>(data->image.scanLine(y));
            for (int x = 0; x < data->image.width(); ++x)
                line[x] = GdiMonoOf(line[x]);
        }
    }
    return data;
}

// An uncompressed ".bmp" whose pixel rows would run past the end of the file
// is refused before its image is allocated.
bool BmpRowsFit(QIODevice* device)
{
    // peek leaves the read position alone, so the image reader still starts at the beginning of
    // the file.
    const QByteArray head = device->peek(34);
    if (head.size() < 26 || !head.startsWith("BM"))
        return true; // the reader decides
    auto u16 = [&](int at) { return quint32(quint8(head[at])) | quint32(quint8(head[at + 1])) << 8; };
    // A field that lies beyond the bytes read counts as 0, which keeps the access inside the
    // buffer for short headers.
    auto u32 = [&](int at) { return at + 4 <= head.size() ? u16(at) | u16(at + 2) << 16 : 0u; };
    const quint32 dataOffset = u32(10), headerSize = u32(14);
    qint64 width, height;
    quint32 bits, compression = 0;
    // The short 12-byte header stores its sizes as 16-bit values and has no compression field, so
    // 26 bytes are enough for it. The longer ones need all 34.
    if (headerSize == 12)
    {
        width = u16(18);
        height = u16(20);
        bits = u16(24);
    }
    else
    {
        if (head.size() < 34)
            return true;
        width = qint32(u32(18));
        // The height may be negative, which in this format means rows stored from the top down.
        // The checks below therefore use absolute values, taken in 64 bits so that the lowest
        // 32-bit value has one.
        height = qint32(u32(22));
        bits = u16(28);
        compression = u32(30);
    }
    // This limit also keeps the sum below in range: 2^24 pixels at up to 65,535 bits give rows
    // under 2^38 bytes, and times 2^24 rows that stays below 2^62.
    if (std::abs(width) > (1 << 24) || std::abs(height) > (1 << 24))
        return false;
    if (compression != 0 && compression != 3) // run-length data is checked by the reader
        return true;
    // Rows in a file are padded to 32 bits, unlike the 16 bits of RowBytes: 10 pixels at 24 bits
    // take (240 + 31) / 32 = 8 units, so 32 bytes.
    const qint64 row = ((std::abs(width) * bits + 31) / 32) * 4;
    return row * std::abs(height) <= device->size() - qint64(dataOffset);
}

QImage ReadBmp(QIODevice* device)
{
    if (!BmpRowsFit(device))
        return {};
    QImageReader reader(device, "bmp");
    // The size is asked for before read() decodes the pixels, so an image over the limit is turned
    // down without allocating it.
    QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPixels)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}
} // namespace

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    if (nWidth <= 0 || nHeight <= 0 || qint64(nWidth) * nHeight > kMaxPixels || nPlanes > 1)
        return FALSE;
    const bool mono = nBitcount == 1;
    auto data = GdiNewBitmap(nWidth, nHeight, mono);
    if (!data)
        return FALSE;
    // Sets the row layout that ReadBits uses next, so it has to be done before the call. The image
    // itself stays 32-bit.
    data->bitsPixel = mono ? 1 : (nBitcount == 24 ? 24 : 32);
    if (lpBits)
        ReadBits(*data, static_cast<const BYTE*>(lpBits),
                 std::size_t(RowBytes(nWidth, data->bitsPixel)) * std::size_t(nHeight));
    return SetData(data);
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* lpBitmap)
{
    if (!lpBitmap)
        return FALSE;
    return CreateBitmap(lpBitmap->bmWidth, lpBitmap->bmHeight, lpBitmap->bmPlanes,
                        lpBitmap->bmBitsPixel, lpBitmap->bmBits);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0 || qint64(nWidth) * nHeight > kMaxPixels)
        return FALSE;
    // The bitmap is mono only if the DC has a device that is monochrome; without a DC or device it
    // is a colour bitmap.
    bool mono = pDC && pDC->GetDevice() && pDC->GetDevice()->IsMonochrome();
    auto data = GdiNewBitmap(nWidth, nHeight, mono);
    return data ? SetData(data) : FALSE;
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    QImage image;
    {
        std::lock_guard lock(ResourceMutex());
        auto it = BitmapResources().find(nIDResource);
        if (it == BitmapResources().end())
            return FALSE;
        // Only the image is copied under the lock; QImage shares its pixels, so this is cheap, and
        // the conversion runs after the lock is released.
        image = it->second;
    }
    auto data = BitmapFromImage(image, image.depth() == 1);
    return data ? SetData(data) : FALSE;
}

// Loads a bitmap and replaces colours in it. Without a map, the black, two greys and white of
// classic button images become the current system colours. These are fixed at load time, so a
// later colour change needs a new load.
BOOL CBitmap::LoadMappedBitmap(UINT nIDBitmap, UINT /*nFlags*/, LPCOLORMAP lpColorMap, int nMapSize)
{
    if (!LoadBitmap(nIDBitmap))
        return FALSE;
    std::vector<COLORMAP> map;
    if (lpColorMap && nMapSize > 0)
        map.assign(lpColorMap, lpColorMap + nMapSize);
    else
        map = {{RGB(0, 0, 0), GetSysColor(COLOR_BTNTEXT)},
               {RGB(128, 128, 128), GetSysColor(COLOR_BTNSHADOW)},
               {RGB(192, 192, 192), GetSysColor(COLOR_BTNFACE)},
               {RGB(255, 255, 255), GetSysColor(COLOR_BTNHIGHLIGHT)}};
    auto& image = std::static_pointer_cast<GdiBitmapData>(GetData())->image;
    for (int y = 0; y < image.height(); ++y)
    {
        // scanLine on a non-const image detaches it from shared pixels, so the registered resource
        // keeps its original colours for the next load.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            for (const COLORMAP& m : map)
                if (GdiFromRgb(line[x]) == m.from)
                {
                    line[x] = GdiToRgb(m.to);
                    // The first match wins and the search ends, so a colour just written is not
                    // mapped a second time by a later entry.
                    break;
                }
    }
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    return GetObject(sizeof(BITMAP), pBitMap);
}

CSize CBitmap::GetBitmapDimension() const
{
    auto data = std::static_pointer_cast<GdiBitmapData>(GetData());
    return data ? data->dimension : CSize();
}

// Stores a size that is separate from the pixel size and does not scale the image. The previous
// value is returned, or an empty CSize when there is no bitmap.
CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight)
{
    auto data = std::static_pointer_cast<GdiBitmapData>(GetData());
    if (!data)
        return CSize();
    CSize old = data->dimension;
    data->dimension = CSize(nWidth, nHeight);
    return old;
}

DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const
{
    auto data = std::static_pointer_cast<GdiBitmapData>(GetData());
    if (!data || !lpBits)
        return 0;
    return WriteBits(*data, static_cast<BYTE*>(lpBits), dwCount);
}

DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits)
{
    auto data = std::static_pointer_cast<GdiBitmapData>(GetData());
    if (!data || !lpBits)
        return 0;
    ReadBits(*data, static_cast<const BYTE*>(lpBits), dwCount);
    return dwCount;
}

// Decodes a bitmap file held in memory and registers it under nID, replacing an earlier entry.
// Data that cannot be read leaves the table unchanged, so callers can check with
// AfxHasBitmapResource.
void AfxRegisterBitmapResource(UINT nID, const BYTE* bmpFile, std::size_t size)
{
    if (!bmpFile || size == 0)
        return;
    QByteArray bytes(reinterpret_cast<const char*>(bmpFile), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage image = ReadBmp(&buffer);
    if (image.isNull())
        return;
    std::lock_guard lock(ResourceMutex());
    BitmapResources()[nID] = image;
}

// Registers an image from an array of nWidth * nHeight colours, row by row from the top and
// without padding: in a 4-pixel-wide image, x = 1, y = 2 is element 9.
void AfxRegisterBitmapResource(UINT nID, int nWidth, int nHeight, const COLORREF* pixels)
{
    if (!pixels || nWidth <= 0 || nHeight <= 0 || qint64(nWidth) * nHeight > kMaxPixels)
        return;
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            image.setPixel(x, y, GdiToRgb(pixels[std::size_t(y) * std::size_t(nWidth) + std::size_t(x)]));
    std::lock_guard lock(ResourceMutex());
    BitmapResources()[nID] = image;
}

BOOL AfxHasBitmapResource(UINT nID)
{
    std::lock_guard lock(ResourceMutex());
    return BitmapResources().count(nID) != 0;
}

void AfxResetBitmapResources()
{
    std::lock_guard lock(ResourceMutex());
    BitmapResources().clear();
}

// Restores the colours, including those of brushes already handed out, empties the resource table
// and destroys the calling thread's temporary wrappers. Stock objects and loose handles remain.
void AfxResetGdiState()
{
    GdiResetSysColors();
    AfxResetBitmapResources();
    CGdiObject::DeleteTempMap();
}

// Loads a bitmap from a file or from the registered resources and returns a loose handle, which
// the caller must attach or delete. Other image types, a missing source or an unreadable file give
// null.
HANDLE LoadImage(HINSTANCE, LPCTSTR lpszName, UINT uType, int cx, int cy, UINT fuLoad)
{
    if (uType != IMAGE_BITMAP || !lpszName)
        return nullptr;
    QImage image;
    if (fuLoad & LR_LOADFROMFILE)
    {
        // With the file flag lpszName must be real text. A resource number packed into the pointer
        // would be read as an address by fromUtf8.
        if (IS_INTRESOURCE(lpszName))
            return nullptr;
        QFile file(QString::fromUtf8(lpszName));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        image = ReadBmp(&file);
    }
    else if (IS_INTRESOURCE(lpszName))
    {
        std::lock_guard lock(ResourceMutex());
        auto it = BitmapResources().find(UINT(reinterpret_cast<std::uintptr_t>(lpszName)));
        if (it != BitmapResources().end())
            image = it->second;
    }
    if (image.isNull())
        return nullptr;
    if ((cx > 0 || cy > 0) && !(fuLoad & LR_DEFAULTSIZE))
        image = image.scaled(cx > 0 ? cx : image.width(), cy > 0 ? cy : image.height());
    auto data = BitmapFromImage(image, (fuLoad & LR_MONOCHROME) || image.depth() == 1);
    return GdiAddLooseHandle(data);
}

// ---- CRgn ------------------------------------------------------------------

namespace
{
// Builds a region from corners given in any order. Right and bottom edges are exclusive as in GDI,
// while QRect built from two points includes both, hence the - 1: (0, 0, 10, 10) covers 0 to 9.
// Equal edges give an invalid QRect and so an empty region.
QRegion RectRegion(int x1, int y1, int x2, int y2)
{
    QRect r(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    return r.isValid() ? QRegion(r) : QRegion();
}

// Gives the GDI result code for a region: empty, a single rectangle, or anything needing more
// rectangles.
int RegionKind(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

static std::shared_ptr<GdiRegionData> RegionOf(const CRgn* rgn)
{
    return rgn ? GdiLookupAs<GdiRegionData>(rgn->m_hObject, OBJ_REGION) : nullptr;
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    auto data = MakeData<GdiRegionData>();
    data->region = RectRegion(x1, y1, x2, y2);
    return SetData(data);
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    return lpRect && CreateRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    auto data = MakeData<GdiRegionData>();
    QRect r(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    // A degenerate box yields an empty region, and the creation still succeeds.
    data->region = r.isValid() ? QRegion(r, QRegion::Ellipse) : QRegion();
    return SetData(data);
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect)
{
    return lpRect && CreateEllipticRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nPolyFillMode)
{
    int one[1] = {nCount};
    return CreatePolyPolygonRgn(lpPoints, one, 1, nPolyFillMode);
}

// lpPoints holds the points of all polygons one after another, and lpPolyCounts says how many
// belong to each. The fill rule applies within one polygon; the results are then united.
BOOL CRgn::CreatePolyPolygonRgn(const POINT* lpPoints, const int* lpPolyCounts, int nCount, int nPolyFillMode)
{
    if (!lpPoints || !lpPolyCounts || nCount <= 0)
        return FALSE;
    const Qt::FillRule rule = nPolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    auto data = MakeData<GdiRegionData>();
    const POINT* p = lpPoints;
    for (int i = 0; i < nCount; ++i)
    {
        // A negative count ends the call before SetData, so the region held so far is kept.
        if (lpPolyCounts[i] < 0)
            return FALSE;
        QPolygon polygon;
        // p runs on across polygons, so one with fewer than three points is skipped as a shape but
        // its points are still used up.
        for (int k = 0; k < lpPolyCounts[i]; ++k, ++p)
            polygon << QPoint(p->x, p->y);
        if (polygon.size() >= 3)
            data->region = data->region.united(QRegion(polygon, rule));
    }
    return SetData(data);
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    // The rounded corners are cut with ellipses of x3 by y3.
    auto data = MakeData<GdiRegionData>();
    QRegion box = RectRegion(x1, y1, x2, y2);
    const int l = std::min(x1, x2), t = std::min(y1, y2), r = std::max(x1, x2), b = std::max(y1, y2);
    // An ellipse cannot be larger than the box, so its size is capped at the box width and height.
    // If either size is 1 or less, the plain rectangle is used.
    const int ew = std::min(std::abs(x3), r - l), eh = std::min(std::abs(y3), b - t);
    if (ew > 1 && eh > 1)
    {
        // A cross of two rectangles covers all but the corners, and four ellipses fill these in.
        // For (0, 0, 100, 50) with 20 by 10 corners, the cross is x 10 to 90 at full height plus y
        // 5 to 45 at full width.
        QRegion inner = RectRegion(l + ew / 2, t, r - ew / 2, b).united(RectRegion(l, t + eh / 2, r, b - eh / 2));
        inner = inner.united(QRegion(QRect(l, t, ew, eh), QRegion::Ellipse));
        inner = inner.united(QRegion(QRect(r - ew, t, ew, eh), QRegion::Ellipse));
        inner = inner.united(QRegion(QRect(l, b - eh, ew, eh), QRegion::Ellipse));
        inner = inner.united(QRegion(QRect(r - ew, b - eh, ew, eh), QRegion::Ellipse));
        box = box.intersected(inner);
    }
    data->region = box;
    return SetData(data);
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    if (auto data = RegionOf(this))
        data->region = RectRegion(x1, y1, x2, y2);
}

// Combines two regions into this one, which must already hold a region, since its data is
// overwritten rather than created. pRgn2 may be null only for RGN_COPY.
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    auto self = RegionOf(this);
    auto a = RegionOf(pRgn1);
    auto b = RegionOf(pRgn2);
    if (!self || !a || (nCombineMode != RGN_COPY && !b))
        return ERROR;
    QRegion result;
    switch (nCombineMode)
    {
    case RGN_AND: result = a->region.intersected(b->region); break;
    case RGN_OR: result = a->region.united(b->region); break;
    case RGN_XOR: result = a->region.xored(b->region); break;
    case RGN_DIFF: result = a->region.subtracted(b->region); break;
    case RGN_COPY: result = a->region; break;
    default: return ERROR;
    }
    // Stored only after the result is complete, so this region may also be one of the operands,
    // and an unknown mode leaves it unchanged.
    self->region = result;
    return RegionKind(result);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc)
{
    return CombineRgn(pRgnSrc, nullptr, RGN_COPY);
}

BOOL CRgn::EqualRgn(const CRgn* pRgn) const
{
    auto a = RegionOf(this);
    auto b = RegionOf(pRgn);
    return a && b && a->region == b->region;
}

int CRgn::OffsetRgn(int x, int y)
{
    auto data = RegionOf(this);
    if (!data)
        return ERROR;
    data->region.translate(x, y);
    return RegionKind(data->region);
}

int CRgn::GetRgnBox(LPRECT lpRect) const
{
    auto data = RegionOf(this);
    if (!data || !lpRect)
        return ERROR;
    QRect r = data->region.boundingRect();
    if (data->region.isEmpty())
        *lpRect = RECT{0, 0, 0, 0};
    else
        *lpRect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    return RegionKind(data->region);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    auto data = RegionOf(this);
    return data && data->region.contains(QPoint(x, y));
}

// True as soon as any part of the rectangle overlaps the region; it need not lie fully inside. An
// empty rectangle overlaps nothing.
BOOL CRgn::RectInRegion(LPCRECT lpRect) const
{
    auto data = RegionOf(this);
    if (!data || !lpRect)
        return FALSE;
    QRegion r = RectRegion(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    return data->region.intersects(r);
}
