/*
 * Declares the send effect as a thin layer over one message array, which the add, remove, find and
 * serialize calls all share.
 */
#pragma once
// A transition effect that sends messages; it owns them.

#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMTransitionEffect.h"

class QLMSendClause : public QLMTransitionEffect
{
    DECLARE_SERIAL(QLMSendClause)
public:
    explicit QLMSendClause(const CString& name = CString(), const CString& description = CString(),
                           QLMProjectEntity* owner = nullptr);
    ~QLMSendClause() override;

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    BOOL Rename(const CString& name) override;
    int Check(SCheckResultArray& results) override;
    void Serialize(CArchive& ar) override;

    // Returns the index of the new last entry, so 2 for a third message; null and duplicates are
    // not refused here.
    virtual int AddMessage(QLMMessage* message) { return int(m_messages.Add(message)); }
    virtual void RemoveMessage(QLMMessage* message) { OwnedList::RemoveEvery(m_messages, message); }
    virtual QLMMessage* FindMessageByName(const CString& name) { return OwnedList::FindByName(m_messages, name); }
    virtual QLMMessageArray* FindMessagesByName(const CString& name)
    {
        return OwnedList::FindAllByName(m_messages, name);
    }
    // The live list, not a copy: a change made through it also changes what is saved and freed
    // later.
    virtual QLMMessageArray& GetMessages() { return m_messages; }

private:
    QLMMessageArray m_messages;
};
