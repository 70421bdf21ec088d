// Showing a project in the browser: a project twice as large takes at most
// 2.5 times as long, and an unchanged rebuild at most 1.5 times the first fill.
// Each figure is the least processor time of rounds that show the two
// projects in turn.
#include "browsefile/vxliterator.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/Resources.h"
#include "vexalor/resources/VexalorResources.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CBrowserTree.h"

#include "bench/BenchTiming.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

std::unique_ptr<VxlNode> MakeProject(int classes)
{
    auto root = std::make_unique<VxlNode>();
    VxlNode* project = root->AppendChild(new VxlProject);
    project->Rename("Bench");
    VxlNode* module = project->AppendChild(new VxlPrivModule);
    module->Rename("/bench/big.cpp");
    for (int c = 0; c < classes; ++c) {
        VxlNode* cls = module->AppendChild(new VxlPrivClass);
        char name[32], full[48];
        std::snprintf(name, sizeof name, "C%d", c);
        std::snprintf(full, sizeof full, "class C%d", c);
        cls->SetString(cls->m_name, name);
        cls->SetFullName(full);
        cls->SetString(cls->m_secondName, "class");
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

constexpr int kRounds = 3;

struct Times
{
    double fill = 1e9;
    double rebuild = 1e9;
};

// Shows a project of the given size in a new tree; t keeps the least times.
void Measure(int classes, Times& t)
{
    auto* frame = new CFrameWnd;
    frame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 600));
    CBrowserTree tree;
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 380, 580), frame,
                IDC_BROWSER_TREE);
    std::unique_ptr<VxlNode> root = MakeProject(classes);
    t.fill = std::min(t.fill, bench::ProcessTime([&] { tree.FillTree(root.get()); }));
    t.rebuild = std::min(t.rebuild, bench::ProcessTime([&] { tree.FillTree(root.get()); }));
    tree.DestroyWindow();
    frame->DestroyWindow();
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
    const double growth = full.fill / half.fill;
    const double rebuild = full.rebuild / full.fill;
    std::printf("browser: 5,000 classes %.3f s, 10,000 classes %.3f s (%.2fx, bound 2.5x); "
                "unchanged rebuild %.3f s (%.2fx of the fill, bound 1.5x)\n",
                half.fill, full.fill, growth, full.rebuild, rebuild);
    return growth <= 2.5 && rebuild <= 1.5 ? 0 : 1;
}
