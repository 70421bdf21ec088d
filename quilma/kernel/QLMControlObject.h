#pragma once
// A control of a dialog resource: its resource-script keyword, the dialog
// that holds it and the message handlers the user's code has for it. The
// handlers are methods of the class-wizard engine's handler class, made by
// class name; the control owns them.

#include "quilma/kernel/QLMResourceObject.h"

class QLMDialogObject;
class QLMMethod;

using QLMMethodArray = CArray<QLMMethod*, QLMMethod*>;

class QLMControlObject : public QLMResourceObject
{
    DECLARE_SERIAL(QLMControlObject)
public:
    explicit QLMControlObject(const CString& name = CString(), const CString& description = CString(),
                              QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // Its handlers first (each unregistered and freed), then it leaves its
    // dialog, then the object deletion.
    BOOL Delete() override;
    // A stored handler must be a message handler, the dialog a dialog object.
    void Serialize(CArchive& ar) override;

    virtual void SetControlType(const CString& type) { m_controlType = type; }
    virtual CString GetControlType() { return m_controlType; }
    virtual void SetDialog(QLMDialogObject* dialog) { m_dialog = dialog; }
    virtual QLMDialogObject* GetDialog() { return m_dialog; }
    virtual void AddHandler(QLMMethod* handler) { m_handlers.Add(handler); }
    // Takes out every entry of that handler.
    virtual void RemoveHandler(QLMMethod* handler);
    virtual QLMMethod* FindHandlerByName(const CString& name);
    // A new array (never null) that the caller deletes.
    virtual QLMMethodArray* FindHandlersByName(const CString& name);
    virtual QLMMethodArray& GetHandlers() { return m_handlers; }

    // A new registered handler of that name, or null (nothing kept) when the
    // control has one of that name already or the handler class is missing.
    QLMMethod* AddMessageHandler(const CString& name);
    BOOL RemoveMessageHandler(QLMMethod* handler)
    {
        RemoveHandler(handler);
        return TRUE;
    }
    QLMMethod* FindMessageHandler(const CString& name) { return FindHandlerByName(name); }
    // Appends the handlers' names; answers how many there are.
    int GetHandlerNames(CStringArray& names);

private:
    CString m_controlType;
    QLMDialogObject* m_dialog = nullptr;
    QLMMethodArray m_handlers;
};
