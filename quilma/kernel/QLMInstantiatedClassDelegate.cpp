#include "quilma/kernel/QLMInstantiatedClassDelegate.h"

IMPLEMENT_SERIAL(QLMInstantiatedClassDelegate, QLMInstantiatedClass, VERSIONABLE_SCHEMA | 37)

CString QLMInstantiatedClassDelegate::GetClassName()
{
    return "QLMInstantiatedClassDelegate";
}

BOOL QLMInstantiatedClassDelegate::IsA(const CString& className)
{
    return className == "QLMInstantiatedClassDelegate" || QLMInstantiatedClass::IsA(className);
}
