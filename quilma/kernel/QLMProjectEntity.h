#pragma once
// The root of every model entity: identifier, owner, name, description, a
// generic child list, the kind test by class-name text, visitor acceptance,
// the stereotype and the archived fields.

#include "framework/core/Collections.h"
#include "framework/core/CString.h"
#include "quilma/kernel/ArrayEx.h"
#include "quilma/kernel/QLMKernelId.h"
#include "quilma/kernel/SCheckResult.h"
#include "quilma/kernel/CObjectWithProperties.h"

class CArchive;
class QLMDummyType;
class QLMProject;
class QLMProjectEntity;
class QLMType;
class Stereotype;
class Visitor;

using QLMEntityArray = CArray<QLMProjectEntity*, QLMProjectEntity*>;
using QLMIdArray = CArrayEx<QLMKERNELID, QLMKERNELID>;
using QLMDummyTypeArray = CArray<QLMDummyType*, QLMDummyType*>;
using SCheckResultArray = CArray<SCheckResult, const SCheckResult&>;

// The project number of an entity's own identifier.
WORD GetLibraryNumber(const QLMProjectEntity* entity);
// The names of the entity's owners from the outermost down to the entity,
// joined by "::" (a project's entities start with the project's name).
CString GetQualifiedName(QLMProjectEntity* entity);

// The shared steps of the owned-list family over a list of entity pointers.
namespace OwnedList
{
// Removes every occurrence of the element; the element is not freed.
template <class T> void RemoveEvery(CArray<T*, T*>& list, T* element)
{
    for (int i = int(list.GetSize()) - 1; i >= 0; --i)
    {
        if (list[i] == element)
            list.RemoveAt(i);
    }
}

// The first element whose name equals the text (exact, case-sensitive), or null.
template <class T> T* FindByName(CArray<T*, T*>& list, const CString& name)
{
    for (int i = 0; i < int(list.GetSize()); ++i)
    {
        if (list[i] != nullptr && list[i]->GetName() == name)
            return list[i];
    }
    return nullptr;
}

// A new array (never null; the caller deletes it) of every element of that name.
template <class T> CArray<T*, T*>* FindAllByName(CArray<T*, T*>& list, const CString& name)
{
    auto* found = new CArray<T*, T*>;
    for (int i = 0; i < int(list.GetSize()); ++i)
    {
        if (list[i] != nullptr && list[i]->GetName() == name)
            found->Add(list[i]);
    }
    return found;
}
} // namespace OwnedList

class QLMProjectEntity : public CObjectWithProperties
{
    DECLARE_DYNAMIC(QLMProjectEntity)
public:
    explicit QLMProjectEntity(const CString& name = CString(), const CString& description = CString(),
                              QLMProjectEntity* owner = nullptr);
    ~QLMProjectEntity() override;

    // Kind test by class-name text: GetClassName is exactly the class, IsA the
    // class or any of its bases (exact, case-sensitive).
    virtual CString GetClassName();
    // The entity's pages: the general page (name, description, owner,
    // stereotype), then those of its kind; answers the general page.
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    virtual BOOL IsA(const CString& className);

    virtual void SetId(QLMKERNELID id) { m_id = id; }
    virtual QLMKERNELID GetId() { return m_id; }
    virtual void SetOwner(QLMProjectEntity* owner) { m_owner = owner; }
    virtual QLMProjectEntity* GetOwner() { return m_owner; }
    virtual void SetName(const CString& name)
    {
        m_name = name;
        NameWritten();
    }
    virtual CString GetName() { return m_name; }
    virtual void SetDescription(const CString& description) { m_description = description; }
    virtual CString GetDescription() { return m_description; }
    virtual void SetLibraryFlag(BOOL flag) { m_libraryFlag = flag; }
    virtual BOOL IsLibraryEntity() { return m_libraryFlag; }
    virtual void SetHasProperties(BOOL flag) { m_hasProperties = flag; }
    virtual BOOL HasProperties() { return m_hasProperties; }
    virtual void SetHasDiagramRepresentation(BOOL flag) { m_hasDiagramRepresentation = flag; }
    virtual BOOL HasDiagramRepresentation() { return m_hasDiagramRepresentation; }
    virtual void SetText(const CString& text) { m_text = text; }
    virtual CString GetText() { return m_text; }

    // The generic child list: insertion order, duplicates allowed, not owned.
    virtual int AddChild(QLMProjectEntity* child);
    virtual void RemoveChild(QLMProjectEntity* child);
    virtual QLMProjectEntity* FindChildByName(const CString& name);
    // A new array (never null) that the caller deletes.
    virtual QLMEntityArray* FindChildrenByName(const CString& name);
    virtual QLMEntityArray& GetChildren() { return m_children; }

