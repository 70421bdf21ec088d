#pragma once
// The framework library "MFC.prj" that the class-wizard engine links the
// attached project's classes to: one module "MFC" of the framework's class
// names, each deriving from its base class. Names and bases only: no
// members, nothing read from any platform header. The classes come from a
// text list kept with the shipped data.

#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"

#include <utility>
#include <vector>

class QLMKernelInterface;

class FrameworkLibraryBuilder
{
public:
    // (class, base class) in the module's order; "" for a class without base.
    using ClassList = std::vector<std::pair<CString, CString>>;

    explicit FrameworkLibraryBuilder(QLMKernelInterface& kernel) : m_kernel(kernel) {}

    // The list's text: one class a line, its name and then its base's name;
    // "#" starts a comment line. FALSE, with the line and why in error, for a
    // line of more than two names, a class named twice or a base not named
    // on an earlier line.
    static BOOL ReadClassList(const CString& text, ClassList& classes, CString& error);

    // Makes the project (closing the facade's open one); its identifier, 0 on failure.
    QLMKERNELID Build(const ClassList& classes);
    QLMKERNELID GetModule() const { return m_module; }

private:
    QLMKernelInterface& m_kernel;
    QLMKERNELID m_module = 0;
};
