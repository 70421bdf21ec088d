#pragma once
// What the delegates of library classes share, whatever the class's kind: a
// class of a project that stands for a class of a library, with its own
// identifier and owner (a library collector), the library class's contents
// while the library is linked, and the class's qualified name in the file.
// Kind is the class kind it stands for; keepsItsName says whether the
// delegate keeps its own name when bound (an instantiated class's name comes
// from its template and arguments instead).

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/ClassDelegateLink.h"
#include "quilma/kernel/QLMInheritableType.h"

template <class Kind, bool keepsItsName> class QLMClassDelegate : public Kind
{
public:
    QLMClassDelegate() : Kind(CString(), CString(), nullptr) { this->SetLibraryFlag(TRUE); }
    // The copied contents belong to the library class.
    ~QLMClassDelegate() override { this->ClearContents(); }

    BOOL Delete() override
    {
        Unbind();
        return Kind::Delete();
    }
    // The contents come back from the library when it is linked.
    void Serialize(CArchive& ar) override
    {
        QLMProjectEntity::Serialize(ar);
        m_link.Serialize(ar);
    }

    QLMInheritableType* GetDelegatedType() override { return m_link.GetTarget(); }
    CString GetDelegateLink() override { return m_link.GetQualifiedName(); }

    // Takes the library class's contents, keeping its own identifier and
    // owner; 0 for a class of another kind.
    int Bind(QLMInheritableType* libraryClass) override
    {
        ASSERT(libraryClass != nullptr);
        if (libraryClass == nullptr)
            return 0;
        // A link bound before (the library linked again) starts afresh.
        if (m_link.GetTarget() != nullptr)
            Unbind();
        m_link.Bind(libraryClass);
        const QLMKERNELID id = this->GetId();
        QLMProjectEntity* owner = this->GetOwner();
        const CString name = this->GetName();
        Kind* source = dynamic_cast<Kind*>(libraryClass);
        ASSERT(source != nullptr);
        if (source != nullptr && libraryClass != this)
            this->CopyFrom(*source);
        this->SetId(id);
        this->SetOwner(owner);
        // A delegate made by binding takes the class's name; a loaded one has it.
        if (keepsItsName && !name.IsEmpty())
            this->SetName(name);
        this->SetLibraryFlag(TRUE);
        return source != nullptr ? 1 : 0;
    }

    // Drops the library class and its contents (the library closes).
    void Unbind()
    {
        const QLMKERNELID id = this->GetId();
        QLMProjectEntity* owner = this->GetOwner();
        const CString name = this->GetName();
        this->ClearContents();
        this->SetId(id);
        this->SetOwner(owner);
        if (keepsItsName)
            this->SetName(name);
        this->SetLibraryFlag(TRUE);
        m_link.Unbind();
    }

private:
    ClassDelegateLink m_link;
};
