#include "quilma/codegen/CodegenRegistration.h"

#include "framework/core/CObject.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/ClassWizardEngine.h"
#include "quilma/codegen/ComponentImport.h"
#include "quilma/codegen/QLMComponent.h"
#include "quilma/codegen/EntityCodeGenerator.h"

void QLMRegisterCodegenClasses()
{
    AfxRegisterClasses({RUNTIME_CLASS(CLWManager), RUNTIME_CLASS(QLMComponent)});
    // Stateless: one of each serves the whole process.
    static EntityCodeGenerator generator;
    static ClassWizardEngine engine;
    InstallCodeGeneration(&generator);
    InstallClassWizardEngine(&engine);
    static ComponentImport components;
    InstallComponentImport(&components);
}

void QLMSetComponentDataFolder(const CString& folder)
{
    QLMComponent::SetDataFolder(folder);
}
