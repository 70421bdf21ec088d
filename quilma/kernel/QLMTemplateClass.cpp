/*
 * Keeps the ordered formal arguments of a generic class, builds its labels from them and carries
 * changes to the classes and relations that depend on them. Adding or removing an argument only
 * alters the list, the owner link and, on removal, the pending index. The caller then runs
 * PropagateFormalArguments, which hands that index to the instantiations, rebinds the type
 * relations and clears it. The list holds plain pointers, and an argument may sit in several
 * templates, but it has one owner template at a time.
 */
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/KernelVisitor.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMTypeRelation.h"

#include <memory>

IMPLEMENT_SERIAL(QLMTemplateClass, QLMClass, VERSIONABLE_SCHEMA | 37)

QLMTemplateClass::QLMTemplateClass(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMClass(name, description, owner)
{
    EnableAutomation();
}

bool QLMTemplateClass::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    // A visitor that is not a kernel visitor ends the visit with false.
    return kernelVisitor != nullptr && kernelVisitor->VisitTemplateClass(this);
}

CString QLMTemplateClass::GetClassName()
{
    return "QLMTemplateClass";
}

BOOL QLMTemplateClass::IsA(const CString& className)
{
    return className == "QLMTemplateClass" || QLMClass::IsA(className);
}

void QLMTemplateClass::Serialize(CArchive& ar)
{
    QLMClass::Serialize(ar);
    if (ar.IsStoring())
    {
        // The count goes first because loading reads it to know how many objects follow.
        ar << DWORD(m_formalArguments.GetSize());
        for (int i = 0; i < int(m_formalArguments.GetSize()); ++i)
            ar.WriteObject(m_formalArguments[i]);
        return;
    }
    DWORD count = 0;
    ar >> count;
    // Loading replaces the list, so an object that already had arguments does not end up with both
    // sets.
    m_formalArguments.RemoveAll();
    for (DWORD i = 0; i < count; ++i)
    {
        auto* argument = static_cast<QLMDummyType*>(ar.ReadObject(RUNTIME_CLASS(QLMDummyType)));
        // A null entry aborts the load, because the label methods use each argument without a
        // test.
        if (argument == nullptr)
            throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
        // Adding through the method also makes this template the owner of an argument that has
        // none yet.
        AddFormalArgument(argument);
    }
}

CString QLMTemplateClass::GetFormalArgumentsText()
{
    CString text;
    for (int i = 0; i < int(m_formalArguments.GetSize()); ++i)
    {
        // The comma goes before each entry but the first, so T and U give "T,U" and an empty list
        // gives an empty text.
        if (i > 0)
            text += ",";
        text += m_formalArguments[i]->GetLabel();
    }
    return text;
}

CString QLMTemplateClass::GetLabel()
{
    return GetName() + "[" + GetFormalArgumentsText() + "]";
}

CString QLMTemplateClass::GetCppLabel()
{
    return GetName() + "<" + GetFormalArgumentsText() + ">";
}

CString QLMTemplateClass::GetQualifiedLabel()
{
    QLMProjectEntity* owner = GetOwner();
    // Without an owner the text starts with "::".
    CString text = (owner != nullptr ? owner->GetName() : CString()) + "::" + GetName() + "[";
    for (int i = 0; i < int(m_formalArguments.GetSize()); ++i)
    {
        if (i > 0)
            text += ",";
        text += m_formalArguments[i]->GetQualifiedLabel();
    }
    return text + "]";
}

QLMDummyTypeArray* QLMTemplateClass::GetUnboundFormalArguments()
{
    // Each call makes a new array, which passes to the caller; the arguments in it are the
    // template's own, not copies.
    auto* arguments = new QLMDummyTypeArray;
    arguments->Append(m_formalArguments);
    return arguments;
}

QLMTypeArray* QLMTemplateClass::GetInvolvedTypes()
{
    auto* types = new QLMTypeArray;
    // The class itself comes first, then its arguments in order; this array too is new on each
    // call.
    types->Add(this);
    for (int i = 0; i < int(m_formalArguments.GetSize()); ++i)
        types->Add(m_formalArguments[i]);
    return types;
}

namespace
{
void LetGo(QLMDummyType* argument, QLMTemplateClass* holder)
{
    // An argument owned by another template keeps that owner when this one drops it.
    if (argument != nullptr && argument->PeekOwnerTemplate() == holder)
        argument->SetOwnerTemplate(nullptr);
}
} // namespace

int QLMTemplateClass::AddFormalArgument(QLMDummyType* argument)
{
    if (argument != nullptr && argument->PeekOwnerTemplate() == nullptr)
        argument->SetOwnerTemplate(this);
    return int(m_formalArguments.Add(argument));
}

void QLMTemplateClass::RemoveFormalArgument(QLMDummyType* argument)
{
    OwnedList::RemoveEvery(m_formalArguments, argument);
    LetGo(argument, this);
}

void QLMTemplateClass::ReleaseFormalArguments()
{
    // The owner links are cut while the list can still be walked; emptying it first would leave
    // arguments pointing at this template.
    for (int i = 0; i < int(m_formalArguments.GetSize()); ++i)
        LetGo(m_formalArguments[i], this);
    m_formalArguments.RemoveAll();
}

QLMDummyType* QLMTemplateClass::FindFormalArgumentByName(const CString& name)
{
    return OwnedList::FindByName(m_formalArguments, name);
}

QLMDummyTypeArray* QLMTemplateClass::FindFormalArgumentsByName(const CString& name)
{
    return OwnedList::FindAllByName(m_formalArguments, name);
}

