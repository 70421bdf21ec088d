/*
 * Implements the model entity of a class built on an application framework, with its message
 * handlers, an optional dialog object whose controls carry further handlers, and the member
 * variables tied to controls. Variables created here are marked by the description kGuiReserved,
 * and that mark later decides which attributes may be removed in bulk and which may still count as
 * pending. Pending variables live in a list of their own and join the control variable map only in
 * the archive. The class frees its own handlers, but not the dialog object.
 */
#include "quilma/codegen/QLMAppFrameworkClass.h"

#include <algorithm>
#include <cstring>

#include "framework/core/PathUtil.h"

#include "framework/core/CArchive.h"
#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWDataExchange.h"
#include "quilma/codegen/CLWDialogControls.h"
#include "quilma/codegen/CLWFrameworkItems.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/CLWProjectFiles.h"
#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/codegen/QLMAppFrameworkMsgHandler.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/RuntimeClassTest.h"

#include <vector>

IMPLEMENT_SERIAL(QLMAppFrameworkClass, QLMSimpleClass, VERSIONABLE_SCHEMA | 37)

namespace
{
// Falls back to the kernel's current project when the entity has none. The result can still be
// null, so callers test it.
QLMProject* ProjectOf(QLMProjectEntity* entity)
{
    QLMProject* project = entity->GetProject();
    if (project == nullptr && GetKernelInterface() != nullptr)
        project = GetKernelInterface()->GetProject();
    return project;
}
} // namespace

QLMAppFrameworkClass::QLMAppFrameworkClass(const CString& name, const CString& description,
                                           QLMProjectEntity* owner)
    : QLMSimpleClass(name, description, owner)
{
}

// Each handler leaves the array before it is freed, so the array never holds a freed pointer.
// Taking the last one first avoids shifting the rest.
QLMAppFrameworkClass::~QLMAppFrameworkClass()
{
    while (m_handlers.GetSize() > 0)
    {
        QLMAppFrameworkMsgHandler* handler = m_handlers[m_handlers.GetSize() - 1];
        m_handlers.RemoveAt(m_handlers.GetSize() - 1);
        GarbageCollector::GetInstance()->Free(handler);
    }
}

CString QLMAppFrameworkClass::GetClassName()
{
    return "QLMAppFrameworkClass";
}

BOOL QLMAppFrameworkClass::IsA(const CString& className)
{
    return className == "QLMAppFrameworkClass" || QLMSimpleClass::IsA(className);
}

// Findings travel only through results; the return value is 0 whatever was found.
int QLMAppFrameworkClass::Check(SCheckResultArray& results)
{
    QLMSimpleClass::Check(results);
    for (int i = 0; i < int(m_handlers.GetSize()); ++i)
        m_handlers[i]->Check(results);
    return 0;
}

// Reading must follow the order of writing exactly: the two file names, the base class name, the
// dialog, the handlers, then the variable map. Storing also drops stale pending entries, because
// it calls GetPendingVariables.
void QLMAppFrameworkClass::Serialize(CArchive& ar)
{
    QLMSimpleClass::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_headerFile << m_implementationFile << m_baseClassName;
        ar.WriteObject(m_dialogObject);
        WriteObjectList(ar, m_handlers);
        // The pending variables ride in the same map under keys no variable
        // can have, so that a project without any reads as before.
        const std::vector<std::pair<CString, CString>> pending = GetPendingVariables();
        if (pending.empty())
        {
            m_controlVariables.Serialize(ar);
            return;
        }
        // A separate map, so that the prefixed keys reach the archive without ever entering
        // m_controlVariables.
        CMapStringToString stored(10);
        for (POSITION p = m_controlVariables.GetStartPosition(); p != nullptr;)
        {
            CString name, control;
            m_controlVariables.GetNextAssoc(p, name, control);
            stored.SetAt(name, control);
        }
        for (const auto& [name, control] : pending)
            stored.SetAt(kPendingKey + name, control);
        stored.Serialize(ar);
        return;
    }
    ar >> m_headerFile >> m_implementationFile >> m_baseClassName;
    CObject* dialog = ar.ReadObject(RUNTIME_CLASS(QLMObject));
    // Only a dialog object can be the class's dialog.
    if (dialog != nullptr && !IsKindOfClassName(dialog, "QLMDialogObject"))
        throw CArchiveException(CArchiveException::badClass, ar.m_strFileName);
    // static_cast makes no check at run time, so the class name test above has to come first.
    m_dialogObject = static_cast<QLMProjectEntity*>(dialog);
    if (QLMKernelInterface* kernel = GetKernelInterface())
        kernel->AddLoadedEntity(this);
    ReadObjectList(ar, m_handlers, RUNTIME_CLASS(QLMAppFrameworkMsgHandler), true, this);
    m_controlVariables.RemoveAll();
    m_controlVariables.Serialize(ar);
    m_pendingVariables.clear();
    // Pending entries are split off again here: a key made of kPendingKey and m_edit returns to
    // the list as m_edit. The keys are noted first and removed after the loop, so the map does not
    // change while it is being iterated.
    std::vector<CString> pendingKeys;
    for (POSITION p = m_controlVariables.GetStartPosition(); p != nullptr;)
    {
        CString name, control;
        m_controlVariables.GetNextAssoc(p, name, control);
        if (name.Left(int(std::strlen(kPendingKey))) != kPendingKey)
            continue;
        pendingKeys.push_back(name);
        m_pendingVariables.emplace_back(name.Mid(int(std::strlen(kPendingKey))), control);
    }
    for (const CString& key : pendingKeys)
        m_controlVariables.RemoveKey(key);
}

