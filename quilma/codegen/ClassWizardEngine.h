#pragma once
// The class-wizard engine (CLWManager) as the project file reaches it.

#include "quilma/kernel/KernelPorts.h"

class ClassWizardEngine : public IClassWizardEngine
{
public:
    void SerializeRecord(CArchive& ar) override;
    void SkipRecord(CArchive& ar) override;
    void Release() override;
    BOOL IsProjectAttached() override;
    void GetClwLocation(CString& path, CString& fileName) override;
    void SetClwLocation(const CString& path, const CString& fileName) override;
};
