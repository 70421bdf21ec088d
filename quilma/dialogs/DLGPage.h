#pragma once
// A page of the type sheets that can switch all its controls to read-only
// (a type of a loaded library is shown, never changed).

#include "framework/ui/CDialog.h"

class DLGPage : public CPropertyPage
{
    DECLARE_DYNAMIC(DLGPage)
public:
    explicit DLGPage(UINT templateId) : CPropertyPage(templateId) {}

    // Edits become read-only or writable; buttons and combo boxes disabled or enabled.
    void SetReadOnly(BOOL readOnly);

protected:
    // The sheet's OK button (its child 1).
    void EnableSheetOk(BOOL enable);
    // The sheet can then only be closed: OK reads "Close", Cancel is disabled.
    void CancelToClose();
};
