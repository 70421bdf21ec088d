// The automatic placement of one class diagram of N classes (two attributes
// and a method each), as an import places it: the classes in one module,
// each deriving from the class a quarter of its number and associated with
// the class half its number, so that the whole diagram is one connected
// group; the diagram brought up to date with the model once (symbols and
// lines added), then its layout worked out from scratch again and again:
// the groups, blocks and routes, the sizes laid out again and the placement
// rule mended. Beside it, a plain walk over the diagram's symbols, their
// classes in the registry and the classes' members. Bound: from 100 to 1,000
// classes the placement grows at most 1.3x as much as the walk (the growth
// per class is printed too). Figures are the least processor time of rounds
// that place and walk in turn, the two sizes' diagrams built in turn.
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/StereotypeManager.h"

#include "bench/BenchApplication.h"
#include "bench/BenchProject.h"
#include "bench/BenchTiming.h"
#include "bench/GrowthBound.h"
#include "bench/SymbolWalk.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
constexpr int kBuilds = 3;
constexpr int kRounds = 3;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "auto place: %s\n", what);
    std::exit(2);
}

void Run(int count, bench::Side& place, bench::Side& walk, std::size_t& faults)
{
    {
        QLMKernelInterface kernel;
        const QLMKERNELID moduleId = bench::NewBenchProject(kernel);
        std::vector<QLMKERNELID> classes;
        for (int i = 0; i < count; ++i)
        {
            const QLMKERNELID id = bench::AddBareClass(kernel, moduleId, "Part" + std::to_string(i));
            if (id == 0)
                Fail("a class was refused");
            kernel.AddAttributeTyped("size", "float", id);
            kernel.AddAttributeTyped("rate", "float", id);
            kernel.AddMethodTyped("close", "float", id);
            classes.push_back(id);
            if (i == 0)
                continue;
            if (kernel.AddInheritance(id, classes[std::size_t(i / 4)]).first == 0)
                Fail("an inheritance was refused");
            if (i / 2 != i / 4 && kernel.AddAssociation(id, classes[std::size_t(i / 2)]).first == 0)
                Fail("an association was refused");
        }

        const std::unique_ptr<CClassDiagDoc> document = bench::NewClassDiagram(moduleId);
        document->UpdateFromModel();
        for (int round = 0; round < kRounds; ++round)
        {
            place.Accumulate([&] { return bench::ProcessTime([&] { document->AutoPlace(); }); });
            walk.Time([&] { bench::Consume(bench::WalkSymbols(kernel, document->GetObjectArray())); });
        }
        faults = std::max(faults, FindPlacementFaults(document->GetObjectArray()).size());
        document->DeleteContents();
    }
    GarbageCollector::Destroy();
}
} // namespace

int main(int argc, char** argv)
{
    const bench::BenchApplication<QApplication> app(argc, argv, {QLMRegisterDiagramClasses});
    GraphicsOptions::SetRedimensionClasses(FALSE);
    bench::Sides place;
    bench::Sides walk;
    std::size_t faults = 0;
    for (int build = 0; build < kBuilds; ++build)
    {
        Run(100, place.small, walk.small, faults);
        Run(1000, place.large, walk.large, faults);
    }
    StereotypeManager::ReleaseInstance();
    std::printf("auto place: 100 classes %.3f s, 1000 classes %.3f s, placement faults left %zu\n",
                place.small.Best(), place.large.Best(), faults);
    return bench::CheckGrowth("auto place", "place 100 -> 1000 classes", place, walk, 10) ? 0 : 1;
}
