#include "quilma/kernel/QLMProperty.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMGenericDerivation.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMNonTypeActualParameter.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMType.h"

#include <unordered_map>

namespace
{

// An instantiation of the template with exactly these arguments anywhere in
// the module tree (each basic module's own list, in tree order).
QLMInstantiatedClass* FindInstantiationIn(QLMModule* module, QLMTemplateClass* templateClass, QLMTypeArray& arguments)
{
    if (auto* basic = dynamic_cast<QLMBasicModule*>(module))
        return basic->FindInstantiation(templateClass, arguments);
    auto* composed = dynamic_cast<QLMComposedModule*>(module);
    if (composed == nullptr)
        return nullptr;
    QLMModuleArray& subModules = composed->GetSubModules();
    for (int i = 0; i < int(subModules.GetSize()); ++i)
    {
        if (QLMInstantiatedClass* found = FindInstantiationIn(subModules[i], templateClass, arguments))
            return found;
    }
    return nullptr;
}

// The instantiation of the template whose arguments are its formal arguments
// with oldType replaced by newType: an existing one of the project, or a new
// one made by the template's module and registered with the project.
QLMType* InstantiationReplacing(QLMTemplateClass* templateClass, QLMType* oldType, QLMType* newType)
{
    QLMDummyTypeArray& formals = templateClass->GetFormalArguments();
    QLMTypeArray arguments;
    for (int i = 0; i < int(formals.GetSize()); ++i)
        arguments.Add(formals[i] == oldType ? newType : static_cast<QLMType*>(formals[i]));
    QLMProject* project = templateClass->GetProject();
    if (project != nullptr && project->GetRootModule() != nullptr)
    {
        if (QLMInstantiatedClass* found = FindInstantiationIn(project->GetRootModule(), templateClass, arguments))
            return found;
    }
    auto* module = dynamic_cast<QLMBasicModule*>(templateClass->GetOwner());
    QLMInstantiatedClass* instantiation = module != nullptr ? module->InstantiateTemplateRegistered(templateClass) : nullptr;
    if (instantiation == nullptr)
        return nullptr;
    QLMTypeArray& actual = instantiation->GetActualArguments();
    for (int i = 0; i < int(formals.GetSize()) && i < int(actual.GetSize()); ++i)
    {
        if (formals[i] == oldType)
            actual[i] = newType;
    }
    return instantiation;
}

// Whether the candidate is the original type with oldType replaced by
// newType: the same type, or an instantiation of the same template whose
// arguments match so, constants by their value.
bool MatchesReplaced(QLMType* candidate, QLMType* original, QLMType* oldType, QLMType* newType)
{
    if (original == oldType)
        return candidate == newType;
    if (candidate == original)
        return true;
    auto* constant = dynamic_cast<QLMNonTypeActualParameter*>(original);
    auto* candidateConstant = dynamic_cast<QLMNonTypeActualParameter*>(candidate);
    if (constant != nullptr || candidateConstant != nullptr)
        return constant != nullptr && candidateConstant != nullptr && constant->GetValue() == candidateConstant->GetValue();
    auto* instance = dynamic_cast<QLMInstantiatedClass*>(original);
    auto* candidateInstance = dynamic_cast<QLMInstantiatedClass*>(candidate);
    if (instance == nullptr || candidateInstance == nullptr ||
        instance->GetTemplateClass() != candidateInstance->GetTemplateClass())
        return false;
    QLMTypeArray& arguments = instance->GetActualArguments();
    QLMTypeArray& candidates = candidateInstance->GetActualArguments();
    if (arguments.GetSize() != candidates.GetSize())
        return false;
    for (int i = 0; i < int(arguments.GetSize()); ++i)
    {
        if (!MatchesReplaced(candidates[i], arguments[i], oldType, newType))
            return false;
    }
    return true;
}

// An instantiation anywhere in the module tree that is the instantiated
// class with oldType replaced by newType, when the project has one.
QLMInstantiatedClass* ExistingReplacement(QLMModule* module, QLMInstantiatedClass* instance, QLMType* oldType,
                                          QLMType* newType)
{
    if (auto* basic = dynamic_cast<QLMBasicModule*>(module))
    {
        auto& instances = basic->GetInstantiatedClasses();
        for (int i = 0; i < int(instances.GetSize()); ++i)
        {
            if (instances[i] != instance && MatchesReplaced(instances[i], instance, oldType, newType))
                return instances[i];
        }
        return nullptr;
    }
    auto* composed = dynamic_cast<QLMComposedModule*>(module);
    if (composed == nullptr)
        return nullptr;
    QLMModuleArray& subModules = composed->GetSubModules();
    for (int i = 0; i < int(subModules.GetSize()); ++i)
    {
        if (QLMInstantiatedClass* found = ExistingReplacement(subModules[i], instance, oldType, newType))
            return found;
    }
    return nullptr;
}

} // namespace

IMPLEMENT_SERIAL(QLMProperty, QLMProjectEntity, VERSIONABLE_SCHEMA | 37)

