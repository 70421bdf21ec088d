#pragma once
// The abstract UML class: owns its attributes, methods, constructors and
// destructor, carries its invariant, its place in the module's interface and
// the names of the files generated for it.

#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/SemanticInfoSlot.h"
#include "quilma/kernel/StateNameIndex.h"

#include <vector>

class QLMAssociation;
class QLMAttribute;
class QLMConcreteState;
class QLMInheritance;
class QLMModuleUse;
class QLMMethod;
class QLMPseudoState;
class QLMState;
class QLMTransition;
using QLMAttributeArray = CArray<QLMAttribute*, QLMAttribute*>;
using QLMMethodArray = CArray<QLMMethod*, QLMMethod*>;
using QLMTransitionArray = CArray<QLMTransition*, QLMTransition*>;
using QLMAssociationArray = CArray<QLMAssociation*, QLMAssociation*>;

// What relating a class makes, for the caller to register: the relation, the
// module use between the two modules (null within one module) and a third
// value (always 0).
template <class Relation> struct QLMRelationResult
{
    Relation* relation = nullptr;
    QLMModuleUse* use = nullptr;
    int third = 0;
};

class QLMClass : public QLMInheritableType
{
    DECLARE_DYNAMIC(QLMClass)
public:
    explicit QLMClass(const CString& name = CString(), const CString& description = CString(),
                      QLMProjectEntity* owner = nullptr);
    // Frees the attributes, methods, constructors and the destructor.
    ~QLMClass() override;

    void Serialize(CArchive& ar) override;
    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // Its part of the model check ("Verify model").
    int Check(SCheckResultArray& results) override;
    // The attributes', methods' and constructors' ids, then the destructor's (0 without).
    QLMIdArray* GetContents() override;
    void RegisterTypeUses() override;
    void EntityRemoved(QLMProjectEntity* entity) override;
    void ForgetEntity(QLMProjectEntity* entity) override;
    void ReleaseTypeUses() override;
    void EntityMoved(QLMProjectEntity* entity, QLMProjectEntity* oldOwner,
                     QLMProjectEntity* newOwner) override;
    bool Accept(Visitor* visitor) override;
    CString GetQualifiedLabel() override;
    void RebuildInheritedMembers() override;
    QLMMemberArray* GetAllMembers() override;
    QLMMemberArray* GetVisibleMembers() override;
    void ComputeAncestorLabels() override;
    BOOL ContainsByValue(QLMType* type) override;
    // Appends every type this class contains by value (the types for which
    // ContainsByValue answers TRUE), read off its own attributes and relations.
    void AppendContainedTypes(std::vector<QLMType*>& types);
    QLMMemberArray* GetMembersAsBuilt() override;
    // The own features and the non-private members of every ancestor.
    void ForEachMember(const std::function<void(QLMMember*)>& visit) override;

