/*
 * Swaps the class of an object. The value constructor keeps the current class, and Execute and
 * Unexecute pass the new or the kept one to Apply, which sets it and updates the diagrams and
 * window.
 */
#include "quilma/commands/CmdChgObject.h"

#include "quilma/commands/ChangeSupport.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMObject.h"

using namespace ChangeSupport;

CmdChgObject::CmdChgObject(QLMProjectEntity* entity, int code, INT_PTR value)
    : CmdChange(entity, code, value), m_object(dynamic_cast<QLMObject*>(entity))
{
    // A wrong entity type or code fails the command here, so Apply never runs with a null object.
    if (m_object == nullptr || code != 31)
    {
        SetError("Internal Error");
        return;
    }
    m_oldClass = m_object->GetClass();
}

CmdChgObject::CmdChgObject(QLMProjectEntity* entity, int code, const CString& text)
    : CmdChange(entity, code, text)
{
    // The class is no text.
    SetError("Internal Error");
}

CmdChgObject::~CmdChgObject() = default;

CString CmdChgObject::GetDescription()
{
    return Changing("object's class");
}

void CmdChgObject::Apply(QLMInheritableType* cls)
{
    m_object->SetClass(cls);
    RedrawDiagramsOf(m_object);
    RefreshWindow(m_object);
}

int CmdChgObject::Execute()
{
    if (HasFailed())
        return 0;
    Apply(static_cast<QLMInheritableType*>(m_newObject));
    return SetExecuted();
}

int CmdChgObject::Unexecute()
{
    if (HasFailed())
        return 1;
    // The kept class may be null, which returns the object to having no class.
    Apply(m_oldClass);
    return ClearExecuted();
}
