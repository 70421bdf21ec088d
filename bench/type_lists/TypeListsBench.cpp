// The type list a class is offered (GetTypesForClass) over a model of n
// interface classes in 100 modules: 10,000 classes may take at most 15 times
// the time of 1,000 (a linear removal of repeats would take about 100 times).
// Each figure is the least processor time of its calls; the two models are
// built in turn, a few times each.

#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"

#include "bench/BenchTiming.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr int kBuilds = 3;
constexpr int kCalls = 25;

// Best of kCalls calls, in seconds; the list's length goes to length.
double Measure(int classes, int& length)
{
    QLMKernelInterface kernel;
    CStringArray arguments;
    arguments.Add("new");
    arguments.Add("Bench");
    kernel.NewProject(arguments);
    const int modules = 100;
    std::vector<QLMKERNELID> moduleIds;
    for (int m = 0; m < modules; ++m)
        moduleIds.push_back(kernel.AddTopModule(0));
    QLMKERNELID client = 0;
    for (int c = 0; c < classes; ++c)
    {
        char name[32];
        std::snprintf(name, sizeof name, "C%d", c);
        const QLMKERNELID id = kernel.AddClass(moduleIds[std::size_t(c % modules)], 0, name);
        if (client == 0)
            client = id;
    }
    auto* cls = static_cast<QLMClass*>(kernel.GetEntity(client));
    auto* module = static_cast<QLMBasicModule*>(cls->GetOwner());
    double best = 1e9;
    for (int run = 0; run < kCalls; ++run)
    {
        std::unique_ptr<QLMTypeArray> types;
        best = std::min(best, bench::ProcessTime([&] {
                            types.reset(ModuleVisibility::GetTypesForClass(module, cls));
                        }));
        length = int(types->GetSize());
    }
    return best;
}

} // namespace

int main()
{
    bench::KeepFreedMemory();
    QLMRegisterKernelClasses();
    QLMRegisterCodegenClasses();
    int small = 0;
    int large = 0;
    double t1 = 1e9, t10 = 1e9;
    for (int build = 0; build < kBuilds; ++build)
    {
        t1 = std::min(t1, Measure(1000, small));
        t10 = std::min(t10, Measure(10000, large));
    }
    const double ratio = t10 / t1;
    std::printf("type_lists: GetTypesForClass 1,000 classes %.3f ms (%d types), 10,000 classes %.3f ms (%d types), "
                "ratio %.1f (bound 15)\n",
                t1 * 1000, small, t10 * 1000, large, ratio);
    if (small != 1000 || large != 10000)
    {
        std::printf("type_lists: wrong list lengths\n");
        return 1;
    }
    return ratio <= 15.0 ? 0 : 1;
}
