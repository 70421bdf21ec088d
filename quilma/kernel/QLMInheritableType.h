#pragma once
// The abstract root of the types that take part in generalisation and
// associations (classes and instantiated classes): the abstract flag, the
// inherited members and the cached labels of the ancestors.

#include "quilma/kernel/QLMType.h"

#include <functional>
#include <vector>

class QLMInheritableType;
class QLMMember;
class QLMRole;
using QLMMemberArray = CArray<QLMMember*, QLMMember*>;
using QLMInheritableTypeArray = CArray<QLMInheritableType*, QLMInheritableType*>;
using QLMRoleArray = CArray<QLMRole*, QLMRole*>;

class QLMInheritableType : public QLMType
{
    DECLARE_DYNAMIC(QLMInheritableType)
public:
    explicit QLMInheritableType(const CString& name = CString(), const CString& description = CString(),
                                QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // Its part of the model check ("Verify model").
    int Check(SCheckResultArray& results) override;
    void Serialize(CArchive& ar) override;
    // The same object, or a type whose label is among the ancestor labels.
    BOOL ConformsTo(QLMType* type) override;
    // The type's clients, then (unless a class delegate) those of its own relations.
    BOOL GetClients(QLMEntityArray& clients, CDWordArray& kinds) override;

    virtual void SetAbstract(int abstract) { m_abstract = abstract; }
    virtual int GetAbstract() { return m_abstract; }
    virtual int AddInheritedMember(QLMMember* member) { return int(m_inheritedMembers.Add(member)); }
    virtual void RemoveInheritedMember(QLMMember* member) { OwnedList::RemoveEvery(m_inheritedMembers, member); }
    virtual QLMMember* FindInheritedMemberByName(const CString& name);
    virtual QLMMemberArray* FindInheritedMembersByName(const CString& name);
    virtual QLMMemberArray& GetInheritedMembers() { return m_inheritedMembers; }
    virtual void SetAncestorLabelsValid(int valid);
    // Valid when set so since the last change to any type's ancestry.
    virtual int AreAncestorLabelsValid();
    // This type, then its bases with their ancestors (a new array).
    virtual QLMInheritableTypeArray* GetSelfAndAncestors();
    // New arrays (the caller deletes them).
    virtual QLMMemberArray* GetAllMembers() = 0;
    virtual QLMMemberArray* GetVisibleMembers() = 0;
    QLMMemberArray* GetAllPublicMembers();
    QLMMemberArray* GetVisiblePublicMembers();
    // The roles among all members, in order.
    QLMRoleArray* GetAllRoles();
    // A member name unique among all members: the name with a lower-case
    // first letter, then "_2", "_3" ... until free; "[" becomes "_" and "]" goes.
    virtual CString MakeMemberName(const CString& name);
    // For library delegates only: elsewhere a failed internal check and
    // null, an empty text or 0.
    virtual QLMInheritableType* GetDelegatedType();
    virtual CString GetDelegateLink();
    virtual int Bind(QLMInheritableType* libraryType);
    virtual void RebuildInheritedMembers() = 0;
    virtual void ComputeAncestorLabels() = 0;
    // Walks the subclasses (and a template's instantiations); changes nothing.
    virtual void NotifyDescendants();
    // The types one step below this one: the sources of the generalisations
    // towards it (and of a template's generic derivations), in relation-list
    // order.
    std::vector<QLMInheritableType*> GetDirectDescendants();
    // Marks the labels of this type and of everything below it invalid (in
    // fact every type's, which then computes them again when asked: the
    // same for ten thousand classes as for ten).
    virtual void InvalidateAncestorLabels();
    // Marks every type's labels invalid: an instantiation's labels follow
    // its arguments' ancestors.
    static void InvalidateAllAncestorLabels();
    CStringArray& GetAncestorLabels() { return m_ancestorLabels; }
    // The user's module gets a counted module use towards this type's module.
    void RegisterUse(QLMProjectEntity* user) override;
    // The user's module releases its reference on this type's module; the
    // last release removes the module use. The commands this starts run as
    // one macro at once, outside the undo list.
    void ReleaseUse(QLMProjectEntity* user) override;
    // Every formal argument the type leaves unbound has a namesake among this
    // type's own unbound arguments.
    virtual BOOL CanUseType(QLMType* type);
    // FALSE for a simple class and a type that leaves formal arguments unbound.
    virtual BOOL CanBeClientOf(QLMType* type);
    // Whether an element of this type holds one of the type by value.
    virtual BOOL ContainsByValue(QLMType* /*type*/) { return FALSE; }
    // The inherited members and own features as last built, without a rebuild.
    virtual QLMMemberArray* GetMembersAsBuilt();
    // Visits every member GetAllMembers would list, as far as names, kinds
    // and parameter counts go, without making copies (classes); others
    // visit the copies of GetAllMembers.
    virtual void ForEachMember(const std::function<void(QLMMember*)>& visit);
    // After the user's owner counted a use of this type's module: the use
    // between the two sides, created, registered and shown when missing.
    void EnsureModuleUse(QLMProjectEntity* user);

    // The inheritable-type copy of a library delegate's binding, and its clear.
    void CopyFrom(QLMInheritableType& other);
    void ClearContents();

private:
    int m_abstract = 0;
    QLMMemberArray m_inheritedMembers;
    int m_ancestorLabelsValid = 0;
    unsigned long long m_ancestorLabelsStamp = 0;
    CStringArray m_ancestorLabels;
};
