#pragma once
// The framework library "MFC.prj" that the class-wizard engine links the
// attached project's classes to: one module "MFC" of the framework's class
// names, each deriving from its base class. Names and bases only: no
// members, nothing read from any platform header.

#include "quilma/kernel/QLMKernelId.h"

#include <utility>
#include <vector>

class QLMKernelInterface;

class FrameworkLibraryBuilder
{
public:
    explicit FrameworkLibraryBuilder(QLMKernelInterface& kernel) : m_kernel(kernel) {}

    // Makes the project (closing the facade's open one); its identifier, 0 on failure.
    QLMKERNELID Build();
    QLMKERNELID GetModule() const { return m_module; }

    // (class, base class) in the module's order; "" for a class without base.
    static const std::vector<std::pair<const char*, const char*>>& Classes();

private:
    QLMKernelInterface& m_kernel;
    QLMKERNELID m_module = 0;
};
