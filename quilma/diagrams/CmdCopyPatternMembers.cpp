/*
 * Adds prepared members to classes as one undoable step. AddMember collects pairs of class and
 * member before the first run; Execute puts them into their classes, counts their type uses,
 * registers them and refreshes what shows them, and Unexecute takes this back. Ownership follows
 * the executed state, and the destructor relies on that: it frees the members only while they are
 * outside their classes.
 */
#include "quilma/diagrams/CmdCopyPatternMembers.h"

#include "quilma/commands/CommandPorts.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"

CmdCopyPatternMembers::~CmdCopyPatternMembers()
{
    // Done, the classes own the members; undone, they are this command's.
    if (IsExecuted())
        return;
    for (const Copy& copy : m_copies)
        FreeOwned(copy.member);
}

void CmdCopyPatternMembers::AddMember(QLMClass* cls, QLMMember* member)
{
    ASSERT(cls != nullptr && member != nullptr && !IsExecuted());
    // The test repeats the assertion for builds where ASSERT does nothing, so no null pointer gets
    // into the list that the other methods use unchecked.
    if (cls != nullptr && member != nullptr)
        m_copies.push_back({cls, member});
}

void CmdCopyPatternMembers::Show(QLMMember* member)
{
    if (ICommandApplication* application = GetCommandPorts().application)
    {
        application->UpdateEntityDocuments(member->GetId());
        application->SelectEntityInActiveDiagram(member);
    }
}

int CmdCopyPatternMembers::Execute()
{
    if (HasFailed())
        return 0;
    for (const Copy& copy : m_copies)
    {
        // Whatever is not a method is taken for an attribute without a check, so AddMember must be
        // given no other kind of member.
        if (auto* method = dynamic_cast<QLMMethod*>(copy.member))
            copy.cls->AddMethod(method);
        else
            copy.cls->AddAttribute(static_cast<QLMAttribute*>(copy.member));
    }
    // Counted in one go after the last member has joined its class, so that Unexecute can withdraw
    // the whole count with a single call.
    m_typeUses.Count(
        [this]
        {
            for (const Copy& copy : m_copies)
                copy.member->AttachTypeUses(copy.cls);
        });
    for (const Copy& copy : m_copies)
    {
        Register(copy.member);
        QLMParameterArray& parameters = copy.member->GetParameters();
        for (int i = 0; i < parameters.GetSize(); ++i)
            Register(parameters[i]);
        // Shown after the member and its parameters are registered, since Show passes the member's
        // id to the application.
        Show(copy.member);
    }
    for (COMTClass* symbol : m_symbols)
        symbol->FitToContents();
    if (ICommandPropertiesWindow* properties = GetCommandPorts().propertiesWindow)
    {
        // Compares with the previous class only, which saves repeats for neighbours. Copies for A,
        // A, B, A refresh A, B and A again.
        QLMClass* last = nullptr;
        for (const Copy& copy : m_copies)
            if (copy.cls != last)
                properties->Refresh(last = copy.cls);
    }
    return SetExecuted();
}

int CmdCopyPatternMembers::Unexecute()
{
    if (HasFailed())
        return 0;
    // Runs backwards, so the member added last leaves first, and its parameters are unregistered
    // before the member itself.
    for (auto it = m_copies.rbegin(); it != m_copies.rend(); ++it)
    {
        if (auto* method = dynamic_cast<QLMMethod*>(it->member))
            it->cls->RemoveMethod(method);
        else
            it->cls->RemoveAttribute(static_cast<QLMAttribute*>(it->member));
        QLMParameterArray& parameters = it->member->GetParameters();
        // The index is signed: with no parameters it starts at -1 and the loop does not run.
        for (int i = int(parameters.GetSize()) - 1; i >= 0; --i)
            Unregister(parameters[i]);
        Unregister(it->member);
    }
    m_typeUses.Withdraw();
    if (ICommandApplication* application = GetCommandPorts().application)
    {
        // Updates go by class here, as the members are no longer registered; neighbours of the
        // same class are updated once.
        QLMClass* last = nullptr;
        for (const Copy& copy : m_copies)
            if (copy.cls != last)
                application->UpdateEntityDocuments((last = copy.cls)->GetId());
    }
    return ClearExecuted();
}
