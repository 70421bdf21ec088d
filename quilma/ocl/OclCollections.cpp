/*
 * Answers questions about collection types and builds new ones. A collection is an instantiated
 * class whose template conforms to a collection template, which OclTypes looks up by name. Flatten
 * joins the parts: it reads the element type twice, finds the inner kind and asks CollectionOf for
 * the result. Types that do not fit give null or FALSE.
 */
#include "quilma/ocl/OclCollections.h"

#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/ocl/OclTypes.h"

namespace
{
// Asked of nearly every node's type: the run-time class chain is a few
// pointer steps where a dynamic_cast compares type names.
QLMInstantiatedClass* Instance(QLMType* pType)
{
    return pType != nullptr && pType->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass))
               ? static_cast<QLMInstantiatedClass*>(pType)
               : nullptr;
}

// Which of Set, Bag and Sequence the template conforms to (the last match
// wins); -1 for none.
int KindOf(QLMTemplateClass* pTemplate)
{
    // The no-match value has to be negative because Sequence is 0.
    int kind = -1;
    if (pTemplate == nullptr)
        return kind;
    const struct
    {
        const char* name;
        int kind;
    } kinds[] = {{"Set", OclCollections::Set}, {"Bag", OclCollections::Bag}, {"Sequence", OclCollections::Sequence}};
    for (const auto& k : kinds)
    {
        QLMType* collection = OclTypes::CollectionTemplate(pTemplate, k.name);
        if (collection != nullptr && OclTypes::ConformsTo(pTemplate, collection))
            kind = k.kind;
    }
    return kind;
}
} // namespace

QLMType* OclCollections::ElementType(QLMType* pType)
{
    QLMInstantiatedClass* instance = Instance(pType);
    if (instance == nullptr || instance->GetActualArguments().GetSize() == 0)
        return nullptr;
    return instance->GetActualArguments()[0];
}

BOOL OclCollections::IsCollectionInstance(QLMType* pType)
{
    QLMInstantiatedClass* instance = Instance(pType);
    if (instance == nullptr || instance->GetTemplateClass() == nullptr)
        return FALSE;
    QLMType* collection = OclTypes::CollectionTemplate(pType, "Collection");
    return collection != nullptr && OclTypes::ConformsTo(instance->GetTemplateClass(), collection);
}

BOOL OclCollections::IsSameTemplate(QLMType* pFirst, QLMType* pSecond)
{
    QLMInstantiatedClass* first = Instance(pFirst);
    QLMInstantiatedClass* second = Instance(pSecond);
    // Two missing templates are equal pointers, so null is ruled out before the comparison.
    return first != nullptr && second != nullptr && first->GetTemplateClass() != nullptr &&
           first->GetTemplateClass() == second->GetTemplateClass();
}

QLMType* OclCollections::Flatten(QLMType* pType)
{
    // Set(Sequence(Integer)) gives the inner type Sequence(Integer), kind 0 and element Integer,
    // so the result is Sequence(Integer) and the outer Set is dropped. A plain Set(Integer) gives
    // null, as Integer is no collection.
    QLMType* inner = ElementType(pType);
    // This also covers a null inner type, and it guarantees the instance and template used below.
    if (!IsCollectionInstance(inner))
        return nullptr;
    const int kind = KindOf(Instance(inner)->GetTemplateClass());
    return kind < 0 ? nullptr : CollectionOf(kind, ElementType(inner));
}

// The project makes each collection of an element type once and reuses it.
QLMType* OclCollections::CollectionOf(int nKind, QLMType* pElement)
{
    // The element leads to the project, so an element without one gives null.
    QLMProject* project = OclTypes::ProjectOf(pElement);
    if (project == nullptr)
        return nullptr;
    switch (nKind)
    {
    case Sequence:
        return project->GetSequenceOf(pElement);
    case Bag:
        return project->GetBagOf(pElement);
    case Set:
        return project->GetSetOf(pElement);
    case Collection:
        return project->GetCollectionOf(pElement);
    default:
        return nullptr;
    }
}
