// A large analysis result: its merge into the project (the result file read
// back, linked into its module, the module linked with another module of the
// project) and its fill into the project browser, then the browser's
// unchanged refill and a new analysis of the shown module (its items
// deleted, the new result's made), at 10,000 and 100,000 entities. Each
// grows at most 1.3x as much as a plain walk over the same nodes and items
// (bench/GrowthBound.h). Beside them, printed and not bound: a hide option
// that takes every other entity of a shown, open module and the option
// turned off again (the entities shown again between the kept ones), at
// 100,000 and 300,000 entities. Between 10,000 and 100,000 the view's records
// of tens of thousands of open rows, which both put back as they were, leave
// the caches where the walk's do not; from 100,000 up a scan per entity
// would grow about three times as much as the walk, but the few runs of
// about a second each that fit here vary too much on a busy machine to
// bound them.
// The memory the browser and the nodes keep per entity is printed too.
#include "browsefile/vxliterator.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/Resources.h"
#include "vexalor/engine/AnalysisResult.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/engine/VxlVcProject.h"
#include "vexalor/resources/VexalorResources.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CBrowserTree.h"
#include "vexalor/ui/CVexalorApp.h"

#include "bench/BenchTiming.h"
#include "bench/BrowseClasses.h"
#include "bench/BrowserWindow.h"
#include "bench/GrowthBound.h"
#include "bench/TreeWalk.h"

#include <QApplication>

#include <cstdio>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRounds = 3;
constexpr int kMembers = 4;   // a constructor, two methods and an attribute, as the generated header has

// A result file of `entities` entities: classes with their members.
std::string WriteResult(int entities)
{
    VxlNode root;
    const int classes = entities / (kMembers + 1);
    for (int c = 0; c < classes; ++c) {
        char name[32];
        std::snprintf(name, sizeof name, "C%06d", c);
        VxlNode* cls = bench::AppendClass(&root, name);
        for (int m = 0; m < kMembers; ++m) {
            VxlNode* member = cls->AppendChild(m == kMembers - 1 ? static_cast<VxlNode*>(new VxlAttribute)
                                                                 : new VxlPrivMethod);
            char field[16];
            std::snprintf(field, sizeof field, "m%d", m);
            member->SetString(member->m_name, field);
            member->SetFullName(field);
        }
    }
    const std::string path = "/tmp/qlm-result-scale-" + std::to_string(getpid()) + "-" + std::to_string(entities);
    VxlOptions = VXL_O_ALLCHILDREN;
    root.WriteMarkedFile(path.c_str());
    return path;
}

// A project with the analysed module and another module that holds a tenth
// of the result's classes (the linking hands those over).
struct Project
{
    std::unique_ptr<VxlNode> root = std::make_unique<VxlNode>();
    VxlNode* module = nullptr;

    explicit Project(int entities)
    {
        VxlNode* project = root->AppendChild(new VxlProject);
        project->Rename("Bench");
        module = project->AppendChild(new VxlPrivModule);
        module->Rename("/bench/big.h");
        VxlNode* other = project->AppendChild(new VxlPrivModule);
        other->Rename("/bench/other.h");
        for (int c = 0; c < entities / (kMembers + 1); c += 10) {
            VxlNode* cls = other->AppendChild(new VxlPrivClass);
            char full[48];
            std::snprintf(full, sizeof full, "class C%06d", c);
            cls->SetString(cls->m_name, full + 6);
            cls->SetFullName(full);
        }
    }
};

// The merge: the result read back, put into the module, the module linked.
void Merge(const std::string& path, Project& p)
{
    PrepareAnalysisResult(path.c_str());
    LoadAnalysisResult(path.c_str(), p.module);
    CAnalysisThread::LinkModules(p.module);
    DiscardPreparedResult(path.c_str());
}

// Every node of the project once, and every item of the tree.
std::size_t WalkShown(VxlNode* root, const CTreeCtrl* tree)
{
    std::size_t sum = 0;
    for (VxlNode* n = root; n != nullptr; n = root->GetNextInTree(n))
        sum += n->GetName() != nullptr ? std::size_t(n->GetName()[0]) : 0;
    return sum + (tree ? bench::WalkTree(*tree) : 0);
}

