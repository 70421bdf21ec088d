#include "quilma/codegen/CodegenRegistration.h"

#include "framework/core/CObject.h"
#include "quilma/codegen/CLWManager.h"

void QLMRegisterCodegenClasses()
{
    AfxRegisterClasses({RUNTIME_CLASS(CLWManager)});
}
