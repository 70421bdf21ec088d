#pragma once
// A state of a class's state machine: the common part of concrete states and
// pseudo-states. States sit in regions; the class's top state sits in the
// class itself.

#include "quilma/kernel/QLMDiagramEntity.h"

class QLMClass;
class QLMConcreteState;
class QLMOrtogonalStateMachine;
class QLMState;
class QLMTransition;

using QLMStateArray = CArray<QLMState*, QLMState*>;

class QLMState : public QLMDiagramEntity
{
    DECLARE_SERIAL(QLMState)
public:
    explicit QLMState(const CString& name = CString(), const CString& description = CString(),
                      QLMProjectEntity* owner = nullptr);

    CString GetPropertiesTitle() override { return "State properties"; }
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // A C++ identifier that no other state of the class's chart (nor the
    // class, which names its top state) carries; the own name changes nothing.
    BOOL Rename(const CString& name) override;
    // Keeps the class's index of state names in step.
    void SetName(const CString& name) override;
    int GetImage() override { return 7; }
    int GetSelectedImage() override { return 7; }
    int Check(SCheckResultArray& results) override;
    // "Owner class" after the entity's rows.
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    // Leaves its region (the region's tree item goes once it is empty); the
    // top state stays. The caller unregisters the state: 1.
    BOOL Delete() override;
    void Serialize(CArchive& ar) override;

    virtual CString GetDeclarationText() { return CString(); }
    virtual CString GetDefinitionText() { return CString(); }
    // The class whose chart holds the state; null (reported) for a state
    // outside any class's chart.
    virtual QLMClass* GetOwnerClass();
    // Into region number index of the state; a final state is refused (0).
    virtual BOOL MoveToRegion(QLMConcreteState* state, int index);
    // A new transition towards the target, attached to both ends and to the
    // class's list (the caller registers it); null after CheckTransition's
    // refusal.
    virtual QLMTransition* CreateTransitionTo(QLMState* target);
    virtual BOOL CheckExistingTransition(QLMTransition* transition);
    // Whether a transition from this state to the target is legal; a refusal
    // says why in a message box, except for one across orthogonal regions.
    virtual BOOL CheckTransition(QLMState* target);

    // The class by the owner walk, without the report.
    QLMClass* FindOwnerClass();
    // The region holding the state, or null (the top state, a detached state).
    QLMOrtogonalStateMachine* GetRegion();
    // The concrete state whose region holds this state, or null.
    QLMConcreteState* GetEnclosingState();
    // Whether the entity is an owner of this state, directly or further up.
    bool IsInside(QLMProjectEntity* entity);
    // Whether this is a pseudo-state of the kind (see QLMPseudoState).
    virtual bool IsPseudoState(int /*kind*/) const { return false; }
    bool IsAnyPseudoState() const { return IsPseudoState(0) || IsPseudoState(1) || IsPseudoState(2); }

    // The refusal text of the legality test for a transition from this
    // state to the target: empty when allowed; silent is set for a refusal
    // without message.
    CString TransitionRefusal(QLMState* target, bool& silent);
};
