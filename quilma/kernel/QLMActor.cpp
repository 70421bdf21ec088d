/*
 * Implements an actor that owns the methods of its interface. The method list drives most of the
 * work: checking, type removal, serialization and naming walk it, and the destructor gives its
 * entries to the garbage collector. New methods are made by the kernel, named from a counter and
 * then added to the list. Deletion goes first to the command manager; if that does not take it,
 * the actor unties itself from relations, scenarios, model and project before it is freed.
 */
#include "quilma/kernel/QLMActor.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/NamedListIndex.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMUseCaseModule.h"

#include <string>
#include <unordered_set>

IMPLEMENT_SERIAL(QLMActor, QLMDiagramEntity, VERSIONABLE_SCHEMA | 37)

QLMActor::QLMActor(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMDiagramEntity(name, description, owner)
{
}

// The array holds plain pointers, so emptying it alone would leave the methods allocated; each one
// has to go through Free first.
QLMActor::~QLMActor()
{
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    for (int i = int(m_interfaceMethods.GetSize()) - 1; i >= 0; --i)
        reclaimer->Free(m_interfaceMethods[i]);
    m_interfaceMethods.RemoveAll();
}

CString QLMActor::GetClassName()
{
    return "QLMActor";
}

BOOL QLMActor::IsA(const CString& className)
{
    return className == "QLMActor" || QLMDiagramEntity::IsA(className);
}

BOOL QLMActor::Rename(const CString& name)
{
    SetName(name);
    return TRUE;
}

// Rename also ends here through the virtual call, so both ways of naming signal the name index.
// The signal comes after the base call, when the new name is already in place.
void QLMActor::SetName(const CString& name)
{
    QLMDiagramEntity::SetName(name);
    NamedListIndexNames::Changed();
}

// A visitor that is not a kernel visitor yields false without being called.
bool QLMActor::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitActor(this);
}

// Findings are gathered in results; the return value is 0 whatever was found.
int QLMActor::Check(SCheckResultArray& results)
{
    QLMDiagramEntity::Check(results);
    for (int i = 0; i < int(m_interfaceMethods.GetSize()); ++i)
        if (m_interfaceMethods[i] != nullptr)
            m_interfaceMethods[i]->Check(results);
    return 0;
}

QLMIdArray* QLMActor::GetContents()
{
    auto* ids = new QLMIdArray;
    for (int i = 0; i < int(m_interfaceMethods.GetSize()); ++i)
        ids->Add(m_interfaceMethods[i]->GetId());
    return ids;
}

// Returns the index of the new entry. From here on the destructor frees the method, so it must not
// be added twice or be owned elsewhere; neither is checked.
int QLMActor::AddInterfaceMethod(QLMMethod* method)
{
    return int(m_interfaceMethods.Add(method));
}

void QLMActor::RemoveInterfaceMethod(QLMMethod* method)
{
    OwnedList::RemoveEvery(m_interfaceMethods, method);
}

QLMMethod* QLMActor::FindInterfaceMethod(const CString& name)
{
    return OwnedList::FindByName(m_interfaceMethods, name);
}

QLMMethodArray* QLMActor::FindInterfaceMethods(const CString& name)
{
    return OwnedList::FindAllByName(m_interfaceMethods, name);
}

void QLMActor::TypeDeleted(QLMType* type)
{
    for (int i = 0; i < int(m_interfaceMethods.GetSize()); ++i)
        if (m_interfaceMethods[i] != nullptr)
            m_interfaceMethods[i]->TypeDeleted(type);
}

// The run-time class test guards the static cast: an actor without an owner, or with an owner of
// another kind, has no model and gets null.
QLMUseCaseModule* QLMActor::GetUseCaseModule()
{
    QLMProjectEntity* owner = GetOwner();
    return owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMUseCaseModule))
               ? static_cast<QLMUseCaseModule*>(owner)
               : nullptr;
}

