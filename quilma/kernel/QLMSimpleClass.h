/*
 * Declares a class that behaves as its base does but can also refer to one association, which it
 * neither creates nor deletes.
 */
#pragma once
// The ordinary class; it may in addition be the association class of one
// association.

#include "quilma/kernel/QLMClass.h"

class QLMAssociation;

class QLMSimpleClass : public QLMClass
{
    DECLARE_SERIAL(QLMSimpleClass)
public:
    explicit QLMSimpleClass(const CString& name = CString(), const CString& description = CString(),
                            QLMProjectEntity* owner = nullptr);

    CString GetPropertiesTitle() override { return "Class properties"; }
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    CString GetLabel() override { return GetName(); }
    CString GetCppLabel() override { return GetName(); }
    // Each call allocates a new empty array and nothing here keeps it, so releasing it falls to
    // the caller.
    QLMDummyTypeArray* GetUnboundFormalArguments() override { return new QLMDummyTypeArray; }
    void Serialize(CArchive& ar) override;

    // Sets this side only: the association is not told, and the former one is not deleted.
    virtual void SetOwnedAssociation(QLMAssociation* association) { m_ownedAssociation = association; }
    virtual QLMAssociation* GetOwnedAssociation() { return m_ownedAssociation; }

    void CopyFrom(QLMSimpleClass& other);
    void ClearContents();

private:
    QLMAssociation* m_ownedAssociation = nullptr;
};
