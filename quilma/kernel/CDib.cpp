/*
 * Loads a bitmap from a resource or a file, draws it, and stores it by file name, so reading a
 * record loads the image again from disk. Each load starts with Clear, and m_loaded decides
 * whether Draw does anything. Objects register with the garbage collector when constructed and
 * release themselves when destroyed. A separate function draws a bitmap with one colour left out,
 * using a mask and two raster operations.
 */
#include "quilma/kernel/CDib.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/ExchangeIO.h"

#include <filesystem>
#include <system_error>

IMPLEMENT_SERIAL(CDib, CBitmap, VERSIONABLE_SCHEMA | 1)

void* CDib::operator new(std::size_t size)
{
    return GarbageCollector::AllocateTracked(size);
}

void CDib::operator delete(void* p) noexcept
{
    GarbageCollector::FreeTracked(p);
}

CDib::CDib()
{
    // Storage from this class's operator new is tracked, and the claim tells such an object from
    // one on the stack or inside another; the kind registered depends on it.
    const bool onHeap = GarbageCollector::ClaimTracked(this);
    GarbageCollector::GetInstance()->Register(this, onHeap ? GarbageCollector::kindObject
                                                           : GarbageCollector::kindReleased);
}

CDib::~CDib()
{
    Clear();
    GarbageCollector::GetInstance()->Release(this);
}

// Leaves m_fileName alone; each loader sets or empties it itself.
void CDib::Clear()
{
    m_loaded = FALSE;
    m_bitmap = BITMAP{};
    DeleteObject();
}

BOOL CDib::LoadFromResource(UINT id)
{
    // A resource image has no file name, so storing it writes an empty one, and reading that back
    // loads no file.
    m_fileName.Empty();
    Clear();
    m_loaded = LoadBitmap(id);
    if (m_loaded)
        GetBitmap(&m_bitmap);
    return m_loaded;
}

// The path is a copy, so passing the object's own m_fileName is fine. After a failure the name is
// empty and nothing is loaded.
BOOL CDib::LoadFromFile(CString path)
{
    Clear();
    // The path comes from a file: only a regular file is opened (a pipe or a
    // device would block or never end).
    std::error_code error;
    // With the error argument, a missing or unreadable path gives false instead of an exception.
    const bool regular = !path.IsEmpty() && std::filesystem::is_regular_file(path.GetString(), error);
    HANDLE handle = nullptr;
    if (regular)
        handle = LoadImage(nullptr, path.GetString(), IMAGE_BITMAP, 0, 0,
                           LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
    m_loaded = handle != nullptr && Attach(handle);
    if (m_loaded)
    {
        m_fileName = path;
        GetBitmap(&m_bitmap);
    }
    else
    {
        m_fileName.Empty();
    }
    return m_loaded;
}

BOOL CDib::Draw(CDC* dc, CRect* destination, CRect* source)
{
    if (!m_loaded || dc == nullptr)
        return FALSE;
    const CRect whole(0, 0, m_bitmap.bmWidth, m_bitmap.bmHeight);
    // A null rectangle means the whole bitmap: with both null, a 32 by 32 image lands at 0,0 in
    // its own size.
    const CRect to = destination != nullptr ? *destination : whole;
    const CRect from = source != nullptr ? *source : whole;
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* old = memory.SelectObject(this);
    dc->StretchBlt(to.left, to.top, to.Width(), to.Height(), &memory, from.left, from.top, from.Width(),
                   from.Height(), SRCCOPY);
    // The bitmap must leave the memory DC before that DC goes, since GDI lets a bitmap be selected
    // into only one DC at a time.
    memory.SelectObject(old);
    return TRUE;
}

void CDib::Transfer(CFile* file, BOOL storing, DWORD)
{
    if (storing)
    {
        ExchangeIO::WriteString(file, m_fileName);
        return;
    }
    CString path = ExchangeIO::ReadString(file, "icon path");
    path.Replace('\\', '/');
    // A failed load is not reported here; it shows only in m_loaded.
    LoadFromFile(path);
}

void CDib::Serialize(CArchive& ar)
{
    CBitmap::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_fileName;
        return;
    }
    CString path;
    ar >> path;
    // Files written on another system may name the icon with "\".
    path.Replace('\\', '/');
    LoadFromFile(path);
}