    // A new array (the caller deletes it) of the methods; no constructors or destructor.
    virtual QLMMethodArray* GetOperations();
    virtual QLMSemanticInfo* GetInvariant() { return m_invariant.Get(); }
    virtual int AddAttribute(QLMAttribute* attribute) { return int(m_attributes.Add(attribute)); }
    virtual void RemoveAttribute(QLMAttribute* attribute) { OwnedList::RemoveEvery(m_attributes, attribute); }
    virtual QLMAttribute* FindAttributeByName(const CString& name);
    virtual QLMAttributeArray* FindAttributesByName(const CString& name);
    virtual QLMAttributeArray& GetAttributes() { return m_attributes; }
    virtual int AddMethod(QLMMethod* method) { return int(m_methods.Add(method)); }
    virtual void RemoveMethod(QLMMethod* method) { OwnedList::RemoveEvery(m_methods, method); }
    virtual QLMMethod* FindMethodByName(const CString& name);
    virtual QLMMethodArray* FindMethodsByName(const CString& name);
    virtual QLMMethodArray& GetMethods() { return m_methods; }
    virtual int AddConstructor(QLMMethod* method) { return int(m_constructors.Add(method)); }
    virtual void RemoveConstructor(QLMMethod* method) { OwnedList::RemoveEvery(m_constructors, method); }
    virtual QLMMethod* FindConstructorByName(const CString& name);
    virtual QLMMethodArray* FindConstructorsByName(const CString& name);
    virtual QLMMethodArray& GetConstructors() { return m_constructors; }
    virtual void SetDestructor(QLMMethod* method) { m_destructor = method; }
    virtual QLMMethod* GetDestructor() { return m_destructor; }
    virtual void SetInterface(int value) { m_interface = value; }
    virtual int GetInterface() { return m_interface; }
    // The state machine: the top state as it is (null before first use) and
    // the transitions, owned by the class.
    virtual void SetTopState(QLMConcreteState* state);
    virtual QLMConcreteState* GetTopState() { return m_topState; }
    virtual int AddTransition(QLMTransition* transition) { return int(m_transitions.Add(transition)); }
    virtual void RemoveTransition(QLMTransition* transition) { OwnedList::RemoveEvery(m_transitions, transition); }
    virtual QLMTransition* FindTransitionByName(const CString& name);
    virtual QLMTransitionArray* FindTransitionsByName(const CString& name);
    virtual QLMTransitionArray& GetTransitions() { return m_transitions; }
    // The first state of that name depth first inside the top state; the top
    // state when the name is the class's own; null without a top state.
    virtual QLMState* FindStateByName(const CString& name);
    // The prefix and the lowest number from 1 that FindStateByName does not find.
    virtual CString MakeDefaultStateName();
    virtual CString MakeDefaultInitialStateName();
    virtual CString MakeDefaultFinalStateName();
    virtual CString MakeDefaultHistoryStateName();
    // A new state with its default name in the top state's region of that
    // number (made first when needed; the number is not checked); the
    // caller registers it. A concrete state's region gets its tree item
    // first when it had none.
    virtual QLMConcreteState* CreateState(WORD region);
    virtual QLMPseudoState* CreateInitialState(WORD region);
    virtual QLMPseudoState* CreateFinalState(WORD region);
    virtual QLMPseudoState* CreateHistoryState(WORD region);
    // The top state, made on first use: named like the class, registered,
    // with its first region "Machine1".
    QLMConcreteState* GetStateMachine();
    // The chart's states by name (built when first asked).
    StateNameIndex& GetStateNames();
    // Every registrable entity of the state machine, for a class that leaves
    // the registry and comes back: the top state and, depth first, each
    // state's regions, inner states, variables and messages; then the
    // transitions with their effects.
    void CollectStateMachineEntities(QLMEntityArray& entities);
    // "a" and the lowest number no attribute has as its name.
    virtual CString MakeDefaultAttributeName();
    // A new attribute of that name (not registered); null when one exists.
    virtual QLMAttribute* CreateAttribute(const CString& name);
    virtual void GetAttributeTexts(CStringArray* publicTexts, CStringArray* protectedTexts,
                                   CStringArray* privateTexts);
    // "m" and the lowest number no method has as its name.
    virtual CString MakeDefaultMethodName();
    virtual QLMMethod* CreateMethod(const CString& name);
    virtual void GetMethodTexts(CStringArray* publicTexts, CStringArray* protectedTexts,
                                CStringArray* privateTexts);
    // The display lines of the shown attributes (which 1) or methods (0),
    // each into the list of its access when that list is given.
    virtual void GetMemberTexts(int which, CStringArray* publicTexts, CStringArray* protectedTexts,
                                CStringArray* privateTexts);
    // The shown attributes (1) or methods (0) of the chosen accesses, public
    // first, then protected, then private.
    virtual void GetShownMembers(int which, BOOL publicShown, BOOL protectedShown, BOOL privateShown,
                                 QLMMemberArray& members);
    // A new array: attributes, methods and navigable roles.
    virtual QLMMemberArray* GetOwnFeatures();
    // The members' references to a deleted type become "Undefined".
    virtual void ForgetType(QLMType* type);
    // 1 without a top state; else the top state's answer to the rename.
    virtual int RenameTopState(const CString& name);
    virtual void SetHeaderOffset(int offset) { m_headerOffset = offset; }
    virtual int GetHeaderOffset() { return m_headerOffset; }
    virtual BOOL IsRedefined(QLMMember* member);
    // Appends the class section to its module's header and writes its
    // definitions (its own ".cpp", or the module header for a template).
    virtual void GenerateCode(const CString& folder, CString& log);
    // A generalisation towards the base, or nulls after the refusal's message.
    virtual QLMRelationResult<QLMInheritance> CreateInheritance(QLMInheritableType* base);
    // An association towards the other class, or nulls after the message.
    virtual QLMRelationResult<QLMAssociation> CreateAssociation(QLMInheritableType* other);
    // New arrays (the caller deletes them).
    virtual QLMAssociationArray* GetNavigableAssociations();
    virtual QLMRoleArray* GetNavigableRoles();

