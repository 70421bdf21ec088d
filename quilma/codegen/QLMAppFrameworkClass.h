#pragma once
// A class of the attached Visual C++ project (a dialog class, a document, a
// view, the application): a simple class with the file names and base class
// read from the ClassWizard file, its window-message handlers, the dialog
// object it serves and its control variables (member name -> control
// identifier).

#include "framework/core/Collections.h"
#include "quilma/kernel/AppFrameworkClassPort.h"
#include "quilma/kernel/QLMSimpleClass.h"

#include <utility>
#include <vector>

class QLMAppFrameworkMsgHandler;
class QLMAttribute;

using QLMMsgHandlerArray = CArray<QLMAppFrameworkMsgHandler*, QLMAppFrameworkMsgHandler*>;

class QLMAppFrameworkClass : public QLMSimpleClass, public IAppFrameworkClass
{
    DECLARE_SERIAL(QLMAppFrameworkClass)
public:
    explicit QLMAppFrameworkClass(const CString& name = CString(), const CString& description = CString(),
                                  QLMProjectEntity* owner = nullptr);
    // Frees the handlers through the reclaimer.
    ~QLMAppFrameworkClass() override;

    CString GetPropertiesTitle() override { return "AppFramework class properties"; }
    // The general page with the project's names shown but not edited, the
    // member pages and "Messages hadlers".
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // The class's findings, then each handler's.
    int Check(SCheckResultArray& results) override;
    void Serialize(CArchive& ar) override;

    // ---- the handler list
    virtual void AddMsgHandler(QLMAppFrameworkMsgHandler* handler) { m_handlers.Add(handler); }
    // Removes every occurrence of the handler.
    virtual void RemoveMsgHandler(QLMAppFrameworkMsgHandler* handler);
    virtual QLMAppFrameworkMsgHandler* FindMsgHandlerByName(const CString& name);
    // A new array of every handler of that name; the caller deletes it.
    virtual QLMMsgHandlerArray* FindMsgHandlersByName(const CString& name);
    virtual QLMMsgHandlerArray& GetMsgHandlers() { return m_handlers; }
    // The identifier of the item of that line of FillHandlerNames; the
    // class's own for any other index.
    QLMKERNELID GetItemId(int index) override;
    // Each handler's name, then for each control of the dialog and each of its
    // handlers "control : handler". Nothing for a null list.
    virtual void FillHandlerNames(CStringList* lines);
    virtual void SetDialogObject(QLMProjectEntity* dialog) { m_dialogObject = dialog; }
    virtual QLMProjectEntity* GetDialogObject() { return m_dialogObject; }
    // Binds the dialog object of that resource identifier in the engine's
    // scenario: it names this class as its dialog class and is an instance
    // of it. 0; a missing scenario or dialog is an internal error.
    int LinkDialogObject(const CString& dialogId);
    // The same for a dialog object found already; null leaves the class
    // without one.
    void BindDialogObject(QLMProjectEntity* dialog);

    // A new handler of that message (registered with the project), or null
    // when the class handles the message already.
    QLMMethod* CreateMsgHandler(const CString& name) override;
    QLMMethod* AddMsgHandlerByName(const CString& name) { return CreateMsgHandler(name); }
    // Takes the handler out of the list; it stays registered.
    void RemoveHandler(QLMAppFrameworkMsgHandler* handler) { RemoveMsgHandler(handler); }
    QLMAppFrameworkMsgHandler* FindMsgHandler(const CString& name) { return FindMsgHandlerByName(name); }
    // Appends the handlers' names; the number of handlers.
    int GetHandlerNames(CStringArray& names);
    // Detaches every handler of the class and of the dialog's controls; with
    // keepPending, not those made in the Class Wizard that no update has
    // written yet (their code is in no file to read them back from).
    void ClearHandlers(BOOL keepPending = FALSE);
    // A new attribute for a control variable, described "GUIReserved" and
    // typed after the C++ type text (the engine's type map, else the
    // framework library's class, else "Undefined" waiting for that text);
    // null when the class has an attribute of that name. An empty text is
    // not looked for in the library.
    QLMAttribute* AddControlVariable(const CString& name, const CString& typeText);
    // Deletes each "GUIReserved" attribute through its undoable command; with
    // keepPending, not the pending control variables.
    void RemoveGuiReservedAttributes(BOOL keepPending = FALSE);

    // ---- control variables made in the Class Wizard and not written yet
    // (name -> control identifier). A reload keeps them until an update
    // writes them or the user removes the attribute; the project keeps them
    // as entries of the control-variable map under kPendingKey + name.
    void MarkVariablePending(const CString& name, const CString& controlId);
    void RenamePendingVariable(const CString& from, const CString& to);
    // The pending variables whose attributes the class still has.
    std::vector<std::pair<CString, CString>> GetPendingVariables();
    void ClearPendingVariables() { m_pendingVariables.clear(); }

    int GetMsgHandlerCount() override { return int(m_handlers.GetSize()); }
    QLMMethod* GetMsgHandlerAt(int index) override;
    // Offsets 18 past the locator's begin and 2 before its end.
    BOOL LocateMethodBody(QLMMethod* method, const CString& path) override;

    const CString& GetHeaderFile() const { return m_headerFile; }
    const CString& GetImplementationFile() const { return m_implementationFile; }
    const CString& GetBaseClassName() const { return m_baseClassName; }
    void SetHeaderFile(const CString& file) { m_headerFile = file; }
    void SetImplementationFile(const CString& file) { m_implementationFile = file; }
    void SetBaseClassName(const CString& name) { m_baseClassName = name; }
    CMapStringToString& GetControlVariables() { return m_controlVariables; }

    // The description that marks an attribute as a control variable.
    static constexpr const char* kGuiReserved = "GUIReserved";
    // The key prefix of a pending variable in the saved map: a blank, which
    // no member name holds.
    static constexpr const char* kPendingKey = " pending ";

private:
    QLMMsgHandlerArray m_handlers;
    CString m_headerFile;
    CString m_implementationFile;
    CString m_baseClassName;
    QLMProjectEntity* m_dialogObject = nullptr;
    CMapStringToString m_controlVariables{10};
    std::vector<std::pair<CString, CString>> m_pendingVariables;
};
