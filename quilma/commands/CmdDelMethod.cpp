#include "quilma/commands/CmdDelMethod.h"

#include "framework/core/Assert.h"
#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMTransition.h"

using namespace DeletionSupport;

namespace
{
QLMClass* ClassOf(QLMMethod* method)
{
    QLMProjectEntity* owner = method->GetOwner();
    if (owner == nullptr || !owner->IsKindOf(RUNTIME_CLASS(QLMClass)))
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "a method owned by a class");
        return nullptr;
    }
    return static_cast<QLMClass*>(owner);
}
} // namespace

CmdDelMethod::CmdDelMethod(QLMMethod* method)
{
    SetEntity(method);
}

int CmdDelMethod::Execute()
{
    auto* method = static_cast<QLMMethod*>(GetEntity());
    QLMClass* cls = ClassOf(method);
    m_transitions.clear();
    if (cls != nullptr)
    {
        m_methodIndex = TakeOut(cls->GetMethods(), method);
        m_constructorIndex = TakeOut(cls->GetConstructors(), method);
        m_wasDestructor = cls->GetDestructor() == method;
        if (m_wasDestructor)
            cls->SetDestructor(nullptr);
        // The transitions it triggers lose their trigger; undo gives it back.
        QLMTransitionArray& transitions = cls->GetTransitions();
        for (int i = 0; i < int(transitions.GetSize()); ++i)
            if (transitions[i] != nullptr && transitions[i]->GetOperation() == method)
            {
                transitions[i]->SetOperation(nullptr);
                m_transitions.push_back(i);
            }
        m_useCounts = SaveUseCounts(cls);
        // A class counts the types of its methods and constructors, not its
        // destructor's: the destructor has no use to give back.
        if (!m_wasDestructor)
            method->DetachTypeUses(cls);
    }
    // No message may go on naming a method that left the model.
    m_callers.DetachCallers(method);
    Unregister(method);
    if (cls != nullptr)
    {
        FitClassSymbol(cls->GetId());
        if (GetUpdateViews())
        {
            RefreshWindowFor(cls);
            RedrawDiagramsShowing(cls->GetId());
        }
    }
    return SetExecuted();
}

int CmdDelMethod::Unexecute()
{
    auto* method = static_cast<QLMMethod*>(GetEntity());
    QLMClass* cls = ClassOf(method);
    if (cls != nullptr)
    {
        // Back into the list it was taken from; a method found in none (it
        // was not listed) goes where its name says.
        const bool listed = m_methodIndex >= 0 || m_constructorIndex >= 0 || m_wasDestructor;
        if (m_constructorIndex >= 0 || (!listed && method->GetName().IsEmpty()))
            PutBack(cls->GetConstructors(), m_constructorIndex, method);
        if (m_wasDestructor || (!listed && method->GetName() == "~"))
            cls->SetDestructor(method);
        if (m_methodIndex >= 0 || (!listed && !method->GetName().IsEmpty() && method->GetName() != "~"))
            PutBack(cls->GetMethods(), m_methodIndex, method);
    }
    Register(method);
    m_callers.Restore();
    if (cls != nullptr)
    {
        RestoreUseCounts(m_useCounts);
        QLMTransitionArray& transitions = cls->GetTransitions();
        for (int i : m_transitions)
            if (i < int(transitions.GetSize()) && transitions[i] != nullptr)
                transitions[i]->SetOperation(method);
        m_transitions.clear();
        FitClassSymbol(cls->GetId());
        if (GetUpdateViews())
        {
            RefreshWindowFor(cls);
            RedrawDiagramsShowing(cls->GetId());
        }
    }
    return ClearExecuted();
}