void DrawTransparentBitmap(CBitmap* bitmap, CDC* dc, CRect* rectangle, COLORREF transparent)
{
    ASSERT(bitmap != nullptr && dc != nullptr && rectangle != nullptr);
    if (bitmap == nullptr || dc == nullptr || rectangle == nullptr)
        return;
    BITMAP info{};
    bitmap->GetBitmap(&info);
    const int w = info.bmWidth;
    const int h = info.bmHeight;
    const CRect& r = *rectangle;

    CDC sourceDC;
    CDC maskDC;
    CDC copyDC;
    sourceDC.CreateCompatibleDC(dc);
    maskDC.CreateCompatibleDC(dc);
    copyDC.CreateCompatibleDC(dc);
    BITMAP copyInfo = info;
    // For a DIB section GetBitmap also returns the pixel address; cleared, the new bitmap takes
    // over just the size and format.
    copyInfo.bmBits = nullptr;
    CBitmap copy;
    copy.CreateBitmapIndirect(&copyInfo);
    CBitmap mask;
    mask.CreateBitmap(w, h, 1, 1, nullptr);

    CBitmap* oldSource = sourceDC.SelectObject(bitmap);
    CBitmap* oldMask = maskDC.SelectObject(&mask);
    CBitmap* oldCopy = copyDC.SelectObject(&copy);
    // When GDI converts colour to monochrome, pixels equal to the source's background colour
    // become white and all others black, which is how the mask finds the transparent ones.
    const COLORREF oldBack = sourceDC.SetBkColor(transparent);
    // The mask's white must arrive as white and its black as black, whatever
    // colours the destination and the copy were left with.
    const COLORREF oldDestBack = dc->SetBkColor(RGB(255, 255, 255));
    const COLORREF oldDestText = dc->SetTextColor(RGB(0, 0, 0));
    copyDC.SetBkColor(RGB(255, 255, 255));
    copyDC.SetTextColor(RGB(0, 0, 0));

    // The mask: white where the bitmap is not transparent.
    maskDC.BitBlt(0, 0, w, h, &sourceDC, 0, 0, SRCINVERT);
    maskDC.BitBlt(0, 0, w, h, nullptr, 0, 0, PATINVERT);
    // OR with the mask turns the destination white under the opaque pixels and leaves the rest as
    // it was.
    dc->StretchBlt(r.left, r.top, r.Width(), r.Height(), &maskDC, 0, 0, w, h, SRCPAINT);
    // Now white where transparent: the copy turns white there.
    maskDC.BitBlt(0, 0, w, h, nullptr, 0, 0, PATINVERT);
    copyDC.BitBlt(0, 0, w, h, &sourceDC, 0, 0, SRCCOPY);
    copyDC.BitBlt(0, 0, w, h, &maskDC, 0, 0, SRCPAINT);
    // AND completes it: under an opaque pixel 0xFFFFFF & colour gives the bitmap's colour, and
    // under a transparent one destination & 0xFFFFFF gives the destination back.
    dc->StretchBlt(r.left, r.top, r.Width(), r.Height(), &copyDC, 0, 0, w, h, SRCAND);

    sourceDC.SetBkColor(oldBack);
    dc->SetBkColor(oldDestBack);
    dc->SetTextColor(oldDestText);
    // The local bitmaps are destroyed before the DCs, which were declared earlier, and GDI does
    // not delete a bitmap that is still selected.
    sourceDC.SelectObject(oldSource);
    maskDC.SelectObject(oldMask);
    copyDC.SelectObject(oldCopy);
}