QLMProperty::QLMProperty(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMProjectEntity(name, description, owner)
{
}

QLMProperty::~QLMProperty()
{
    BindType(nullptr);
}

namespace
{
// The properties typed with each type. An entry goes with its last user, so a
// type freed while nothing names it leaves nothing behind. Never destroyed:
// properties that outlive the program's static objects still leave it.
std::unordered_map<const QLMType*, std::vector<QLMProperty*>>& UsersByType()
{
    static auto* users = new std::unordered_map<const QLMType*, std::vector<QLMProperty*>>;
    return *users;
}
} // namespace

const std::vector<QLMProperty*>& QLMProperty::TypedWith(const QLMType* type)
{
    static const std::vector<QLMProperty*> none;
    auto found = UsersByType().find(type);
    return found != UsersByType().end() ? found->second : none;
}

void QLMProperty::BindType(QLMType* type)
{
    if (m_type != nullptr)
    {
        // The last user takes the leaving one's slot.
        auto found = UsersByType().find(m_type);
        if (found != UsersByType().end() && m_listSlot < found->second.size())
        {
            std::vector<QLMProperty*>& users = found->second;
            QLMProperty* last = users.back();
            users[m_listSlot] = last;
            last->m_listSlot = m_listSlot;
            users.pop_back();
            if (users.empty())
                UsersByType().erase(found);
        }
    }
    m_type = type;
    if (type != nullptr)
    {
        std::vector<QLMProperty*>& users = UsersByType()[type];
        m_listSlot = users.size();
        users.push_back(this);
    }
}

CString QLMProperty::GetClassName()
{
    return "QLMProperty";
}

BOOL QLMProperty::IsA(const CString& className)
{
    return className == "QLMProperty" || QLMProjectEntity::IsA(className);
}

void QLMProperty::SetTypeModifiers(BOOL pointer, BOOL reference, BOOL constant)
{
    m_isPointer = pointer;
    m_isReference = reference;
    m_isConst = constant;
}

CString QLMProperty::GetModifiersText() const
{
    CString text;
    if (m_isPointer)
        text += "*";
    if (m_isReference)
        text += "&";
    if (m_isConst)
        text += " const";
    return text;
}

CString QLMProperty::GetTypeText()
{
    if (m_type == nullptr)
        return CString();
    QLMType* undefined = GetUndefinedType();
    if (undefined != nullptr && m_type == undefined && !m_futureType.IsEmpty())
        return undefined->GetLabel() + " " + m_futureType;
    return m_type->GetLabel();
}

void QLMProperty::ReplaceType(QLMType* oldType, QLMType* newType)
{
    if (m_type == nullptr)
        return;
    if (m_type->IsA("QLMSimpleClass") || m_type->IsA("QLMDummyType") || m_type->IsA("QLMStandardType"))
    {
        if (m_type == oldType)
            BindType(newType);
        return;
    }
    if (!m_type->Involves(oldType))
        return;
    if (m_type->IsA("QLMTemplateClass") && m_type->IsKindOf(RUNTIME_CLASS(QLMTemplateClass)))
    {
        if (QLMType* instantiation = InstantiationReplacing(static_cast<QLMTemplateClass*>(m_type), oldType, newType))
            BindType(instantiation);
        return;
    }
    // An instantiated class: the project's instantiation with the argument
    // replaced when there is one (a copy per request would add a class to the
    // model every time members are bound), else its copy, with the argument
    // replaced, and the copy's nested instantiations.
    if (m_type->IsA("QLMInstantiatedClass"))
    {
        QLMProject* project = m_type->GetProject();
        QLMModule* root = project != nullptr ? project->GetRootModule() : nullptr;
        auto* instance = dynamic_cast<QLMInstantiatedClass*>(m_type);
        if (QLMInstantiatedClass* existing =
                root != nullptr && instance != nullptr ? ExistingReplacement(root, instance, oldType, newType) : nullptr)
        {
            BindType(existing);
            return;
        }
        if (auto* copy = dynamic_cast<QLMInstantiatedClass*>(m_type->Clone()))
        {
            copy->ReplaceActualArgument(oldType, newType);
            BindType(copy);
        }
    }
}

void QLMProperty::TypeDeleted(QLMType* type)
{
    if (type == nullptr || m_type != type)
        return;
    m_futureType = type->GetName();
    BindType(GetUndefinedType());
}

void QLMProperty::CopyTo(QLMProjectEntity* other)
{
    auto* target = dynamic_cast<QLMProperty*>(other);
    if (target == nullptr)
        return;
    target->SetType(m_type);
    target->SetTypeModifiers(m_isPointer, m_isReference, m_isConst);
    QLMProjectEntity::CopyTo(other);
}

void QLMProperty::Serialize(CArchive& ar)
{
    QLMProjectEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteObject(m_type);
        ar << WORD(m_isConst ? 1 : 0);
        ar << WORD(m_isPointer ? 1 : 0);
        ar << WORD(m_isReference ? 1 : 0);
        ar << m_futureType;
        return;
    }
    BindType(static_cast<QLMType*>(ar.ReadObject(RUNTIME_CLASS(QLMType))));
    WORD flag = 0;
    ar >> flag;
    m_isConst = flag != 0;
    ar >> flag;
    m_isPointer = flag != 0;
    ar >> flag;
    m_isReference = flag != 0;
    if (SchemaAtLeast(GetSchema(), 8))
        ar >> m_futureType;
}
