#pragma once
// The generalisation from a derived class (source) to its base (target).

#include "quilma/kernel/QLMTypeRelation.h"

class QLMInheritance : public QLMTypeRelation
{
    DECLARE_SERIAL(QLMInheritance)
public:
    explicit QLMInheritance(const CString& name = CString(), const CString& description = CString(),
                            QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    void Serialize(CArchive& ar) override;
    CString GetPropertiesTitle() override { return "Inheritance properties"; }
    BOOL ShowInTree() override { return TRUE; }
    int GetImage() override { return 32; }
    int GetSelectedImage() override { return 32; }
    // "I_", the source's name, "_", the target's name (each cut before "[" or "]").
    CString MakeDefaultName() override;

    virtual void SetInheritanceValue(int value) { m_inheritanceValue = value; }
    virtual int GetInheritanceValue() { return m_inheritanceValue; }

private:
    int m_inheritanceValue = 0;
};
