#pragma once
// Changes a feature of an association end: set-method access (code 20),
// get-method access (21), immutable (22), scope (23), aggregation (24),
// ordering (25), navigability (26) or multiplicity (27, text). Orderings and
// multiplicities keep the collection types of the end in step. Undo gives
// back everything Execute changed: the modifiers, the ordering, the whole
// multiplicity record, and the name a newly navigable end had to change.

#include "quilma/commands/ChangeSupport.h"
#include "quilma/commands/CmdChange.h"

class CmdMacro;
class CommandManager;
class QLMAssociation;
class QLMClass;
class QLMRole;

class CmdChgRole : public CmdChange
{
public:
    // The manager, when given, records the collection-type deletions of codes
    // 25 and 27 into macros the command keeps: each run undoes the deletions
    // of the run before it first, so that the old collection type is found
    // again instead of a second one made.
    CmdChgRole(QLMProjectEntity* entity, int code, INT_PTR value, CommandManager* manager = nullptr);
    CmdChgRole(QLMProjectEntity* entity, int code, const CString& text, CommandManager* manager = nullptr);
    // Frees the kept deletion macros.
    ~CmdChgRole() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    void Save();
    QLMAssociation* GetAssociation();
    QLMRole* GetOtherEnd();
    // The class at this end and at the other end.
    QLMClass* GetEndClass(bool thisEnd);
    BOOL IsMany();
    int ExecuteNavigable();
    int ExecuteMultiplicity();
    void ExecuteOrdering();
    void UndoCollectionSteps(CmdMacro*& kept);
    void BeginCollectionSteps();
    void EndCollectionSteps(CmdMacro*& kept);

    QLMRole* m_role = nullptr;
    CommandManager* m_manager = nullptr;
    // The collection-type deletions the last Execute and the last Unexecute made.
    CmdMacro* m_executeDeletions = nullptr;
    CmdMacro* m_unexecuteDeletions = nullptr;
    BOOL m_oldPointer = FALSE;
    BOOL m_oldReference = FALSE;
    BOOL m_oldConst = FALSE;
    int m_oldOrdering = 0;
    ChangeSupport::SemanticRecord m_oldRecord;
    // A newly navigable end whose name clashed: its name before.
    BOOL m_renamed = FALSE;
    CString m_oldName;
};
