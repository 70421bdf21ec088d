#pragma once
// The kernel's component import: a COM component file becomes a component
// class of the open project and the project of its type library.

#include "quilma/kernel/KernelPorts.h"

class ComponentImport : public IComponentImport
{
public:
    QLMProject* ImportComponent(const CString& path) override;
};
