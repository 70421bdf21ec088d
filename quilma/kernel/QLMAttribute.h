#pragma once
// A data member of a class: derived flag and initial value.

#include "quilma/kernel/QLMMember.h"

class QLMAttribute : public QLMMember
{
    DECLARE_SERIAL(QLMAttribute)
public:
    explicit QLMAttribute(const CString& name = CString(), const CString& description = CString(),
                          QLMProjectEntity* owner = nullptr);

    CString GetPropertiesTitle() override { return "Attribute properties"; }
    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // A C++ identifier that names no type of the project, no server role of
    // an association of the class and no attribute of the class (itself too).
    BOOL Rename(const CString& name) override;
    QLMProjectEntity* Clone() override;
    void CopyTo(QLMProjectEntity* other) override;
    int GetImage() override;
    int GetSelectedImage() override { return GetImage(); }
    bool Accept(Visitor* visitor) override;
    void Serialize(CArchive& ar) override;

    virtual void SetDerived(BOOL derived) { m_isDerived = derived; }
    virtual BOOL IsDerived() { return m_isDerived; }
    virtual QLMSemanticInfo* GetInitialValue() { return m_initialValue.Get(); }
    // A derived attribute's derivation: its body record (the file keeps one).
    QLMSemanticInfo* GetDerivationRecord() { return GetBody(); }
    // An OCL expression of the attribute's type as its initial value: an
    // empty text is taken as it is; another must translate in the class's
    // context to a conforming type, else FALSE with the error text and the
    // stored value unchanged.
    virtual BOOL SetInitialValueText(const CString& text, CString& error);
    // Hands the undoable deletion to the command manager and answers its
    // result; 0 and no change without one.
    virtual int Delete();
    // The declaration in the generated class section.
    virtual CString GenerateDeclaration();

private:
    BOOL m_isDerived = FALSE;
    SemanticInfoSlot m_initialValue;
};
