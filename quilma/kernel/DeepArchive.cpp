#include "quilma/kernel/DeepArchive.h"

#include "framework/core/CArchive.h"
#include "framework/system/LargeStack.h"

void DeepArchive::Run(CArchive& ar, const std::function<void()>& work)
{
    const UINT bound = ar.m_nMaxObjectDepth;
    const void* limit = ar.m_pStackLimit;
    struct Restore
    {
        CArchive& ar;
        UINT bound;
        const void* limit;
        ~Restore()
        {
            ar.m_nMaxObjectDepth = bound;
            ar.m_pStackLimit = limit;
        }
    } restore{ar, bound, limit};
    const bool ran = LargeStack::Run(kStackBytes, [&](const void* stackLimit) {
        ar.m_nMaxObjectDepth = kMaxObjectDepth;
        ar.m_pStackLimit = stackLimit;
        work();
    });
    if (!ran)
        work();
}
