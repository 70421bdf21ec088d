/*
 * Changes one aspect of an association's role, picked by code, and undoes it. Ordering and
 * multiplicity also affect which collection types are needed, so their steps run between
 * BeginCollectionSteps and EndCollectionSteps, which gather the recorded commands into a macro and
 * keep it. Each direction first takes back the macro kept by the opposite one and then records its
 * own, so Execute and Unexecute are meant to alternate. Navigability and aggregation are checked
 * before the role is touched.
 */
#include "quilma/commands/CmdChgRole.h"

#include "quilma/commands/CmdMacro.h"
#include "quilma/commands/CollectionTypeSteps.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMRole.h"

using namespace ChangeSupport;

namespace
{
const char* const kBidirectional = "Bidirectional compositions are not allowed.";
const char* const kOneNavigable = "A navigation must have at least one navigable role ( end).";
const char* const kRenamed =
    "The current name of the role generates a name clash. The role has been given a new name.";
} // namespace

CmdChgRole::CmdChgRole(QLMProjectEntity* entity, int code, INT_PTR value, CommandManager* manager)
    : CmdChange(entity, code, value), m_role(static_cast<QLMRole*>(entity)), m_manager(manager)
{
    Save();
}

CmdChgRole::CmdChgRole(QLMProjectEntity* entity, int code, const CString& text, CommandManager* manager)
    : CmdChange(entity, code, text), m_role(static_cast<QLMRole*>(entity)), m_manager(manager)
{
    Save();
}

// The kept macros belong to this command. Whichever is still held is handed to the garbage
// collector rather than deleted here.
CmdChgRole::~CmdChgRole()
{
    for (CmdMacro* macro : {m_executeDeletions, m_unexecuteDeletions})
    {
        if (macro != nullptr)
            GarbageCollector::GetInstance()->Free(macro);
    }
}

// Takes the pointer by reference in order to clear it. Otherwise the same macro could be undone
// twice, or freed again by the destructor.
void CmdChgRole::UndoCollectionSteps(CmdMacro*& kept)
{
    if (kept == nullptr)
        return;
    kept->Unexecute();
    GarbageCollector::GetInstance()->Free(kept);
    kept = nullptr;
}

void CmdChgRole::BeginCollectionSteps()
{
    // EndCollectionSteps tests the same conditions, which keeps each opened macro paired with its
    // closing. Without a manager the steps run with no macro around them.
    if (m_manager != nullptr && (m_code == 25 || m_code == 27))
        m_manager->BeginMacro();
}

void CmdChgRole::EndCollectionSteps(CmdMacro*& kept)
{
    if (m_manager == nullptr || (m_code != 25 && m_code != 27))
        return;
    // Null means that there is no macro to run or keep; UndoCollectionSteps and the destructor
    // both pass over it.
    kept = m_manager->EndMacro();
    // The recorded deletions run now, inside this step.
    if (kept != nullptr)
        kept->Execute();
}

void CmdChgRole::Save()
{
    // Kept for every code, because some changes reach further than the value they name: code 22
    // also sets pointer and reference, and a new multiplicity may set the ordering.
    m_oldPointer = m_role->IsPointer();
    m_oldReference = m_role->IsReference();
    m_oldConst = m_role->IsConst();
    m_oldOrdering = m_role->GetOrdering();
    switch (m_code)
    {
    case 20:
        m_oldValue = m_role->GetSetAccess();
        break;
    case 21:
        m_oldValue = m_role->GetGetAccess();
        break;
    case 22:
        m_oldValue = m_role->IsConst();
        break;
    case 23:
        m_oldValue = m_role->GetVisibility();
        break;
    case 24:
        m_oldValue = m_role->GetAggregation();
        break;
    case 25:
        m_oldValue = m_role->GetOrdering();
        break;
    case 26:
        m_oldValue = m_role->IsNavigable();
        break;
    case 27:
        // An empty text is passed on to SetMultiplicity as a single space.
        if (m_newText.IsEmpty())
            m_newText = " ";
        m_oldText = m_role->GetMultiplicityInfo()->GetExpression();
        m_oldRecord.SaveFrom(m_role->GetMultiplicityInfo());
        break;
    default:
        break;
    }
}

