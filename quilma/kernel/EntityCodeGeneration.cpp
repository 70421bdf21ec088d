// The code-generation operations of the model elements: each hands its work
// to the text building of the code generator.

#include "quilma/codegen/ClassCode.h"
#include "quilma/codegen/MemberCode.h"
#include "quilma/codegen/ModuleCode.h"
#include "quilma/codegen/ProjectCode.h"
#include "quilma/codegen/RoleCode.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMSubdomainType.h"

#include <filesystem>

int QLMProject::GenerateCode(const CString& folder, CString& log)
{
    return ProjectCode::Generate(this, folder, log);
}

void QLMComposedModule::GenerateCode(const CString& folder, CString& log)
{
    ModuleCode::GenerateComposed(this, folder, log);
}

void QLMBasicModule::GenerateCode(const CString& folder, CString& log)
{
    ModuleCode::GenerateBasic(this, folder, log);
}

void QLMClass::GenerateCode(const CString& folder, CString& log)
{
    ClassCode::Generate(this, folder, log);
}

CString QLMAttribute::GenerateDeclaration()
{
    return MemberCode::AttributeDeclaration(this);
}

CString QLMMethod::GenerateDeclaration()
{
    return MemberCode::MethodDeclaration(this);
}

CString QLMMethod::GenerateDefinition(CString& /*second*/, int mode)
{
    return MemberCode::MethodDefinition(this, mode);
}

CString QLMStandardType::GenerateTypeDeclaration()
{
    return ModuleCode::StandardTypeDeclaration(this);
}

CString QLMEnumeratedType::GenerateTypeDeclaration()
{
    return ModuleCode::EnumeratedTypeDeclaration(this);
}

CString QLMSubdomainType::GenerateTypeDeclaration()
{
    return ModuleCode::SubdomainTypeDeclaration(this);
}

int QLMKernelInterface::GenerateCode(CString& log)
{
    if (m_project == nullptr)
        return 0;
    std::error_code error;
    std::filesystem::create_directory(std::filesystem::path(m_projectDir.str()) / "CodeGen", error);
    return m_project->GenerateCode("CodeGen", log);
}

CString QLMRole::GenerateDeclaration()
{
    return RoleCode::Declaration(this);
}

CString QLMRole::GenerateImplementation()
{
    return RoleCode::Implementation(this);
}

void QLMAssociation::AppendRoleCode(CString& text, QLMClass* cls)
{
    RoleCode::AppendRoleCode(this, text, cls);
}
