/*
 * Changes one aspect of a typed property, picked by code, and undoes it with the value read at
 * construction. A type change runs through ChangeType in both directions, which moves the use
 * counts from the type left to the type taken. Modifiers go through SetModifier, which writes the
 * three flags together. Because a type change can switch pointer or reference on by itself,
 * Execute keeps all three flags beforehand and undo writes them back last.
 */
#include "quilma/commands/CmdChgProperty.h"

#include "quilma/commands/ChangeSupport.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProperty.h"
#include "quilma/kernel/QLMType.h"

using namespace ChangeSupport;

namespace
{
const char* const kVoidPointer =
    "The void type can be used only for method's return type. Please use Undefined if "
    "you are not certain about the porperty type.";

// The value as a type entity, or null.
QLMType* AsType(INT_PTR value)
{
    // The value must have been stored as a QLMProjectEntity pointer. It is turned back into that
    // base first and then cast down with a check, so an entity that is no type gives null.
    auto* entity = reinterpret_cast<QLMProjectEntity*>(value);
    return entity != nullptr ? dynamic_cast<QLMType*>(entity) : nullptr;
}

// Compares with the project's own void type by address. A property without a project or without a
// type is not void.
BOOL IsVoid(QLMProperty* property)
{
    QLMProject* project = property->GetProject();
    return project != nullptr && property->GetType() != nullptr &&
           property->GetType() == project->GetVoidType();
}
} // namespace

CmdChgProperty::CmdChgProperty(QLMProjectEntity* entity, int code, INT_PTR value)
    : CmdChange(entity, code, value), m_property(static_cast<QLMProperty*>(entity))
{
    Save();
}

CmdChgProperty::CmdChgProperty(QLMProjectEntity* entity, int code, const CString& text)
    : CmdChange(entity, code, text), m_property(static_cast<QLMProperty*>(entity))
{
    Save();
}

CmdChgProperty::~CmdChgProperty() = default;

void CmdChgProperty::Save()
{
    switch (m_code)
    {
    case 6:
        // Cast to the base class before it becomes a number, because AsType reads it back as that
        // base.
        m_oldValue = reinterpret_cast<INT_PTR>(static_cast<QLMProjectEntity*>(m_property->GetType()));
        break;
    case 7:
        m_oldText = m_property->GetFutureType();
        break;
    case 8:
        m_oldValue = m_property->IsPointer();
        break;
    case 9:
        m_oldValue = m_property->IsReference();
        break;
    case 10:
        m_oldValue = m_property->IsConst();
        break;
    default:
        break;
    }
}

CString CmdChgProperty::GetDescription()
{
    switch (m_code)
    {
    case 6:
        return Changing("type");
    case 7:
        return Changing("future type");
    case 8:
        return Changing("pointer property");
    case 9:
        return Changing("reference property");
    case 10:
        return Changing("const property");
    default:
        return Changing("undefined");
    }
}

// A parameter is owned by its method, so the class is one level further up; other counted
// properties sit in the class directly. Null tells ChangeType to count nothing.
QLMProjectEntity* CmdChgProperty::GetClientClass()
{
    QLMProjectEntity* owner = m_property->GetOwner();
    if (m_property->IsA("QLMStateVariable"))
        return nullptr; // a state variable counts no type use
    if (m_property->IsA("QLMParameter"))
        return owner != nullptr ? owner->GetOwner() : nullptr;
    return owner;
}

namespace
{
// The member counts the uses of an instantiation's arguments with its type.
template <class Visit> void ForEachArgument(QLMType* type, Visit visit)
{
    // Goes one level deep: for Map<Key, List<Node>> it visits Key and List<Node>, but not Node.
    // The type itself is left to the caller, and empty argument slots are passed over.
    auto* instantiation = dynamic_cast<QLMInstantiatedClass*>(type);
    if (instantiation == nullptr)
        return;
    QLMTypeArray& arguments = instantiation->GetActualArguments();
    for (int i = 0; i < int(arguments.GetSize()); ++i)
        if (arguments[i] != nullptr)
            visit(arguments[i]);
}
} // namespace

