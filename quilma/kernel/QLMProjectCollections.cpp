// The project's collection instantiations: Set, Bag, Sequence and Collection
// of an element type, made on demand in the "Garbage" module and reused.

#include "quilma/kernel/QLMProject.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMGenericDerivation.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <string>

namespace
{
// An instantiation of the template for that one element: its label is the
// template's name and the element's label.
bool Binds(QLMInstantiatedClass* instance, QLMTemplateClass* generic, QLMType* element)
{
    if (instance == nullptr || instance->GetTemplateClass() != generic)
        return false;
    QLMTypeArray& arguments = instance->GetActualArguments();
    return arguments.GetSize() == 1 && arguments[0] == element;
}
} // namespace

QLMInstantiatedClass* QLMProject::GetInstantiationOf(QLMClass* templateClass, QLMType* element)
{
    QLMBasicModule* garbage = GetGarbageModule();
    auto* generic = dynamic_cast<QLMTemplateClass*>(templateClass);
    if (garbage == nullptr || generic == nullptr || element == nullptr)
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "a garbage module, a collection template and an element type");
        return nullptr;
    }
    CArray<QLMInstantiatedClass*, QLMInstantiatedClass*>& instances = garbage->GetInstantiatedClasses();
    const std::pair<QLMClass*, QLMType*> binding(generic, element);
    auto bound = m_collectionBindings.find(binding);
    if (bound != m_collectionBindings.end() && bound->second.first == garbage)
    {
        const INT_PTR at = bound->second.second;
        if (at < instances.GetSize() && Binds(instances[at], generic, element))
            return instances[at];
    }
    // Remembered by binding only where the instance has exactly that one.
    auto remember = [&](INT_PTR at)
    {
        if (Binds(instances[at], generic, element))
            m_collectionBindings[binding] = {garbage, at};
    };
    const CString wanted = generic->GetName() + "[" + element->GetLabel() + "]";
    const std::string key(wanted.GetString());
    auto known = m_collectionIndex.find(key);
    if (known != m_collectionIndex.end() && known->second.first == garbage)
    {
        // Only a class still listed at its position is looked at.
        const INT_PTR at = known->second.second;
        if (at < instances.GetSize() && instances[at] != nullptr && instances[at]->GetLabel() == wanted)
        {
            remember(at);
            return instances[at];
        }
    }
    // An instance of this very template with one argument has the label
    // asked for exactly when its argument's label is the element's: only
    // that label is made for it.
    const CString elementLabel = element->GetLabel();
    auto labelled = [&](QLMInstantiatedClass* instance)
    {
        if (instance->GetTemplateClass() == generic && instance->GetActualArguments().GetSize() == 1 &&
            instance->GetActualArguments()[0] != nullptr)
            return instance->GetActualArguments()[0]->GetLabel() == elementLabel;
        return instance->GetLabel() == wanted;
    };
    for (INT_PTR i = 0; i < instances.GetSize(); ++i)
        if (instances[i] != nullptr && labelled(instances[i]))
        {
            m_collectionIndex[key] = {garbage, i};
            remember(i);
            return instances[i];
        }

    QLMRelationResult<QLMGenericDerivation> made = garbage->InstantiateTemplate(generic);
    auto* instance =
        made.relation != nullptr ? dynamic_cast<QLMInstantiatedClass*>(made.relation->GetSource()) : nullptr;
    if (instance == nullptr)
        return nullptr;
    QLMTypeArray& arguments = instance->GetActualArguments();
    if (arguments.GetSize() == 0)
        arguments.Add(element);
    else
        arguments[0] = element;
    // The garbage module may be the open project's when this is a library's.
    QLMProject* owner = garbage->GetProject() != nullptr ? garbage->GetProject() : this;
    for (INT_PTR i = instances.GetSize() - 1; i >= 0; --i)
        if (instances[i] == instance)
        {
            m_collectionIndex[key] = {garbage, i};
            remember(i);
            break;
        }
    owner->RegisterEntity(instance);
    if (made.relation->GetId() == 0)
        owner->RegisterEntity(made.relation);
    if (made.use != nullptr && made.use->GetId() == 0)
        owner->RegisterEntity(made.use);
    return instance;
}

QLMInstantiatedClass* QLMProject::GetSetOf(QLMType* element)
{
    return GetInstantiationOf(GetSetTemplate(), element);
}

QLMInstantiatedClass* QLMProject::GetBagOf(QLMType* element)
{
    return GetInstantiationOf(GetBagTemplate(), element);
}

QLMInstantiatedClass* QLMProject::GetSequenceOf(QLMType* element)
{
    return GetInstantiationOf(GetSequenceTemplate(), element);
}

QLMInstantiatedClass* QLMProject::GetCollectionOf(QLMType* element)
{
    return GetInstantiationOf(GetCollectionTemplate(), element);
}

void QLMProject::ReleaseSet(QLMInstantiatedClass* cls)
{
    if (cls != nullptr)
        cls->Delete();
}

void QLMProject::ReleaseBag(QLMInstantiatedClass* cls)
{
    ReleaseSet(cls);
}

void QLMProject::ReleaseSequence(QLMInstantiatedClass* cls)
{
    ReleaseSet(cls);
}

void QLMProject::ReleaseCollection(QLMInstantiatedClass* cls)
{
    ReleaseSet(cls);
}
