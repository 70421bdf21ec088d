#include "quilma/kernel/QLMTemplateClassDelegate.h"

IMPLEMENT_SERIAL(QLMTemplateClassDelegate, QLMTemplateClass, VERSIONABLE_SCHEMA | 37)

CString QLMTemplateClassDelegate::GetClassName()
{
    return "QLMTemplateClassDelegate";
}

BOOL QLMTemplateClassDelegate::IsA(const CString& className)
{
    return className == "QLMTemplateClassDelegate" || QLMTemplateClass::IsA(className);
}
