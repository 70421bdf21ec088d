#pragma once
// Base of the drawing objects (pens, brushes, fonts, bitmaps, regions).
//
// A handle names the object's shared data. A device context that has an
// object selected keeps that data alive, so deleting a selected object is
// harmless: the context goes on drawing with it until something else is
// selected.

#include "framework/core/CObject.h"
#include "framework/gdi/GdiTypes.h"

#include <memory>

struct GdiObjectData;
class CGdiObject;
CGdiObject* GdiWrapperFor(const std::shared_ptr<GdiObjectData>& data);

constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_DC = 3;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;
constexpr UINT OBJ_REGION = 8;

class CGdiObject : public CObject
{
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // The object that owns a handle, or a temporary one that lives until
    // DeleteTempMap (the idle loop) or the end of the thread.
    static CGdiObject* FromHandle(HGDIOBJ hObject);
    static void DeleteTempMap();

    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    virtual BOOL DeleteObject();
    BOOL CreateStockObject(int nIndex);
    BOOL UnrealizeObject() { return m_hObject != nullptr; }

    // Copies the object's record (LOGPEN, LOGBRUSH, LOGFONT, BITMAP); answers
    // the bytes copied, or the size needed when the buffer is null.
    int GetObject(int nCount, LPVOID lpObject) const;
    UINT GetObjectType() const;

    BOOL operator==(const CGdiObject& other) const { return m_hObject == other.m_hObject; }
    BOOL operator!=(const CGdiObject& other) const { return m_hObject != other.m_hObject; }

    // The shared data behind the handle (this layer and the window layer only).
    const std::shared_ptr<GdiObjectData>& GetData() const { return m_data; }

protected:
    // Takes new data as this object's (the previous one is deleted).
    BOOL SetData(std::shared_ptr<GdiObjectData> data);

private:
    friend CGdiObject* GdiWrapperFor(const std::shared_ptr<GdiObjectData>& data);
    std::shared_ptr<GdiObjectData> m_data;
};

// Free functions of the platform that work on handles.
HGDIOBJ GetStockObject(int nIndex);
BOOL DeleteObject(HGDIOBJ hObject);
int GetObject(HGDIOBJ hObject, int nCount, LPVOID lpObject);
UINT GetObjectType(HGDIOBJ hObject);

// System colours (the classic scheme); tests may change one and reset all.
DWORD GetSysColor(int nIndex);
HBRUSH GetSysColorBrush(int nIndex);
void GdiSetSysColor(int nIndex, COLORREF color);
void GdiResetSysColors();

// Resets the layer's process-wide state between tests: system colours,
// bitmap resources and this thread's temporary objects.
void AfxResetGdiState();
