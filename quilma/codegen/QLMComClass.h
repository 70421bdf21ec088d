#pragma once
// The class that stands for a COM component in the open project: it owns the
// component and writes its wrapper files at code generation.

#include "quilma/kernel/QLMClass.h"

class QLMComponent;

class QLMComClass : public QLMClass
{
public:
    // The name is the component file's full path.
    explicit QLMComClass(const CString& name = CString(), const CString& description = CString(),
                         QLMProjectEntity* owner = nullptr);
    ~QLMComClass() override;

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    CString GetLabel() override { return CString(); }
    CString GetCppLabel() override { return CString(); }
    // No formal arguments: an empty list (the caller's).
    QLMDummyTypeArray* GetUnboundFormalArguments() override;
    void GenerateCode(const CString& folder, CString& log) override;

    QLMComponent* GetComponent() const { return m_component; }

private:
    QLMComponent* m_component;
};