CString CmdChgRole::GetDescription()
{
    switch (m_code)
    {
    case 20:
        return Changing("role's set visibility");
    case 21:
        return Changing("role's get visibility");
    case 22:
        return Changing("role's qualified property");
    case 23:
        return Changing("role's visibility");
    case 24:
        return Changing("role's aggregation");
    case 25:
        return Changing("role's ordering");
    case 26:
        return Changing("role's navigable property");
    case 27:
        return Changing("role's multiplicity property");
    default:
        return Changing("undefined");
    }
}

QLMAssociation* CmdChgRole::GetAssociation()
{
    return dynamic_cast<QLMAssociation*>(m_role->GetOwner());
}

QLMRole* CmdChgRole::GetOtherEnd()
{
    QLMAssociation* association = GetAssociation();
    if (association == nullptr)
        return nullptr;
    // A role that is not the server role is taken to be the client role, so its other end is the
    // server.
    return association->GetServerRole() == m_role ? association->GetClientRole()
                                                  : association->GetServerRole();
}

// The server role belongs to the target and the client role to the source. For a client role,
// thisEnd true gives the source and false the target. An end that is no class gives null.
QLMClass* CmdChgRole::GetEndClass(bool thisEnd)
{
    QLMAssociation* association = GetAssociation();
    if (association == nullptr)
        return nullptr;
    const bool server = association->GetServerRole() == m_role;
    QLMDiagramEntity* end = server == thisEnd ? association->GetTarget() : association->GetSource();
    return dynamic_cast<QLMClass*>(end);
}

// Reads the expression as it is at the moment of the call. Calling it before and after a change
// therefore tells whether the role went from many to single or back.
BOOL CmdChgRole::IsMany()
{
    return ParseMultiplicity(m_role->GetMultiplicityInfo()->GetExpression()) == 0;
}

int CmdChgRole::Execute()
{
    if (HasFailed())
        return 0;
    QLMAssociation* association = GetAssociation();
    switch (m_code)
    {
    case 20:
        m_role->SetSetAccess(int(m_newValue));
        break;
    case 21:
        m_role->SetGetAccess(int(m_newValue));
        break;
    case 22:
        m_role->SetTypeModifiers(TRUE, FALSE, BOOL(m_newValue));
        break;
    case 23:
        m_role->SetVisibility(int(m_newValue));
        break;
    case 24:
    {
        QLMRole* other = GetOtherEnd();
        // Checked ahead of the change, so a refusal leaves the role as it was. The other end
        // having aggregation 2 and this end not being navigable are answered with the same
        // message.
        if ((other != nullptr && other->GetAggregation() == 2) || !m_role->IsNavigable())
        {
            SetErrorCode(association != nullptr ? int(association->GetId()) : 0);
            SetError(kBidirectional);
            return 0;
        }
        m_role->SetAggregation(int(m_newValue));
        RedrawDiagramsOf(association);
        break;
    }
    case 25:
        // On a redo, the deletions kept by the last undo are taken back first, so that the steps
        // below start from the collection types that were there before that undo.
        UndoCollectionSteps(m_unexecuteDeletions);
        BeginCollectionSteps();
        ExecuteOrdering();
        EndCollectionSteps(m_executeDeletions);
        break;
    case 26:
        if (!ExecuteNavigable())
            return 0;
        break;
    case 27:
    {
        UndoCollectionSteps(m_unexecuteDeletions);
        BeginCollectionSteps();
        // The result is held until the macro is closed. Returning straight from a refusal would
        // leave the manager's macro open.
        const int result = ExecuteMultiplicity();
        EndCollectionSteps(m_executeDeletions);
        if (!result)
            return 0;
        break;
    }
    default:
        break;
    }
    RefreshWindow(m_role);
    return SetExecuted();
}

