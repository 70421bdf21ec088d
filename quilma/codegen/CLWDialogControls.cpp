/*
 * Holds the one installed dialog access for the whole program and forwards control queries to it;
 * replacing it deletes nothing.
 */
#include "quilma/codegen/CLWDialogControls.h"

namespace
{
ICLWDialogAccess* installed = nullptr;
}

ICLWDialogAccess* GetCLWDialogAccess()
{
    return installed;
}

void SetCLWDialogAccess(ICLWDialogAccess* access)
{
    installed = access;
}

std::vector<CLWDialogControl> CLWDialogControls(QLMProjectEntity* dialog)
{
    if (dialog == nullptr || installed == nullptr)
        return {};
    return installed->GetControls(dialog);
}
