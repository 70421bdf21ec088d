#pragma once
// A relation whose two ends are types: the common base of generalisations,
// associations and generic derivations. It binds the formal template
// arguments of its target to those of its source and keeps the module uses of
// the modules involved in step with the relations between their types.

#include "framework/core/CMap.h"
#include "quilma/kernel/QLMDiagramEntity.h"

class QLMDummyType;

// Formal argument of the target -> formal argument of the source; neither owned.
using QLMBindingMap = CMap<QLMDummyType*, QLMDummyType*, QLMDummyType*, QLMDummyType*>;

class QLMTypeRelation : public QLMRelation
{
    DECLARE_SERIAL(QLMTypeRelation)
public:
    explicit QLMTypeRelation(const CString& name = CString(), const CString& description = CString(),
                             QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    void Serialize(CArchive& ar) override;
    CString GetPropertiesTitle() override { return "Type relation properties"; }
    int GetImage() override { return 6; }
    int GetSelectedImage() override { return 6; }
    // The target registers the source as its user (its module's module use).
    void RegisterTypeUses() override;
    void EntityRemoved(QLMProjectEntity* entity) override;
    void EntityMoved(QLMProjectEntity* entity, QLMProjectEntity* oldOwner, QLMProjectEntity* newOwner) override;
    bool Accept(Visitor* visitor) override;
    // Hands the undoable deletion to the command manager: 1, or 0 and no
    // change without one.
    BOOL Delete() override;

    virtual QLMBindingMap& GetBindings() { return m_bindings; }
    // Rebuilds the bindings from both ends' unbound formal arguments.
    virtual void BindFormalArguments();
    virtual void SetBinding(QLMDummyType* targetFormal, QLMDummyType* sourceFormal);

private:
    QLMBindingMap m_bindings{10};
};

// Re-resolves both sides of every binding by name in the relation's target
// (after the target was exchanged for a library's class).
void RebindArgumentsByName(QLMTypeRelation* relation);
