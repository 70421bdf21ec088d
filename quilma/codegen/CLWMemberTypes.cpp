#include "quilma/codegen/CLWMemberTypes.h"

#include "quilma/codegen/CLWDataExchange.h"
#include "quilma/codegen/CodeGenModel.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"

namespace
{
// The model's basic types that a framework project has a C++ type for.
constexpr const char* kSpelledBasics[] = {"Integer", "Real", "Boolean", "String", "Char", "Void"};

QLMModule* ModuleOf(QLMType* type, const char* name)
{
    auto* cls = dynamic_cast<QLMClass*>(type);
    if (cls == nullptr)
        return nullptr;
    QLMModule* module = CodeGenModel::FindStandardModule(cls->GetProject(), name);
    return module != nullptr && cls->GetOwner() == module ? module : nullptr;
}

bool IsSpelledBasic(QLMType* type)
{
    if (ModuleOf(type, "BasicTypes") == nullptr)
        return false;
    for (const char* name : kSpelledBasics)
        if (type->GetName() == name)
            return true;
    return false;
}

CString TypeTrouble(QLMType* type, const CString& what)
{
    if (type == nullptr)
        return what + " has no type";
    QLMProject* project = type->GetProject();
    if (project != nullptr && type == project->GetUndefinedType())
        return what + " is of type Undefined";
    if (ModuleOf(type, "BasicTypes") != nullptr && !IsSpelledBasic(type))
        return what + " is of type " + type->GetName() + ", which only OCL knows";
    if (ModuleOf(type, "CollectionTypes") != nullptr)
        return what + " is of type " + type->GetName() + ", an OCL collection the project has no class for";
    return CString();
}
} // namespace

CString CLWSpelledType(QLMType* type)
{
    if (type == nullptr)
        return CString();
    return IsSpelledBasic(type) ? CLWDeclaredType(type->GetName()) : type->GetCppLabel();
}

CString CLWUnwritableReason(QLMMember* member)
{
    const bool method = member->IsA("QLMMethod") != FALSE;
    // Constructors and destructors have no result type of their own.
    const bool special = method && (member->GetName().IsEmpty() || member->GetName() == "~");
    if (!special)
        if (CString trouble = TypeTrouble(member->GetType(), method ? CString("its result") : CString("it"));
            !trouble.IsEmpty())
            return trouble;
    QLMParameterArray& parameters = member->GetParameters();
    for (int i = 0; method && i < int(parameters.GetSize()); ++i)
        if (CString trouble = TypeTrouble(parameters[i]->GetType(), "its parameter " + parameters[i]->GetName());
            !trouble.IsEmpty())
            return trouble;
    return CString();
}
