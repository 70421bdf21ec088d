/*
 * Collects window moves in a heap-allocated batch and carries them out together in
 * EndDeferWindowPos, which also frees it.
 */
#include "framework/ui/DeferWindowPos.h"

#include "framework/ui/CWnd.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

HDWP BeginDeferWindowPos(int nNumWindows)
{
    if (nNumWindows < 0) return nullptr;
    auto* batch = new DeferredWindowPos;
    batch->moves.reserve(std::size_t(nNumWindows));
    return batch;
}

HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    if (!hWinPosInfo) return nullptr;
    if (!CWnd::FromHandle(hWnd)) {
        // The batch is gone after a failure, so callers must go on with the returned handle and
        // not the one they passed in.
        delete hWinPosInfo;
        return nullptr;
    }
    hWinPosInfo->moves.push_back({hWnd, hWndInsertAfter, x, y, cx, cy, uFlags});
    return hWinPosInfo;
}

BOOL EndDeferWindowPos(HDWP hWinPosInfo)
{
    if (!hWinPosInfo) return FALSE;
    // The parents show nothing half-moved: their updates wait for the last move.
    std::vector<QPointer<QWidget>> held;
    // Only parents whose updates are on are held, once each, so one that was already switched off
    // elsewhere is not switched on at the end.
    for (const auto& m : hWinPosInfo->moves)
        if (CWnd* w = CWnd::FromHandle(m.hWnd))
            if (QWidget* parent = w->GetWidget() ? w->GetWidget()->parentWidget() : nullptr)
                if (parent->updatesEnabled() && std::find(held.begin(), held.end(), parent) == held.end()) {
                    parent->setUpdatesEnabled(false);
                    held.emplace_back(parent);
                }
    // Windows are looked up again for each move, since handling one move may destroy another
    // window or a parent; the QPointer list covers the parents.
    for (const auto& m : hWinPosInfo->moves)
        if (CWnd* w = CWnd::FromHandle(m.hWnd))
            w->SetWindowPos(m.hWndInsertAfter ? CWnd::FromHandle(m.hWndInsertAfter) : nullptr, m.x, m.y, m.cx, m.cy,
                            m.flags);
    for (const auto& parent : held)
        if (parent) parent->setUpdatesEnabled(true);
    delete hWinPosInfo;
    return TRUE;
}
