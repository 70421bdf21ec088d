#pragma once
// The clipboard in the platform's form (global memory handles, CF_TEXT), and
// the picture form the diagrams copy (SVG plus PNG).

#include "framework/gdi/CBitmap.h"
#include "framework/ui/UiTypes.h"

#include <cstddef>
#include <functional>
#include <string>

using HGLOBAL = HANDLE;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Null when the memory cannot be had (the test seam below makes it fail).
HGLOBAL GlobalAlloc(UINT uFlags, std::size_t dwBytes);
void* GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
std::size_t GlobalSize(HGLOBAL hMem);
// Answers null when freed.
HGLOBAL GlobalFree(HGLOBAL hMem);
// Tests make allocations fail: the seam sees each size, true fails it.
void AfxSetGlobalAllocSeamForTests(std::function<bool(std::size_t)> seam);

constexpr UINT CF_TEXT = 1;

// One window at a time has the clipboard open.
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// CF_TEXT: the memory holds the text with its terminating zero; the clipboard
// takes the handle over. Null on failure (clipboard not open, bad format).
// Line ends are "\r\n" in CF_TEXT and "\n" on the desktop's clipboard: "\r\n"
// goes out as "\n", and a lone "\n" read from it comes back as "\r\n".
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The clipboard's memory for the format (owned by the clipboard until it is
// closed), or null.
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);

// The diagrams' picture: SVG text plus the bitmap as PNG.
BOOL AfxSetClipboardPicture(const std::string& svg, const CBitmap& bitmap);
