/*
 * Answers the generator's questions about the model and spells model elements as C++ text. Its
 * functions work from the element passed in; the one thing they share is the type spelling in
 * force, which a TypeSpellingScope sets and GetTypeText consults, so parameter texts change with
 * it too. GetFormalArguments decides what counts as a template class for the argument and type
 * texts. Names and labels come from the model as they are, and identifiers are checked only where
 * template declarations are listed.
 */
#include "quilma/codegen/CodeGenModel.h"

#include "quilma/codegen/StandardClasses.h"

#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMTypeRelation.h"
#include "framework/core/Assert.h"

#include <memory>

#include <filesystem>

namespace CodeGenModel
{
QLMModule* FindStandardModule(QLMProject* project, const char* name)
{
    QLMComposedModule* root = project != nullptr ? project->GetRootModule() : nullptr;
    return root != nullptr ? root->FindSubModuleByName(name) : nullptr;
}

bool IsInBasicOrCollectionTypes(QLMClass* cls)
{
    QLMProjectEntity* module = cls->GetOwner();
    QLMProject* project = cls->GetProject();
    // The null test matters: FindStandardModule returns null for a module the project lacks, and a
    // class without an owner would otherwise match it.
    return module != nullptr && (module == FindStandardModule(project, "BasicTypes") ||
                                 module == FindStandardModule(project, "CollectionTypes"));
}

void GetUsedModules(QLMModule* module, bool basic, QLMModuleConstArray& servers)
{
    QLMProject* project = module->GetProject();
    QLMModule* basicTypes = FindStandardModule(project, "BasicTypes");
    QLMModule* collectionTypes = FindStandardModule(project, "CollectionTypes");
    QLMModule* garbage = FindStandardModule(project, "Garbage");
    QLMRelationArray& relations = module->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        QLMRelation* relation = relations[i];
        // Only uses that start at this module count; a relation in which it is the target makes it
        // a server, not a client.
        if (relation == nullptr || !relation->IsA("QLMModuleUse") || relation->GetSource() != module)
            continue;
        auto* server = dynamic_cast<QLMModule*>(relation->GetTarget());
        if (server == nullptr || server == garbage)
            continue;
        // A basic module skips servers by name, wherever they stand in the tree; otherwise only
        // the root's own two standard modules are skipped. A server named by two uses is added
        // twice.
        if (basic ? (server->GetName() == "BasicTypes" || server->GetName() == "CollectionTypes")
                  : (server == basicTypes || server == collectionTypes))
            continue;
        servers.Add(server);
    }
}

namespace
{
// The folder of the module's header below the code-generation folder: the
// root's is "", a contained module's is its owner's folder and its name.
std::filesystem::path ModuleFolder(QLMModule* module)
{
    // The recursion stops at the module whose owner is no module. A module M inside P below the
    // root gives "P/M".
    auto* owner = dynamic_cast<QLMModule*>(module->GetOwner());
    if (owner == nullptr)
        return std::filesystem::path("");
    return ModuleFolder(owner) / module->GetName().str();
}
} // namespace

CString GetIncludePath(QLMModule* client, QLMModule* server)
{
    // Both paths start from the same made-up folder, so a relative path always exists, even from
    // the root. From CodeGen/A to CodeGen/S/S.h it is "../S/S.h". The work is done on the path
    // texts alone, so the files need not exist yet.
    const std::filesystem::path from = std::filesystem::path("CodeGen") / ModuleFolder(client);
    const std::filesystem::path to =
        std::filesystem::path("CodeGen") / ModuleFolder(server) / (server->GetName().str() + ".h");
    return CString(to.lexically_relative(from).generic_string());
}

CString GetTemplateDeclarations(QLMModule* module)
{
    CString text;
    if (auto* composed = dynamic_cast<QLMComposedModule*>(module))
    {
        QLMModuleArray& modules = composed->GetSubModules();
        for (int i = 0; i < int(modules.GetSize()); ++i)
            text += GetTemplateDeclarations(modules[i]);
        return text;
    }
    auto* basic = dynamic_cast<QLMBasicModule*>(module);
    if (basic == nullptr || basic->IsA("QLMLibraryCollector"))
        return text;
    CArray<QLMClass*, QLMClass*>& classes = basic->GetClasses();
    for (int i = 0; i < int(classes.GetSize()); ++i)
    {
        // Classes without a C++ identifier for a name are left out, as ClassCode::Generate writes
        // no code for them, and so are those for which another header stands. Default values are
        // written here because the head of the class section omits them, and C++ allows them only
        // once.
        if (classes[i]->IsA("QLMTemplateClass") && IsCppIdentifier(classes[i]->GetName()) &&
            StandardClasses::HeaderStoodFor(classes[i]).IsEmpty())
            text += "template <" + GetFormalArgumentsText(classes[i], true) + "> class " + classes[i]->GetName() +
                    ";\n";
    }
    return text;
}

QLMDummyTypeArray* GetFormalArguments(QLMClass* cls)
{
    auto* generic = dynamic_cast<QLMTemplateClass*>(cls);
    return generic != nullptr ? &generic->GetFormalArguments() : nullptr;
}

CString GetFormalArgumentsText(QLMClass* cls, bool withDefaults)
{
    CString text;
    QLMDummyTypeArray* arguments = GetFormalArguments(cls);
    // The null test in the condition makes a class that is no template give an empty text.
    for (int i = 0; arguments != nullptr && i < int(arguments->GetSize()); ++i)
    {
        QLMDummyType* argument = (*arguments)[i];
        if (i > 0)
            text += ", ";
        // A predefined type marks a value argument. T followed by an int N with default 10 gives
        // "class T, int N = 10", or "class T, int N" without defaults.
        if (argument->GetIsPredefinedType())
        {
            text += argument->GetTypeName() + " " + argument->GetName();
            if (withDefaults && !argument->GetDefaultValue().IsEmpty())
                text += " = " + argument->GetDefaultValue();
        }
        else
            text += "class " + argument->GetName();
    }
    return text;
}

