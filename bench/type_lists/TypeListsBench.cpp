// The type list a class is offered (GetTypesForClass) over a model of n
// interface classes in 100 modules: from 1,000 to 10,000 classes it grows at
// most 1.3x as much as a plain walk over the model (the registry and the
// module lists) that lists the classes it meets, timed beside it; a linear
// removal of repeats would grow about ten times as much. The growth against
// the walk alone, which builds no list, is printed beside. Each figure is the
// least processor time of its rounds; the models are built in turn, a few
// times each.
//
// The same bound holds from 10,000 to 100,000 classes. Where glibc gives
// freed memory back at once (MALLOC_TRIM_THRESHOLD_=0 MALLOC_TOP_PAD_=0), a
// list of 10,000 types is a block mapped and faulted afresh on every call,
// while one of 1,000 stays in the heap: the faults then cost the list and its
// walk many times what the rest of the call costs at 10,000 classes and
// nothing at 1,000, and their growth can hide a removal of repeats that
// grows as the square of the types. From 10,000 classes up the lists are
// mapped blocks at both sizes.

#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"

#include "bench/BenchTiming.h"
#include "bench/GrowthBound.h"
#include "bench/ModelWalk.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

// Each build leaves glibc's heap in a state of its own. Where freed memory
// goes back to the system at once (MALLOC_TRIM_THRESHOLD_=0
// MALLOC_TOP_PAD_=0), whether a call's lists come from a hole in the heap or
// from fresh pages that fault on every call depends on that state, for each
// side on its own: in about half the builds a side at 10,000 classes costs
// four to five times its time in the others. Each side keeps its least time
// over the builds, so enough builds that every side meets a state without
// the faults.
constexpr int kBuilds = 8;
constexpr int kRounds = 5;

// Builds the model of the given size and times the list and the walks on it
// in turn; the list's length goes to length.
void Measure(int classes, bench::Side& list, bench::Side& walk, bench::Side& plainWalk, int& length)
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
    for (int round = 0; round < kRounds; ++round)
    {
        list.Time(
            [&]
            {
                std::unique_ptr<QLMTypeArray> types(ModuleVisibility::GetTypesForClass(module, cls));
                length = int(types->GetSize());
            });
        walk.Time([&] { bench::Consume(bench::ListModelClasses(kernel)); });
        plainWalk.Time([&] { bench::Consume(bench::WalkModel(kernel)); });
    }
}

// The three sides at two sizes, each model built kBuilds times in turn,
// with the list lengths found at each size.
struct Pair
{
    bench::Sides list, walk, plainWalk;
    int smallLength = 0, largeLength = 0;
};
Pair MeasurePair(int smallClasses, int largeClasses)
{
    Pair p;
    for (int build = 0; build < kBuilds; ++build)
    {
        Measure(smallClasses, p.list.small, p.walk.small, p.plainWalk.small, p.smallLength);
        Measure(largeClasses, p.list.large, p.walk.large, p.plainWalk.large, p.largeLength);
    }
    return p;
}

} // namespace

int main()
{
    bench::KeepFreedMemory();
    QLMRegisterKernelClasses();
    QLMRegisterCodegenClasses();
    const Pair first = MeasurePair(1000, 10000);
    // The larger pair in builds of its own, after the first: a model of
    // 100,000 classes freed leaves the heap in another state for the next.
    const Pair further = MeasurePair(10000, 100000);
    const bench::Sides& list = first.list;
    const bench::Sides& plainWalk = first.plainWalk;
    const int small = first.smallLength, large = first.largeLength;
    std::printf("type_lists: GetTypesForClass gives %d types at 1,000 classes, %d at 10,000\n", small, large);
    std::printf("type_lists: against the walk alone (%.2fx): relative growth %.2f (not bound)\n",
                plainWalk.Growth(), list.Growth() / plainWalk.Growth());
    const bool grows = bench::CheckGrowth("type_lists", "GetTypesForClass 1,000 -> 10,000 classes", list, first.walk);
    const bool growsFurther = bench::CheckGrowth("type_lists", "GetTypesForClass 10,000 -> 100,000 classes",
                                                 further.list, further.walk);
    if (small != 1000 || large != 10000 || further.smallLength != 10000 || further.largeLength != 100000)
    {
        std::printf("type_lists: wrong list lengths\n");
        return 1;
    }
    return grows && growsFurther ? 0 : 1;
}
