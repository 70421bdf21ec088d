// N classes (1,000, then 10,000) drawn by commands in one module's class
// diagram, each after the first associated with the one before; then Select
// All and one Delete of everything, its undo and its redo. Beside it, a tenth
// of a project: the N classes in ten modules, each drawn by commands in its
// module's class diagram (all ten open), each class associated with the one
// before in its module and deriving from it in hierarchies ten classes deep;
// Select All and Delete in the first diagram (a tenth of the classes), its
// undo and its redo (what the rest of the model and the other diagrams hold
// must not make them slower). The sizes are
// built in turn, each round timing the creation, the deletion, the undo,
// the redo and two plain walks: over the diagram's symbols and their
// entities in the registry (what the deletion starts from, timed once just
// before each deletion), and over the deletion's saved state (every recorded step with its entity and symbol,
// what undo and redo run from, timed once between each undo and redo); each
// side is the least processor time per run over the rounds, each walk the
// least of its turns. Bounds: the
// deletion, its undo and its redo each take at most 3x the creation of the
// deleted diagram in the same run; from 1,000 to 10,000 classes each grows at
// most 3x as much as its walk (nothing done per deleted object may scan the
// diagram or the model).
#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewInheritance.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/commands/DeleteCommandFactory.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/commands/KernelCommands.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/StereotypeManager.h"

#include "bench/BenchApplication.h"
#include "bench/DiagramsOnlyApplication.h"
#include "bench/BenchTiming.h"
#include "bench/CommandWalk.h"
#include "bench/GrowthBound.h"
#include "bench/SymbolWalk.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The large side's deletion runs once a round: more rounds leave less to a
// busy moment of the machine.
constexpr int kRounds = 5;
// The growth bound of the deletion, its undo and its redo. The walks keep
// their entities in the caches at both sizes (their time per class is the
// same from 1,000 to 30,000 classes), while what the deletion, undo and redo
// touch per class leaves the caches between 1,000 and 10,000 classes: their
// time per class doubles there and stays the same from 10,000 to 30,000 (no
// scan: a scan would go on growing). Against such a walk they grow 1.1x to
// 2.2x as much. A scan of the model per deleted class grows ten times as
// much as the walk and more.
constexpr double kDeletionGrowthBound = 3.0;
// The least number of turns of a deletion (or of an undo and a redo) in a
// round: the walks timed once a turn count the least of them.
constexpr int kLeastTurns = 8;

// The symbols' shell as the program's: a line's deletion step goes to the manager.
class BenchShell : public IDiagramShell
{
public:
    IGraficDoc* GetArchiveDocument(CArchive&) override { return nullptr; }
    void SelectPage(int) override {}
    BOOL IsLiveDrag() override { return FALSE; }
    BOOL ChooseFont(LOGFONT&, COLORREF&) override { return FALSE; }
    void CmdDelRelatieGrafica(CRelatieGrafica* line) override
    {
        DeletionCommands::DeleteRelationLine(*manager, line);
    }
    BOOL ExecuteCommand(CmdCommand* command) override { return manager->Execute(command) != 0; }
    std::vector<IGraficDoc*> GetOpenDocuments() override { return open; }
    BOOL ShowClients(QLMKERNELID, CObiectGrafic*) override { return TRUE; }
    CommandManager* manager = nullptr;
    std::vector<IGraficDoc*> open;
};

struct Figures
{
    bench::Side create;
    bench::Side remove;
    bench::Side undo;
    bench::Side redo;
    bench::Side walk;
    bench::Side commandWalk;
};

void Fail(const char* what)
{
    std::printf("diagram_deletion: %s\n", what);
    std::exit(2);
}

// What a round builds: the classes in how many modules (the first one's
// diagram is deleted), and whether each class derives from the one before.
struct Shape
{
    int modules = 1;
    bool inheritance = false;
};

// The depth of the tenth-of-a-project's hierarchies: fixed, so that what a
// class's inherited members cost stays the same at both sizes.
constexpr int kHierarchyDepth = 10;

