// Writes the shipped library "UMLPredefinedTypes.prj" with the kernel's own
// classes: qlm_libraries <output path>.

#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: qlm_libraries <UMLPredefinedTypes.prj>\n");
        return 2;
    }
    QLMRegisterKernelClasses();
    QLMKernelInterface kernel;
    PredefinedTypesBuilder builder(kernel);
    if (builder.Build() == 0 || !builder.Write(argv[1]))
    {
        std::fprintf(stderr, "qlm_libraries: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
