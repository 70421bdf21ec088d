#pragma once
// Entities that can stand on a diagram and be an end of relations; relations
// between two of them; and objects (instances).

#include "quilma/kernel/QLMProjectEntity.h"

#include <memory>
#include <vector>

class QLMClass;
class QLMInheritableType;
class QLMRelation;
class RelationIndex;

using QLMRelationArray = CArray<QLMRelation*, QLMRelation*>;

class QLMDiagramEntity : public QLMProjectEntity
{
    DECLARE_DYNAMIC(QLMDiagramEntity)
public:
    explicit QLMDiagramEntity(const CString& name = CString(), const CString& description = CString(),
                              QLMProjectEntity* owner = nullptr);
    ~QLMDiagramEntity() override;

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // Its part of the model check ("Verify model").
    int Check(SCheckResultArray& results) override;
    void Serialize(CArchive& ar) override;

    // The relations attached to the entity, in the order added; not owned.
    virtual void AddRelation(QLMRelation* relation);
    virtual void RemoveRelation(QLMRelation* relation);
    virtual QLMRelation* FindRelationByName(const CString& name);
    // A new array (never null) that the caller deletes.
    virtual QLMRelationArray* FindRelationsByName(const CString& name);
    virtual QLMRelationArray& GetRelations() { return m_relations; }
    virtual BOOL Delete() { return TRUE; }

    // AssignFrom, then the other entity's relations appended to these.
    void Copy(QLMDiagramEntity& other);
    // No owner, no children, no relations (the relations themselves live on).
    void Clear();
    static QLMDiagramEntity* ReadDiagramEntity(CArchive& ar);
    // The generalisations and associations among GetRelations(), as the list
    // stands now (see RelationIndex).
    const RelationIndex& GetRelationIndex();
    // The generalisations among GetRelations() whose source is this entity,
    // in list order.
    std::vector<QLMRelation*> GetGeneralisationsFromSelf();

private:
    RelationIndex& UpdatedRelationIndex();

    QLMRelationArray m_relations;
    std::unique_ptr<RelationIndex> m_relationIndex;
};

class QLMRelation : public QLMDiagramEntity
{
    DECLARE_SERIAL(QLMRelation)
public:
    explicit QLMRelation(const CString& name = CString(), const CString& description = CString(),
                         QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    void Serialize(CArchive& ar) override;
    // A C++ identifier that no other relation of either end carries.
    BOOL Rename(const CString& name) override;
    bool Accept(Visitor* visitor) override;

    virtual void SetSource(QLMDiagramEntity* source);
    virtual QLMDiagramEntity* GetSource() { return m_source; }
    virtual void SetTarget(QLMDiagramEntity* target);
    virtual QLMDiagramEntity* GetTarget() { return m_target; }
    // Code-generation hooks: associations fill the first three; the others
    // write nothing for every relation class.
    virtual void AppendFriendDeclaration(CString& /*text*/, QLMClass* /*cls*/) {}
    virtual void AppendRoleCode(CString& /*text*/, QLMClass* /*cls*/) {}
    virtual void GenerateRoleCode(int /*argument*/, QLMClass* /*cls*/) {}
    virtual void AppendRelationSource(CString& /*text*/, QLMClass* /*cls*/) {}
    virtual void AppendRelationCheck(CString& /*text*/, QLMClass* /*cls*/) {}
    virtual void AppendRelationHeader(CString& /*text*/, QLMClass* /*cls*/) {}
    // The default relation name of the module that owns the source
    // ("Relation" and the first free number); empty when that is no module.
    virtual CString MakeDefaultName();

    static QLMRelation* ReadRelation(CArchive& ar);

protected:
    void NameWritten() override;

private:
    QLMDiagramEntity* m_source = nullptr;
    QLMDiagramEntity* m_target = nullptr;
};

class QLMInstance : public QLMDiagramEntity
{
    DECLARE_DYNAMIC(QLMInstance)
public:
    explicit QLMInstance(const CString& name = CString(), const CString& description = CString(),
                         QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // Leaves its scenario, unregisters itself and its links, deletes the
    // links and frees the instance.
    BOOL Delete() override;
    bool Accept(Visitor* visitor) override;
    // The class the instance is an instance of; null when it has none.
    virtual QLMInheritableType* GetInstanceClass() { return nullptr; }

    // "Link" and the first number no link of the owner scenario carries.
    CString NewLinkName();
    static QLMInstance* ReadInstance(CArchive& ar);
};
