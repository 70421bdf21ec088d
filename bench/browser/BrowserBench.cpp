// Showing a project in the browser: from 5,000 to 10,000 classes the fill
// grows at most 1.3x as much as a plain walk over the project's nodes and the
// tree's items (the growth per class is printed too), and an unchanged
// rebuild takes at most 1.5 times the first fill. Each figure is the least
// processor time of rounds that show the two projects in turn.
#include "browsefile/vxliterator.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/Resources.h"
#include "vexalor/resources/VexalorResources.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CBrowserTree.h"

#include "bench/BenchTiming.h"
#include "bench/BrowseClasses.h"
#include "bench/BrowserWindow.h"
#include "bench/GrowthBound.h"
#include "bench/TreeWalk.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<VxlNode> MakeProject(int classes)
{
    auto root = std::make_unique<VxlNode>();
    VxlNode* project = root->AppendChild(new VxlProject);
    project->Rename("Bench");
    VxlNode* module = project->AppendChild(new VxlPrivModule);
    module->Rename("/bench/big.cpp");
    for (int c = 0; c < classes; ++c) {
        VxlNode* cls = bench::AppendClass(module, "C" + std::to_string(c));
        for (int m = 0; m < 10; ++m) {
            VxlNode* member = cls->AppendChild(new VxlAttribute);
            char field[16], decl[24];
            std::snprintf(field, sizeof field, "m_%d", m);
            std::snprintf(decl, sizeof decl, "int m_%d", m);
            member->SetString(member->m_name, field);
            member->SetFullName(decl);
        }
    }
    return root;
}

// A fill at 10,000 classes lasts about 0.1 s, one per round: with three,
// a run on a machine busy with a build met all three slowed by half.
constexpr int kRounds = 8;

struct Times
{
    bench::Side fill;
    bench::Side rebuild;
    bench::Side walk;
};

// Every node of the project once, and every item of the tree.
std::size_t WalkShown(VxlNode* root, const CTreeCtrl& tree)
{
    std::size_t sum = 0;
    std::vector<VxlNode*> pending{root};
    while (!pending.empty())
    {
        VxlNode* node = pending.back();
        pending.pop_back();
        sum += node->GetName() != nullptr ? std::size_t(node->GetName()[0]) : 0;
        for (VxlNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            pending.push_back(child);
    }
    return sum + bench::WalkTree(tree);
}

// Shows a project of the given size in new trees until the fills last long
// enough; each tree is then rebuilt unchanged and walked. t keeps the least
// times.
void Measure(int classes, Times& t)
{
    std::unique_ptr<VxlNode> root = MakeProject(classes);
    t.fill.Accumulate(
        [&]
        {
            bench::BrowserWindow window;
            CBrowserTree& tree = window.tree;
            const double seconds = bench::ProcessTime([&] { tree.FillTree(root.get()); });
            t.rebuild.Keep(bench::ProcessTime([&] { tree.FillTree(root.get()); }));
            t.walk.Time([&] { bench::Consume(WalkShown(root.get(), tree)); });
            return seconds;
        });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::KeepFreedMemory();
    VxlAddResources(*AfxGetAppResources());
    AfxRegisterBitmapTables(*AfxGetAppResources());
    RegisterPrivNodes();
    Times warmUp, half, full;
    Measure(500, warmUp);
    for (int round = 0; round < kRounds; ++round)
    {
        Measure(5000, half);
        Measure(10000, full);
    }
    const double rebuild = full.rebuild.Best() / full.fill.Best();
    std::printf("browser: 5,000 classes %.3f s, 10,000 classes %.3f s; unchanged rebuild %.3f s (%.2fx of the "
                "fill, bound 1.5x)\n",
                half.fill.Best(), full.fill.Best(), full.rebuild.Best(), rebuild);
    const bool grows = bench::CheckGrowth("browser", "fill 5,000 -> 10,000 classes", {half.fill, full.fill},
                                          {half.walk, full.walk}, 2);
    return grows && rebuild <= 1.5 ? 0 : 1;
}
