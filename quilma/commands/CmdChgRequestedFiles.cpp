/*
 * Replaces a module's two include lists as a whole, holding its own copies of the old and the new
 * ones so that execute and undo can alternate without asking the module again.
 */
#include "quilma/commands/CmdChgRequestedFiles.h"

#include "quilma/commands/ChangeSupport.h"
#include "quilma/kernel/QLMModule.h"

CmdChgRequestedFiles::CmdChgRequestedFiles(QLMModule* module, const CStringArray& angleBracket,
                                           const CStringArray& quoted)
    : m_module(module)
{
    // Tested before the module's lists are read; with a null module the four kept lists stay
    // empty.
    if (module == nullptr)
    {
        SetError("");
        return;
    }
    SetEntity(module);
    m_oldAngleBracket.Copy(module->GetSystemIncludes());
    m_oldQuoted.Copy(module->GetUserIncludes());
    // Copies are taken, so the caller's arrays may change or go away once the command exists.
    m_newAngleBracket.Copy(angleBracket);
    m_newQuoted.Copy(quoted);
}

CString CmdChgRequestedFiles::GetDescription()
{
    return "changing module's requested files";
}

int CmdChgRequestedFiles::Execute()
{
    if (HasFailed())
        return 0;
    m_module->GetSystemIncludes().Copy(m_newAngleBracket);
    m_module->GetUserIncludes().Copy(m_newQuoted);
    ChangeSupport::RefreshWindow(m_module);
    return SetExecuted();
}

int CmdChgRequestedFiles::Unexecute()
{
    if (HasFailed())
        return 1;
    m_module->GetSystemIncludes().Copy(m_oldAngleBracket);
    m_module->GetUserIncludes().Copy(m_oldQuoted);
    ChangeSupport::RefreshWindow(m_module);
    return ClearExecuted();
}
