#pragma once
// What a delegate knows of the library class it stands for: the class while
// the library is linked, and its qualified name, which is archived.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"

class CArchive;
class QLMInheritableType;

class ClassDelegateLink : public CObject
{
    DECLARE_SERIAL(ClassDelegateLink)
public:
    ClassDelegateLink() = default;

    // Binds an unbound link (a second bind is an internal check failure and
    // rebinds) to the class and its qualified name.
    void Bind(QLMInheritableType* target);
    // Forgets the class (its library closed); the name stays.
    void Unbind() { m_target = nullptr; }
    QLMInheritableType* GetTarget() const { return m_target; }
    const CString& GetQualifiedName() const { return m_qualifiedName; }
    void Serialize(CArchive& ar) override;

private:
    QLMInheritableType* m_target = nullptr;
    CString m_qualifiedName;
};
