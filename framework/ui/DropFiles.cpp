/*
 * Packs dropped paths into a heap-allocated handle, sends it with WM_DROPFILES, and answers the
 * receiver's queries until DragFinish deletes it.
 */
#include "framework/ui/DropFiles.h"

#include "framework/ui/CWnd.h"

#include <cstring>
#include <string>
#include <vector>

struct HDROP__
{
    std::vector<std::string> paths;
    POINT point{0, 0};
};

UINT DragQueryFile(HDROP hDrop, UINT iFile, LPTSTR lpszFile, UINT cch)
{
    if (!hDrop) return 0;
    if (iFile == 0xFFFFFFFF) return UINT(hDrop->paths.size());
    if (iFile >= hDrop->paths.size()) return 0;
    const std::string& p = hDrop->paths[iFile];
    // The length excludes the terminator, so a caller sizing a buffer must add one.
    if (!lpszFile || cch == 0) return UINT(p.size());
    // Leaves room for the terminator: a 10-character path with cch 5 copies 4 characters and
    // returns 4.
    std::size_t n = std::min<std::size_t>(p.size(), cch - 1);
    std::memcpy(lpszFile, p.data(), n);
    lpszFile[n] = '\0';
    return UINT(n);
}

BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt)
{
    if (!hDrop || !lppt) return FALSE;
    *lppt = hDrop->point;
    return TRUE;
}

void DragFinish(HDROP hDrop) { delete hDrop; }

LRESULT AfxSendDropFiles(HWND hWnd, const std::vector<std::string>& paths, POINT point)
{
    CWnd* w = CWnd::FromHandle(hWnd);
    // Returns before the handle is made, as no receiver would be there to free it.
    if (!w || paths.empty()) return 0;
    auto* drop = new HDROP__{paths, point};
    // The receiver frees the handle with DragFinish, as on the platform.
    return w->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}
