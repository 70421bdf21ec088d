/*
 * Lets the change commands reach the windows and diagrams without depending on them, and keeps
 * copies of expression records for undo. The window, output and symbol helpers ask for their port
 * at each call and do nothing, or return null, when it is not installed. SemanticRecord works
 * apart from the ports: SaveFrom and RestoreTo copy between a record and its own fields.
 */
#include "quilma/commands/ChangeSupport.h"

#include "quilma/commands/CommandManager.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/commands/UpdateDiagramsShowing.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/kernel/QLMSemanticInfo.h"

namespace ChangeSupport
{
void RefreshWindow(CObjectWithProperties* object)
{
    // An undo or a redo holds the window's lock like any run, but nothing
    // else shows what it changed: its refresh goes through (later, never
    // while the command runs). A change made in the window is shown there.
    if (CommandManager* manager = CommandManager::GetCurrent(); manager != nullptr && manager->IsReplaying())
    {
        RefreshWindowUnlocked(object);
        return;
    }
    if (ICommandPropertiesWindow* window = GetCommandPorts().propertiesWindow)
        window->Refresh(object);
}

void RefreshWindowUnlocked(CObjectWithProperties* object)
{
    if (ICommandPropertiesWindow* window = GetCommandPorts().propertiesWindow)
    {
        // The lock is lifted just for this one refresh; the two calls must stay paired around it.
        window->SuspendLock();
        window->Refresh(object);
        window->ResumeLock();
    }
}

void LockWindow()
{
    if (ICommandProperties* properties = GetCommandPorts().properties)
        properties->Lock();
}

void UnlockWindow()
{
    if (ICommandProperties* properties = GetCommandPorts().properties)
        properties->Unlock();
}

// The leading colons reach the global function; without them this one would call itself without
// end.
void UpdateDiagramsShowing(QLMKERNELID id)
{
    ::UpdateDiagramsShowing(id);
}

void RedrawDiagramsOf(QLMProjectEntity* entity)
{
    if (entity != nullptr)
        UpdateDiagramsShowing(entity->GetId());
}

// Null means either that no application is installed or that it found no symbol.
CObiectGrafic* FindSymbol(QLMKERNELID id)
{
    ICommandApplication* application = GetCommandPorts().application;
    return application != nullptr ? application->FindSymbol(id) : nullptr;
}

void FitClassSymbolOf(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return;
    // The cast also gives null for a missing symbol, so that case and a symbol of another kind are
    // both skipped.
    if (auto* box = dynamic_cast<COMTClass*>(FindSymbol(entity->GetId())))
        box->FitToContents();
}

void ShowError(const CString& text, int code, QLMKERNELID id)
{
    if (ICommandOutput* output = GetCommandPorts().output)
    {
        output->ShowOutputBar();
        output->AddError(text, code, id);
    }
}

void ShowInformation(const CString& text, int code, QLMKERNELID id)
{
    if (ICommandOutput* output = GetCommandPorts().output)
    {
        output->ShowOutputBar();
        output->AddInformation(text, code, id);
    }
}

void SemanticRecord::SaveFrom(QLMSemanticInfo* info)
{
    expression = info->GetExpression();
    translation = info->GetTranslation();
    valid = info->IsValid();
    // Append adds to what is there, so a record saved twice would otherwise hold both histories.
    history.RemoveAll();
    history.Append(info->GetHistory());
}

void SemanticRecord::RestoreTo(QLMSemanticInfo* info) const
{
    info->SetExpression(expression);
    info->SetTranslation(translation);
    info->SetValid(valid);
    // The history is replaced last, so anything the setters above might add to it does not survive
    // the restore.
    info->GetHistory().RemoveAll();
    info->GetHistory().Append(history);
}
} // namespace ChangeSupport