// One round at count classes: a fresh model and diagrams made by commands,
// then the deletion, its undo and its redo; figures keeps the least times.
void Round(int count, Shape shape, Figures& figures)
{
    auto kernel = std::make_unique<QLMKernelInterface>();
    CStringArray arguments;
    arguments.Add("new");
    arguments.Add("Bench");
    kernel->NewProject(arguments);
    QLMProject* project = kernel->GetProject();
    const QLMKERNELID basicId = kernel->AddTopModule(0);
    auto* basic = dynamic_cast<QLMBasicModule*>(kernel->GetEntity(basicId));
    basic->SetName("BasicTypes");
    for (const char* name : {"Undefined", "Void"})
    {
        auto* type = new QLMSimpleClass(name, "", basic);
        basic->AddClass(type);
        project->RegisterEntity(type);
    }
    std::vector<std::unique_ptr<CClassDiagDoc>> diagrams;
    std::vector<CDocument*> documents;
    std::vector<IGraficDoc*> open;
    for (int m = 0; m < shape.modules; ++m)
    {
        const QLMKERNELID moduleId = kernel->AddTopModule(0);
        diagrams.push_back(std::make_unique<CClassDiagDoc>());
        diagrams.back()->CreateGraphicalInfo();
        diagrams.back()->SetElementId(moduleId);
        documents.push_back(diagrams.back().get());
        open.push_back(diagrams.back().get());
    }
    CClassDiagDoc* diagram = diagrams.front().get();

    bench::DiagramsOnlyApplication application;
    application.documents = documents;
    SetCommandPorts(CommandPorts{nullptr, nullptr, nullptr, nullptr, &application, nullptr});
    CommandManager::ResetInstanceCount();
    auto manager = std::make_unique<CommandManager>(100);
    BenchShell shell;
    shell.manager = manager.get();
    shell.open = open;
    SetDiagramShell(&shell);
    DeleteCommandFactory factory;
    DeletionCommands::FillFactory(factory, *manager);
    KernelCommands commands(*manager, factory);
    kernel->SetCommands(&commands);

    // Every module's diagram drawn by commands, as a user draws it: the
    // other modules' first (what the deletion must not pay for: their
    // diagrams stay open and each deleted entity is looked for in them),
    // then the deleted one, timed. Each class after the first of its module
    // is associated with the one before and, with inheritance, derives from
    // it within hierarchies kHierarchyDepth deep.
    const int perModule = count / shape.modules;
    const auto draw = [&](CClassDiagDoc* document)
    {
        CNod* previous = nullptr;
        for (int i = 0; i < perModule; ++i)
        {
            auto* command = new CmdNewSimpleClass(document, 100 + (i % 100) * 200, -100 - (i / 100) * 150, 1);
            auto* box = static_cast<CNod*>(command->GetGraphicObject());
            if (!manager->Execute(command))
                Fail("a class was refused");
            if (previous != nullptr)
            {
                if (!manager->Execute(new CmdNewAssociation(document, previous, box, nullptr, nullptr, 1)))
                    Fail("an association was refused");
                if (shape.inheritance && i % kHierarchyDepth != 0 &&
                    !manager->Execute(new CmdNewInheritance(document, box, previous, nullptr, nullptr, 1)))
                    Fail("an inheritance was refused");
            }
            previous = box;
        }
    };
    for (int m = 1; m < shape.modules; ++m)
        draw(diagrams[std::size_t(m)].get());
    figures.create.Keep(bench::ProcessTime([&] { draw(diagram); }));
    const std::size_t drawn = diagram->GetObjectArray().size();
    if (drawn < std::size_t(2 * perModule - 1))
        Fail("the diagram lacks symbols");
    // The deletions in turn with the walk over the symbols, timed once a turn
    // just before the deletion, so that it finds the caches as the deletion
    // does. Repeated back to back instead, the walk stays in the caches at
    // the small size where the deletion does not, and its growth then grows
    // by as much as a scan per deleted object would add to the deletion's.
    // Lasting a fraction of a millisecond, one walk finds its entities out of
    // the caches whenever other work ran just before it, which at the small
    // size takes three times as long: the walk counts the least of its turns.
    // A deletion after the first starts from the undo of the one before.
    double removed = 0;
    int deletions = 0;
    while (removed < bench::kLeastSideSeconds || deletions < kLeastTurns)
    {
        if (deletions > 0)
            manager->Undo();
        if (diagram->GetObjectArray().size() != drawn)
            Fail("the undo did not give every symbol back");
        figures.walk.Keep(
            bench::ProcessTime([&] { bench::Consume(bench::WalkSymbols(*kernel, diagram->GetObjectArray())); }));
        removed += bench::ProcessTime(
            [&]
            {
                diagram->SelectAll(nullptr, nullptr);
                DeletionCommands::RunDeletion(
                    *manager, DeletionCommands::MakeDeleteSelection(diagram, nullptr, 1, *manager));
            });
        ++deletions;
    }
    figures.remove.Keep(removed / deletions);
    if (!diagram->GetObjectArray().empty())
        Fail("the deletion left symbols");
    CmdCommand* deletion = manager->GetUndoList().GetTail();
    // Undo and redo of the last deletion in turn, and the walk over its saved
    // state once a turn, after the undo: the walk finds the caches as the
    // redo after it does, rather than repeated over state it just touched,
    // which at the small size stays in the caches as neither undo nor redo
    // does. It counts the least of its turns, as the walk over the symbols.
    double undone = 0;
    double redone = 0;
    int turns = 0;
    while (undone < bench::kLeastSideSeconds || redone < bench::kLeastSideSeconds || turns < kLeastTurns)
    {
        undone += bench::ProcessTime([&] { manager->Undo(); });
        if (diagram->GetObjectArray().size() != drawn)
            Fail("the undo did not give every symbol back");
        figures.commandWalk.Keep(
            bench::ProcessTime([&] { bench::Consume(bench::WalkCommand(*kernel, *deletion)); }));
        redone += bench::ProcessTime([&] { manager->Redo(); });
        if (!diagram->GetObjectArray().empty())
            Fail("the redo left symbols");
        ++turns;
    }
    figures.undo.Keep(undone / turns);
    figures.redo.Keep(redone / turns);

    kernel->SetCommands(nullptr);
    manager.reset();
    SetDiagramShell(nullptr);
    SetCommandPorts(CommandPorts{});
    CommandManager::ResetInstanceCount();
    diagrams.clear();
    kernel.reset();
    GarbageCollector::Destroy();
}

} // namespace

