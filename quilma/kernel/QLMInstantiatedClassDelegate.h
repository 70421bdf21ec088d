#pragma once
// An instantiated class of a project that stands for an instantiated class of
// a library: its own identifier and owner (a library collector), the library
// class's arguments and template while the library is linked, and the class's
// qualified name in the file.

#include "quilma/kernel/ClassDelegateLink.h"
#include "quilma/kernel/QLMInstantiatedClass.h"

class QLMInstantiatedClassDelegate : public QLMInstantiatedClass
{
    DECLARE_SERIAL(QLMInstantiatedClassDelegate)
public:
    QLMInstantiatedClassDelegate();
    // A delegate bound to the library class.
    explicit QLMInstantiatedClassDelegate(QLMInheritableType* libraryClass);
    ~QLMInstantiatedClassDelegate() override;

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    void Serialize(CArchive& ar) override;
    BOOL Delete() override;

    QLMInheritableType* GetDelegatedType() override { return m_link.GetTarget(); }
    CString GetDelegateLink() override { return m_link.GetQualifiedName(); }
    // Takes the library class's arguments and template, keeping its own
    // identifier and owner; 0 for a class of another kind.
    int Bind(QLMInheritableType* libraryClass) override;
    // Drops the library class and what was taken from it (the library closes).
    void Unbind();

private:
    ClassDelegateLink m_link;
};
