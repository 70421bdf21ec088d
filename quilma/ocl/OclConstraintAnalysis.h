#pragma once
// The OCL analysis of the model elements' constraint texts, as the kernel
// reaches it: each text runs through OclAnalysis in its element's context,
// and what is accepted is stored with its translation.

#include "quilma/kernel/KernelPorts.h"

class OclConstraintAnalysis : public IConstraintAnalysis
{
public:
    BOOL Parse(const CString& text, CString& error) override;
    int TranslateInvariant(QLMClass* cls, const CString& text, CString& message, CString& declarations,
                           QLMType** type) override;
    BOOL TranslateCondition(QLMMethod* method, BOOL postcondition, const CString& text, CString& error,
                            CString& code, QLMType** type) override;
    BOOL CheckValue(const CString& text, QLMType* expected, QLMClass* cls, QLMProjectEntity* entity,
                    CString& error) override;
    int CheckAlternativePath(QLMAssociation* association, const CString& path, CString& message) override;
};

// The one call a program or test makes at start-up so that the model
// elements analyse their constraints through the kernel's port.
void QLMRegisterOclAnalysis();
