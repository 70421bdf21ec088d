/*
 * Wraps the general type deletion with the removal of the class's derivations from its template.
 * Execute takes each one out of the module and the template before the base deletion runs, and
 * Unexecute lets the base restore the class before putting them back. The derivations stay in the
 * class's own relations throughout, and m_derivations holds the indexes that undo needs.
 */
#include "quilma/commands/CmdDelInstantiatedClass.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMGenericDerivation.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMTemplateClass.h"

using namespace DeletionSupport;

CmdDelInstantiatedClass::CmdDelInstantiatedClass(QLMInstantiatedClass* cls) : CmdDelType(cls)
{
}

int CmdDelInstantiatedClass::Execute()
{
    // A failed command leaves the model alone; Unexecute makes the same test, so it never restores
    // what was not taken.
    if (HasFailed())
        return 0;
    auto* cls = static_cast<QLMInstantiatedClass*>(GetEntity());
    auto* module = dynamic_cast<QLMBasicModule*>(cls->GetOwner());
    QLMTemplateClass* generic = cls->GetTemplateClass();
    // The derivation from the template goes with the class; the class keeps
    // it in its own list for the undo.
    m_derivations.clear();
    QLMRelationArray& relations = cls->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        auto* derivation = dynamic_cast<QLMGenericDerivation*>(relations[i]);
        // Relations of other kinds, and derivations that start at another class, are not handled
        // by this loop.
        if (derivation == nullptr || derivation->GetSource() != cls)
            continue;
        Derivation taken;
        taken.relation = derivation;
        if (module != nullptr)
            taken.moduleIndex = TakeOut(module->GetTypeRelations(), static_cast<QLMTypeRelation*>(derivation));
        if (generic != nullptr)
            taken.templateIndex = TakeOut(generic->GetRelations(), static_cast<QLMRelation*>(derivation));
        Unregister(derivation);
        m_derivations.push_back(taken);
    }
    return CmdDelType::Execute();
}

int CmdDelInstantiatedClass::Unexecute()
{
    if (HasFailed())
        return 0;
    // The base part ran last in Execute, so it is undone first; the indexes used below describe
    // the lists before it ran.
    const int result = CmdDelType::Unexecute();
    auto* cls = static_cast<QLMInstantiatedClass*>(GetEntity());
    auto* module = dynamic_cast<QLMBasicModule*>(cls->GetOwner());
    QLMTemplateClass* generic = cls->GetTemplateClass();
    // Derivations at 2 and 3 in the module's list both leave from 2, so the later one returns
    // first and the earlier one then pushes it back to 3.
    for (auto taken = m_derivations.rbegin(); taken != m_derivations.rend(); ++taken)
    {
        if (module != nullptr)
            PutBack(module->GetTypeRelations(), taken->moduleIndex, static_cast<QLMTypeRelation*>(taken->relation));
        if (generic != nullptr)
            PutBack(generic->GetRelations(), taken->templateIndex, static_cast<QLMRelation*>(taken->relation));
        Register(taken->relation);
    }
    return result;
}
