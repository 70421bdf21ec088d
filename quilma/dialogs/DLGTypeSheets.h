#pragma once
// The kernel's dialogs, run modally over the main window: the definition
// sheets of enumerated and subdomain types, and the text dialog.

#include "quilma/kernel/KernelPorts.h"

class DLGTypeSheets : public IKernelDialogs
{
public:
    int EditLiterals(QLMEnumeratedType* type) override;
    int EditRange(QLMSubdomainType* type) override;
    int EditText(BOOL readOnly, const CString& title, CString& text) override;
};
