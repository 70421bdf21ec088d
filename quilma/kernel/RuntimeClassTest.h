#pragma once
// The framework's run-time class test by class name, for the tests the kernel
// makes on classes that live in other libraries or come later.

#include "framework/core/CObject.h"

#include <cstring>

inline bool IsKindOfClassName(const CObject* object, const char* className)
{
    if (object == nullptr || className == nullptr)
        return false;
    for (const CRuntimeClass* c = object->GetRuntimeClass(); c != nullptr; c = c->m_pBaseClass)
    {
        if (c->m_lpszClassName != nullptr && std::strcmp(c->m_lpszClassName, className) == 0)
            return true;
    }
    return false;
}
