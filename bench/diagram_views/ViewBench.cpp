// N classes (three attributes, two methods) in a square grid on a class
// diagram shown by a class-diagram view in a frame. One round sets each zoom
// of the zoom box from 25% to 75% and repaints the whole diagram through
// the view's painting (sheet, page frames and footers, every symbol) into an
// image of the diagram's size at that zoom. Bound: the time per class of a
// round at 1,000 classes is at most 1.5x that at 100. Each figure is the
// least processor time of its rounds; the two sizes' diagrams are built in
// turn, a few times each, and each time painted a few rounds.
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

#include "bench/BenchTiming.h"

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

double Run(int count)
{
    double best = 1e9;
    {
        QLMKernelInterface kernel;
        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("Bench");
        kernel.NewProject(arguments);
        const QLMKERNELID basicId = kernel.AddTopModule(0);
        auto* basic = dynamic_cast<QLMBasicModule*>(kernel.GetEntity(basicId));
        auto* undefined = new QLMSimpleClass("Undefined", "", basic);
        basic->AddClass(undefined);
        kernel.GetProject()->RegisterEntity(undefined);
        auto* real = new QLMSimpleClass("float", "", basic);
        basic->AddClass(real);
        kernel.GetProject()->RegisterEntity(real);
        const QLMKERNELID moduleId = kernel.AddTopModule(0);

        auto document = std::make_unique<CClassDiagDoc>();
        document->m_bAutoDelete = FALSE;
        document->CreateGraphicalInfo();
        document->SetElementId(moduleId);
        const int columns = int(std::ceil(std::sqrt(double(count))));
        for (int i = 0; i < count; ++i)
        {
            const QLMKERNELID id =
                kernel.AddClass(moduleId, 0, CString("Account") + CString(std::to_string(i).c_str()));
            auto* cls = dynamic_cast<QLMClass*>(kernel.GetEntity(id));
            cls->GetConstructors().RemoveAll();
            cls->SetDestructor(nullptr);
            kernel.AddAttributeTyped("balance", "float", id);
            kernel.AddAttributeTyped("rate", "float", id);
            kernel.AddAttributeTyped("owner", "float", id);
            const QLMKERNELID method = kernel.AddMethodTyped("add", "float", id);
            kernel.AddParameterTyped("sum", "float", method);
            kernel.AddMethodTyped("close", "float", id);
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
            const double start = bench::ProcessSeconds();
            for (float percentage : {37.5f, 75.5f, 112.5f})
            {
                view->SetZoomPercentage(percentage);
                view->ScrollTo(0, 0);
                const CSize size = view->GetTotalSize();
                ImageDevice image(std::max<int>(1, size.cx * 96 / 100), std::max<int>(1, size.cy * 96 / 100), 96);
                CDC dc;
                dc.SetDevice(&image);
                view->OnPrepareDC(&dc);
                view->OnDraw(&dc);
            }
            view->SetZoomPercentage(150);
            best = std::min(best, bench::ProcessSeconds() - start);
        }
        frame->DestroyWindow();
        QApplication::processEvents();
    }
    GarbageCollector::Destroy();
    return best;
}
} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    bench::KeepFreedMemory();
    QLMRegisterDiagramClasses();
    GraphicsOptions::Reset();
    GraphicsOptions::SetRedimensionClasses(FALSE);
    double small = 1e9, large = 1e9;
    for (int build = 0; build < kBuilds; ++build)
    {
        small = std::min(small, Run(100));
        large = std::min(large, Run(1000));
    }
    StereotypeManager::ReleaseInstance();
    const double growth = (large / 1000) / (small / 100);
    std::printf("diagram views: zoom and repaint, 100 classes %.3f s, 1000 classes %.3f s\n", small, large);
    std::printf("diagram views: per class at 1000 / at 100: %.2f (bound 1.5)\n", growth);
    return growth <= 1.5 ? 0 : 1;
}
