#pragma once
// The collection types the OCL nodes work with: instantiations of the
// project's collection templates, their element types, and the Set, Bag,
// Sequence or Collection of an element type.

#include "framework/core/WinTypes.h"

class QLMType;

class OclCollections
{
public:
    enum : int
    {
        Sequence = 0,
        Bag = 1,
        Set = 2,
        Collection = 3,
    };
    // The first actual argument of an instantiated class; null for any
    // other type.
    static QLMType* ElementType(QLMType* pType);
    // An instantiated class whose template conforms to "Collection".
    static BOOL IsCollectionInstance(QLMType* pType);
    // Two instantiated classes of the same template.
    static BOOL IsSameTemplate(QLMType* pFirst, QLMType* pSecond);
    // A collection of collections as the collection of the inner element,
    // of the inner collection's kind; null when that kind is none of Set,
    // Bag and Sequence.
    static QLMType* Flatten(QLMType* pType);
    // The collection of the kind (Sequence 0, Bag 1, Set 2, Collection 3)
    // of the element type in the element's project; null when the project
    // lacks the template.
    static QLMType* CollectionOf(int nKind, QLMType* pElement);
};
