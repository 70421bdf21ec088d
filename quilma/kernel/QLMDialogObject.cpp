/*
 * Implements a dialog resource that holds the name of its handling class and a list of pointers to
 * its controls. The searches skip null entries, and those for a single control return the first
 * match in list order. Deletion empties the control list before the base class deletes the dialog,
 * and the archive holds the base part, the class name and the controls, in that order.
 */
#include "quilma/kernel/QLMDialogObject.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/QLMControlObject.h"
#include "quilma/kernel/QLMProject.h"

IMPLEMENT_SERIAL(QLMDialogObject, QLMResourceObject, VERSIONABLE_SCHEMA | 37)

QLMDialogObject::QLMDialogObject(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMResourceObject(name, description, owner)
{
}

CString QLMDialogObject::GetClassName()
{
    return "QLMDialogObject";
}

BOOL QLMDialogObject::IsA(const CString& className)
{
    return className == "QLMDialogObject" || QLMResourceObject::IsA(className);
}

BOOL QLMDialogObject::Delete()
{
    QLMProject* project = GetProject();
    // Always the first: a control's deletion takes it out of this list. One
    // that does not (it names another dialog) is taken out here.
    while (m_controls.GetSize() > 0)
    {
        QLMControlObject* control = m_controls[0];
        // The size shows whether Delete took the entry out. If 3 has become 2, nothing more is
        // done; if it is still 3, as it is for a null entry, the first entry is removed below, so
        // the loop can end.
        const INT_PTR before = m_controls.GetSize();
        if (control != nullptr)
        {
            if (project != nullptr)
                project->UnregisterEntity(control->GetId());
            control->Delete();
        }
        if (m_controls.GetSize() == before)
            m_controls.RemoveAt(0);
    }
    return QLMResourceObject::Delete();
}

void QLMDialogObject::RemoveControl(QLMControlObject* control)
{
    // Walks backwards because RemoveAt moves later entries down: in a, a, b a forward walk would
    // step over the second a.
    for (int i = int(m_controls.GetSize()) - 1; i >= 0; --i)
    {
        if (m_controls[i] == control)
            m_controls.RemoveAt(i);
    }
}

QLMControlObject* QLMDialogObject::FindControlNamed(const CString& name)
{
    for (int i = 0; i < int(m_controls.GetSize()); ++i)
    {
        if (m_controls[i] != nullptr && m_controls[i]->GetName() == name)
            return m_controls[i];
    }
    return nullptr;
}

QLMControlObjectArray* QLMDialogObject::FindControlsNamed(const CString& name)
{
    auto* found = new QLMControlObjectArray;
    for (int i = 0; i < int(m_controls.GetSize()); ++i)
    {
        if (m_controls[i] != nullptr && m_controls[i]->GetName() == name)
            found->Add(m_controls[i]);
    }
    return found;
}

QLMControlObject* QLMDialogObject::FindControlByName(const CString& resourceId)
{
    for (int i = 0; i < int(m_controls.GetSize()); ++i)
    {
        // Compares the resource identifier, not the entity name that FindControlNamed looks at.
        if (m_controls[i] != nullptr && m_controls[i]->GetResourceId() == resourceId)
            return m_controls[i];
    }
    return nullptr;
}

void QLMDialogObject::Serialize(CArchive& ar)
{
    QLMResourceObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_dialogClassName;
        WriteObjectList(ar, m_controls);
        return;
    }
    ar >> m_dialogClassName;
    ReadObjectList(ar, m_controls, RUNTIME_CLASS(QLMControlObject), false);
}