void QLMTemplateClass::PropagateFormalArguments()
{
    QLMRelationArray& relations = GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        QLMRelation* relation = relations[i];
        // Here the source end of the relation is the instantiation whose actual arguments must
        // follow the formal ones.
        if (relation->GetClassName() == "QLMGenericDerivation")
        {
            if (auto* instantiation = dynamic_cast<QLMInstantiatedClass*>(relation->GetSource()))
                instantiation->UpdateActualArguments(m_pendingIndex);
        }
        else if (relation->IsKindOf(RUNTIME_CLASS(QLMTypeRelation)))
        {
            static_cast<QLMTypeRelation*>(relation)->BindFormalArguments();
        }
    }
    // The index serves one propagation. After removal at position 2, the instantiations receive 2
    // now and -1 next time, so the same change is not passed on twice.
    m_pendingIndex = -1;
    InvalidateAncestorLabels();
}

QLMDummyType* QLMTemplateClass::CreateFormalArgument()
{
    auto* module = dynamic_cast<QLMBasicModule*>(GetOwner());
    if (module == nullptr)
        return nullptr;
    QLMDummyType* argument = nullptr;
    // A name must be free in this template and accepted by the module. If G is taken and the
    // module refuses G1, the loop goes on to G2.
    for (int n = 0; argument == nullptr; ++n)
    {
        CString name = "G";
        if (n > 0)
            name.Format("G%d", n);
        if (n > 9999)
            AfxAssertFailedLine(__FILE__, __LINE__, "a free argument name below G10000");
        if (FindFormalArgumentByName(name) == nullptr)
            argument = module->CreateDummyType(name);
    }
    argument->SetIsPredefinedType(0);
    argument->SetTypeName(CString());
    argument->SetDefaultValue(CString());
    AddFormalArgument(argument);
    return argument;
}

QLMDummyType* QLMTemplateClass::CreateNamedFormalArgument(const CString& name, int isPredefinedType,
                                                          const CString& typeName, const CString& defaultValue)
{
    // The name is tested before the module is asked, so a duplicate creates no type.
    if (FindFormalArgumentByName(name) != nullptr)
        return nullptr;
    auto* module = dynamic_cast<QLMBasicModule*>(GetOwner());
    QLMDummyType* argument = module != nullptr ? module->CreateDummyType(name) : nullptr;
    if (argument == nullptr)
        return nullptr;
    argument->SetIsPredefinedType(isPredefinedType);
    argument->SetTypeName(typeName);
    argument->SetDefaultValue(defaultValue);
    AddFormalArgument(argument);
    return argument;
}

void QLMTemplateClass::RemoveFormalArgumentAt(int index)
{
    if (index < 0 || index >= int(m_formalArguments.GetSize()))
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "an index of the formal arguments");
        return;
    }
    // The use count and the owner link are reached through the list entry, so both steps must come
    // before RemoveAt.
    m_formalArguments[index]->DecrementUseCount();
    LetGo(m_formalArguments[index], this);
    m_formalArguments.RemoveAt(index);
    // The position is kept for the next PropagateFormalArguments.
    m_pendingIndex = index;
}

int QLMTemplateClass::CanRemoveFormalArgument(int)
{
    // Only the size of the list decides; the index passed in is not used.
    if (m_formalArguments.GetSize() != 1)
        return 1;
    QLMKernelInterface* kernel = GetKernelInterface();
    if (IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr)
        application->ShowMessage("At least one generic argument is required \nby a template class.");
    return 0;
}

int QLMTemplateClass::ForgetFormalArgument(int index)
{
    if (index < 0 || index >= int(m_formalArguments.GetSize()))
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "an index of the formal arguments");
        return 1;
    }
    // The argument is looked up by position, so this must run before RemoveFormalArgumentAt takes
    // it out of the list.
    QLMDummyType* argument = m_formalArguments[index];
    std::unique_ptr<QLMMemberArray> members(GetAllMembers());
    for (int i = 0; i < int(members->GetSize()); ++i)
        (*members)[i]->TypeDeleted(argument);
    return 1;
}

CString QLMTemplateClass::MakeDefaultFormalName()
{
    // Only the first character counts, and only A to Z. With arguments A and Count, the letters A
    // and C are taken and the result is B.
    bool taken[26] = {};
    for (int i = 0; i < int(m_formalArguments.GetSize()); ++i)
    {
        const CString name = m_formalArguments[i]->GetName();
        if (!name.IsEmpty() && name[0] >= 'A' && name[0] <= 'Z')
            taken[name[0] - 'A'] = true;
    }
    for (int letter = 0; letter < 26; ++letter)
    {
        if (!taken[letter])
            return CString(char('A' + letter));
    }
    AfxAssertFailedLine(__FILE__, __LINE__, "a free letter for a formal argument");
    for (int n = 0;; ++n)
    {
        CString name = "G";
        if (n > 0)
            name.Format("G%d", n);
        if (FindFormalArgumentByName(name) == nullptr)
            return name;
    }
}

void QLMTemplateClass::CopyFrom(QLMTemplateClass& other)
{
    QLMClass::CopyFrom(other);
    // Appending a list to itself would double it, hence the test. The pointers are added directly,
    // so the arguments are shared and keep their present owner template.
    if (&other != this)
        m_formalArguments.Append(other.m_formalArguments);
}

void QLMTemplateClass::ClearContents()
{
    QLMClass::ClearContents();
    // The arguments may be gone already (a project closing): not touched.
    m_formalArguments.RemoveAll();
}