void CmdChgRole::ExecuteOrdering()
{
    // Ordering matters for a navigable role of multiplicity many. Otherwise, or with a new value
    // of 0, the role stays unchanged although the command still counts as executed.
    if (!m_role->IsNavigable() || !IsMany() || m_newValue == 0)
        return;
    m_role->SetOrdering(int(m_newValue));
    // Going from 1 to 2 drops the collection type for 1 if nothing else uses it and then finds or
    // makes the one for 2. An unchanged ordering skips the deletion.
    if (m_oldValue != m_newValue)
        CollectionTypeSteps::DeleteIfUnused(int(m_oldValue), m_role->GetType());
    CollectionTypeSteps::GetOrCreate(int(m_newValue), m_role->GetType());
}

// The checks all come before SetNavigable, so a refused change has nothing to put back.
int CmdChgRole::ExecuteNavigable()
{
    QLMAssociation* association = GetAssociation();
    const int associationId = association != nullptr ? int(association->GetId()) : 0;
    QLMRole* other = GetOtherEnd();
    // Applies whichever way the flag is to go: with the other end not navigable, switching this
    // one off would leave the association without a navigable end.
    if (other == nullptr || !other->IsNavigable())
    {
        SetErrorCode(associationId);
        SetError(kOneNavigable);
        return 0;
    }
    QLMClass* thisClass = GetEndClass(true);
    QLMClass* otherClass = GetEndClass(false);
    if (thisClass != nullptr && thisClass->GetInterface() == 0)
    {
        SetErrorCode(associationId);
        SetError("Class " + thisClass->GetName() + " is an implmentation class.");
        return 0;
    }
    auto* thisModule = thisClass != nullptr ? dynamic_cast<QLMModule*>(thisClass->GetOwner()) : nullptr;
    auto* otherModule = otherClass != nullptr ? dynamic_cast<QLMModule*>(otherClass->GetOwner()) : nullptr;
    // The other class refers to this one through the role, so it is the other module that must see
    // this module. If either class is not owned directly by a module, the check is passed over.
    if (thisModule != nullptr && otherModule != nullptr && !ModuleVisibility::CanSee(otherModule, thisModule))
    {
        SetErrorCode(associationId);
        SetError("Module " + thisModule->GetName() + " is not visible from " + otherModule->GetName() + ".");
        return 0;
    }
    m_role->SetNavigable(int(m_newValue));
    m_renamed = FALSE;
    // Renaming the role to the name it already has serves as the clash test: a refusal means that
    // the name cannot stand now that the role is navigable.
    if (m_role->IsNavigable() && !m_role->Rename(m_role->GetName()) && otherClass != nullptr &&
        thisClass != nullptr)
    {
        // The change stays, with a new name, and undo gives back both.
        m_oldName = m_role->GetName();
        // Records whether the substitute name was accepted, and undo puts the old name back only
        // in that case.
        m_renamed = m_role->Rename(otherClass->MakeMemberName(thisClass->GetName()));
        ShowError(kRenamed, 0, m_role->GetId());
    }
    RedrawDiagramsOf(association);
    return 1;
}