    // The project the entity belongs to, or null: by default the end of the
    // owner walk.
    virtual QLMProject* GetProject();
    // Whether GetProject is the owner walk (a class that answers otherwise says no).
    virtual bool FindsProjectByOwners() const { return true; }
    virtual BOOL Rename(const CString& name);
    virtual BOOL IsOwnedBy(QLMProjectEntity* entity);
    // A new identifier array of what the entity contains, or null.
    virtual QLMIdArray* GetContents();
    virtual QLMType* GetUndefinedType();
    // The project's formal template argument types; null without a project.
    virtual QLMDummyTypeArray* GetDummyTypes();
    virtual QLMType* NewDummyType(const CString& name);
    virtual BOOL ShowInTree() { return TRUE; }
    virtual QLMProjectEntity* Clone() { return nullptr; }
    virtual void CopyTo(QLMProjectEntity* other);
    virtual int GetImage() { return 0; }
    virtual int GetSelectedImage() { return 1; }
    virtual void RegisterTypeUses() {}
    virtual void EntityRemoved(QLMProjectEntity*) {}
    virtual void ForgetEntity(QLMProjectEntity*) {}
    virtual void ReleaseTypeUses() {}
    virtual void EntityMoved(QLMProjectEntity*, QLMProjectEntity* /*oldOwner*/,
                             QLMProjectEntity* /*newOwner*/)
    {
    }
    // Types list their users and the string resource naming each user's kind.
    virtual BOOL GetClients(QLMEntityArray& /*clients*/, CDWordArray& /*kinds*/) { return FALSE; }
    virtual void RebindUndefinedTypes() {}
    // Appends the entity's findings of the model check.
    virtual int Check(SCheckResultArray& /*results*/) { return 0; }
    // Calls the visitor's visit for the entity's class and answers its result.
    virtual bool Accept(Visitor* visitor);

    void Serialize(CArchive& ar) override;

    Stereotype* GetStereotype() const { return m_stereotype; }
    void SetStereotype(Stereotype* stereotype);
    // Copies identity, flags and children of another entity (diagram entity copy).
    void AssignFrom(QLMProjectEntity& other);
    void ClearOwnerAndChildren();
    // Reads a reference that must be an entity (or null).
    static QLMProjectEntity* ReadEntity(CArchive& ar);
    // Asks the processor for the lines walks over many entities read: the
    // class (virtual table) and the identifier, owner and name.
    void FetchIdentityLines() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_id);
        __builtin_prefetch(&m_name);
    }
    // The project read's claim of the entity for an owning list (see
    // OwnedElementScope): false when it was claimed already in that read.
    bool ClaimInRead(unsigned read)
    {
        if (m_claimedInRead == read)
            return false;
        m_claimedInRead = read;
        return true;
    }

private:
    friend class ProjectFinder;
    using OwnerStepKind = unsigned char;
    QLMProjectEntity* NextInOwnerWalk(OwnerStepKind step);
    // The project at the end of the owner walk from current, entered depth
    // steps into it (a chain too long is a loop: null).
    static QLMProject* WalkToProject(QLMProjectEntity* current, int depth);

protected:
    // The owner as stored, whatever GetOwner answers in a subclass.
    QLMProjectEntity* GetStoredOwner() const { return m_owner; }
    // After the stored name was set, copied or read.
    virtual void NameWritten() {}

public:
    // Where the registry lists the entity: places grow along its identifier
    // list (set by the project that registers it).
    unsigned long long GetRegistryPlace() const { return m_registryPlace; }
    void SetRegistryPlace(unsigned long long place) { m_registryPlace = place; }

private:
    QLMKERNELID m_id = 0;
    QLMProjectEntity* m_owner = nullptr;
    CString m_name;
    CString m_description;
    BOOL m_libraryFlag = FALSE;
    BOOL m_hasProperties = TRUE;
    BOOL m_hasDiagramRepresentation = TRUE;
    unsigned m_claimedInRead = 0; // the number of the read that last claimed it
    unsigned long long m_registryPlace = 0;
    CString m_text;
    QLMEntityArray m_children;
    Stereotype* m_stereotype = nullptr;
};

// GetProject for many entities in a row that mostly share their owners (the
// entities a file read brought): an entity whose walk would go on from the
// owner the previous one's went on from gets that one's answer.
class ProjectFinder
{
public:
    QLMProject* Find(QLMProjectEntity* entity);

private:
    // The owners the last two walks went on from (a file lists a class's
    // members and its methods' parameters in turn), each with its answer and
    // the steps its walk took. A walk that meets one of them stops there.
    struct Known
    {
        QLMProjectEntity* next = nullptr;
        QLMProject* project = nullptr;
        int steps = 0;
    };
    QLMProject* WalkFrom(QLMProjectEntity* next);
    QLMProject* Remember(QLMProjectEntity* next, QLMProject* project, int steps);
    Known m_known[2];
};
