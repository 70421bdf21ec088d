// The code-generation operations of the model elements: each hands its work
// to the code generator through its port. Without one, the log says so and
// the texts are empty.

#include "quilma/kernel/KernelPorts.h"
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

namespace
{
// The installed code generator; null after the log says there is none.
IEntityCodeGeneration* CodeGenerator(CString& log)
{
    // The port is asked again on each call and the pointer is not kept, so a generator installed
    // later is picked up. The message is appended, so text already in the log stays.
    IEntityCodeGeneration* generator = GetCodeGeneration();
    if (generator == nullptr)
        log += "Code generation is not installed.\r\n";
    return generator;
}
} // namespace

// Passes on the generator's own result; 0 also stands for a missing generator, and the log line
// tells that case apart.
int QLMProject::GenerateCode(const CString& folder, CString& log)
{
    IEntityCodeGeneration* generator = CodeGenerator(log);
    return generator != nullptr ? generator->GenerateProject(this, folder, log) : 0;
}

// With no return value, the line added to the log is what tells the caller that nothing was
// generated.
void QLMComposedModule::GenerateCode(const CString& folder, CString& log)
{
    if (IEntityCodeGeneration* generator = CodeGenerator(log))
        generator->GenerateComposedModule(this, folder, log);
}

void QLMBasicModule::GenerateCode(const CString& folder, CString& log)
{
    if (IEntityCodeGeneration* generator = CodeGenerator(log))
        generator->GenerateBasicModule(this, folder, log);
}

void QLMClass::GenerateCode(const CString& folder, CString& log)
{
    if (IEntityCodeGeneration* generator = CodeGenerator(log))
        generator->GenerateClass(this, folder, log);
}

// Asks the port directly, not through CodeGenerator, because there is no log to write to; an empty
// text is the sole sign of a missing generator.
CString QLMAttribute::GenerateDeclaration()
{
    IEntityCodeGeneration* generator = GetCodeGeneration();
    return generator != nullptr ? generator->AttributeDeclaration(this) : CString();
}

CString QLMMethod::GenerateDeclaration()
{
    IEntityCodeGeneration* generator = GetCodeGeneration();
    return generator != nullptr ? generator->MethodDeclaration(this) : CString();
}

// The unnamed text argument is neither read nor written, so the caller's string comes back
// unchanged; the mode goes to the generator as it is.
CString QLMMethod::GenerateDefinition(CString& /*second*/, int mode)
{
    IEntityCodeGeneration* generator = GetCodeGeneration();
    return generator != nullptr ? generator->MethodDefinition(this, mode) : CString();
}

CString QLMStandardType::GenerateTypeDeclaration()
{
    IEntityCodeGeneration* generator = GetCodeGeneration();
    return generator != nullptr ? generator->StandardTypeDeclaration(this) : CString();
}

CString QLMEnumeratedType::GenerateTypeDeclaration()
{
    IEntityCodeGeneration* generator = GetCodeGeneration();
    return generator != nullptr ? generator->EnumeratedTypeDeclaration(this) : CString();
}

CString QLMSubdomainType::GenerateTypeDeclaration()
{
    IEntityCodeGeneration* generator = GetCodeGeneration();
    return generator != nullptr ? generator->SubdomainTypeDeclaration(this) : CString();
}

// Answers 0 without a project and leaves the log untouched in that case.
int QLMKernelInterface::GenerateCode(CString& log)
{
    if (m_project == nullptr)
        return 0;
    std::error_code error;
    // Makes just the last level, so the project directory must exist already. An existing folder
    // is no error, and the error_code overload reports failure without throwing; the code is not
    // examined, so generation goes ahead either way.
    std::filesystem::create_directory(std::filesystem::path(m_projectDir.str()) / "CodeGen", error);
    // The project gets the bare name "CodeGen", not the joined path used above.
    return m_project->GenerateCode("CodeGen", log);
}

CString QLMRole::GenerateDeclaration()
{
    IEntityCodeGeneration* generator = GetCodeGeneration();
    return generator != nullptr ? generator->RoleDeclaration(this) : CString();
}

CString QLMRole::GenerateImplementation()
{
    IEntityCodeGeneration* generator = GetCodeGeneration();
    return generator != nullptr ? generator->RoleImplementation(this) : CString();
}

// Adds to the caller's text instead of returning one; without a generator the text keeps what it
// had.
void QLMAssociation::AppendRoleCode(CString& text, QLMClass* cls)
{
    if (IEntityCodeGeneration* generator = GetCodeGeneration())
        generator->AppendRoleCode(this, text, cls);
}