CString GetFormalArgumentNames(QLMClass* cls)
{
    CString text;
    QLMDummyTypeArray* arguments = GetFormalArguments(cls);
    for (int i = 0; arguments != nullptr && i < int(arguments->GetSize()); ++i)
    {
        if (i > 0)
            text += ", ";
        text += (*arguments)[i]->GetName();
    }
    return text;
}

void GetInheritances(QLMClass* cls, CArray<QLMRelation*, QLMRelation*>& inheritances)
{
    QLMRelationArray& relations = cls->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        // The source is the derived class. Without that test, inheritances in which this class is
        // the base would be listed among its own bases.
        if (relations[i] != nullptr && relations[i]->IsA("QLMInheritance") && relations[i]->GetSource() == cls)
            inheritances.Add(relations[i]);
    }
}

CString GetBaseText(QLMRelation* inheritance, bool withFormalNames)
{
    auto* generic = dynamic_cast<QLMTemplateClass*>(inheritance->GetTarget());
    auto* relation = dynamic_cast<QLMTypeRelation*>(inheritance);
    // Bindings are needed to spell a template base; in other cases the base's label is used, or an
    // empty text when the target is no type.
    if (generic == nullptr || relation == nullptr)
    {
        auto* base = dynamic_cast<QLMType*>(inheritance->GetTarget());
        return base != nullptr ? base->GetCppLabel() : CString();
    }
    CString text = generic->GetName() + "< ";
    QLMDummyTypeArray& formals = generic->GetFormalArguments();
    for (int i = 0; i < int(formals.GetSize()); ++i)
    {
        if (i > 0)
            text += ", ";
        QLMDummyType* actual = nullptr;
        if (!relation->GetBindings().Lookup(formals[i], actual) || actual == nullptr)
            AfxAssertFailedLine(__FILE__, __LINE__, "every formal argument of a template base is bound");
        else
            text += actual->GetName();
        if (withFormalNames)
            text += " /* " + formals[i]->GetName() + " */";
    }
    return text + ">";
}

void GetAssociationEndNames(QLMClass* cls, CStringArray& names)
{
    // The array returned is owned here and deleted on return, so the names are copied out first.
    std::unique_ptr<QLMRoleArray> roles(cls->GetNavigableRoles());
    for (int i = 0; i < int(roles->GetSize()); ++i)
        names.Add((*roles)[i]->GetName());
}

namespace
{
TypeSpellingScope::Spelling g_spelling = nullptr;
} // namespace

// The spelling in force before is kept and put back by the destructor, so scopes may nest but must
// end in reverse order. A null spelling brings back the plain C++ labels while the scope lives.
TypeSpellingScope::TypeSpellingScope(Spelling spelling) : m_previous(g_spelling) { g_spelling = spelling; }

TypeSpellingScope::~TypeSpellingScope() { g_spelling = m_previous; }

CString GetTypeText(QLMProperty* property)
{
    QLMType* type = property->GetType();
    if (type == nullptr)
        return CString();
    return g_spelling != nullptr ? g_spelling(type) : type->GetCppLabel();
}

int MemberAccess(QLMMember* member)
{
    const int access = member->GetAccess();
    return access >= 0 && access <= 2 ? access : 0;
}

CString GetModifiers(QLMProperty* property)
{
    CString text;
    if (property->IsPointer())
        text += "*";
    if (property->IsReference())
        text += "&";
    return text;
}

bool ReturnsValue(QLMMethod* method)
{
    QLMType* type = method->GetType();
    // A method without a type counts like one of type "Void", and the pointer flag outweighs both:
    // a "Void" pointer is still a value to return.
    return (type != nullptr && type->GetName() != "Void") || method->IsPointer();
}

CString GetParametersText(QLMMember* member, bool withDefaults)
{
    CString text;
    QLMParameterArray& parameters = member->GetParameters();
    for (int i = 0; i < int(parameters.GetSize()); ++i)
    {
        QLMParameter* parameter = parameters[i];
        if (i > 0)
            text += ", ";
        // A pointer parameter text of type char with default 0 gives "char* text = 0", or "char*
        // text" when defaults are not asked for.
        text += GetTypeText(parameter) + GetModifiers(parameter) + " " + parameter->GetName();
        const CString defaultValue = parameter->GetDefaultValue()->GetExpression();
        if (withDefaults && !defaultValue.IsEmpty())
            text += " = " + defaultValue;
    }
    return text;
}

int GetCheckFlag(QLMSemanticInfo* info)
{
    // The marker a rejected text leaves is no C++, whatever the flag says.
    return info->IsValid() != 0 && info->GetTranslation() != QLMSemanticInfo::kRejectedTranslation ? 1 : 0;
}

CString GetShownOclText(QLMSemanticInfo* info)
{
    return GetCheckFlag(info) ? info->GetExpression() : info->GetLastLine();
}

CString GetClassTypeText(QLMClass* cls)
{
    // The test is for a template class, not for a filled list: with no formal arguments the result
    // is still the name followed by "< >".
    if (GetFormalArguments(cls) != nullptr)
        return cls->GetName() + "< " + GetFormalArgumentNames(cls) + ">";
    return cls->GetCppLabel();
}
} // namespace CodeGenModel
