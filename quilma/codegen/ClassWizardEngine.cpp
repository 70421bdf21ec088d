#include "quilma/codegen/ClassWizardEngine.h"

#include "quilma/codegen/CLWManager.h"

void ClassWizardEngine::SerializeRecord(CArchive& ar)
{
    CLWManager::GetInstance()->Serialize(ar);
}

void ClassWizardEngine::SkipRecord(CArchive& ar)
{
    // Read into a scratch engine, which goes with what it read.
    struct ScratchRecord : CLWManager
    {
    } scratch;
    scratch.Serialize(ar);
}

void ClassWizardEngine::Release()
{
    CLWManager::DestroyInstance();
}

BOOL ClassWizardEngine::IsProjectAttached()
{
    return CLWManager::HasInstance() && CLWManager::GetInstance()->IsProjectAttached();
}