// Removes every occurrence of the pointer without freeing the handler. Going backwards keeps the
// indexes still to be visited valid after RemoveAt.
void QLMAppFrameworkClass::RemoveMsgHandler(QLMAppFrameworkMsgHandler* handler)
{
    for (int i = int(m_handlers.GetSize()) - 1; i >= 0; --i)
    {
        if (m_handlers[i] == handler)
            m_handlers.RemoveAt(i);
    }
}

QLMAppFrameworkMsgHandler* QLMAppFrameworkClass::FindMsgHandlerByName(const CString& name)
{
    for (int i = 0; i < int(m_handlers.GetSize()); ++i)
    {
        if (m_handlers[i]->GetName() == name)
            return m_handlers[i];
    }
    return nullptr;
}

// The array is allocated here and passes to the caller, who must delete it; the handlers in it
// still belong to the class. Without a match it is empty, not null.
QLMMsgHandlerArray* QLMAppFrameworkClass::FindMsgHandlersByName(const CString& name)
{
    auto* found = new QLMMsgHandlerArray;
    for (int i = 0; i < int(m_handlers.GetSize()); ++i)
    {
        if (m_handlers[i]->GetName() == name)
            found->Add(m_handlers[i]);
    }
    return found;
}

// Turns an index in the flat list of items into a kernel id. The item found is the class itself,
// one of its own handlers when control is negative, or a handler of a dialog control. The controls
// are read once, so that the counts and the final lookup refer to the same list.
QLMKERNELID QLMAppFrameworkClass::GetItemId(int index)
{
    const std::vector<CLWDialogControl> controls = CLWDialogControls(m_dialogObject);
    std::vector<int> counts;
    counts.reserve(controls.size());
    for (const CLWDialogControl& control : controls)
        counts.push_back(int(control.handlers.size()));
    const CLWItem item = CLWLocateItem(index, int(m_handlers.GetSize()), counts, m_dialogObject != nullptr);
    if (item.IsClass())
        return GetId();
    if (item.control < 0)
        return m_handlers[item.handler]->GetId();
    // A control may list a null handler; the item then answers with the id of the class.
    QLMMethod* handler = controls[std::size_t(item.control)].handlers[std::size_t(item.handler)];
    return handler != nullptr ? handler->GetId() : GetId();
}

void QLMAppFrameworkClass::FillHandlerNames(CStringList* lines)
{
    if (lines == nullptr)
        return;
    for (int i = 0; i < int(m_handlers.GetSize()); ++i)
        lines->AddTail(m_handlers[i]->GetName());
    for (const CLWDialogControl& control : CLWDialogControls(m_dialogObject))
    {
        // A null handler still gets a line, with nothing after the colon, which keeps one line for
        // each handler that GetItemId counts.
        for (QLMMethod* handler : control.handlers)
            lines->AddTail(control.resourceId + " : " + (handler != nullptr ? handler->GetName() : CString()));
    }
}

