#pragma once
// A message handler of a framework class (a window message) or of a control
// of its dialog (a notification): a method named by the message's title,
// read-only in the model's editors and never listed in the project tree.

#include "quilma/kernel/QLMMethod.h"

class QLMAppFrameworkClass;

class QLMAppFrameworkMsgHandler : public QLMMethod
{
    DECLARE_SERIAL(QLMAppFrameworkMsgHandler)
public:
    explicit QLMAppFrameworkMsgHandler(const CString& name = CString(), const CString& description = CString(),
                                       QLMProjectEntity* owner = nullptr);

    CString GetPropertiesTitle() override { return "WinMessage properties"; }
    // "Name", "Description", "Owner" (a control's handler names the dialog's
    // class) and "Body".
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    // The framework class the handler serves: its owner, or the class whose
    // dialog holds the owning control; null when none does.
    QLMAppFrameworkClass* GetFrameworkClass();
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    BOOL ShowInTree() override { return FALSE; }
    void Serialize(CArchive& ar) override;

    // Leaves its owner (the framework class, or the control) and the project.
    virtual void Detach();
};
