// Writes the shipped library "UMLPredefinedTypes.prj" with the kernel's own
// classes, and beside it the class diagrams of its two modules,
// "BasicTypes.der" and "CollectionTypes.der", which the project lists; with
// a second path, the design-pattern library "DesignPatterns.prj" using those
// types, with one class diagram per pattern ("Observer.der" ...); with a
// third, the framework library "MFC.prj" of the Visual C++ synchronisation,
// its classes read from the class list that follows it:
// qlm_libraries <UMLPredefinedTypes.prj> [<DesignPatterns.prj> [<MFC.prj> <class list>]].

#include "framework/core/PathUtil.h"
#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/codegen/FrameworkLibraryBuilder.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/diagrams/LibraryDiagramWriter.h"
#include "quilma/kernel/DesignPatternsBuilder.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/ProjectIdPool.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace
{
using DiagramFiles = std::vector<std::pair<QLMKERNELID, CString>>;

// The class diagram of each module in the project's folder; FALSE after
// saying which could not be written.
bool WriteDiagrams(const CString& projectPath, const DiagramFiles& diagrams,
                   const std::map<QLMKERNELID, CPoint>& places = {})
{
    const CString folder = AfxGetFolder(projectPath);
    for (const auto& [module, fileName] : diagrams)
    {
        const CString path = AfxPathJoin(folder, fileName);
        if (!LibraryDiagramWriter::WriteClassDiagram(module, path, places))
        {
            std::fprintf(stderr, "qlm_libraries: cannot write %s\n", path.GetString());
            return false;
        }
    }
    return true;
}

int WriteDesignPatterns(QLMKernelInterface& kernel, const CString& predefined, const CString& path)
{
    ProjectIdPool pool;
    LibraryManager libraries;
    libraries.SetIdPool(&pool);
    kernel.SetLibraryManager(&libraries);
    int result = 0;
    DesignPatternsBuilder builder(kernel);
    if (builder.Build(predefined) == 0)
    {
        std::fprintf(stderr, "qlm_libraries: cannot build the design patterns\n");
        result = 1;
    }
    else
    {
        DiagramFiles diagrams;
        for (const auto& [module, name] : builder.GetPatterns())
            diagrams.emplace_back(module, name + ".der");
        // The project last, so that it never lists a diagram file not written.
        if (!WriteDiagrams(path, diagrams, builder.GetPlaces()))
            result = 1;
        else if (!PredefinedTypesBuilder(kernel).Write(path, diagrams))
        {
            std::fprintf(stderr, "qlm_libraries: cannot write %s\n", path.GetString());
            result = 1;
        }
    }
    kernel.CloseProject();
    libraries.CloseAll();
    kernel.SetLibraryManager(nullptr);
    return result;
}
// The framework library: one module of class names with their bases.
int WriteFrameworkLibrary(QLMKernelInterface& kernel, const CString& path, const char* listPath)
{
    std::ifstream in(listPath, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "qlm_libraries: cannot read %s\n", listPath);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FrameworkLibraryBuilder::ClassList classes;
    CString error;
    if (!FrameworkLibraryBuilder::ReadClassList(CString(text), classes, error) || classes.empty())
    {
        std::fprintf(stderr, "qlm_libraries: %s: %s\n", listPath, error.IsEmpty() ? "no class" : error.GetString());
        return 1;
    }
    int result = 0;
    if (FrameworkLibraryBuilder(kernel).Build(classes) == 0)
    {
        std::fprintf(stderr, "qlm_libraries: cannot build the framework library\n");
        result = 1;
    }
    else if (!PredefinedTypesBuilder(kernel).Write(path))
    {
        std::fprintf(stderr, "qlm_libraries: cannot write %s\n", path.GetString());
        result = 1;
    }
    kernel.CloseProject();
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 5 || argc == 4)
    {
        std::fprintf(stderr,
                     "usage: qlm_libraries <UMLPredefinedTypes.prj> [<DesignPatterns.prj> [<MFC.prj> <class list>]]\n");
        return 2;
    }
    QLMRegisterKernelClasses();
    QLMRegisterCodegenClasses(); // the project file holds the class-wizard record
    QLMRegisterDiagramClasses();
    QLMKernelInterface kernel;
    PredefinedTypesBuilder builder(kernel);
    if (builder.Build() == 0)
    {
        std::fprintf(stderr, "qlm_libraries: cannot build the predefined types\n");
        return 1;
    }
    const DiagramFiles diagrams = {
        {builder.GetBasicTypesModule(), "BasicTypes.der"},
        {builder.GetCollectionTypesModule(), "CollectionTypes.der"},
    };
    if (!WriteDiagrams(argv[1], diagrams))
        return 1;
    // The project last, so that it never lists a diagram file not written.
    if (!builder.Write(argv[1], diagrams))
    {
        std::fprintf(stderr, "qlm_libraries: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc >= 3 && WriteDesignPatterns(kernel, argv[1], argv[2]) != 0)
        return 1;
    return argc == 5 ? WriteFrameworkLibrary(kernel, argv[3], argv[4]) : 0;
}