    // How many times any class rebuilt its inherited members (tests).
    static unsigned long long GetRebuildCount();
    // Whether the member pages of ordinary classes list inherited members:
    // one switch for every class, off at start.
    static int GetInheritedVisibility();
    static void SetInheritedVisibility(int shown);

    const CString& GetHeaderFileName() const { return m_headerFileName; }
    void SetHeaderFileName(const CString& name) { m_headerFileName = name; }
    const CString& GetSourceFileName() const { return m_sourceFileName; }
    void SetSourceFileName(const CString& name) { m_sourceFileName = name; }
    // The identifier of the shown member at the index; the class's own when
    // the index is outside the shown members.
    QLMKERNELID GetShownAttributeId(int index, BOOL publicShown, BOOL protectedShown, BOOL privateShown);
    QLMKERNELID GetShownMethodId(int index, BOOL publicShown, BOOL protectedShown, BOOL privateShown);
    // A library delegate's binding: the lists hold the other class's objects.
    void CopyFrom(QLMClass& other);
    void ClearContents();
    // The OCL invariant: CheckInvariant only parses (1 for an empty text);
    // TranslateInvariant checks it against the class, requires a Boolean
    // and stores the text with its check code (emptied on failure).
    // The invariant as the property page edits it: 1 with the record set and
    // the analysis warnings in warning; else 0, the record's texts cleared and
    // the error's heading and first line in error. An empty text clears it.
    int AnalyseInvariant(const CString& text, CString& error, CString& warning, int kind, int flags);
    virtual int CheckInvariant(const CString& text, CString& message);
    virtual int TranslateInvariant(const CString& text, CString& message, CString& declarations, int kind,
                                   QLMType** type);

protected:
    BOOL AcceptNewName(const CString& name) override { return RenameTopState(name); }

private:
    void ReportFile(const CString& name, bool header);
    // After a read: parameters of the members just read that do not name
    // their member are noted, to be checked again at the read's end.
    void CheckParameterOwners();
    // After a read: the chart and the transitions hold together (each state
    // owned by the region or state that lists it, each transition between
    // two states of the chart and on both ends' lists, each transition on an
    // end's list in the class's); otherwise the file is refused.
    void CheckStateChartRead();
    QLMPseudoState* CreatePseudoState(WORD region, int kind, const CString& name);

    SemanticInfoSlot m_invariant;
    QLMAttributeArray m_attributes;
    QLMMethodArray m_methods;
    QLMMethodArray m_constructors;
    QLMMethod* m_destructor = nullptr;
    int m_interface = 1;
    QLMConcreteState* m_topState = nullptr;
    QLMTransitionArray m_transitions;
    StateNameIndex m_stateNames;
    CString m_headerFileName;
    CString m_sourceFileName;
    int m_headerOffset = 0;
};
