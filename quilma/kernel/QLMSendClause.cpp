/*
 * Keeps the messages of a send effect through saving, loading and destruction: the archive fills
 * or writes the list, and the destructor hands its entries to the garbage collector instead of
 * deleting them.
 */
#include "quilma/kernel/QLMSendClause.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"

IMPLEMENT_SERIAL(QLMSendClause, QLMTransitionEffect, VERSIONABLE_SCHEMA | 37)

QLMSendClause::QLMSendClause(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMTransitionEffect(name, description, owner)
{
}

QLMSendClause::~QLMSendClause()
{
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    // The member list is emptied before the first Free, so code that looks at this clause
    // meanwhile finds no released message in it.
    QLMMessageArray messages;
    messages.Copy(m_messages);
    m_messages.RemoveAll();
    for (int i = 0; i < int(messages.GetSize()); ++i)
    {
        if (messages[i] != nullptr)
            reclaimer->Free(messages[i]);
    }
}

CString QLMSendClause::GetClassName()
{
    return "QLMSendClause";
}

BOOL QLMSendClause::IsA(const CString& className)
{
    return className == "QLMSendClause" || QLMTransitionEffect::IsA(className);
}

BOOL QLMSendClause::Rename(const CString& name)
{
    SetName(name);
    return TRUE;
}

void QLMSendClause::Serialize(CArchive& ar)
{
    // The base part comes first in both directions; changing the order would break existing
    // archives.
    QLMTransitionEffect::Serialize(ar);
    if (ar.IsStoring())
        WriteObjectList(ar, m_messages);
    else
        ReadObjectList(ar, m_messages, RUNTIME_CLASS(QLMMessage), true, this);
}
