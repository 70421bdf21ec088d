/*
 * Ties a delegate to its library class by pointer and by name; only the name goes through the
 * archive, so loading leaves the pointer untouched.
 */
#include "quilma/kernel/ClassDelegateLink.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/QLMInheritableType.h"

IMPLEMENT_SERIAL(ClassDelegateLink, CObject, VERSIONABLE_SCHEMA | 37)

void ClassDelegateLink::Bind(QLMInheritableType* target)
{
    ASSERT(m_target == nullptr);
    m_target = target;
    // The name is captured at binding; a null target empties it.
    m_qualifiedName = target != nullptr ? ::GetQualifiedName(target) : CString();
}

void ClassDelegateLink::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_qualifiedName;
    else
        ar >> m_qualifiedName;
}
