/*
 * Gives the message handler its run-time identity and takes it out of the model. Detaching has the
 * owner drop the handler first and then removes it from the project's register, while the object
 * itself stays alive for the caller to free.
 */
#include "quilma/codegen/QLMAppFrameworkMsgHandler.h"

#include "quilma/codegen/CLWDialogControls.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

IMPLEMENT_SERIAL(QLMAppFrameworkMsgHandler, QLMMethod, VERSIONABLE_SCHEMA | 37)

QLMAppFrameworkMsgHandler::QLMAppFrameworkMsgHandler(const CString& name, const CString& description,
                                                     QLMProjectEntity* owner)
    : QLMMethod(name, description, owner)
{
    SetLibraryFlag(TRUE);
}

CString QLMAppFrameworkMsgHandler::GetClassName()
{
    return "QLMAppFrameworkMsgHandler";
}

BOOL QLMAppFrameworkMsgHandler::IsA(const CString& className)
{
    return className == "QLMAppFrameworkMsgHandler" || QLMMethod::IsA(className);
}

void QLMAppFrameworkMsgHandler::Serialize(CArchive& ar)
{
    QLMMethod::Serialize(ar);
}

void QLMAppFrameworkMsgHandler::Detach()
{
    QLMProjectEntity* owner = GetOwner();
    // An owner that is not a framework class is taken for a dialog control, whose handler list is
    // reached through the dialog access object when there is one.
    if (auto* cls = dynamic_cast<QLMAppFrameworkClass*>(owner))
        cls->RemoveMsgHandler(this);
    else if (owner != nullptr && GetCLWDialogAccess() != nullptr)
        GetCLWDialogAccess()->RemoveControlHandler(owner, this);
    QLMProject* project = GetProject();
    // A handler that reports no project is looked for in the kernel's open one. An id of 0 is
    // treated as not registered.
    if (project == nullptr && GetKernelInterface() != nullptr)
        project = GetKernelInterface()->GetProject();
    if (project != nullptr && GetId() != 0)
        project->UnregisterEntity(GetId());
}
