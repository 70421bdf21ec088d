#include "quilma/ocl/OclCollections.h"

// Instantiated classes come with the templates of the model; until a model
// holds them no type is a collection instance.

QLMType* OclCollections::ElementType(QLMType*)
{
    return nullptr;
}

BOOL OclCollections::IsCollectionInstance(QLMType* pType)
{
    return ElementType(pType) != nullptr;
}

QLMType* OclCollections::Flatten(QLMType*)
{
    return nullptr;
}

QLMType* OclCollections::CollectionOf(int, QLMType*)
{
    return nullptr;
}

BOOL OclCollections::IsSameTemplate(QLMType*, QLMType*)
{
    return FALSE;
}
