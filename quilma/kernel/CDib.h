#pragma once
// The bitmap of a stereotype's icon: loaded from a ".bmp" file (or a bitmap
// resource) and remembering the path it came from. Only the path is
// archived; reading loads the pixels again from that file.

#include "framework/core/CString.h"
#include "framework/gdi/CBitmap.h"

#include <cstddef>

class CArchive;
class CDC;
class CFile;

class CDib : public CBitmap
{
    DECLARE_SERIAL(CDib)
public:
    CDib();
    ~CDib() override;

    // Icons made with new are the reclaimer's until someone deletes them.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

    // Drops the bitmap; the file name stays.
    virtual void Clear();
    virtual BOOL LoadFromResource(UINT id);
    // Loads a regular ".bmp" file; on failure the file name is emptied.
    virtual BOOL LoadFromFile(CString path);
    // Stretches the source part of the bitmap (null: all of it) onto the
    // destination (null: the bitmap's size); FALSE when nothing is loaded.
    virtual BOOL Draw(CDC* dc, CRect* destination, CRect* source);
    // The path as an exchange-file string (at most 255 bytes on reading).
    virtual void Transfer(CFile* file, BOOL storing, DWORD version);

    CString GetFileName() const { return m_fileName; }
    // Non-zero while a bitmap is attached.
    BOOL GetHandle() const { return m_loaded; }
    const BITMAP& GetBitmapInfo() const { return m_bitmap; }

    // The path alone; reading loads the file it names.
    void Serialize(CArchive& ar) override;

private:
    CString m_fileName;
    BOOL m_loaded = FALSE;
    BITMAP m_bitmap{};
};

// Draws the whole bitmap stretched into the rectangle, leaving the
// destination as it is wherever the bitmap has the transparent colour.
void DrawTransparentBitmap(CBitmap* bitmap, CDC* dc, CRect* rectangle, COLORREF transparent);
