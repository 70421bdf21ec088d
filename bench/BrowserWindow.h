#pragma once
// The analyser's project browser in a frame of its own, as the analyser's
// benchmarks show one; the two windows go with it.

#include "framework/ui/CFrameWnd.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CBrowserTree.h"

namespace bench
{

struct BrowserWindow
{
    CFrameWnd* frame = new CFrameWnd;   // deleted as its window goes
    CBrowserTree tree;

    BrowserWindow()
    {
        frame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 600));
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 380, 580),
                    frame, IDC_BROWSER_TREE);
    }
    ~BrowserWindow()
    {
        tree.DestroyWindow();
        frame->DestroyWindow();
    }
    BrowserWindow(const BrowserWindow&) = delete;
    BrowserWindow& operator=(const BrowserWindow&) = delete;
};

} // namespace bench
