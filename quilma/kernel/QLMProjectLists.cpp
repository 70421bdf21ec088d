// The project's own lists of project libraries and dummy types, found by
// name through their indexes, and the instantiation lookups it passes down
// the module tree.

#include "quilma/kernel/QLMProject.h"

#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMProjectLib.h"
#include "quilma/kernel/QLMTemplateClass.h"

namespace
{

// Keeps the project's libraries and dummy types in lists, each paired with a name index that is
// told of the additions and removals made here; a lookup by name asks the index and hands it the
// list. Instantiations are not listed at project level: the search walks the module tree depth
// first from the root, asks each basic module it reaches and stops at the first match. A null
// module fails both casts and so counts as no match.
QLMInstantiatedClass* FindInstantiationBelow(QLMModule* module, QLMTemplateClass* templateClass,
                                             QLMTypeArray& arguments)
{
    if (auto* basic = dynamic_cast<QLMBasicModule*>(module))
        return basic->FindInstantiation(templateClass, arguments);
    auto* composed = dynamic_cast<QLMComposedModule*>(module);
    if (composed == nullptr)
        return nullptr;
    QLMModuleArray& subModules = composed->GetSubModules();
    for (int i = 0; i < int(subModules.GetSize()); ++i)
    {
        if (QLMInstantiatedClass* found = FindInstantiationBelow(subModules[i], templateClass, arguments))
            return found;
    }
    return nullptr;
}

} // namespace

// List and index must change together, the list first, because the finds by name below work from
// both.
void QLMProject::AddProjectLib(QLMProjectLib* lib)
{
    m_projectLibs.Add(lib);
    m_projectLibsByName.Added(lib);
}

void QLMProject::RemoveProjectLib(QLMProjectLib* lib)
{
    OwnedList::RemoveEvery(m_projectLibs, lib);
    m_projectLibsByName.Removed(lib);
}

QLMProjectLib* QLMProject::FindProjectLibByName(const CString& name)
{
    return m_projectLibsByName.FindFirst(m_projectLibs, name);
}

QLMProjectLibArray* QLMProject::FindProjectLibsByName(const CString& name)
{
    return m_projectLibsByName.FindAll(m_projectLibs, name);
}

void QLMProject::AddDummyType(QLMDummyType* type)
{
    m_dummyTypes.Add(type);
    m_dummyTypesByName.Added(type);
}

void QLMProject::RemoveDummyType(QLMDummyType* type)
{
    OwnedList::RemoveEvery(m_dummyTypes, type);
    m_dummyTypesByName.Removed(type);
}

QLMDummyType* QLMProject::FindDummyTypeByName(const CString& name)
{
    return m_dummyTypesByName.FindFirst(m_dummyTypes, name);
}

QLMDummyTypeArray* QLMProject::FindDummyTypesByName(const CString& name)
{
    return m_dummyTypesByName.FindAll(m_dummyTypes, name);
}

// A null template ends the search before any module is asked. A project without a root module also
// gets null, since the walk accepts a null module.
QLMInstantiatedClass* QLMProject::FindInstantiation(QLMTemplateClass* templateClass, QLMTypeArray& arguments)
{
    return templateClass != nullptr ? FindInstantiationBelow(GetRootModule(), templateClass, arguments) : nullptr;
}

void QLMProject::RefreshInstantiations()
{
    QLMBasicModule::RefreshInstantiationsBelow(GetRootModule());
}