int main(int argc, char** argv)
{
    const bench::BenchApplication<QApplication> app(
        argc, argv, {QLMRegisterKernelClasses, QLMRegisterCodegenClasses, QLMRegisterDiagramClasses});
    struct Case
    {
        const char* name;
        Shape shape;
        Figures small, large;
    };
    Case cases[] = {{"one diagram", {1, false}, {}, {}}, {"a tenth of a project", {10, true}, {}, {}}};
    for (int round = 0; round < kRounds; ++round)
        for (Case& c : cases)
        {
            Round(1000, c.shape, c.small);
            Round(10000, c.shape, c.large);
        }
    StereotypeManager::ReleaseInstance();
    bool met = true;
    auto report = [&](const char* what, const bench::Side& side, const bench::Side& bound, double limit)
    {
        const double ratio = side.Best() / bound.Best();
        std::printf("diagram_deletion: %s %.2f (bound %.0f)\n", what, ratio, limit);
        met = met && ratio <= limit;
    };
    for (Case& c : cases)
    {
        std::printf("diagram_deletion: %s\n", c.name);
        for (const auto& [name, figures] : {std::pair{"1000", &c.small}, std::pair{"10000", &c.large}})
            std::printf("diagram_deletion: %s classes: create %.1f ms, delete %.1f ms, undo %.1f ms, redo %.1f ms, "
                        "walk %.3f ms, command walk %.3f ms\n",
                        name, figures->create.Best() * 1e3, figures->remove.Best() * 1e3,
                        figures->undo.Best() * 1e3, figures->redo.Best() * 1e3, figures->walk.Best() * 1e3,
                        figures->commandWalk.Best() * 1e3);
        for (const auto& [name, figures] : {std::pair{"at 1000", &c.small}, std::pair{"at 10000", &c.large}})
        {
            std::printf("diagram_deletion: %s\n", name);
            report("  delete / create", figures->remove, figures->create, 3);
            report("  undo / create", figures->undo, figures->create, 3);
            report("  redo / create", figures->redo, figures->create, 3);
        }
        const bench::Sides walk{c.small.walk, c.large.walk};
        met &= bench::CheckGrowth("diagram_deletion", "delete 1000 -> 10000", {c.small.remove, c.large.remove}, walk,
                                  0, kDeletionGrowthBound);
        // Undo and redo run from the deletion's saved state: their floor is the walk over it.
        const bench::Sides commandWalk{c.small.commandWalk, c.large.commandWalk};
        met &= bench::CheckGrowth("diagram_deletion", "undo 1000 -> 10000", {c.small.undo, c.large.undo},
                                  commandWalk, 0, kDeletionGrowthBound);
        met &= bench::CheckGrowth("diagram_deletion", "redo 1000 -> 10000", {c.small.redo, c.large.redo},
                                  commandWalk, 0, kDeletionGrowthBound);
    }
    return met ? 0 : 1;
}
