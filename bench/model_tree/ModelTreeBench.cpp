// The model tree: filling it for a project of 10,000 classes (3 attributes
// and 2 methods each) takes at most 3 times a plain walk that inserts one
// item per entity under its owner's item in the same tree control (no
// filter, sort, signature or index). Creating classes one by one, each
// mirrored into the tree, then listing the files tree: from 1,000 to 10,000
// classes this grows at most 1.3x as much as a plain walk over what it made
// (the registry, the module lists and the mirrored tree's items). Each
// figure is the least processor time of rounds that run both sides of a
// ratio in turn.
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CTreeCtrl.h"
#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/dialogs/ModelTreeAdapter.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/StereotypeManager.h"
#include "quilma/kernel/TreeMakerVisitor.h"
#include "quilma/shell/CProjectFiles.h"

#include "bench/BenchTiming.h"
#include "bench/GrowthBound.h"
#include "bench/ModelWalk.h"
#include "bench/TreeWalk.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kRounds = 5;
constexpr int kClassesPerModule = 100;
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT;

CString Numbered(const char* prefix, int number)
{
    return CString(prefix) + CString(std::to_string(number).c_str());
}

// A new project with the classes, in modules of kClassesPerModule, each
// with 3 attributes and 2 methods; every registration is mirrored into the
// kernel's tree when it has one.
void MakeProject(QLMKernelInterface& kernel, int classes)
{
    CStringArray arguments;
    arguments.Add("new");
    arguments.Add("Bench");
    kernel.NewProject(arguments);
    const QLMKERNELID basicTypes = kernel.AddTopModule(0);
    kernel.GetEntity(basicTypes)->SetName("BasicTypes");
    kernel.AddClass(basicTypes, 0, "Undefined");
    QLMKERNELID module = 0;
    for (int c = 0; c < classes; ++c)
    {
        if (c % kClassesPerModule == 0)
        {
            module = kernel.AddTopModule(0);
            kernel.GetEntity(module)->SetName(Numbered("M", c / kClassesPerModule));
        }
        const QLMKERNELID cls = kernel.AddClass(module, 0, Numbered("C", c));
        for (int a = 0; a < 3; ++a)
            kernel.AddAttributeTyped(Numbered("a", a), "Undefined", cls);
        for (int m = 0; m < 2; ++m)
            kernel.AddMethodTyped(Numbered("m", m), "Undefined", cls);
    }
}

// One item per entity under its owner's item, by name only.
void PlainWalk(CTreeCtrl& tree, QLMModule* module, HTREEITEM parent)
{
    HTREEITEM item = tree.InsertItem(module->GetName(), parent);
    if (auto* composed = dynamic_cast<QLMComposedModule*>(module))
    {
        QLMModuleArray& subModules = composed->GetSubModules();
        for (int i = 0; i < subModules.GetSize(); ++i)
            PlainWalk(tree, subModules[i], item);
        return;
    }
    auto* basic = dynamic_cast<QLMBasicModule*>(module);
    if (basic == nullptr)
        return;
    CArray<QLMClass*, QLMClass*>& classes = basic->GetClasses();
    for (int i = 0; i < classes.GetSize(); ++i)
    {
        QLMClass* cls = classes[i];
        HTREEITEM classItem = tree.InsertItem(cls->GetName(), item);
        QLMAttributeArray& attributes = cls->GetAttributes();
        for (int a = 0; a < attributes.GetSize(); ++a)
            tree.InsertItem(attributes[a]->GetName(), classItem);
        QLMMethodArray& methods = cls->GetMethods();
        for (int m = 0; m < methods.GetSize(); ++m)
            tree.InsertItem(methods[m]->GetName(), classItem);
    }
}

struct Figures
{
    double fill = 1e9;
    double plain = 1e9;
    bench::Sides growth;
    bench::Sides walk;
};

void Release(std::unique_ptr<QLMKernelInterface>& kernel)
{
    kernel->SetTreeLink(nullptr);
    kernel.reset();
    StereotypeManager::ReleaseInstance();
    GarbageCollector::Destroy();
}

// The fill of the model tree against the plain walk, both into the same control.
void MeasureFill(CWnd* frame, Figures& f)
{
    auto kernel = std::make_unique<QLMKernelInterface>();
    SetKernelInterface(kernel.get());
    MakeProject(*kernel, 10000);
    CTreeCtrl tree;
    tree.Create(kTreeStyle, CRect(0, 0, 380, 580), frame, 111);
    ModelTreeAdapter adapter(tree);
    QLMProject* project = kernel->GetProject();
    f.fill = std::min(f.fill, bench::ProcessTime([&] {
                          TreeMakerVisitor maker(&adapter, nullptr);
                          project->Accept(&maker);
                      }));
    adapter.DeleteAllItems();
    f.plain = std::min(f.plain, bench::ProcessTime([&] {
                           HTREEITEM root = tree.InsertItem(project->GetName());
                           PlainWalk(tree, project->GetRootModule(), root);
                       }));
    tree.DeleteAllItems();
    tree.DestroyWindow();
    Release(kernel);
    SetKernelInterface(nullptr);
}

// Classes made one by one into a mirrored tree, then the files tree listed,
// until the runs last long enough for the work side; the walk side times a
// plain walk over the model and the mirrored tree the last run made.
void MeasureGrowth(CWnd* frame, int classes, bench::Side& work, bench::Side& walk)
{
    work.Accumulate(
        [&]
        {
            auto kernel = std::make_unique<QLMKernelInterface>();
            SetKernelInterface(kernel.get());
            CTreeCtrl tree;
            tree.Create(kTreeStyle, CRect(0, 0, 380, 580), frame, 111);
            ModelTreeAdapter adapter(tree);
            kernel->SetTreeLink(&adapter);
            CProjectFiles files;
            files.Create(kTreeStyle, CRect(0, 0, 380, 580), frame, 1341);
            files.InsertRoots();
            const double seconds = bench::ProcessTime(
                [&]
                {
                    MakeProject(*kernel, classes);
                    files.AddModuleFiles();
                });
            walk.Time([&] { bench::Consume(bench::WalkModel(*kernel) + bench::WalkTree(tree)); });
            files.DestroyWindow();
            Release(kernel);
            SetKernelInterface(nullptr);
            tree.DestroyWindow();
            return seconds;
        });
}

bool Check(const char* what, double ratio, double bound)
{
    std::printf("%s: %.2fx (bound %.0fx)\n", what, ratio, bound);
    return ratio <= bound;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::KeepFreedMemory();
    QLMRegisterKernelClasses();
    QLMRegisterCodegenClasses();
    auto* frame = new CFrameWnd;
    frame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 600));
    Figures f;
    for (int round = 0; round < kRounds; ++round)
    {
        MeasureFill(frame, f);
        MeasureGrowth(frame, 1000, f.growth.small, f.walk.small);
        MeasureGrowth(frame, 10000, f.growth.large, f.walk.large);
    }
    std::printf("model tree: fill of 10,000 classes %.3f s, plain walk %.3f s\n", f.fill, f.plain);
    bool ok = Check("fill / plain walk", f.fill / f.plain, 3);
    ok &= bench::CheckGrowth("model tree", "made one by one 1,000 -> 10,000 classes", f.growth, f.walk);
    frame->DestroyWindow();
    return ok ? 0 : 1;
}
