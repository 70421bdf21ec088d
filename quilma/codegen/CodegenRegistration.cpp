/*
 * Connects the code generation classes to the rest of the program at start-up. It registers the
 * runtime classes, then hands the generator, class-wizard engine, component import and dialog
 * access to their installers.
 */
#include "quilma/codegen/CodegenRegistration.h"

#include "framework/core/CObject.h"
#include "quilma/codegen/CLWClass.h"
#include "quilma/codegen/CLWDialogObjectAccess.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/codegen/QLMAppFrameworkMsgHandler.h"
#include "quilma/codegen/ClassWizardEngine.h"
#include "quilma/codegen/ComponentImport.h"
#include "quilma/codegen/QLMComponent.h"
#include "quilma/codegen/EntityCodeGenerator.h"

void QLMRegisterCodegenClasses()
{
    AfxRegisterClasses({RUNTIME_CLASS(CLWManager), RUNTIME_CLASS(QLMComponent), RUNTIME_CLASS(QLMAppFrameworkClass),
                        RUNTIME_CLASS(QLMAppFrameworkMsgHandler), RUNTIME_CLASS(CLWClass)});
    // Stateless: one of each serves the whole process.
    static EntityCodeGenerator generator;
    // Static objects outlive this call, so the addresses handed over stay valid after it returns;
    // a second call passes the same objects again.
    static ClassWizardEngine engine;
    InstallCodeGeneration(&generator);
    InstallClassWizardEngine(&engine);
    static ComponentImport components;
    InstallComponentImport(&components);
    // A framework class reads its dialog's controls from the dialog objects.
    static CLWDialogObjectAccess dialogs;
    // Separate from the kernel's ports: this one serves CLWClass and its relatives.
    SetCLWDialogAccess(&dialogs);
}

void QLMSetComponentDataFolder(const CString& folder)
{
    QLMComponent::SetDataFolder(folder);
}
