/*
 * Passes requests made through the kernel's code generation interface on to the text builders.
 * Projects, modules, classes, members and roles each have their own builder, and arguments and
 * results go through unchanged. The object holds no state, so the calls need no order among
 * themselves.
 */
#include "quilma/codegen/EntityCodeGenerator.h"

#include "quilma/codegen/ClassCode.h"
#include "quilma/codegen/CodeGenConventions.h"
#include "quilma/codegen/MemberCode.h"
#include "quilma/codegen/ModuleCode.h"
#include "quilma/codegen/ProjectCode.h"
#include "quilma/codegen/RoleCode.h"

int EntityCodeGenerator::GenerateProject(QLMProject* project, const CString& folder, CString& log)
{
    // The builder's int goes back to the caller as it is.
    return ProjectCode::Generate(project, folder, log);
}

void EntityCodeGenerator::GenerateComposedModule(QLMComposedModule* module, const CString& folder, CString& log)
{
    // Composed and basic modules have separate entry points in ModuleCode, so a change to one kind
    // must be checked against the other.
    ModuleCode::GenerateComposed(module, folder, log);
}

void EntityCodeGenerator::GenerateBasicModule(QLMBasicModule* module, const CString& folder, CString& log)
{
    ModuleCode::GenerateBasic(module, folder, log);
}

void EntityCodeGenerator::GenerateClass(QLMClass* cls, const CString& folder, CString& log)
{
    ClassCode::Generate(cls, folder, log);
}

CString EntityCodeGenerator::AttributeDeclaration(QLMAttribute* attribute)
{
    return MemberCode::AttributeDeclaration(attribute);
}

CString EntityCodeGenerator::MethodDeclaration(QLMMethod* method)
{
    return MemberCode::MethodDeclaration(method);
}

CString EntityCodeGenerator::MethodDefinition(QLMMethod* method, int mode)
{
    // The mode is not interpreted here; its meaning belongs to MemberCode.
    return MemberCode::MethodDefinition(method, mode);
}

CString EntityCodeGenerator::StandardTypeDeclaration(QLMStandardType* type)
{
    // The three kinds of type declaration come from ModuleCode, not MemberCode.
    return ModuleCode::StandardTypeDeclaration(type);
}

CString EntityCodeGenerator::EnumeratedTypeDeclaration(QLMEnumeratedType* type)
{
    return ModuleCode::EnumeratedTypeDeclaration(type);
}

CString EntityCodeGenerator::SubdomainTypeDeclaration(QLMSubdomainType* type)
{
    return ModuleCode::SubdomainTypeDeclaration(type);
}

CString EntityCodeGenerator::RoleDeclaration(QLMRole* role)
{
    return RoleCode::Declaration(role);
}

CString EntityCodeGenerator::RoleImplementation(QLMRole* role)
{
    return RoleCode::Implementation(role);
}

void EntityCodeGenerator::AppendRoleCode(QLMAssociation* association, CString& text, QLMClass* cls)
{
    // The text is the caller's own string, passed by reference, so what RoleCode does to it shows
    // there directly.
    RoleCode::AppendRoleCode(association, text, cls);
}

int EntityCodeGenerator::GeneratedFileOffset()
{
    return GetGeneratedFileOffset();
}