// The type must not be null; both callers check it through AsType. Uses are released while the
// property still has its old type and registered once it has the new one.
BOOL CmdChgProperty::ChangeType(QLMType* type)
{
    QLMProjectEntity* owner = m_property->GetOwner();
    if (owner != nullptr && owner->IsA("QLMActor"))
    {
        // On this path no use is counted and no modifier touched, so the FALSE lets the callers
        // stop without any further step.
        m_property->SetType(type);
        RedrawDiagramsOf(owner);
        RefreshWindow(m_property);
        return FALSE;
    }
    QLMProjectEntity* client = GetClientClass();
    LockWindow();
    if (client != nullptr && m_property->GetType() != nullptr)
    {
        // Has to precede SetType, after which the old type and its arguments could no longer be
        // reached through the property.
        m_property->GetType()->ReleaseUse(client);
        ForEachArgument(m_property->GetType(), [client](QLMType* argument) { argument->ReleaseUse(client); });
    }
    RedrawDiagramsOf(owner);
    UnlockWindow();
    m_property->SetType(type);
    // A plain void is allowed as a method's return type alone. An int attribute given void
    // therefore becomes a void pointer, with its reference and const flags kept.
    if (!m_property->IsA("QLMMethod") && IsVoid(m_property) && !m_property->IsPointer())
    {
        m_property->SetTypeModifiers(TRUE, m_property->IsReference(), m_property->IsConst());
        RedrawDiagramsOf(owner);
    }
    if (client != nullptr)
    {
        type->RegisterUse(client);
        ForEachArgument(type, [client](QLMType* argument) { argument->RegisterUse(client); });
    }
    return TRUE;
}

// The setter takes all three flags at once, so the two that the code does not name are read back
// from the property. Code 9 with TRUE on a const pointer thus passes TRUE, TRUE, TRUE.
void CmdChgProperty::SetModifier(int code, BOOL value)
{
    const BOOL pointer = code == 8 ? value : m_property->IsPointer();
    const BOOL reference = code == 9 ? value : m_property->IsReference();
    const BOOL constant = code == 10 ? value : m_property->IsConst();
    m_property->SetTypeModifiers(pointer, reference, constant);
    RefreshWindow(m_property);
    RedrawDiagramsOf(m_property);
    RedrawDiagramsOf(m_property->GetOwner());
}

int CmdChgProperty::Execute()
{
    if (HasFailed())
        return 0;
    QLMProjectEntity* owner = m_property->GetOwner();
    switch (m_code)
    {
    case 6:
        if (QLMType* type = AsType(m_newValue))
        {
            // Read before ChangeType, which may already turn the pointer flag on.
            m_savedPointer = m_property->IsPointer();
            m_savedReference = m_property->IsReference();
            m_savedConst = m_property->IsConst();
            if (!ChangeType(type))
                break;
            if (m_property->IsA("QLMAttribute") && owner != nullptr && type->GetName() == owner->GetName())
            {
                // An attribute of its own class is held by reference.
                m_property->SetTypeModifiers(m_property->IsPointer(), TRUE, m_property->IsConst());
                RedrawDiagramsOf(owner);
                RefreshWindow(m_property);
            }
            else
            {
                RedrawDiagramsOf(owner);
            }
            RefreshWindow(m_property);
        }
        break;
    case 7:
        // Trim works in place, so it is given a copy and the text held by the command stays as it
        // was entered.
        m_property->SetFutureType(CString(m_newText).Trim());
        RefreshWindow(m_property);
        RedrawDiagramsOf(owner);
        break;
    case 8:
        // Taking the pointer away from a void property would leave a plain void, so its pointer
        // flag is closed to change. Methods are exempt.
        if (!m_property->IsA("QLMMethod") && IsVoid(m_property) && m_property->IsPointer())
        {
            SetErrorCode(int(m_property->GetId()));
            SetError(kVoidPointer);
            return 0;
        }
        SetModifier(8, BOOL(m_newValue));
        break;
    case 9:
    case 10:
        SetModifier(m_code, BOOL(m_newValue));
        break;
    default:
        break;
    }
    return SetExecuted();
}

int CmdChgProperty::Unexecute()
{
    if (HasFailed())
        return 1;
    switch (m_code)
    {
    case 6:
        // If the new value was no type, Execute changed nothing and there is nothing to undo.
        if (AsType(m_newValue) != nullptr)
        {
            if (QLMType* old = AsType(m_oldValue))
            {
                if (!ChangeType(old))
                    break;
            }
            // Comes after ChangeType so that the kept flags win. An int attribute that became a
            // void pointer gets int back first and then loses the pointer flag it never had
            // before.
            m_property->SetTypeModifiers(m_savedPointer, m_savedReference, m_savedConst);
            RedrawDiagramsOf(m_property->GetOwner());
            RefreshWindow(m_property);
        }
        break;
    case 7:
        m_property->SetFutureType(CString(m_oldText).Trim());
        RefreshWindow(m_property);
        RedrawDiagramsOf(m_property->GetOwner());
        break;
    case 8:
    case 9:
    case 10:
        SetModifier(m_code, BOOL(m_oldValue));
        break;
    default:
        break;
    }
    return ClearExecuted();
}