size_t ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

struct Times
{
    bench::Side merge, fill, refill, reload, hide, show, mergeWalk, fillWalk, hideWalk;
};

// A module whose entities alternate: a class with an attribute, and a class
// declaration that Hide > Declarations takes.
std::unique_ptr<VxlNode> Alternating(int entities)
{
    auto root = std::make_unique<VxlNode>();
    VxlNode* project = root->AppendChild(new VxlProject);
    project->Rename("Bench");
    VxlNode* module = project->AppendChild(new VxlPrivModule);
    module->Rename("/bench/alternating.h");
    for (int c = 0; c < entities / 3; ++c) {
        char name[32];
        std::snprintf(name, sizeof name, "K%06d", c);
        VxlNode* member = bench::AppendClass(module, name)->AppendChild(new VxlAttribute);
        member->SetString(member->m_name, "m");
        member->SetFullName("int m");
        std::snprintf(name, sizeof name, "D%06d", c);
        bench::AppendClass(module, name)->m_flags &= ~VXL_F_CHILDREN;
    }
    return root;
}

// The hide option chosen on the shown module, open with every class open,
// then chosen again: each time the browser filled anew from the root, as the
// menu command does.
void MeasureHide(int entities, Times& t)
{
    std::unique_ptr<VxlNode> root = Alternating(entities);
    CVexalorApp* app = VxlGetApp();
    // The option turned off again is timed over the same runs, its mean
    // kept as the hide's is (the best of many short runs would favour the
    // small size).
    double shown = 0;
    int runs = 0;
    t.hide.Accumulate([&] {
        bench::BrowserWindow window;
        CBrowserTree& tree = window.tree;
        app->m_nHideOptions = 0;
        tree.FillTree(root.get());
        HTREEITEM module = tree.GetChildItem(tree.GetRootItem());
        tree.Expand(tree.GetRootItem(), TVE_EXPAND);
        tree.Expand(module, TVE_EXPAND);
        for (HTREEITEM h = tree.GetChildItem(module); h; h = tree.GetNextSiblingItem(h)) tree.Expand(h, TVE_EXPAND);
        t.hideWalk.Time([&] { bench::Consume(WalkShown(root.get(), &tree)); });
        app->m_nHideOptions = 1;
        const double seconds = bench::ProcessTime([&] { tree.FillTree(root.get()); });
        app->m_nHideOptions = 0;
        shown += bench::ProcessTime([&] { tree.FillTree(root.get()); });
        ++runs;
        return seconds;
    });
    t.show.Keep(shown / runs);
}

void Measure(int entities, const std::string& path, Times& t)
{
    // The merge against a walk over the merged nodes.
    t.merge.Accumulate([&] {
        Project p(entities);
        const double seconds = bench::ProcessTime([&] { Merge(path, p); });
        t.mergeWalk.Time([&] { bench::Consume(WalkShown(p.root.get(), nullptr)); });
        return seconds;
    });
    // The fill and the unchanged refill against a walk over the nodes and the items.
    Project p(entities);
    Merge(path, p);
    t.fill.Accumulate([&] {
        bench::BrowserWindow window;
        CBrowserTree& tree = window.tree;
        const double seconds = bench::ProcessTime([&] { tree.FillTree(p.root.get()); });
        t.refill.Keep(bench::ProcessTime([&] { tree.FillTree(p.root.get()); }));
        // The module's result analysed again while it is shown open.
        HTREEITEM module = tree.GetChildItem(tree.GetRootItem());
        tree.Expand(module, TVE_EXPAND);
        PrepareAnalysisResult(path.c_str());
        t.reload.Keep(bench::ProcessTime([&] { tree.LoadAnalysisResult(path.c_str(), module); }));
        DiscardPreparedResult(path.c_str());
        t.fillWalk.Time([&] { bench::Consume(WalkShown(p.root.get(), &tree)); });
        return seconds;
    });
}

