#pragma once
// "Class Wizzard": the framework classes of the attached Visual C++ project,
// the class or one of its dialog's controls, the messages it may handle with
// the handled ones checked, handlers added and deleted, and a member variable
// bound to a control. Every action changes the model at once; Cancel keeps
// what was done.

#include "framework/core/Collections.h"
#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CListBox.h"
#include "framework/ui/CListCtrl.h"
#include "quilma/codegen/CLWDialogControls.h"

#include <vector>

class QLMAppFrameworkClass;

class CDlgClassWizard : public CDialog
{
    DECLARE_DYNAMIC(CDlgClassWizard)
public:
    static constexpr UINT IDD = 340;
    static constexpr UINT kClasses = 1441;
    static constexpr UINT kObjects = 1439;
    static constexpr UINT kMessagesPlace = 1109;
    static constexpr UINT kFunctions = 1440;
    static constexpr UINT kAddFunction = 1442;
    static constexpr UINT kDeleteFunction = 1443;
    static constexpr UINT kVariableName = 1445;
    static constexpr UINT kAddVariable = 1444;
    static constexpr UINT kVariableType = 1446;
    // The checked messages list made over list 1109 shares the id of
    // "Add &variable"; its selection changes and the button's clicks are
    // told apart by their notification codes.
    static constexpr UINT kMessages = 1444;

    explicit CDlgClassWizard(CWnd* pParentWnd = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSize(UINT nType, int cx, int cy) override;

    void OnSelectClass();
    // The class combo or the object list takes the focus: nothing chosen
    // below it can be acted on until something is selected again.
    void OnPickerFocus();
    void OnSelectObject();
    void OnSelectMessage();
    void OnAddFunction();
    void OnDeleteFunction();
    void OnAddVariable();

    CComboBox& GetClassCombo() { return m_classes; }
    CListBox& GetObjectList() { return m_objects; }
    CCheckListBox& GetMessageList() { return m_messages; }
    CListCtrl& GetFunctionList() { return m_functions; }
    CButton& GetAddFunction() { return m_addFunction; }
    CButton& GetDeleteFunction() { return m_deleteFunction; }
    CButton& GetAddVariable() { return m_addVariable; }
    CEdit& GetVariableEdit() { return m_variable; }
    // The type a new variable gets: the control's class, "String",
    // "Integer", "Real" or "Boolean".
    CComboBox& GetVariableType() { return m_variableType; }
    QLMAppFrameworkClass* GetCurrentClass() const { return m_class; }
    // The current control, or null while the class itself is selected.
    const CLWDialogControl* GetCurrentControl() const;
    // The least window size: the first client size and the sizing frame
    // (8 by 27); (8, 27) before the first size message.
    CSize GetMinimumSize() const { return CSize(m_minimum.cx + 8, m_minimum.cy + 27); }

private:
    void FillObjectIds();
    void FillMessages();
    void FillMemberFunctions();
    // The framework class the current class derives from, through the
    // project's own classes.
    CString FrameworkBase() const;
    // Whether the current class's framework base is a window.
    BOOL HandlesWindowMessages() const;
    // Whether the current class is a dialog, whose initialisation the
    // framework calls.
    BOOL IsDialogClass() const;
    // The selected message of the checked list, or "".
    CString SelectedMessage() const;
    void DeleteFunctionRow(const CString& function);
    // The variable's edit box and type choice, enabled together; the types
    // those of the current control.
    void EnableVariable(BOOL enable);
    // Moves a control of the dialog by (dx, dy) and grows it by (dw, dh).
    void Shift(CWnd& control, int dx, int dy, int dw, int dh);

    CComboBox m_classes;
    CListBox m_objects;
    CCheckListBox m_messages;
    CListCtrl m_functions;
    CEdit m_variable;
    CComboBox m_variableType;
    CButton m_addFunction;
    CButton m_deleteFunction;
    CButton m_addVariable;
    CWnd m_messagesPlace;
    CWnd m_messagesLabel;
    CWnd m_variablesGroup;
    CButton m_ok;
    CButton m_cancel;
    CMapStringToOb m_classMap{10};
    QLMAppFrameworkClass* m_class = nullptr;
    std::vector<CLWDialogControl> m_controls;
    int m_control = -1;
    CSize m_minimum{0, 0};
    CSize m_last{0, 0};

    DECLARE_MESSAGE_MAP()
};
