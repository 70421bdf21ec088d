// The facade's rows that the diagram symbols ask about the class hierarchy
// and the states.

#include "quilma/kernel/QLMKernelInterface.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMDiagramEntity.h"

int QLMKernelInterface::GetBaseTypeCount(QLMKERNELID id)
{
    auto* type = dynamic_cast<QLMInheritableType*>(Resolve(id, "QLMInheritableType", false));
    if (type == nullptr)
        return 0;
    // Direct supertypes: the generalisations from the type, and the
    // derivations from it towards another instantiated class (an
    // instantiation's derivation from its own template is no supertype).
    int count = 0;
    QLMRelationArray& relations = type->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        QLMRelation* relation = relations[i];
        if (relation == nullptr || relation->GetSource() != type)
            continue;
        const CString kind = relation->GetClassName();
        QLMProjectEntity* target = relation->GetTarget();
        if (kind == "QLMInheritance" && target != nullptr)
            ++count;
        else if (kind == "QLMGenericDerivation" && target != nullptr && target->IsA("QLMInstantiatedClass"))
            ++count;
    }
    return count;
}

int QLMKernelInterface::IsCompositeState(QLMKERNELID id)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    if (entity == nullptr)
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "the identifier names an entity");
        return 0;
    }
    // Only a concrete state can have a sub-machine.
    auto* state = dynamic_cast<QLMConcreteState*>(entity);
    return state != nullptr && state->IsComposite() ? 1 : 0;
}
