#include "quilma/commands/CollectionTypeSteps.h"

#include "framework/core/Collections.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

namespace
{
CollectionTypeSteps::Steps& Installed()
{
    static CollectionTypeSteps::Steps steps;
    return steps;
}

bool IsCollectionOrdering(int ordering, QLMType* type)
{
    return ordering >= 1 && ordering <= 3 && type != nullptr;
}

// The project whose garbage module holds the collection types; null for a
// project without one (the predefined types are not loaded: nothing to do).
QLMProject* CollectionProject()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    return project != nullptr && project->GetGarbageModule() != nullptr ? project : nullptr;
}

// The collection type of the ordering (1 Set, 2 Bag, 3 Sequence) for the
// element type, got or made.
QLMInstantiatedClass* CollectionOf(QLMProject* project, int ordering, QLMType* type)
{
    if (ordering == 1)
        return project->GetSetOf(type);
    if (ordering == 2)
        return project->GetBagOf(type);
    return project->GetSequenceOf(type);
}

void GetOrMake(int ordering, QLMType* type)
{
    if (QLMProject* project = CollectionProject())
        CollectionOf(project, ordering, type);
}

// The collection type goes through its own (undoable) deletion when nothing uses it.
void DeleteUnused(int ordering, QLMType* type)
{
    QLMProject* project = CollectionProject();
    QLMInstantiatedClass* collection = project != nullptr ? CollectionOf(project, ordering, type) : nullptr;
    if (collection == nullptr)
        return;
    QLMEntityArray users;
    CDWordArray kinds;
    collection->GetClients(users, kinds);
    if (users.GetSize() != 0)
        return;
    if (ordering == 1)
        project->ReleaseSet(collection);
    else if (ordering == 2)
        project->ReleaseBag(collection);
    else
        project->ReleaseSequence(collection);
}
} // namespace

namespace CollectionTypeSteps
{
void Install(Steps steps)
{
    Installed() = std::move(steps);
}

void GetOrCreate(int ordering, QLMType* type)
{
    if (!IsCollectionOrdering(ordering, type))
        return;
    if (Installed().getOrCreate)
        Installed().getOrCreate(ordering, type);
    else
        GetOrMake(ordering, type);
}

void DeleteIfUnused(int ordering, QLMType* type)
{
    if (!IsCollectionOrdering(ordering, type))
        return;
    if (Installed().deleteIfUnused)
        Installed().deleteIfUnused(ordering, type);
    else
        DeleteUnused(ordering, type);
}
} // namespace CollectionTypeSteps
