/*
 * Creates, recognises, matches and unbinds library delegates by testing runtime classes against
 * three pairs, each a library class kind and its delegate. The functions keep no state, and the
 * pairs must agree in all of them: a further kind would need a branch in each.
 */
#include "quilma/kernel/ClassDelegates.h"

#include "quilma/kernel/QLMInstantiatedClassDelegate.h"
#include "quilma/kernel/QLMSimpleClassDelegate.h"
#include "quilma/kernel/QLMTemplateClassDelegate.h"

QLMInheritableType* CreateClassDelegate(QLMInheritableType* libraryClass)
{
    if (libraryClass == nullptr)
        return nullptr;
    // IsKindOf also accepts derived classes, so the first test that holds decides the delegate's
    // kind.
    if (libraryClass->IsKindOf(RUNTIME_CLASS(QLMSimpleClass)))
        return new QLMSimpleClassDelegate(libraryClass);
    if (libraryClass->IsKindOf(RUNTIME_CLASS(QLMTemplateClass)))
        return new QLMTemplateClassDelegate(libraryClass);
    if (libraryClass->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass)))
        return new QLMInstantiatedClassDelegate(libraryClass);
    return nullptr;
}

bool IsClassDelegate(QLMProjectEntity* entity)
{
    return entity != nullptr && (entity->IsKindOf(RUNTIME_CLASS(QLMSimpleClassDelegate)) ||
                                 entity->IsKindOf(RUNTIME_CLASS(QLMTemplateClassDelegate)) ||
                                 entity->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClassDelegate)));
}

bool DelegateAccepts(QLMProjectEntity* delegate, QLMProjectEntity* libraryEntity)
{
    // A null on either side is no match, so callers may pass a failed lookup directly.
    if (delegate == nullptr || libraryEntity == nullptr)
        return false;
    if (delegate->IsKindOf(RUNTIME_CLASS(QLMSimpleClassDelegate)))
        return libraryEntity->IsKindOf(RUNTIME_CLASS(QLMSimpleClass));
    if (delegate->IsKindOf(RUNTIME_CLASS(QLMTemplateClassDelegate)))
        return libraryEntity->IsKindOf(RUNTIME_CLASS(QLMTemplateClass));
    // The delegate's kind alone selects the test: a template class delegate, for example, refuses
    // a simple class.
    if (delegate->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClassDelegate)))
        return libraryEntity->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass));
    return false;
}

void UnbindClassDelegate(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return;
    // Unbind is called on the concrete delegate class, so each cast relies on the kind test before
    // it.
    if (entity->IsKindOf(RUNTIME_CLASS(QLMSimpleClassDelegate)))
        static_cast<QLMSimpleClassDelegate*>(entity)->Unbind();
    else if (entity->IsKindOf(RUNTIME_CLASS(QLMTemplateClassDelegate)))
        static_cast<QLMTemplateClassDelegate*>(entity)->Unbind();
    else if (entity->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClassDelegate)))
        static_cast<QLMInstantiatedClassDelegate*>(entity)->Unbind();
}
