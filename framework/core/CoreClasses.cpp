// The library's one registration call: naming every creatable class here keeps
// their records in every program that makes the call at start-up.
#include "framework/core/CObject.h"
#include "framework/core/Collections.h"

void AfxRegisterCoreClasses()
{
    AfxRegisterClasses({
        RUNTIME_CLASS(CObArray),
        RUNTIME_CLASS(CStringArray),
        RUNTIME_CLASS(CDWordArray),
        RUNTIME_CLASS(CWordArray),
        RUNTIME_CLASS(CByteArray),
        RUNTIME_CLASS(CObList),
        RUNTIME_CLASS(CStringList),
        RUNTIME_CLASS(CMapStringToOb),
        RUNTIME_CLASS(CMapStringToString),
        RUNTIME_CLASS(CMapWordToOb),
    });
}
