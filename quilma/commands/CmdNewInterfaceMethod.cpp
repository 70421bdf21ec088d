/*
 * The method is built once, in the constructor; Execute and Unexecute then move that same object
 * into and out of the actor and the registry. The actor's method counter is undone with it, so its
 * old value is read before anything changes. Show comes after the executed flag is switched,
 * because it reads that flag.
 */
#include "quilma/commands/CmdNewInterfaceMethod.h"

#include "quilma/commands/ChangeSupport.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"

CmdNewInterfaceMethod::CmdNewInterfaceMethod(QLMActor* actor) : m_actor(actor)
{
    QLMProject* project = Project();
    if (actor == nullptr || project == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    m_oldCounter = actor->GetMethodCounter();
    // With a new number of 4 the method is named "m4", and Execute sets the actor's counter to 4.
    m_number = actor->GetNewMethodNumber();
    CString name;
    name.Format("m%d", m_number);
    auto* method = new QLMMethod(name, CString(), actor);
    method->SetType(project->GetUndefinedType());
    SetEntity(method);
}

QLMMethod* CmdNewInterfaceMethod::GetMethod() const
{
    return static_cast<QLMMethod*>(GetEntity());
}

void CmdNewInterfaceMethod::Show()
{
    ChangeSupport::RedrawDiagramsOf(m_actor);
    // After an undo the method has left the actor, so the window goes back to the actor.
    ChangeSupport::RefreshWindow(IsExecuted() ? static_cast<CObjectWithProperties*>(GetMethod()) : m_actor);
}

int CmdNewInterfaceMethod::Execute()
{
    if (HasFailed())
        return 0;
    m_actor->AddInterfaceMethod(GetMethod());
    m_actor->SetMethodCounter(m_number);
    Register(GetMethod());
    const int result = SetExecuted();
    Show();
    return result;
}

int CmdNewInterfaceMethod::Unexecute()
{
    if (HasFailed())
        return 0;
    m_actor->RemoveInterfaceMethod(GetMethod());
    m_actor->SetMethodCounter(m_oldCounter);
    Unregister(GetMethod());
    const int result = ClearExecuted();
    Show();
    return result;
}
