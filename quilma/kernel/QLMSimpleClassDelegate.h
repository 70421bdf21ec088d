#pragma once
// A class of a project that stands for a simple class of a library.

#include "quilma/kernel/QLMClassDelegate.h"
#include "quilma/kernel/QLMSimpleClass.h"

class QLMSimpleClassDelegate : public QLMClassDelegate<QLMSimpleClass, true>
{
    DECLARE_SERIAL(QLMSimpleClassDelegate)
public:
    QLMSimpleClassDelegate() = default;
    // A delegate bound to the library class.
    explicit QLMSimpleClassDelegate(QLMInheritableType* libraryClass) { Bind(libraryClass); }

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
};