// The result of SetMultiplicity steers the rest: 0 is a refusal, 1 keeps the ordering, 2 sets it
// to 1 and 3 clears it to 0.
int CmdChgRole::ExecuteMultiplicity()
{
    QLMAssociation* association = GetAssociation();
    const BOOL wasMany = IsMany();
    CString message;
    const int result = m_role->SetMultiplicity(m_newText, message);
    if (result == 0)
    {
        // Nothing of the refused text stays.
        m_oldRecord.RestoreTo(m_role->GetMultiplicityInfo());
        SetErrorCode(int(m_role->GetId()));
        SetError(message);
        RefreshWindow(m_role);
        return 0;
    }
    QLMType* type = m_role->GetType();
    const BOOL many = IsMany();
    if (result == 1)
    {
        // Of the four moves between many and single, only many to single gives the collection type
        // up; the other three ask for it.
        if (wasMany && !many && m_role->GetOrdering() != 0)
            CollectionTypeSteps::DeleteIfUnused(m_role->GetOrdering(), type);
        if (many || !wasMany)
            CollectionTypeSteps::GetOrCreate(m_role->GetOrdering(), type);
    }
    else if (result == 2)
    {
        CollectionTypeSteps::GetOrCreate(1, type);
        m_role->SetOrdering(1);
    }
    else if (result == 3)
    {
        // The ordering picks the collection type to delete, so it is read before being cleared.
        if (m_role->GetOrdering() != 0)
            CollectionTypeSteps::DeleteIfUnused(m_role->GetOrdering(), type);
        m_role->SetOrdering(0);
    }
    RedrawDiagramsOf(association);
    return 1;
}

int CmdChgRole::Unexecute()
{
    if (HasFailed())
        return 1;
    QLMAssociation* association = GetAssociation();
    QLMType* type = m_role->GetType();
    switch (m_code)
    {
    case 20:
        m_role->SetSetAccess(int(m_oldValue));
        break;
    case 21:
        m_role->SetGetAccess(int(m_oldValue));
        break;
    case 22:
        m_role->SetTypeModifiers(m_oldPointer, m_oldReference, m_oldConst);
        break;
    case 23:
        m_role->SetVisibility(int(m_oldValue));
        break;
    case 24:
        m_role->SetAggregation(int(m_oldValue));
        RedrawDiagramsOf(association);
        break;
    case 25:
        // Brings back the collection types that Execute deleted before the ordering that needs
        // them returns.
        UndoCollectionSteps(m_executeDeletions);
        BeginCollectionSteps();
        // After a change from 1 to 2, the type for 2 is dropped here if unused, the one for 1 is
        // made sure of, and the role gets ordering 1 again.
        if (m_role->GetOrdering() != 0 && m_role->GetOrdering() != m_oldValue)
            CollectionTypeSteps::DeleteIfUnused(m_role->GetOrdering(), type);
        CollectionTypeSteps::GetOrCreate(int(m_oldValue), type);
        m_role->SetOrdering(int(m_oldValue));
        EndCollectionSteps(m_unexecuteDeletions);
        break;
    case 26:
        if (m_renamed)
            m_role->SetName(m_oldName);
        m_renamed = FALSE;
        m_role->SetNavigable(int(m_oldValue));
        RedrawDiagramsOf(association);
        break;
    case 27:
    {
        UndoCollectionSteps(m_executeDeletions);
        BeginCollectionSteps();
        // Here "was" is the state that Execute left and the later reading is the restored one, so
        // the directions are the reverse of those in ExecuteMultiplicity.
        const BOOL wasMany = IsMany();
        m_oldRecord.RestoreTo(m_role->GetMultiplicityInfo());
        const BOOL many = IsMany();
        const int present = m_role->GetOrdering();
        const bool createOld = (many || !wasMany) && m_oldOrdering != 0;
        // A single role with ordering 0 that became many with ordering 1 has present 1 and
        // createOld false, so the type for 1 is dropped if unused. The last condition spares a
        // type that is about to be asked for again.
        if (present != 0 && (present != m_oldOrdering || (!many && wasMany)) &&
            !(createOld && present == m_oldOrdering))
            CollectionTypeSteps::DeleteIfUnused(present, type);
        m_role->SetOrdering(m_oldOrdering);
        if (createOld)
            CollectionTypeSteps::GetOrCreate(m_oldOrdering, type);
        EndCollectionSteps(m_unexecuteDeletions);
        RedrawDiagramsOf(association);
        break;
    }
    default:
        break;
    }
    RefreshWindow(m_role);
    return ClearExecuted();
}
