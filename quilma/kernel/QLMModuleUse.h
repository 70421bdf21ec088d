#pragma once
// The counted use of one sibling module (the server, target) by another (the
// client, source); owned by their composed module.

#include "quilma/kernel/QLMDiagramEntity.h"

class QLMModule;

class QLMModuleUse : public QLMRelation
{
    DECLARE_SERIAL(QLMModuleUse)
public:
    explicit QLMModuleUse(const CString& name = CString(), const CString& description = CString(),
                          QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    CString GetPropertiesTitle() override { return "Use properties"; }
    BOOL ShowInTree() override { return FALSE; }
    // "Use_", the client's name, "_", the server's name.
    CString MakeDefaultName() override;
    // Hands the undoable deletion to the command manager: 1 (0 and no change
    // without one).
    BOOL Delete() override;
};

// The lowest common owner of a and b (null when they have none); a and b are
// moved to the children of that owner on each side.
QLMProjectEntity* GetCommonOwner(QLMProjectEntity*& a, QLMProjectEntity*& b);

// The use from the client's module towards the supplier's module, counting
// one more reference; created (not registered) when there is none yet. Null
// for the same entity, for sides that are not modules, or when the client
// side refuses the use.
QLMModuleUse* GetOrCreateModuleUse(QLMProjectEntity* client, QLMProjectEntity* supplier);
