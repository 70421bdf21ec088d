#pragma once
// A scalar type of a basic module's standard-type list, with the header file
// that declares it.

#include "quilma/kernel/QLMType.h"

class QLMStandardType : public QLMType
{
    DECLARE_SERIAL(QLMStandardType)
public:
    explicit QLMStandardType(const CString& name = CString(), const CString& description = CString(),
                             QLMProjectEntity* owner = nullptr);

    CString GetPropertiesTitle() override { return "Standard type properties"; }
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    int GetImage() override { return 19; }
    int GetSelectedImage() override { return 19; }
    bool Accept(Visitor* visitor) override;
    void Serialize(CArchive& ar) override;
    // Both numeric, both boolean or both strings; else only the same type.
    BOOL IsCompatibleWith(QLMType* type) override;
    BOOL ConformsTo(QLMType* type) override { return type == this; }
    CString GetLabel() override { return GetName(); }
    CString GetCppLabel() override { return GetName(); }
    CString GetQualifiedLabel() override { return GetName(); }
    QLMDummyTypeArray* GetUnboundFormalArguments() override { return new QLMDummyTypeArray; }
    BOOL IsEnumerated() override { return GetName() == "Enumerated"; }

    // The declaration in the generated module header (empty for a plain standard type).
    virtual CString GenerateTypeDeclaration();

    const CString& GetHeaderFile() const { return m_headerFile; }
    void SetHeaderFile(const CString& file) { m_headerFile = file; }

private:
    CString m_headerFile;
};
