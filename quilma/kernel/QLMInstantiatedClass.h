#pragma once
// A template class with actual arguments (List[Person]): its name, labels,
// members and ancestry come from its template and its arguments.

#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMInheritableType.h"

class QLMGenericDerivation;
class QLMModuleUse;
class QLMTemplateClass;

class QLMInstantiatedClass : public QLMInheritableType
{
    DECLARE_SERIAL(QLMInstantiatedClass)
public:
    explicit QLMInstantiatedClass(const CString& name = CString(), const CString& description = CString(),
                                  QLMProjectEntity* owner = nullptr);
    // Frees the visible and the inherited member copies (not the arguments).
    ~QLMInstantiatedClass() override;

    CString GetPropertiesTitle() override { return "Derived class properties"; }
    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // Its part of the model check ("Verify model").
    int Check(SCheckResultArray& results) override;
    void Serialize(CArchive& ar) override;
    // The label: the stored name is never shown.
    CString GetName() override { return GetLabel(); }
    bool Accept(Visitor* visitor) override;
    // Hands the undoable deletion to the command manager: 1 (0 without one).
    BOOL Delete() override;
    BOOL ConformsTo(QLMType* type) override;
    // Template[Arg1,Arg2].
    CString GetLabel() override;
    // Template< Arg1, Arg2 >, collections of the predefined modules holding
    // pointers to model classes ("*" after such arguments).
    CString GetCppLabel() override;
    CString GetQualifiedLabel() override;
    QLMDummyTypeArray* GetUnboundFormalArguments() override;
    QLMTypeArray* GetInvolvedTypes() override;
    BOOL ContainsByValue(QLMType* type) override;
    // The template's, with the template once more at the end.
    QLMInheritableTypeArray* GetSelfAndAncestors() override;
    // The template's own methods and navigable associations stand for the
    // instantiation's.
    QLMMethodArray* GetOperations();
    QLMAssociationArray* GetNavigableAssociations();
    void RebuildInheritedMembers() override;
    QLMMemberArray* GetAllMembers() override;
    QLMMemberArray* GetVisibleMembers() override;
    // NamedMembers::Of for an instantiated class: binds only the template's
    // members of that name; the copies are freed
    // with the class.
    QLMMemberArray* GetAllMembersNamed(const CString& name);
    // Frees one copy GetAllMembersNamed handed out, once its caller is done
    // with it; FALSE (nothing freed) for anything else.
    BOOL FreeNamedMember(QLMMember* copy);
    void ComputeAncestorLabels() override;
    CString MakeMemberName(const CString& name) override { return name; }

    virtual int AddActualArgument(QLMType* type) { return int(m_actualArguments.Add(type)); }
    virtual void RemoveActualArgument(QLMType* type) { OwnedList::RemoveEvery(m_actualArguments, type); }
    virtual QLMTypeArray& GetActualArguments() { return m_actualArguments; }
    virtual void SetTemplateClass(QLMTemplateClass* cls)
    {
        m_template = cls;
        ++s_bindingGeneration;
    }
    // Grows whenever an instantiation is bound to another template.
    static unsigned long long BindingGeneration() { return s_bindingGeneration; }
    virtual QLMTemplateClass* GetTemplateClass() { return m_template; }
    virtual QLMMemberArray& GetVisibleMemberList() { return m_visibleMembers; }
    // Arguments equal to the type become "Undefined".
    virtual void UndefineActualArgument(QLMType* type);
    // Arguments equal to the old type become the new one (also inside
    // instantiations among the arguments).
    virtual void ReplaceActualArgument(QLMType* oldType, QLMType* newType);
    // Puts the type at the index of the arguments. The members typed by this
    // class count their uses of its arguments' modules: they give back the
    // old argument's and count the new one's. FALSE for an index outside.
    virtual BOOL SetActualArgument(int index, QLMType* type);
    // "*" in the pattern stands for one argument item of the label.
    virtual BOOL MatchesLabel(const CString& label, const CString& pattern);
    // A generic derivation towards a type whose qualified label matches this
    // class's (not registered), with the module use; nulls otherwise.
    virtual std::pair<QLMGenericDerivation*, QLMModuleUse*> DeriveFrom(QLMType* type);

    // The members typed by this class give back their use of the old
    // argument's module and count the new one's (either may be null).
    void RecountArgumentUses(QLMType* old, QLMType* type);

private:
    // Whose members are bound: the template, or for a library template's
    // delegate the library template behind it (the delegate holds only the
    // library class's own features, not what it inherits there).
    QLMInheritableType* MemberSource();

public:
    // One actual argument per formal argument of the template; index is the
    // template's pending argument index or -1.
    void UpdateActualArguments(int index);
    int GetTemplateVisibility();

    // A library delegate's binding: the entity part, the abstract flag, the
    // arguments and the template (member copies are made afresh on demand).
    void CopyFrom(QLMInstantiatedClass& other);
    // A new instantiation of the same template in the owner module (registered
    // with the project) carrying this class's arguments; null without a
    // template or a basic module as owner.
    QLMProjectEntity* Clone() override;
    // Another instantiated class takes this one's arguments: nested
    // instantiations as clones, constants as copies of their own, other types
    // as they are; then the entity part.
    void CopyTo(QLMProjectEntity* other) override;
    // Frees the member copies and drops arguments, template and relations.
    void ClearContents();

private:
    // A member of the template with the formal arguments replaced.
    QLMMember* Bound(QLMMember* member);

    QLMTypeArray m_actualArguments;
    QLMTemplateClass* m_template = nullptr;
    static inline unsigned long long s_bindingGeneration = 0;
    QLMMemberArray m_visibleMembers;
    QLMMemberArray m_namedMembers;
};
