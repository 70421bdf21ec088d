// N classes (three attributes, two methods) in a square grid on a class
// diagram shown by a class-diagram view in a frame. One round sets each zoom
// of the zoom box from 25% to 75% and repaints the whole diagram through
// the view's painting (sheet, page frames and footers, every symbol), one
// window at a time, scrolled across the diagram at that zoom. Beside it, a
// plain walk over the diagram's symbols, their classes in the registry and
// the classes' members. Bound: from 100 to 1,000 classes the round grows at
// most 1.3x as much as the walk (the growth per class is printed too). Each
// figure is the least processor time of its rounds; the two sizes' diagrams
// are built in turn, a few times each, and each time painted a few rounds.
#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"
#include "framework/ui/CFrameWnd.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/StereotypeManager.h"

#include "bench/BenchApplication.h"
#include "bench/BenchProject.h"
#include "bench/BenchTiming.h"
#include "bench/GrowthBound.h"
#include "bench/SymbolWalk.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
// Diagrams built per size, and rounds painted on each.
constexpr int kBuilds = 3;
constexpr int kRounds = 3;
// The window the diagram is painted through, in pixels.
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;

// The view paints the whole diagram the way a window shows it: one window
// of the frame's size at a time, scrolled across the diagram. Painting all
// of it into one image would measure how the memory holds an image ten times
// larger, not the view.
void PaintByWindows(CGraficView* view)
{
    int mode = 0;
    CSize total, page, line;
    view->GetDeviceScrollSizes(mode, total, page, line);
    const CSize logical = view->GetTotalSize();
    const int sign = mode == MM_TEXT ? 1 : -1;
    ImageDevice image(kWindowWidth, kWindowHeight, 96);
    for (int y = 0; y < std::max<int>(1, total.cy); y += kWindowHeight)
        for (int x = 0; x < std::max<int>(1, total.cx); x += kWindowWidth)
        {
            const long long lx = total.cx > 0 ? (long long)x * logical.cx / total.cx : 0;
            const long long ly = total.cy > 0 ? (long long)y * logical.cy / total.cy : 0;
            view->ScrollToPosition(CPoint(int(lx), sign * int(ly)));
            CDC dc;
            dc.SetDevice(&image);
            view->OnPrepareDC(&dc);
            view->OnDraw(&dc);
        }
}

// Builds the diagram of count classes and times its rounds and its walk.
void Run(int count, bench::Side& paint, bench::Side& walk)
{
    {
        QLMKernelInterface kernel;
        const QLMKERNELID moduleId = bench::NewBenchProject(kernel);

        const std::unique_ptr<CClassDiagDoc> document = bench::NewClassDiagram(moduleId);
        const int columns = int(std::ceil(std::sqrt(double(count))));
        for (int i = 0; i < count; ++i)
        {
            const QLMKERNELID id = bench::AddBareClass(kernel, moduleId, "Account" + std::to_string(i));
            bench::AddAccountMembers(kernel, id);
            auto* box = new COMTClass;
            box->SetEntityId(id);
            document->AddObject(box);
            box->Place(100 + (i % columns) * 180, -100 - (i / columns) * 160);
        }

        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CClassDiagView);
        context.m_pCurrentDoc = document.get();
        auto* frame = new CFrameWnd;
        frame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, nullptr, 0, &context);
        frame->ShowWindow(SW_SHOW);
        auto* view = static_cast<CGraficView*>(frame->GetActiveView());
        view->OnInitialUpdate();

        for (int round = 0; round < kRounds; ++round)
        {
            paint.Time(
                [&]
                {
                    for (float percentage : {37.5f, 75.5f, 112.5f})
                    {
                        view->SetZoomPercentage(percentage);
                        PaintByWindows(view);
                    }
                    view->SetZoomPercentage(150);
                });
            walk.Time([&] { bench::Consume(bench::WalkSymbols(kernel, document->GetObjectArray())); });
        }
        frame->DestroyWindow();
        QApplication::processEvents();
    }
    GarbageCollector::Destroy();
}
} // namespace

int main(int argc, char** argv)
{
    const bench::BenchApplication<QApplication> app(argc, argv, {QLMRegisterDiagramClasses});
    GraphicsOptions::SetRedimensionClasses(FALSE);
    bench::Sides paint;
    bench::Sides walk;
    for (int build = 0; build < kBuilds; ++build)
    {
        Run(100, paint.small, walk.small);
        Run(1000, paint.large, walk.large);
    }
    StereotypeManager::ReleaseInstance();
    std::printf("diagram views: zoom and repaint, 100 classes %.3f s, 1000 classes %.3f s\n", paint.small.Best(),
                paint.large.Best());
    return bench::CheckGrowth("diagram views", "zoom and repaint 100 -> 1000 classes", paint, walk, 10) ? 0 : 1;
}