CArray<QLMType*, QLMType*>* QLMActor::GetVisibleTypes()
{
    QLMUseCaseModule* model = GetUseCaseModule();
    // Without a model an empty array is allocated, so the caller can delete the result in both
    // cases.
    return model != nullptr ? model->GetVisibleTypes() : new CArray<QLMType*, QLMType*>;
}

namespace
{
// The counter is not stored: after a load it starts again at 0, so the
// proposal steps over the names the interface already has.
int NextMethodNumber(int counter, QLMMethodArray& methods)
{
    // Names are collected once, so each candidate number costs one lookup instead of a walk
    // through the list.
    std::unordered_set<std::string> names;
    for (int i = 0; i < int(methods.GetSize()); ++i)
        if (methods[i] != nullptr)
            names.insert(methods[i]->GetName().GetString());
    // With counter 0 and methods m1 and m3, 1 is taken and 2 is returned. Once the counter is 2,
    // the next call tries 3, finds it taken and returns 4.
    int number = counter + 1;
    for (;;)
    {
        CString name;
        name.Format("m%d", number);
        if (names.count(name.GetString()) == 0)
            return number;
        ++number;
    }
}
} // namespace

// Only a proposal: the counter stays as it is, so repeated calls give the same name until the list
// or the counter changes.
CString QLMActor::GetNewMethodName()
{
    CString name;
    name.Format("m%d", NextMethodNumber(m_methodCounter, m_interfaceMethods));
    return name;
}

int QLMActor::GetNewMethodNumber()
{
    return NextMethodNumber(m_methodCounter, m_interfaceMethods);
}

// The kernel creates the method from the actor's id, so an actor with id 0 gets null, as does one
// without a kernel.
QLMMethod* QLMActor::AddNewInterfaceMethod()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || GetId() == 0)
        return nullptr;
    const int number = NextMethodNumber(m_methodCounter, m_interfaceMethods);
    QLMKERNELID id = kernel->AddPlainMethod(GetId());
    auto* method = dynamic_cast<QLMMethod*>(kernel->GetEntity(id));
    if (method == nullptr)
        return nullptr;
    // The counter moves only once the method exists, so a failed creation uses up no number. It
    // does not go back when a method is removed: after m3 is created and dropped, the next name is
    // m4.
    m_methodCounter = number;
    CString name;
    name.Format("m%d", number);
    method->SetName(name);
    AddInterfaceMethod(method);
    return method;
}

BOOL QLMActor::Delete()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    // A nonzero answer means the command manager has dealt with the deletion, and nothing below
    // may run as well. Zero, or no command manager, leads to the direct deletion.
    if (commands != nullptr && commands->DeleteActor(this) != 0)
        return TRUE;
    // Each relation's deletion shrinks the list: walk a copy once and drop
    // whatever did not take itself off.
    BOOL result = TRUE;
    QLMRelationArray relations;
    relations.Copy(GetRelations());
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        // A relation that refuses turns the result to FALSE but does not stop the deletion, so
        // FALSE does not mean that the actor still exists.
        if (relations[i] != nullptr && !relations[i]->Delete())
            result = FALSE;
    }
    GetRelations().RemoveAll();
    if (QLMUseCaseModule* model = GetUseCaseModule())
    {
        model->ForgetActorInScenarios(this);
        model->RemoveActor(this);
    }
    if (QLMProject* project = GetProject())
    {
        // The methods' ids must leave the project while the methods still exist, because freeing
        // the actor passes them to Free too.
        for (int i = 0; i < int(m_interfaceMethods.GetSize()); ++i)
            if (m_interfaceMethods[i] != nullptr)
                project->UnregisterEntity(m_interfaceMethods[i]->GetId());
        project->UnregisterEntity(GetId());
    }
    // Has to stay last: after it no member may be touched, and the result is returned from a local
    // variable.
    GarbageCollector::GetInstance()->Free(this);
    return result;
}

void QLMActor::Serialize(CArchive& ar)
{
    QLMDiagramEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        WriteObjectList(ar, m_interfaceMethods);
        return;
    }
    ReadObjectList(ar, m_interfaceMethods, RUNTIME_CLASS(QLMMethod), true, this);
}
