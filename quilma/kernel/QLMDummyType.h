#pragma once
// A formal template argument: a placeholder type of a template class,
// optionally a value argument of a predefined C++ type with a default.

#include "quilma/kernel/QLMType.h"

class QLMTemplateClass;

class QLMDummyType : public QLMType
{
    DECLARE_SERIAL(QLMDummyType)
public:
    explicit QLMDummyType(const CString& name = CString(), const CString& description = CString(),
                          QLMProjectEntity* owner = nullptr);

    CString GetPropertiesTitle() override { return "Formal argument properties"; }
    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    void Serialize(CArchive& ar) override;
    BOOL ConformsTo(QLMType* type) override { return type == this; }
    // "Integer N=10" for a value argument, else the name.
    CString GetLabel() override;
    CString GetCppLabel() override { return GetLabel(); }
    CString GetQualifiedLabel() override { return "*"; }
    // A new array holding this argument.
    QLMDummyTypeArray* GetUnboundFormalArguments() override;

    virtual void SetIsPredefinedType(int flag) { m_isPredefinedType = flag; }
    virtual int GetIsPredefinedType() { return m_isPredefinedType; }
    virtual void SetTypeName(const CString& name) { m_typeName = name; }
    virtual CString GetTypeName() { return m_typeName; }
    virtual void SetDefaultValue(const CString& value) { m_defaultValue = value; }
    virtual CString GetDefaultValue() { return m_defaultValue; }

    // The template class whose formal-argument list took this argument first
    // (kept by the templates as they take and let go of it, never searched);
    // null, after the report, when none holds it.
    QLMTemplateClass* GetOwnerTemplate();
    QLMTemplateClass* PeekOwnerTemplate() const { return m_ownerTemplate; }
    void SetOwnerTemplate(QLMTemplateClass* holder) { m_ownerTemplate = holder; }
    // Refused when another argument of the owner template has the name; no
    // identifier test. Without a template the name is taken.
    BOOL Rename(const CString& name) override;

    int GetUseCount() const { return m_useCount; }
    void DecrementUseCount() { --m_useCount; }
    void IncrementUseCount() { ++m_useCount; }

private:
    QLMTemplateClass* m_ownerTemplate = nullptr;
    int m_useCount = 1;
    int m_isPredefinedType = 0;
    CString m_typeName;
    CString m_defaultValue;
};
