// "Arrange Diagram" on a class diagram of N classes (two attributes and a
// method each) in rows of 40, every third box pushed over its left
// neighbour as an import may leave them, each box joined to its right
// neighbour by a generalisation: the pushes apart, the sizes laid out again
// and the placement rule mended (symbols apart, lines around symbols,
// labels). Beside it, a plain walk over the diagram's symbols, their classes
// in the registry and the classes' members. Bound: from 200 to 2,000 and
// from 2,000 to 20,000 classes the arranging grows at most 1.3x as much as
// the walk (the growth per class is printed too), and the placement rule
// holds afterwards at every size. Each run starts from the same layout;
// figures are the least processor time of rounds that arrange and walk in
// turn, the sizes' diagrams built in turn.
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTGeneralization.h"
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

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kBuilds = 3;
constexpr int kRounds = 3;
constexpr int kColumns = 40;

struct Diagram
{
    std::vector<COMTClass*> boxes;
    std::vector<CPoint> starts;
    std::vector<COMTGeneralization*> lines;
};

// The layout each run starts from.
void LayOut(Diagram& diagram)
{
    for (std::size_t i = 0; i < diagram.boxes.size(); ++i)
        diagram.boxes[i]->Place(diagram.starts[i].x, diagram.starts[i].y);
    for (COMTGeneralization* line : diagram.lines)
    {
        line->DeleteAllPoints();
        line->BuildInitialRoute();
    }
}

void Run(int count, bench::Side& arrange, bench::Side& walk, bool& ruleKept)
{
    {
        QLMKernelInterface kernel;
        const QLMKERNELID moduleId = bench::NewBenchProject(kernel);

        const std::unique_ptr<CClassDiagDoc> document = bench::NewClassDiagram(moduleId);
        Diagram diagram;
        for (int i = 0; i < count; ++i)
        {
            const QLMKERNELID id = bench::AddBareClass(kernel, moduleId, "Part" + std::to_string(i));
            kernel.AddAttributeTyped("size", "float", id);
            kernel.AddAttributeTyped("rate", "float", id);
            kernel.AddMethodTyped("close", "float", id);
            auto* box = new COMTClass;
            box->SetEntityId(id);
            document->AddObject(box);
            const int column = i % kColumns, row = i / kColumns;
            diagram.boxes.push_back(box);
            diagram.starts.emplace_back(150 + column * 260 - (i % 3 == 0 && column > 0 ? 150 : 0),
                                        -150 - row * 220);
        }
        LayOut(diagram);
        for (int i = 0; i + 1 < count; ++i)
        {
            if ((i + 1) % kColumns == 0)
                continue;
            COMTClass* a = diagram.boxes[std::size_t(i)];
            COMTClass* b = diagram.boxes[std::size_t(i + 1)];
            auto* line = new COMTGeneralization(a, b);
            a->AddLine(line);
            b->AddLine(line);
            document->AddObject(line);
            diagram.lines.push_back(line);
        }
        LayOut(diagram);
        for (int round = 0; round < kRounds; ++round)
        {
            arrange.Accumulate(
                [&]
                {
                    LayOut(diagram);
                    return bench::ProcessTime([&] { document->ArrangeDiagram(); });
                });
            walk.Time([&] { bench::Consume(bench::WalkSymbols(kernel, document->GetObjectArray())); });
        }
        ruleKept = ruleKept && FindPlacementFaults(document->GetObjectArray()).empty();
        document->DeleteContents();
    }
    GarbageCollector::Destroy();
}
} // namespace

int main(int argc, char** argv)
{
    const bench::BenchApplication<QApplication> app(argc, argv, {QLMRegisterDiagramClasses});
    GraphicsOptions::SetRedimensionClasses(FALSE);
    constexpr int kSizes[3] = {200, 2000, 20000};
    bench::Side arrange[3];
    bench::Side walk[3];
    bool ruleKept = true;
    for (int build = 0; build < kBuilds; ++build)
        for (int size = 0; size < 3; ++size)
            Run(kSizes[size], arrange[size], walk[size], ruleKept);
    StereotypeManager::ReleaseInstance();
    std::printf("arrange diagram: 200 classes %.3f s, 2000 classes %.3f s, 20000 classes %.3f s%s\n",
                arrange[0].Best(), arrange[1].Best(), arrange[2].Best(),
                ruleKept ? "" : "  (the placement rule was not kept)");
    // Each step of ten times the classes, its own pair of sides.
    bool met = true;
    for (int step = 0; step < 2; ++step)
    {
        bench::Sides work, plain;
        work.small.Keep(arrange[step].Best());
        work.large.Keep(arrange[step + 1].Best());
        plain.small.Keep(walk[step].Best());
        plain.large.Keep(walk[step + 1].Best());
        const std::string what = "arrange " + std::to_string(kSizes[step]) + " -> " +
                                 std::to_string(kSizes[step + 1]) + " classes";
        met = bench::CheckGrowth("arrange diagram", what.c_str(), work, plain, 10) && met;
    }
    return met && ruleKept ? 0 : 1;
}
