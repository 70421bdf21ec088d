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
//
// Beside it, the placement rule mended where each line needs a route with
// more corners than two: pairs of boxes in pockets of walls (the one open
// upward, the other to the side) over 200, 2,000 and 20,000 boxes, each
// pair's line through the walls. Same bound, against a walk over the same
// boxes and lines, and the rule holds afterwards.
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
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

// Eight boxes a pocket pair: A walled left, right and below (the walls
// touch it), B walled left, above and below, further right and lower.
constexpr int kBoxesPerPair = 8;
constexpr int kPairColumns = 20;

struct WalledPairs
{
    std::vector<CRelatieGraficaCompusa*> lines;
    std::vector<std::vector<CPoint>> blocked;
};

// A plain walk over the diagram: each box's rectangle, each line's points.
std::size_t WalkShapes(const std::vector<CObiectGrafic*>& objects)
{
    std::size_t sum = 0;
    for (CObiectGrafic* object : objects)
    {
        const CRect r = object->GetRect();
        sum += std::size_t(r.left + r.bottom);
        if (auto* line = dynamic_cast<CRelatieGraficaCompusa*>(object))
            for (const CPunct* point : line->GetPoints())
                sum += std::size_t(point->x - point->y);
    }
    return sum;
}

void RunDetours(int count, bench::Side& repair, bench::Side& walk, bool& ruleKept)
{
    {
        QLMKernelInterface kernel;
        const QLMKERNELID moduleId = bench::NewBenchProject(kernel);
        const std::unique_ptr<CClassDiagDoc> document = bench::NewClassDiagram(moduleId);
        WalledPairs pairs;
        auto box = [&](CRect r, int dx, int dy)
        {
            auto* node = new CNod;
            document->AddObject(node);
            node->SetRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
            return node;
        };
        for (int pair = 0; pair < count / kBoxesPerPair; ++pair)
        {
            const int dx = (pair % kPairColumns) * 600, dy = -(pair / kPairColumns) * 500;
            CNod* a = box(CRect(100, -300, 200, -250), dx, dy);
            box(CRect(60, -340, 100, -240), dx, dy);
            box(CRect(200, -340, 240, -240), dx, dy);
            box(CRect(100, -340, 200, -300), dx, dy);
            CNod* b = box(CRect(400, -600, 500, -550), dx, dy);
            box(CRect(360, -640, 400, -510), dx, dy);
            box(CRect(400, -550, 500, -510), dx, dy);
            box(CRect(400, -640, 500, -600), dx, dy);
            auto* line = new CRelatieGraficaCompusa(a, b);
            a->AddLine(line);
            b->AddLine(line);
            document->AddObject(line);
            pairs.lines.push_back(line);
            pairs.blocked.push_back(
                {CPoint(150 + dx, -300 + dy), CPoint(150 + dx, -575 + dy), CPoint(400 + dx, -575 + dy)});
        }
        auto block = [&]
        {
            for (std::size_t i = 0; i < pairs.lines.size(); ++i)
            {
                pairs.lines[i]->DeleteAllPoints();
                for (const CPoint& p : pairs.blocked[i])
                    pairs.lines[i]->AddPoint(p.x, p.y);
            }
        };
        for (int round = 0; round < kRounds; ++round)
        {
            repair.Accumulate(
                [&]
                {
                    block();
                    return bench::ProcessTime([&] { RepairPlacement(document->GetObjectArray()); });
                });
            walk.Time([&] { bench::Consume(WalkShapes(document->GetObjectArray())); });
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

    bench::Side repair[3];
    bench::Side repairWalk[3];
    bool detoursKept = true;
    for (int build = 0; build < kBuilds; ++build)
        for (int size = 0; size < 3; ++size)
            RunDetours(kSizes[size], repair[size], repairWalk[size], detoursKept);
    std::printf(
        "arrange diagram: lines round walls, 200 boxes %.3f s, 2000 boxes %.3f s, 20000 boxes %.3f s%s\n",
        repair[0].Best(), repair[1].Best(), repair[2].Best(),
        detoursKept ? "" : "  (the placement rule was not kept)");
    for (int step = 0; step < 2; ++step)
    {
        bench::Sides work, plain;
        work.small.Keep(repair[step].Best());
        work.large.Keep(repair[step + 1].Best());
        plain.small.Keep(repairWalk[step].Best());
        plain.large.Keep(repairWalk[step + 1].Best());
        const std::string what = "lines round walls " + std::to_string(kSizes[step]) + " -> " +
                                 std::to_string(kSizes[step + 1]) + " boxes";
        met = bench::CheckGrowth("arrange diagram", what.c_str(), work, plain, 10) && met;
    }
    ruleKept = ruleKept && detoursKept;
    StereotypeManager::ReleaseInstance();
    return met && ruleKept ? 0 : 1;
}
