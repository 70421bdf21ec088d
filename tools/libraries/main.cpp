// Writes the shipped library "UMLPredefinedTypes.prj" with the kernel's own
// classes, and beside it the class diagrams of its two modules,
// "BasicTypes.der" and "CollectionTypes.der", which the project lists:
// qlm_libraries <output path>.

#include "framework/core/PathUtil.h"
#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/diagrams/LibraryDiagramWriter.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <cstdio>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: qlm_libraries <UMLPredefinedTypes.prj>\n");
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
    const CString folder = AfxGetFolder(argv[1]);
    const std::vector<std::pair<QLMKERNELID, CString>> diagrams = {
        {builder.GetBasicTypesModule(), "BasicTypes.der"},
        {builder.GetCollectionTypesModule(), "CollectionTypes.der"},
    };
    for (const auto& [module, fileName] : diagrams)
    {
        const CString path = AfxPathJoin(folder, fileName);
        if (!LibraryDiagramWriter::WriteClassDiagram(module, path))
        {
            std::fprintf(stderr, "qlm_libraries: cannot write %s\n", path.GetString());
            return 1;
        }
    }
    // The project last, so that it never lists a diagram file not written.
    if (!builder.Write(argv[1], diagrams))
    {
        std::fprintf(stderr, "qlm_libraries: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
