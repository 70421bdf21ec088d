// "Open Vexalor Project" on analysed projects of 1,000 and 10,000 classes of
// their own, each deriving from another or from a library class, holding
// library types, instantiations of a library template and of templates the
// project never declares (a quarter as many as its classes) with its own
// classes, with a method taking another of them; beside them twice as many
// library classes (Qt's under an include folder of the project, the
// compiler's own marked by the front end), which stay out and become
// placeholders where the project's classes use them. The import runs
// without windows into a new project; after it a plain walk goes over the
// project it made. Bound: from 1,000 to 10,000 classes the import grows at
// most 1.3x as much as the walk.
//
// Every figure is processor time and the least of five rounds, the two sides
// run in turn.
#include "browsefile/vxliterator.h"
#include "browsefile/vxlpriv.h"
#include "quilma/import/VxlImport.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/StereotypeManager.h"

#include "bench/BenchTiming.h"
#include "bench/GrowthBound.h"
#include "bench/ImportProject.h"
#include "bench/ModelWalk.h"

#include <cstdio>
#include <memory>
#include <string>

namespace
{
constexpr int kRounds = 5;

VxlNode* AddClass(VxlNode* parent, const std::string& name, const std::string& declaration, const char* file)
{
    auto* node = new VxlPrivClass;
    node->SetString(node->m_name, name.c_str());
    node->SetFullName(declaration.c_str());
    node->SetFileName(file);
    parent->AppendChild(node);
    return node;
}

void AddMember(VxlNode* cls, bool method, const std::string& name, const std::string& declaration)
{
    VxlNode* node = method ? static_cast<VxlNode*>(new VxlPrivMethod) : new VxlAttribute;
    node->SetString(node->m_name, name.c_str());
    node->SetFullName(declaration.c_str());
    cls->AppendChild(node);
}

std::string Part(int i)
{
    return "Part" + std::to_string(i);
}

// The tree an analysed project reads into.
std::unique_ptr<VxlNode> MakeProject(int classes)
{
    auto root = std::make_unique<VxlNode>();
    auto* project = new VxlProject;
    project->SetString(project->m_name, "Bench");
    project->AddDirectory("/usr/include");
    root->AppendChild(project);
    auto* module = new VxlPrivModule;
    module->SetString(module->m_name, "/src/parts.cpp");
    project->AppendChild(module);
    // The libraries' classes: those the project uses, and the others.
    const char* qt = "/usr/include/x86_64-linux-gnu/qt6/QtCore/qobject.h";
    AddMember(AddClass(module, "QObject", "class QObject", qt), false, "d_ptr", "QObjectData * d_ptr");
    AddMember(AddClass(module, "QString", "class QString", qt), false, "d", "DataPointer d");
    AddMember(AddClass(module, "QList<T>", "class QList<T>", qt), false, "d", "DataPointer d");
    for (int i = 0; i < 2 * classes; ++i)
    {
        const bool compiler = i % 2 == 0;
        VxlNode* cls = AddClass(module, "_Internal" + std::to_string(i),
                                "class _Internal" + std::to_string(i) + " : public _Base" + std::to_string(i % 7),
                                compiler ? "/opt/gcc/include/c++/12/bits/stl_tree.h" : qt);
        if (compiler)
        {
            cls->m_flags |= VXL_F_INPROJECT;
            cls->m_inProject = 1;
        }
        AddMember(cls, false, "_M_impl", "_Impl _M_impl");
        AddMember(cls, true, "_M_get", "_Impl & _M_get()");
    }
    for (int i = 0; i < classes; ++i)
    {
        const std::string base = i == 0 ? "QObject" : i % 5 == 0 ? "QObject" : Part(i / 2);
        VxlNode* cls = AddClass(module, Part(i), "class " + Part(i) + " : public " + base, "/src/parts.h");
        AddMember(cls, false, "m_size", "int m_size");
        AddMember(cls, false, "m_name", "QString m_name");
        AddMember(cls, false, "m_next", Part((i * 7 + 3) % classes) + " * m_next");
        AddMember(cls, false, "m_parts", "QList<" + Part((i * 3 + 1) % classes) + " *> m_parts");
        // Templates the project never declares: placeholders whose arguments the import names.
        AddMember(cls, false, "m_held",
                  "Holder" + std::to_string(i % (classes / 4)) + "<" + Part((i * 5 + 2) % classes) + "> m_held");
        AddMember(cls, true, "update", "void update(int level, " + Part((i + 11) % classes) + " * other)");
    }
    return root;
}

// Imports of the project, each into a new project, until they last long
// enough; the walk side times a plain walk over the project the last one
// made. The classes made are counted.
void TimeImport(int size, bench::Side& import, bench::Side& walk, int& classes)
{
    import.Accumulate(
        [&]
        {
            double seconds = 0;
            {
                const std::unique_ptr<VxlNode> tree = MakeProject(size);
                QLMKernelInterface kernel;
                bench::NewImportProject(kernel);
                seconds = bench::ProcessTime([&] { ImportBrowseTree(tree.get(), BrowseClasses::Own); });
                QLMIdArray& ids = kernel.GetProject()->GetIdList();
                classes = 0;
                for (int i = 0; i < int(ids.GetSize()); ++i)
                    if (kernel.GetEntity(ids[i]) != nullptr && kernel.GetEntity(ids[i])->IsA("QLMClass"))
                        ++classes;
                walk.Time([&] { bench::Consume(bench::WalkModel(kernel)); });
            }
            StereotypeManager::ReleaseInstance();
            GarbageCollector::Destroy();
            return seconds;
        });
}
} // namespace

int main()
{
    bench::KeepFreedMemory();
    QLMRegisterKernelClasses();
    RegisterPrivNodes();
    int smallClasses = 0;
    int largeClasses = 0;
    bench::Sides import;
    bench::Sides walk;
    for (int round = 0; round < kRounds; ++round)
    {
        TimeImport(1000, import.small, walk.small, smallClasses);
        TimeImport(10000, import.large, walk.large, largeClasses);
    }
    // The project's classes, their instantiations of the library's template
    // and of the undeclared ones, the placeholders QObject, QString, QList
    // and the undeclared templates (with "Undefined").
    const bool made = smallClasses > 1000 && smallClasses <= 3254 && largeClasses > 10000 && largeClasses <= 32504;
    if (!made)
        std::printf("browse import: the imports made %d and %d classes\n", smallClasses, largeClasses);
    const bool grows = bench::CheckGrowth("browse import", "import 1,000 -> 10,000 classes", import, walk);
    const bool ok = made && grows;
    std::printf("%s\n", ok ? "browse import: within bounds" : "browse import: BOUND MISSED");
    return ok ? 0 : 1;
}
