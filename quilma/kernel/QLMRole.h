#pragma once
// One end of an association, embedded in it: a member of the class that holds
// it (the role class), typed with the class at the other end, with its
// multiplicity, ordering, aggregation, navigability and qualifiers (its
// parameters).

#include "quilma/kernel/QLMMember.h"

class QLMInheritableType;

class QLMRole : public QLMMember
{
    DECLARE_SERIAL(QLMRole)
public:
    explicit QLMRole(const CString& name = CString(), const CString& description = CString(),
                     QLMProjectEntity* owner = nullptr);
    // A copy still waiting for FreeReadCopies leaves the list.
    ~QLMRole() override;

    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    void Serialize(CArchive& ar) override;
    // "Server role properties" for its association's server role, else
    // "Client role properties".
    CString GetPropertiesTitle() override;
    // A C++ identifier that fits among the role class's members.
    BOOL Rename(const CString& name) override;
    QLMProjectEntity* Clone() override;
    void CopyTo(QLMProjectEntity* other) override;
    bool Accept(Visitor* visitor) override;

    virtual QLMSemanticInfo* GetMultiplicityInfo() { return m_multiplicity.Get(); }
    virtual void SetOrdering(int ordering) { m_ordering = ordering; }
    virtual int GetOrdering() { return m_ordering; }
    virtual void SetAggregation(int aggregation) { m_aggregation = aggregation; }
    virtual int GetAggregation() { return m_aggregation; }
    virtual void SetQualified(int qualified) { m_qualified = qualified; }
    virtual int IsQualified() { return m_qualified; }
    virtual void SetNavigable(int navigable) { m_navigable = navigable; }
    virtual int IsNavigable() { return m_navigable; }
    virtual void SetSpareValue(int value) { m_spareValue = value; }
    virtual int GetSpareValue() { return m_spareValue; }
    virtual void SetRoleClass(QLMInheritableType* cls) { m_roleClass = cls; }
    virtual QLMInheritableType* GetRoleClass() { return m_roleClass; }
    virtual void SetSetAccess(int access) { m_setAccess = access; }
    virtual int GetSetAccess() { return m_setAccess; }
    virtual void SetGetAccess(int access) { m_getAccess = access; }
    virtual int GetGetAccess() { return m_getAccess; }
    // 0 with the message when refused; otherwise the text is taken and the
    // answer tells the ordering to adjust: 2 several values but no ordering,
    // 3 one value with an ordering, else 1.
    virtual int SetMultiplicity(const CString& text, CString& message);

    // Whether the multiplicity means exactly one (a text the grammar rejects
    // counts as no range at all: one).
    BOOL IsSingleValued();
    BOOL HasSeveralQualifiers();
    // Appends the key structure of the qualifiers; answers its type name.
    CString GenerateQualifierClass(CString& text);
    // The member macro line in the holder's generated section (empty when not
    // navigable or the association is derived).
    virtual CString GenerateDeclaration();
    // The implementation macro line in the holder's generated source, and an empty line.
    virtual CString GenerateImplementation();

    // Roles embedded in an association own their qualifiers; a standalone copy
    // of one (as a qualifier's owner reference stores it) does not.
    void SetEmbedded(bool embedded) { m_embedded = embedded; }
    bool IsEmbedded() const { return m_embedded; }
    // After a read: the qualifiers are owned by this role again; the
    // standalone copies their owner references made wait for FreeReadCopies.
    void AdoptQualifiers();
    // Frees the standalone copies read since the last call (their qualifiers
    // belong to the embedded roles); ForgetReadCopies drops the list when the
    // read failed and the reclaimer frees what it made.
    static void FreeReadCopies();
    static void ForgetReadCopies();

protected:
    bool OwnsReadParameters() override { return m_embedded; }

private:
    SemanticInfoSlot m_multiplicity;
    int m_ordering = 0;
    int m_aggregation = 0;
    int m_qualified = 0;
    int m_navigable = 0;
    int m_spareValue = 0;
    QLMInheritableType* m_roleClass = nullptr;
    int m_setAccess = 0;
    int m_getAccess = 0;
    bool m_embedded = false;
};

// The number a multiplicity text stands for: 0 for "0..1", for a text with
// "n" and for a text the grammar rejects; else the last number read (999999
// for the unbounded "m").
int ParseMultiplicity(const CString& text);
