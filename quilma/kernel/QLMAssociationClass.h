#pragma once
// The link between an association and the simple class that serves as its
// association class; keeps the association's name in step with its own.

#include "quilma/kernel/QLMDiagramEntity.h"

class QLMAssociation;
class QLMSimpleClass;

class QLMAssociationClass : public QLMDiagramEntity
{
    DECLARE_SERIAL(QLMAssociationClass)
public:
    explicit QLMAssociationClass(const CString& name = CString(), const CString& description = CString(),
                                 QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    void Serialize(CArchive& ar) override;
    // Names the association the same (without its rename checks) and updates
    // its browser item.
    void SetName(const CString& name) override;
    BOOL ShowInTree() override { return FALSE; }
    int GetImage() override { return 22; }
    int GetSelectedImage() override { return 22; }
    bool Accept(Visitor* visitor) override;
    // Hands the undoable deletion to the command manager: 1 (0 without one).
    BOOL Delete() override;

    virtual void SetSource(QLMAssociation* association) { m_association = association; }
    virtual QLMAssociation* GetSource() { return m_association; }
    virtual void SetTarget(QLMSimpleClass* cls) { m_class = cls; }
    virtual QLMSimpleClass* GetTarget() { return m_class; }

private:
    QLMAssociation* m_association = nullptr;
    QLMSimpleClass* m_class = nullptr;
};

// "AC" and the next value of the program's counter (AC1 first).
CString MakeAssociationClassName();
// Starts the counter afresh (tests).
void ResetAssociationClassNames();
