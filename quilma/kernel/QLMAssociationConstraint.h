#pragma once
// A relation between two associations of one module carrying two texts.

#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/SemanticInfoSlot.h"

class QLMAssociationConstraint : public QLMRelation
{
    DECLARE_SERIAL(QLMAssociationConstraint)
public:
    explicit QLMAssociationConstraint(const CString& name = CString(), const CString& description = CString(),
                                      QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    void Serialize(CArchive& ar) override;
    int GetImage() override { return 33; }
    int GetSelectedImage() override { return 33; }
    bool Accept(Visitor* visitor) override;
    // Hands the undoable deletion to the command manager: 1 (0 without one).
    BOOL Delete() override;

    virtual QLMSemanticInfo* GetFirstText() { return m_firstText.Get(); }
    virtual QLMSemanticInfo* GetSecondText() { return m_secondText.Get(); }

private:
    SemanticInfoSlot m_firstText;
    SemanticInfoSlot m_secondText;
};
