// The process-wide slots of the ports to the subsystems above the kernel.

#include "quilma/kernel/KernelPorts.h"

namespace
{
// The slots hold plain pointers and own nothing: whoever installs a port must keep it alive for as
// long as it is installed.
IEntityCodeGeneration* g_codeGeneration = nullptr;
IConstraintAnalysis* g_constraintAnalysis = nullptr;
IClassWizardEngine* g_classWizardEngine = nullptr;
IComponentImport* g_componentImport = nullptr;
} // namespace

void InstallCodeGeneration(IEntityCodeGeneration* port)
{
    // The pointer held before is dropped, not deleted.
    g_codeGeneration = port;
}

IEntityCodeGeneration* GetCodeGeneration()
{
    return g_codeGeneration;
}

void InstallConstraintAnalysis(IConstraintAnalysis* port)
{
    g_constraintAnalysis = port;
}

// Null until a port is installed, so the result needs a test before use.
IConstraintAnalysis* GetConstraintAnalysis()
{
    return g_constraintAnalysis;
}

void InstallClassWizardEngine(IClassWizardEngine* port)
{
    g_classWizardEngine = port;
}

IClassWizardEngine* GetClassWizardEngine()
{
    return g_classWizardEngine;
}

void InstallComponentImport(IComponentImport* port)
{
    // The other three slots stay as they were, so ports can be installed in any order.
    g_componentImport = port;
}

IComponentImport* GetComponentImport()
{
    return g_componentImport;
}