// The bytes the nodes and the browser's items keep per entity, at the large size.
struct Memory
{
    double nodes = 0, items = 0;
};
Memory BytesPerEntity(int entities, const std::string& path)
{
    // What writing the result files freed goes back to the system first.
    malloc_trim(0);
    const size_t before = ResidentBytes();
    Project p(entities);
    Merge(path, p);
    const size_t merged = ResidentBytes();
    bench::BrowserWindow window;
    CBrowserTree& tree = window.tree;
    tree.FillTree(p.root.get());
    const size_t after = ResidentBytes();
    Memory m;
    m.nodes = double(merged > before ? merged - before : 0) / entities;
    m.items = double(after > merged ? after - merged : 0) / entities;
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    VxlAddResources(*AfxGetAppResources());
    AfxRegisterBitmapTables(*AfxGetAppResources());
    RegisterAnalyserNodes();
    // The application whose hide options the browser follows.
    CVexalorApp vexalor;
    vexalor.m_nHideOptions = 0;
    constexpr int kSmall = 10000, kLarge = 100000, kLargest = 300000;
    const std::string small = WriteResult(kSmall), large = WriteResult(kLarge);
    // Measured before the rounds keep their freed memory.
    const Memory perEntity = BytesPerEntity(kLarge, large);
    bench::KeepFreedMemory();
    Times warmUp, s, l, hideLarge, hideLargest;
    Measure(kSmall, small, warmUp);
    for (int round = 0; round < kRounds; ++round) {
        Measure(kSmall, small, s);
        Measure(kLarge, large, l);
        MeasureHide(kLarge, hideLarge);
        MeasureHide(kLargest, hideLargest);
    }
    std::remove(small.c_str());
    std::remove(large.c_str());
    std::printf("result_scale: 100,000 entities: merge %.3f s, fill %.3f s, unchanged refill %.3f s, "
                "new analysis of the shown module %.3f s, every other entity hidden %.3f s, "
                "shown again %.3f s (300,000 entities: %.3f s and %.3f s); resident bytes per entity: %.0f for the nodes, %.0f for the browser's items\n",
                l.merge.Best(), l.fill.Best(), l.refill.Best(), l.reload.Best(), hideLarge.hide.Best(), hideLarge.show.Best(), hideLargest.hide.Best(),
                hideLargest.show.Best(), perEntity.nodes, perEntity.items);
    const double ratio = double(kLarge) / kSmall;
    bool met = bench::CheckGrowth("result_scale", "merge 10,000 -> 100,000 entities", {s.merge, l.merge},
                                  {s.mergeWalk, l.mergeWalk}, ratio);
    met = bench::CheckGrowth("result_scale", "fill 10,000 -> 100,000 entities", {s.fill, l.fill},
                             {s.fillWalk, l.fillWalk}, ratio) && met;
    met = bench::CheckGrowth("result_scale", "refill 10,000 -> 100,000 entities", {s.refill, l.refill},
                             {s.fillWalk, l.fillWalk}, ratio) && met;
    met = bench::CheckGrowth("result_scale", "new analysis 10,000 -> 100,000 entities", {s.reload, l.reload},
                             {s.fillWalk, l.fillWalk}, ratio) && met;
    // Printed, not bound: with three runs of about a second at 300,000
    // entities, a machine busy with other work moved their growth against
    // the walk from 0.7 to 2.0 on unchanged code, where a scan per entity
    // would make it about 3.
    const bench::Sides hideWalk{hideLarge.hideWalk, hideLargest.hideWalk};
    const bench::Sides hidden{hideLarge.hide, hideLargest.hide};
    const bench::Sides shownAgain{hideLarge.show, hideLargest.show};
    std::printf("result_scale: 100,000 -> 300,000 entities: every other entity hidden %.2fx, shown again %.2fx, "
                "walk %.2fx: relative growth %.2f and %.2f (not bound)\n",
                hidden.Growth(), shownAgain.Growth(), hideWalk.Growth(), hidden.Growth() / hideWalk.Growth(),
                shownAgain.Growth() / hideWalk.Growth());
    return met ? 0 : 1;
}
