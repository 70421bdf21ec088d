#pragma once
// A standard type with a list of literals.

#include "quilma/kernel/QLMStandardType.h"

class QLMEnumeratedType : public QLMStandardType
{
    DECLARE_SERIAL(QLMEnumeratedType)
public:
    explicit QLMEnumeratedType(const CString& name = CString(), const CString& description = CString(),
                               QLMProjectEntity* owner = nullptr);

    CString GetPropertiesTitle() override { return "Enumeration properties"; }
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    int GetImage() override { return 20; }
    int GetSelectedImage() override { return 20; }
    void Serialize(CArchive& ar) override;
    BOOL IsNumeric() override { return FALSE; }
    BOOL IsBoolean() override { return FALSE; }
    BOOL IsString() override { return FALSE; }
    BOOL IsChar() override { return FALSE; }
    BOOL IsEnumerated() override { return TRUE; }

    // Opens the definition sheet: 0 when cancelled or when there is none, else 1.
    virtual int EditLiterals();
    CString GenerateTypeDeclaration() override;
    // The literals themselves (not a copy).
    CStringArray& GetLabels() { return m_literals; }

private:
    CStringArray m_literals;
};