// Returns null when one of the class's own handlers already has the name; handlers on dialog
// controls are not compared. The rejected object is freed before it is listed or registered.
// Without a project the handler is added but not registered.
QLMMethod* QLMAppFrameworkClass::CreateMsgHandler(const CString& name)
{
    auto* handler = new QLMAppFrameworkMsgHandler(name, CString(), this);
    handler->SetType(nullptr);
    if (FindMsgHandlerByName(name) != nullptr)
    {
        GarbageCollector::GetInstance()->Free(handler);
        return nullptr;
    }
    AddMsgHandler(handler);
    if (QLMProject* project = ProjectOf(this))
        project->RegisterEntity(handler);
    return handler;
}

// Appends to names without emptying it and returns only the number of own handlers: with 2 names
// already present and 3 handlers, names ends with 5 and the result is 3.
int QLMAppFrameworkClass::GetHandlerNames(CStringArray& names)
{
    for (int i = 0; i < int(m_handlers.GetSize()); ++i)
        names.Add(m_handlers[i]->GetName());
    return int(m_handlers.GetSize());
}

QLMMethod* QLMAppFrameworkClass::GetMsgHandlerAt(int index)
{
    return index >= 0 && index < int(m_handlers.GetSize()) ? m_handlers[index] : nullptr;
}

// With keepPending, handlers whose body text state is 0 stay, both in the class and on the
// dialog's controls; without it, none are spared.
void QLMAppFrameworkClass::ClearHandlers(BOOL keepPending)
{
    // Made in the wizard and written by no update yet.
    auto kept = [keepPending](QLMMethod* handler) { return keepPending && handler->GetBodyTextState() == 0; };
    std::vector<QLMAppFrameworkMsgHandler*> own;
    for (int i = 0; i < int(m_handlers.GetSize()); ++i)
        if (!kept(m_handlers[i]))
            own.push_back(m_handlers[i]);
    for (QLMAppFrameworkMsgHandler* handler : own)
    {
        // The detach takes the handler out of the list it is read from.
        handler->Detach();
        // A handler whose owner is not this class would stay listed.
        RemoveMsgHandler(handler);
    }
    for (const CLWDialogControl& control : CLWDialogControls(m_dialogObject))
    {
        for (QLMMethod* handler : control.handlers)
        {
            // The cast passes over null entries and methods of other kinds, which are left on
            // their control.
            if (auto* handlerOfControl = dynamic_cast<QLMAppFrameworkMsgHandler*>(handler);
                handlerOfControl != nullptr && !kept(handler))
                handlerOfControl->Detach();
        }
    }
}

// Keeps one entry per name: marking a variable again only replaces its control.
void QLMAppFrameworkClass::MarkVariablePending(const CString& name, const CString& controlId)
{
    for (auto& [variable, control] : m_pendingVariables)
        if (variable == name)
        {
            control = controlId;
            return;
        }
    m_pendingVariables.emplace_back(name, controlId);
}

// Must accompany a rename of the attribute itself, otherwise the next GetPendingVariables finds no
// attribute under the old name and drops the entry.
void QLMAppFrameworkClass::RenamePendingVariable(const CString& from, const CString& to)
{
    for (auto& [variable, control] : m_pendingVariables)
        if (variable == from)
            variable = to;
}

// Also prunes the stored list. An entry survives only while its attribute exists and still has the
// description kGuiReserved, so editing that description ends the pending state for good.
std::vector<std::pair<CString, CString>> QLMAppFrameworkClass::GetPendingVariables()
{
    std::vector<std::pair<CString, CString>> pending;
    for (const auto& [name, control] : m_pendingVariables)
        if (QLMAttribute* attribute = FindAttributeByName(name);
            attribute != nullptr && attribute->GetDescription() == kGuiReserved)
            pending.emplace_back(name, control);
    // Removed by the user: no longer pending.
    m_pendingVariables = pending;
    return pending;
}

