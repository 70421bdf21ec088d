/*
 * Turns a model type into its C++ spelling and tells why a member cannot be written in C++. Both
 * answers rest on which module of the open project owns the type's class, so they can change with
 * the project that is open. Trouble is passed up as a ready message, and an empty string means
 * there is none.
 */
#include "quilma/codegen/CLWMemberTypes.h"

#include "quilma/codegen/CLWDataExchange.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"

namespace
{
// The model's basic types that a framework project has a C++ type for.
constexpr const char* kSpelledBasics[] = {"Integer", "Real", "Boolean", "String", "Char", "Void"};

QLMProject* OpenProject()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetProject() : nullptr;
}

// Whether the type is a class of that module of the project's predefined
// types (which a library of the project may hold).
bool IsClassOf(QLMType* type, QLMModule* module)
{
    // The cast also gives null for a null type, so callers need not check first.
    auto* cls = dynamic_cast<QLMClass*>(type);
    return cls != nullptr && module != nullptr && cls->GetOwner() == module;
}

bool IsBasic(QLMType* type)
{
    QLMProject* project = OpenProject();
    return project != nullptr && IsClassOf(type, project->GetPredefinedTypesModule());
}

bool IsSpelledBasic(QLMType* type)
{
    // Ownership is tested before the name, so a class called Integer in another module does not
    // count as basic.
    if (!IsBasic(type))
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
    QLMProject* project = OpenProject();
    // With no project open, only the missing type above can be reported.
    if (project != nullptr && type == project->GetUndefinedType())
        return what + " is of type Undefined";
    if (IsBasic(type) && !IsSpelledBasic(type))
        return what + " is of type " + type->GetName() + ", which only OCL knows";
    if (project != nullptr && IsClassOf(type, project->GetCollectionTypesModule()))
        return what + " is of type " + type->GetName() + ", an OCL collection the project has no class for";
    return CString();
}
} // namespace

CString CLWSpelledType(QLMType* type)
{
    if (type == nullptr)
        return CString();
    // Basic types outside the list still get their C++ label here, though TypeTrouble rejects
    // them.
    return IsSpelledBasic(type) ? CLWDeclaredType(type->GetName()) : type->GetCppLabel();
}

CString CLWUnwritableReason(QLMMember* member)
{
    const bool method = member->IsA("QLMMethod") != FALSE;
    // Constructors and destructors have no result type of their own.
    const bool special = method && (member->GetName().IsEmpty() || member->GetName() == "~");
    // The first trouble found wins, the result coming before the parameters.
    if (!special)
        if (CString trouble = TypeTrouble(member->GetType(), method ? CString("its result") : CString("it"));
            !trouble.IsEmpty())
            return trouble;
    QLMParameterArray& parameters = member->GetParameters();
    // Constructors and destructors skip the result check but not this one; members that are not
    // methods skip the loop.
    for (int i = 0; method && i < int(parameters.GetSize()); ++i)
        if (CString trouble = TypeTrouble(parameters[i]->GetType(), "its parameter " + parameters[i]->GetName());
            !trouble.IsEmpty())
            return trouble;
    return CString();
}
