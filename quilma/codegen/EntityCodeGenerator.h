#pragma once
// The code generator as the model elements reach it: each operation hands
// the element to the text building of ProjectCode, ModuleCode, ClassCode,
// MemberCode and RoleCode.

#include "quilma/kernel/KernelPorts.h"

class EntityCodeGenerator : public IEntityCodeGeneration
{
public:
    int GenerateProject(QLMProject* project, const CString& folder, CString& log) override;
    void GenerateComposedModule(QLMComposedModule* module, const CString& folder, CString& log) override;
    void GenerateBasicModule(QLMBasicModule* module, const CString& folder, CString& log) override;
    void GenerateClass(QLMClass* cls, const CString& folder, CString& log) override;
    CString AttributeDeclaration(QLMAttribute* attribute) override;
    CString MethodDeclaration(QLMMethod* method) override;
    CString MethodDefinition(QLMMethod* method, int mode) override;
    CString StandardTypeDeclaration(QLMStandardType* type) override;
    CString EnumeratedTypeDeclaration(QLMEnumeratedType* type) override;
    CString SubdomainTypeDeclaration(QLMSubdomainType* type) override;
    CString RoleDeclaration(QLMRole* role) override;
    CString RoleImplementation(QLMRole* role) override;
    void AppendRoleCode(QLMAssociation* association, CString& text, QLMClass* cls) override;
    int GeneratedFileOffset() override;
};
