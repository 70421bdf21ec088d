#pragma once
// A class of a project that stands for an instantiated class of a library;
// its name comes with the template and arguments.

#include "quilma/kernel/QLMClassDelegate.h"
#include "quilma/kernel/QLMInstantiatedClass.h"

class QLMInstantiatedClassDelegate : public QLMClassDelegate<QLMInstantiatedClass, false>
{
    DECLARE_SERIAL(QLMInstantiatedClassDelegate)
public:
    QLMInstantiatedClassDelegate() = default;
    // A delegate bound to the library class.
    explicit QLMInstantiatedClassDelegate(QLMInheritableType* libraryClass) { Bind(libraryClass); }

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
};
