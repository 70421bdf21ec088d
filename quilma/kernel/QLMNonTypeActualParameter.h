#pragma once
// A constant actual argument of an instantiated class: the value text that
// stands where a formal value argument is bound.

#include "quilma/kernel/QLMType.h"

class QLMNonTypeActualParameter : public QLMType
{
    DECLARE_SERIAL(QLMNonTypeActualParameter)
public:
    explicit QLMNonTypeActualParameter(const CString& name = CString(), const CString& description = CString(),
                                       QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    void Serialize(CArchive& ar) override;
    BOOL ConformsTo(QLMType*) override { return FALSE; }
    CString GetLabel() override { return m_value; }
    CString GetCppLabel() override { return m_value; }
    CString GetQualifiedLabel() override { return m_value; }
    QLMDummyTypeArray* GetUnboundFormalArguments() override { return new QLMDummyTypeArray; }

    // The property window's callback form: the first text is not used; 1.
    int SetValue(const CString& /*text*/, const CString& value)
    {
        m_value = value;
        return 1;
    }
    const CString& GetValue() const { return m_value; }

private:
    CString m_value;
};
