#pragma once
// Changes a feature of an association end: set-method access (code 20),
// get-method access (21), immutable (22), scope (23), aggregation (24),
// ordering (25), navigability (26) or multiplicity (27, text). Orderings and
// multiplicities keep the collection types of the end in step. Undo gives
// back everything Execute changed: the modifiers, the ordering, the whole
// multiplicity record, and the name a newly navigable end had to change.

#include "quilma/commands/ChangeSupport.h"
#include "quilma/commands/CmdChange.h"

class QLMAssociation;
class QLMClass;
class QLMRole;

class CmdChgRole : public CmdChange
{
public:
    CmdChgRole(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgRole(QLMProjectEntity* entity, int code, const CString& text);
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

    QLMRole* m_role = nullptr;
    BOOL m_oldPointer = FALSE;
    BOOL m_oldReference = FALSE;
    BOOL m_oldConst = FALSE;
    int m_oldOrdering = 0;
    ChangeSupport::SemanticRecord m_oldRecord;
    // A newly navigable end whose name clashed: its name before.
    BOOL m_renamed = FALSE;
    CString m_oldName;
};
