#include "quilma/kernel/DeepArchive.h"

#include "framework/core/CArchive.h"
#include "framework/system/LargeStack.h"

void DeepArchive::Run(CArchive& ar, const std::function<void()>& work)
{
    const UINT bound = ar.m_nMaxObjectDepth;
    struct Restore
    {
        CArchive& ar;
        UINT bound;
        ~Restore() { ar.m_nMaxObjectDepth = bound; }
    } restore{ar, bound};
    // The large stack sets the thread's stack limit, where the archive stops too.
    const bool ran = LargeStack::Run(kStackBytes, [&](const void*) {
        ar.m_nMaxObjectDepth = kMaxObjectDepth;
        work();
    });
    if (!ran)
        work();
}
