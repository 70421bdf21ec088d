/*
 * Sets a module's visibility and, when it ends up 0, runs the commands that follow from hiding it.
 * The first such run collects them through the command manager into a macro this command owns, and
 * redo executes the same macro. Undo restores the visibility and then undoes the macro.
 */
#include "quilma/commands/CmdChgModule.h"

#include "quilma/commands/ChangeSupport.h"
#include "quilma/commands/CmdMacro.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/HidingSteps.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMModule.h"

using namespace ChangeSupport;

CmdChgModule::CmdChgModule(QLMProjectEntity* entity, int code, INT_PTR value, CommandManager* manager)
    : CmdChange(entity, code, value), m_module(static_cast<QLMModule*>(entity)), m_manager(manager),
      m_macro(new CmdMacro)
{
    Save();
}

CmdChgModule::CmdChgModule(QLMProjectEntity* entity, int code, const CString& text, CommandManager* manager)
    : CmdChange(entity, code, text), m_module(static_cast<QLMModule*>(entity)), m_manager(manager),
      m_macro(new CmdMacro)
{
    Save();
}

CmdChgModule::~CmdChgModule()
{
    GarbageCollector::GetInstance()->Free(m_macro);
}

void CmdChgModule::Save()
{
    if (m_code == 30)
        m_oldValue = m_module->GetVisibility();
}

CString CmdChgModule::GetDescription()
{
    return Changing(m_code == 30 ? "module's visibility" : "undefined");
}

int CmdChgModule::Execute()
{
    if (HasFailed())
        return 0;
    if (m_code == 30)
    {
        m_module->SetVisibility(int(m_newValue));
        if (m_module->GetVisibility() == 0)
        {
            // Redo replays what the first run recorded.
            if (!m_recorded && m_manager != nullptr && HidingSteps::Get().moduleHidden)
            {
                // The hiding step must run between BeginMacro and EndMacro, so that the commands
                // it hands to the manager end up in the returned macro.
                m_manager->BeginMacro();
                HidingSteps::Get().moduleHidden(m_module);
                CmdMacro* recorded = m_manager->EndMacro();
                if (recorded != nullptr)
                {
                    // The empty macro from the constructor is freed before its pointer is
                    // replaced. If EndMacro gives null, that empty macro stays, so m_macro can be
                    // used without a null check.
                    GarbageCollector::GetInstance()->Free(m_macro);
                    m_macro = recorded;
                }
            }
            // Also set when there was no manager or no step, so a later redo does not try to
            // record.
            m_recorded = true;
            m_macro->Execute();
        }
        RefreshWindow(m_module);
    }
    return SetExecuted();
}

int CmdChgModule::Unexecute()
{
    if (HasFailed())
        return 1;
    if (m_code == 30)
    {
        m_module->SetVisibility(int(m_oldValue));
        m_macro->Unexecute();
        RefreshWindow(m_module);
    }
    return ClearExecuted();
}
