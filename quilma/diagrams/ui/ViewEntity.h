#pragma once
// The model entity behind an identifier a view holds, as the kind it needs.

#include "quilma/kernel/QLMKernelInterface.h"

// Null when no project is open, for identifier 0, and for an entity of
// another kind.
template <class T> T* EntityAs(QLMKERNELID id)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr && kernel->GetProject() != nullptr && id != 0 ? dynamic_cast<T*>(kernel->GetEntity(id))
                                                                          : nullptr;
}
