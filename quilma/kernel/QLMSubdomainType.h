/*
 * Declares a numeric type limited by two int bounds, which the setters, the range dialog and
 * loading can change.
 */
#pragma once
// A standard type with an integer range.

#include "quilma/kernel/QLMStandardType.h"

class QLMSubdomainType : public QLMStandardType
{
    DECLARE_SERIAL(QLMSubdomainType)
public:
    explicit QLMSubdomainType(const CString& name = CString(), const CString& description = CString(),
                              QLMProjectEntity* owner = nullptr);

    CString GetPropertiesTitle() override { return "Subdomain properties"; }
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    int GetImage() override { return 21; }
    int GetSelectedImage() override { return 21; }
    void Serialize(CArchive& ar) override;
    // These answers are fixed here and do not depend on the name or the bounds, so a subdomain
    // counts as numeric and as none of the other kinds.
    BOOL IsNumeric() override { return TRUE; }
    BOOL IsBoolean() override { return FALSE; }
    BOOL IsString() override { return FALSE; }
    BOOL IsChar() override { return FALSE; }
    BOOL IsEnumerated() override { return FALSE; }

    // The setters store the value as given and do not compare the two bounds; keeping them in
    // order is up to the caller.
    virtual void SetLowerBound(int bound) { m_lowerBound = bound; }
    virtual int GetLowerBound() { return m_lowerBound; }
    virtual void SetUpperBound(int bound) { m_upperBound = bound; }
    virtual int GetUpperBound() { return m_upperBound; }
    // Opens the definition sheet: 0 when cancelled or when there is none, else 1.
    virtual int EditRange();
    CString GenerateTypeDeclaration() override;

private:
    // A new subdomain covers 0 to 1 until its bounds are set or loaded.
    int m_lowerBound = 0;
    int m_upperBound = 1;
};
