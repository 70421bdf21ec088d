#pragma once
// A class of a project that stands for a template class of a library.

#include "quilma/kernel/QLMClassDelegate.h"
#include "quilma/kernel/QLMTemplateClass.h"

class QLMTemplateClassDelegate : public QLMClassDelegate<QLMTemplateClass, true>
{
    DECLARE_SERIAL(QLMTemplateClassDelegate)
public:
    QLMTemplateClassDelegate() = default;
    // A delegate bound to the library class.
    explicit QLMTemplateClassDelegate(QLMInheritableType* libraryClass) { Bind(libraryClass); }

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
};
