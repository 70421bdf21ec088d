#include "quilma/kernel/QLMSimpleClassDelegate.h"

IMPLEMENT_SERIAL(QLMSimpleClassDelegate, QLMSimpleClass, VERSIONABLE_SCHEMA | 37)

CString QLMSimpleClassDelegate::GetClassName()
{
    return "QLMSimpleClassDelegate";
}

BOOL QLMSimpleClassDelegate::IsA(const CString& className)
{
    return className == "QLMSimpleClassDelegate" || QLMSimpleClass::IsA(className);
}