// Returns null, creating nothing, if the name is taken. The type is sought first as a registered
// model type, then through the engine's type map, then as a framework class. The new variable is
// not pending until MarkVariablePending is called.
QLMAttribute* QLMAppFrameworkClass::AddControlVariable(const CString& name, const CString& typeText)
{
    if (FindAttributeByName(name) != nullptr)
        return nullptr;
    QLMProject* project = ProjectOf(this);
    auto* attribute = new QLMAttribute(name, CString(), this);
    QLMType* type = nullptr;
    CLWManager* engine = CLWManager::GetInstance();
    CString modelType;
    // A value type chosen by its model name; a string without a model type
    // of its own is the framework's CString.
    const CString text = typeText == "String" && (project == nullptr || project->FindRegisteredType("String") == nullptr)
                             ? CString("CString")
                             : typeText;
    // Only a text that is already its own model name takes this path; others go through the type
    // map below.
    if (CLWIsValueType(text) && text == CLWModelTypeOf(text) && project != nullptr &&
        project->FindRegisteredType(text) != nullptr)
    {
        type = project->FindRegisteredType(text);
    }
    else if (engine->GetTypeMap()->Lookup(text, modelType))
    {
        type = project != nullptr ? project->FindRegisteredType(modelType) : nullptr;
    }
    else if (!text.IsEmpty())
    {
        // An id of 0, or an entity that is not a QLMType, leaves type null and leads to the
        // undefined type.
        const QLMKERNELID id = engine->FindOrCreateFrameworkBaseClass(text);
        QLMProjectEntity* found = project != nullptr && id != 0 ? project->GetEntity(id) : nullptr;
        if (found != nullptr && found->IsKindOf(RUNTIME_CLASS(QLMType)))
            type = static_cast<QLMType*>(found);
    }
    if (type == nullptr && project != nullptr)
    {
        type = project->GetUndefinedType();
        // The code keeps the type it was read with.
        attribute->SetFutureType(text);
    }
    attribute->SetType(type);
    AddAttribute(attribute);
    if (project != nullptr)
        project->RegisterEntity(attribute);
    // This mark is what GetPendingVariables and RemoveGuiReservedAttributes test for.
    attribute->SetDescription(kGuiReserved);
    return attribute;
}

// With m_a and m_b both reserved and only m_b pending, keepPending deletes just m_a; without it,
// both go. Nothing is deleted when the kernel offers no commands.
void QLMAppFrameworkClass::RemoveGuiReservedAttributes(BOOL keepPending)
{
    const std::vector<std::pair<CString, CString>> pending =
        keepPending ? GetPendingVariables() : std::vector<std::pair<CString, CString>>();
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    if (commands == nullptr)
        return;
    // Gathered first, so that no loop is running over the attributes while DeleteAttribute works.
    std::vector<QLMAttribute*> reserved;
    QLMAttributeArray& attributes = GetAttributes();
    for (int i = 0; i < int(attributes.GetSize()); ++i)
    {
        if (attributes[i]->GetDescription() != kGuiReserved ||
            std::any_of(pending.begin(), pending.end(),
                        [&](const auto& entry) { return entry.first == attributes[i]->GetName(); }))
            continue;
        reserved.push_back(attributes[i]);
    }
    for (QLMAttribute* attribute : reserved)
        commands->DeleteAttribute(attribute);
}

// Stores where the method's body lies in the file as it is read now, so a later edit of the file
// outdates the positions. Every FALSE return leaves the method's stored positions untouched.
BOOL QLMAppFrameworkClass::LocateMethodBody(QLMMethod* method, const CString& path)
{
    CString bytes;
    if (method == nullptr || !CLWProjectFiles::Read(path, bytes))
    {
        CodeGenMessage("Could not open implementation file", CodeGenIcon::Stop);
        return FALSE;
    }
    CLWAnaliser analyser;
    const std::pair<int, int> body = analyser.LocateMethodBody(bytes, GetName(), method->GetName());
    // No definition of the method in the file: the positions would name
    // someone else's text, so the method keeps what it has and no window opens.
    if (body.second == 0)
    {
        CodeGenReport("The body of " + GetName() + "::" + method->GetName() + " is not in " +
                          AfxShortenPathForMessage(path) + ": the method keeps the body it has.",
                      CodeGenIcon::Exclamation);
        return FALSE;
    }
    // The range found is narrowed at both ends before it is stored: 100 and 200 become 118 and
    // 198.
    method->SetBodyStart(body.first + 18);
    method->SetBodyEnd(body.second - 2);
    return TRUE;
}
