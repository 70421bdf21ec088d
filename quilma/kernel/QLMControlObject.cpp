/*
 * Keeps a dialog control's links to its dialog and to its message handlers, from creation through
 * storage to deletion. Handlers are created by class name, because their class belongs to another
 * module, and are checked against that name both when made and when loaded. The control's list and
 * the project's registry both refer to a handler, so Delete takes it out of both before freeing
 * it.
 */
#include "quilma/kernel/QLMControlObject.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/QLMDialogObject.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/RuntimeClassTest.h"

IMPLEMENT_SERIAL(QLMControlObject, QLMResourceObject, VERSIONABLE_SCHEMA | 37)

namespace
{
// The class of the handlers lives with the class-wizard engine.
constexpr const char* kHandlerClass = "QLMAppFrameworkMsgHandler";

// Falls back to the kernel's current project when the entity has none of its own. The result can
// still be null, and callers test it.
QLMProject* ProjectOf(QLMProjectEntity* entity)
{
    QLMProject* project = entity->GetProject();
    if (project == nullptr && GetKernelInterface() != nullptr)
        project = GetKernelInterface()->GetProject();
    return project;
}
} // namespace

QLMControlObject::QLMControlObject(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMResourceObject(name, description, owner)
{
}

CString QLMControlObject::GetClassName()
{
    return "QLMControlObject";
}

BOOL QLMControlObject::IsA(const CString& className)
{
    return className == "QLMControlObject" || QLMResourceObject::IsA(className);
}

// The project is looked up first, while the control is still linked to its dialog.
BOOL QLMControlObject::Delete()
{
    QLMProject* project = ProjectOf(this);
    while (m_handlers.GetSize() > 0)
    {
        QLMMethod* handler = m_handlers[0];
        // Taken out of the list before it is freed, so the list does not hold a freed handler.
        m_handlers.RemoveAt(0);
        if (handler == nullptr)
            continue;
        // An id of 0 is treated as not registered, so there is nothing to unregister.
        if (project != nullptr && handler->GetId() != 0)
            project->UnregisterEntity(handler->GetId());
        GarbageCollector::GetInstance()->Free(handler);
    }
    if (m_dialog != nullptr)
        m_dialog->RemoveControl(this);
    m_dialog = nullptr;
    return QLMResourceObject::Delete();
}

void QLMControlObject::RemoveHandler(QLMMethod* handler)
{
    // Runs backwards so that a removal shifts only entries already visited; with the handler at 0
    // and 1, both go. The handler itself is neither freed nor unregistered here.
    for (int i = int(m_handlers.GetSize()) - 1; i >= 0; --i)
    {
        if (m_handlers[i] == handler)
            m_handlers.RemoveAt(i);
    }
}

// Returns the first exact match and skips null entries; null when there is none.
QLMMethod* QLMControlObject::FindHandlerByName(const CString& name)
{
    for (int i = 0; i < int(m_handlers.GetSize()); ++i)
    {
        if (m_handlers[i] != nullptr && m_handlers[i]->GetName() == name)
            return m_handlers[i];
    }
    return nullptr;
}

QLMMethodArray* QLMControlObject::FindHandlersByName(const CString& name)
{
    auto* found = new QLMMethodArray;
    for (int i = 0; i < int(m_handlers.GetSize()); ++i)
    {
        if (m_handlers[i] != nullptr && m_handlers[i]->GetName() == name)
            found->Add(m_handlers[i]);
    }
    return found;
}

QLMMethod* QLMControlObject::AddMessageHandler(const CString& name)
{
    if (FindHandlerByName(name) != nullptr)
        return nullptr;
    CObject* made = CRuntimeClass::CreateObject(kHandlerClass);
    auto* handler = dynamic_cast<QLMMethod*>(made);
    // Covers both an unknown class, where nothing was made, and an object of the wrong class,
    // which is deleted here. Deleting null does nothing.
    if (handler == nullptr || !IsKindOfClassName(handler, kHandlerClass))
    {
        delete made;
        return nullptr;
    }
    handler->SetName(name);
    handler->SetOwner(this);
    handler->SetType(nullptr);
    m_handlers.Add(handler);
    // Without a project the handler is still kept and returned, only unregistered.
    if (QLMProject* project = ProjectOf(this))
        project->RegisterEntity(handler);
    return handler;
}

int QLMControlObject::GetHandlerNames(CStringArray& names)
{
    for (int i = 0; i < int(m_handlers.GetSize()); ++i)
    {
        if (m_handlers[i] != nullptr)
            names.Add(m_handlers[i]->GetName());
    }
    // Null entries add no name but are counted: two handlers and one null entry add two names and
    // return 3.
    return int(m_handlers.GetSize());
}

// Loading must read in the order of storing: base data, control type, dialog, handlers.
void QLMControlObject::Serialize(CArchive& ar)
{
    QLMResourceObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_controlType;
        ar.WriteObject(m_dialog);
        WriteObjectList(ar, m_handlers);
        return;
    }
    ar >> m_controlType;
    m_dialog = static_cast<QLMDialogObject*>(ar.ReadObject(RUNTIME_CLASS(QLMDialogObject)));
    ReadObjectList(ar, m_handlers, RUNTIME_CLASS(QLMMethod), true, this);
    // The list was read as plain methods, so the narrower handler class is checked here; a
    // mismatch ends the load with an exception.
    for (int i = 0; i < int(m_handlers.GetSize()); ++i)
    {
        if (!IsKindOfClassName(m_handlers[i], kHandlerClass))
            throw CArchiveException(CArchiveException::badClass, ar.m_strFileName);
    }
}
