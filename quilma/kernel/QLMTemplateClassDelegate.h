#pragma once
// A class of a project that stands for a template class of a library: its own
// identifier and owner (a library collector), the library class's contents
// while the library is linked, and the class's qualified name in the file.

#include "quilma/kernel/ClassDelegateLink.h"
#include "quilma/kernel/QLMTemplateClass.h"

class QLMTemplateClassDelegate : public QLMTemplateClass
{
    DECLARE_SERIAL(QLMTemplateClassDelegate)
public:
    QLMTemplateClassDelegate();
    // A delegate bound to the library class.
    explicit QLMTemplateClassDelegate(QLMInheritableType* libraryClass);
    // The copied contents belong to the library class.
    ~QLMTemplateClassDelegate() override;

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    void Serialize(CArchive& ar) override;
    BOOL Delete() override;

    QLMInheritableType* GetDelegatedType() override { return m_link.GetTarget(); }
    CString GetDelegateLink() override { return m_link.GetQualifiedName(); }
    // Takes the library class's contents, keeping its own identifier and
    // owner; 0 for a class of another kind.
    int Bind(QLMInheritableType* libraryClass) override;
    // Drops the library class and its contents (the library closes).
    void Unbind();

private:
    ClassDelegateLink m_link;
};
