#pragma once
// A dialog resource of the attached Visual C++ project: the name of the class
// that handles it and its controls. The controls are objects of the same
// scenario, which owns them; the dialog lists them in script order.

#include "quilma/kernel/QLMResourceObject.h"

class QLMControlObject;

using QLMControlObjectArray = CArray<QLMControlObject*, QLMControlObject*>;

class QLMDialogObject : public QLMResourceObject
{
    DECLARE_SERIAL(QLMDialogObject)
public:
    explicit QLMDialogObject(const CString& name = CString(), const CString& description = CString(),
                             QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // Its controls first (each unregistered and deleted), then itself.
    BOOL Delete() override;
    // The controls are references: each must be a control naming this
    // dialog (the scenario checks that once the file is read).
    void Serialize(CArchive& ar) override;

    virtual void SetDialogClassName(const CString& name) { m_dialogClassName = name; }
    virtual CString GetDialogClassName() { return m_dialogClassName; }
    virtual void AddControl(QLMControlObject* control) { m_controls.Add(control); }
    // Takes out every entry of that control.
    virtual void RemoveControl(QLMControlObject* control);
    // By entity name.
    virtual QLMControlObject* FindControlNamed(const CString& name);
    // A new array (never null) that the caller deletes.
    virtual QLMControlObjectArray* FindControlsNamed(const CString& name);
    virtual QLMControlObjectArray& GetControls() { return m_controls; }
    // The first control whose resource identifier is the text, or null.
    QLMControlObject* FindControlByName(const CString& resourceId);

private:
    CString m_dialogClassName;
    QLMControlObjectArray m_controls;
};
