#pragma once
// The kernel's definition sheets of enumerated and subdomain types, run
// modally over the main window.

#include "quilma/kernel/KernelPorts.h"

class DLGTypeSheets : public IKernelDialogs
{
public:
    int EditLiterals(QLMEnumeratedType* type) override;
    int EditRange(QLMSubdomainType* type) override;
};
