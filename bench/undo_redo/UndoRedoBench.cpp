// N classes (100, then 10,000) drawn in one module's open class diagram; 100
// steps in a second module's diagram (classes, attributes, methods, member
// changes, attribute retyping and deletion, associations), all undone and
// then redone, the sizes built in turn, two builds of each. Beside them, a
// plain walk over the whole model: every entity through the registry and the
// module lists, and both diagrams' symbols with their entities. Bound: from
// 100 to 10,000 classes the undo and the redo per step each grow at most 1.3x
// as much as the walk per entity, what touching one entity costs in the
// larger model (identifier removal and symbol lookups must not scan the
// model or the large diagram). Each side is the least processor time of its
// rounds.
#include "quilma/commands/CmdChgMember.h"
#include "quilma/commands/CmdChgProperty.h"
#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewAttribute.h"
#include "quilma/commands/CmdNewMethod.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/StereotypeManager.h"

#include "bench/BenchApplication.h"
#include "bench/DiagramsOnlyApplication.h"
#include "bench/BenchTiming.h"
#include "bench/GrowthBound.h"
#include "bench/ModelWalk.h"
#include "bench/SymbolWalk.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
constexpr int kBuilds = 2;
constexpr int kRounds = 5;

struct Figures
{
    bench::Side undo; // seconds per step
    bench::Side redo;
    bench::Side walk;
    double entities = 0; // registered entities and symbols the walk goes over
};

// The whole model and both diagrams' symbols.
std::size_t WalkAll(QLMKernelInterface& kernel, CClassDiagDoc& work, CClassDiagDoc& large)
{
    return bench::WalkModel(kernel) + bench::WalkSymbols(kernel, large.GetObjectArray()) +
           bench::WalkSymbols(kernel, work.GetObjectArray());
}

// Builds the model and diagrams of count classes and runs the rounds;
// figures keeps the least times.
void Run(int count, Figures& figures)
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

    // The large diagram.
    const QLMKERNELID largeId = kernel->AddTopModule(0);
    auto large = std::make_unique<CClassDiagDoc>();
    large->CreateGraphicalInfo();
    large->SetElementId(largeId);
    for (int i = 0; i < count; ++i)
    {
        CString name;
        name.Format("C%d", i);
        const QLMKERNELID id = kernel->AddClass(largeId, 0, name);
        auto* box = new COMTClass();
        box->SetEntityId(id);
        large->AddObject(box);
        box->Place(100 + (i % 100) * 200, -100 - (i / 100) * 150);
    }

    // The work diagram.
    const QLMKERNELID workId = kernel->AddTopModule(0);
    auto work = std::make_unique<CClassDiagDoc>();
    work->CreateGraphicalInfo();
    work->SetElementId(workId);

    bench::DiagramsOnlyApplication application;
    application.documents = {large.get(), work.get()};
    SetCommandPorts(CommandPorts{nullptr, nullptr, nullptr, nullptr, &application, nullptr});
    CommandManager::ResetInstanceCount();
    auto manager = std::make_unique<CommandManager>(1000);

    const int steps = 100;
    std::vector<CNod*> boxes;
    std::vector<QLMClass*> classes;
    std::vector<QLMAttribute*> attributes;
    for (int step = 0; step < steps; ++step)
    {
        CmdCommand* command = nullptr;
        const int kind = classes.empty() ? 0 : step % 7;
        QLMClass* last = classes.empty() ? nullptr : classes.back();
        if (kind == 0)
        {
            auto* made = new CmdNewSimpleClass(work.get(), 100 + step * 30, -100 - (step % 7) * 120, 1);
            boxes.push_back(static_cast<CNod*>(made->GetGraphicObject()));
            classes.push_back(static_cast<QLMClass*>(made->GetEntity()));
            command = made;
        }
        else if (kind == 1)
        {
            auto* made = new CmdNewAttribute(last, 1);
            attributes.push_back(static_cast<QLMAttribute*>(made->GetEntity()));
            command = made;
        }
        else if (kind == 2)
            command = new CmdNewMethod(last, 1);
        else if (kind == 3 && !attributes.empty())
            command = new CmdChgMember(attributes.back(), 13, 1);
        else if (kind == 4 && !attributes.empty())
            command = new CmdChgProperty(attributes.back(), 6,
                                         reinterpret_cast<INT_PTR>(classes[classes.size() / 2]));
        else if (kind == 5 && !attributes.empty())
        {
            command = DeletionCommands::MakeDeleteAttribute(attributes.back());
            attributes.pop_back();
        }
        else
            command =
                new CmdNewAssociation(work.get(), boxes[boxes.size() / 2], boxes.back(), nullptr, nullptr, 1);
        if (!manager->Execute(command))
        {
            std::printf("undo_redo: step %d was refused\n", step);
            std::exit(2);
        }
    }

    for (int round = 0; round < kRounds; ++round)
    {
        double undone = 0;
        double redone = 0;
        int turns = 0;
        while (undone < bench::kLeastSideSeconds || redone < bench::kLeastSideSeconds)
        {
            int count = 0;
            undone += bench::ProcessTime([&] { count = manager->UndoMultiple(steps); });
            if (count != 1 || manager->GetUndoCount() != 0)
            {
                std::printf("undo_redo: an undo failed\n");
                std::exit(2);
            }
            redone += bench::ProcessTime([&] { count = manager->RedoMultiple(steps); });
            if (count != 1 || manager->GetRedoCount() != 0)
            {
                std::printf("undo_redo: a redo failed\n");
                std::exit(2);
            }
            ++turns;
        }
        figures.undo.Keep(undone / turns / steps);
        figures.redo.Keep(redone / turns / steps);
        figures.walk.Time([&] { bench::Consume(WalkAll(*kernel, *work, *large)); });
        figures.entities = double(project->GetIdList().GetSize()) + double(large->GetObjectArray().size()) +
                           double(work->GetObjectArray().size());
    }

    manager.reset();
    SetCommandPorts(CommandPorts{});
    CommandManager::ResetInstanceCount();
    work.reset();
    large.reset();
    kernel.reset();
}
} // namespace

int main(int argc, char** argv)
{
    const bench::BenchApplication<QApplication> app(
        argc, argv, {QLMRegisterKernelClasses, QLMRegisterCodegenClasses, QLMRegisterDiagramClasses});
    Figures small, large;
    for (int build = 0; build < kBuilds; ++build)
    {
        Run(100, small);
        GarbageCollector::Destroy();
        Run(10000, large);
        GarbageCollector::Destroy();
    }
    StereotypeManager::ReleaseInstance();
    std::printf("undo_redo: per step at 100 classes undo %.1f us, redo %.1f us\n", small.undo.Best() * 1e6,
                small.redo.Best() * 1e6);
    std::printf("undo_redo: per step at 10000 classes undo %.1f us, redo %.1f us\n", large.undo.Best() * 1e6,
                large.redo.Best() * 1e6);
    const bench::Sides walk{small.walk, large.walk};
    const double entities = large.entities / small.entities;
    std::printf("undo_redo: the walk goes over %.0f entities and symbols at 100 classes, %.0f at 10000\n",
                small.entities, large.entities);
    bool met = bench::CheckGrowthOfFixedWork("undo_redo", "undo per step 100 -> 10000 classes",
                                             {small.undo, large.undo}, walk, entities);
    met &= bench::CheckGrowthOfFixedWork("undo_redo", "redo per step 100 -> 10000 classes",
                                         {small.redo, large.redo}, walk, entities);
    return met ? 0 : 1;
}
