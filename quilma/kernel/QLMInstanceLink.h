#pragma once
// A link between two instances of a scenario; the messages sent along it and
// a navigation path for each direction.

#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/SemanticInfoSlot.h"

class QLMInstanceLink : public QLMRelation
{
    DECLARE_SERIAL(QLMInstanceLink)
public:
    explicit QLMInstanceLink(const CString& name = CString(), const CString& description = CString(),
                             QLMProjectEntity* owner = nullptr);
    ~QLMInstanceLink() override;

    CString GetPropertiesTitle() override { return "Link properties"; }
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // Any name: 1.
    BOOL Rename(const CString& name) override;
    int GetImage() override { return 12; }
    int GetSelectedImage() override { return 12; }
    void Serialize(CArchive& ar) override;
    bool Accept(Visitor* visitor) override;
    // Leaves both ends and the scenario, unregisters itself, deletes its
    // messages and is freed through the reclaimer: 1.
    BOOL Delete() override;

    // The messages, owned by the link.
    virtual void AddMessage(QLMMessage* message) { m_messages.Add(message); }
    virtual void RemoveMessage(QLMMessage* message);
    virtual QLMMessage* FindMessageByName(const CString& name);
    // A new array (never null) that the caller deletes.
    virtual QLMMessageArray* FindMessagesByName(const CString& name);
    virtual QLMMessageArray& GetMessages() { return m_messages; }
    virtual QLMSemanticInfo* GetFirstPath() { return m_firstPath.Get(); }
    virtual QLMSemanticInfo* GetSecondPath() { return m_secondPath.Get(); }
    // Each message's label followed by "\r\n".
    virtual CString GetMessagesText();
    // Appends the identifiers of the messages; answers their count.
    virtual int CollectMessageIds(QLMIdArray& ids);

    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;

    // Validates a navigation path (nothing is stored): by default the path
    // towards the source, read from the target's class, must end at the
    // source's class or a class related to it by inheritance (a collection
    // ends at its elements); towardsTarget checks the other direction. An
    // empty text is accepted. An end without class is reported as an
    // internal error and refused.
    BOOL AnalysePath(const CString& text, CString& error, BOOL towardsTarget = FALSE);
    // An actor or an instantiated actor at either end.
    BOOL HasActorEnd();
    static BOOL IsActorEnd(QLMDiagramEntity* end);
    BOOL IsSelfLink() { return GetSource() == GetTarget(); }
    // The class of an end object, or null.
    static QLMInheritableType* ClassOfEnd(QLMDiagramEntity* end);

    // A path that names the entity becomes "Undefined".
    void ResetPathsNamed(QLMProjectEntity* entity);

private:
    QLMMessageArray m_messages;
    SemanticInfoSlot m_firstPath;
    SemanticInfoSlot m_secondPath;
};
