/*
 * Passes the project file's class-wizard requests on to the one shared CLWManager, keeping no
 * state of its own.
 */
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
    // Serializing moves the archive past the record while the shared manager stays untouched.
    scratch.Serialize(ar);
}

void ClassWizardEngine::Release()
{
    CLWManager::DestroyInstance();
}

BOOL ClassWizardEngine::IsProjectAttached()
{
    // HasInstance is asked first, so GetInstance is called only once a manager exists.
    return CLWManager::HasInstance() && CLWManager::GetInstance()->IsProjectAttached();
}

void ClassWizardEngine::GetClwLocation(CString& path, CString& fileName)
{
    path = CLWManager::GetInstance()->GetClwPath();
    fileName = CLWManager::GetInstance()->GetClwFileName();
}

void ClassWizardEngine::SetClwLocation(const CString& path, const CString& fileName)
{
    CLWManager::GetInstance()->SetClwPath(path);
    CLWManager::GetInstance()->SetClwFileName(fileName);
}
