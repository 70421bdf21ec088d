#pragma once
// An orthogonal region of a concrete state: the states it holds, in order.

#include "quilma/kernel/QLMState.h"

class QLMOrtogonalStateMachine : public QLMProjectEntity
{
    DECLARE_SERIAL(QLMOrtogonalStateMachine)
public:
    explicit QLMOrtogonalStateMachine(const CString& name = CString(), const CString& description = CString(),
                                      QLMProjectEntity* owner = nullptr);
    // Unregisters and frees every state it holds.
    ~QLMOrtogonalStateMachine() override;

    CString GetPropertiesTitle() override { return "Ortogonal machine properties"; }
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // Any name: 1.
    BOOL Rename(const CString& name) override;
    // Only while it holds a state.
    BOOL ShowInTree() override { return m_states.GetSize() != 0; }
    int GetImage() override { return 8; }
    int GetSelectedImage() override { return 8; }
    int Check(SCheckResultArray& results) override;
    bool Accept(Visitor* visitor) override;
    void Serialize(CArchive& ar) override;

    // The states, owned by the region. Add and Remove keep the class's index
    // of state names in step: change the list only through them.
    virtual int AddState(QLMState* state);
    virtual void RemoveState(QLMState* state);
    virtual QLMState* FindStateByName(const CString& name);
    // A new array (never null) that the caller deletes.
    virtual QLMStateArray* FindStatesByName(const CString& name);
    virtual QLMStateArray& GetStates() { return m_states; }
    virtual BOOL HasInitialState();
    virtual BOOL HasFinalState();

    BOOL IsEmpty() { return m_states.GetSize() == 0; }
    // The concrete state holding the region, or null.
    QLMConcreteState* GetOwnerState();
    // The class whose chart holds the region, or null.
    QLMClass* FindOwnerClass();

private:
    QLMStateArray m_states;
};

using QLMOrtogonalStateMachineArray = CArray<QLMOrtogonalStateMachine*, QLMOrtogonalStateMachine*>;
