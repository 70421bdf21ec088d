#pragma once
// A concrete state: its orthogonal regions, its variables, the messages it
// accepts, sends on entry and on exit, and its invariant. A class's top state
// is the concrete state the class owns directly.

#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMState.h"
#include "quilma/kernel/SemanticInfoSlot.h"

class QLMStateVariable;
using QLMStateVariableArray = CArray<QLMStateVariable*, QLMStateVariable*>;

class QLMConcreteState : public QLMState
{
    DECLARE_SERIAL(QLMConcreteState)
public:
    explicit QLMConcreteState(const CString& name = CString(), const CString& description = CString(),
                              QLMProjectEntity* owner = nullptr);
    // Frees its regions (unregistering those still its own), variables and
    // messages through the reclaimer.
    ~QLMConcreteState() override;

    CString GetPropertiesTitle() override { return "Concrete state properties"; }
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // Inside a region always; the top state once one of its regions holds a state.
    BOOL ShowInTree() override;
    int Check(SCheckResultArray& results) override;
    // The state's rows, "Invariant", and the "Variables" and "Allowed
    // messages" pages (changed at once, without undo).
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    bool Accept(Visitor* visitor) override;
    // As a state's, then freed through the reclaimer (the top state stays): 1.
    BOOL Delete() override;
    void Serialize(CArchive& ar) override;

    virtual int AddVariable(QLMStateVariable* variable) { return int(m_variables.Add(variable)); }
    virtual void RemoveVariable(QLMStateVariable* variable) { OwnedList::RemoveEvery(m_variables, variable); }
    virtual QLMStateVariable* FindVariableByName(const CString& name);
    virtual QLMStateVariableArray* FindVariablesByName(const CString& name);
    virtual QLMStateVariableArray& GetVariables() { return m_variables; }
    virtual int AddAllowedMessage(QLMMessage* message) { return int(m_allowed.Add(message)); }
    virtual void RemoveAllowedMessage(QLMMessage* message) { OwnedList::RemoveEvery(m_allowed, message); }
    virtual QLMMessage* FindAllowedMessageByName(const CString& name);
    virtual QLMMessageArray* FindAllowedMessagesByName(const CString& name);
    virtual QLMMessageArray& GetAllowedMessages() { return m_allowed; }
    virtual int AddEntryMessage(QLMMessage* message) { return int(m_entry.Add(message)); }
    virtual void RemoveEntryMessage(QLMMessage* message) { OwnedList::RemoveEvery(m_entry, message); }
    virtual QLMMessage* FindEntryMessageByName(const CString& name);
    virtual QLMMessageArray* FindEntryMessagesByName(const CString& name);
    virtual QLMMessageArray& GetEntryMessages() { return m_entry; }
    virtual int AddExitMessage(QLMMessage* message) { return int(m_exit.Add(message)); }
    virtual void RemoveExitMessage(QLMMessage* message) { OwnedList::RemoveEvery(m_exit, message); }
    virtual QLMMessage* FindExitMessageByName(const CString& name);
    virtual QLMMessageArray* FindExitMessagesByName(const CString& name);
    virtual QLMMessageArray& GetExitMessages() { return m_exit; }
    // The regions; adding one indexes the states it holds in the class's
    // index of state names, removing one takes them out.
    virtual int AddRegion(QLMOrtogonalStateMachine* region);
    virtual void RemoveRegion(QLMOrtogonalStateMachine* region);
    virtual QLMOrtogonalStateMachine* FindRegionByName(const CString& name);
    virtual QLMOrtogonalStateMachineArray* FindRegionsByName(const CString& name);
    virtual QLMOrtogonalStateMachineArray& GetRegions() { return m_regions; }
    virtual QLMSemanticInfo* GetInvariant() { return m_invariant.Get(); }
    virtual BOOL IsTopState();
    // More than one region, or a first region holding a state.
    virtual BOOL IsComposite();
    virtual BOOL HasSeveralRegions() { return m_regions.GetSize() > 1; }
    // The check of the class's chart (on its top state only; 0 otherwise):
    // the error bit 1 and the warning bit 2; the findings go to the output.
    virtual int CheckStateChart();
    // The same check, also telling how many errors and warnings it wrote.
    int CheckStateChartCounted(int& errors, int& warnings);
    // A new region "Machine" + the lowest free number, appended and registered.
    virtual QLMOrtogonalStateMachine* AddNewRegion();
    // The last empty region, unregistered and freed, when the state has more
    // than one: its index; else -1.
    virtual int RemoveLastEmptyRegion();

    // The invariant as the property page edits it: TRUE with the record set
    // (an empty text clears it), else FALSE with the error and the record
    // cleared. When given, the translated text gets the analysis's heading
    // and the C++ text (or the report) whenever the text was parsed.
    BOOL AnalyseStateInvariant(const CString& text, CString& error, QLMType** type = nullptr,
                               CString* translated = nullptr);
    // Display texts of the state symbol's rows: new lists the caller deletes.
    CStringArray* GetEntryTexts();
    CStringArray* GetExitTexts();
    CStringArray* GetVariableTexts();
    CStringArray* GetAllowedMessageTexts();
    // One line when not empty: the class's invariant for the top state, else
    // the state's own.
    CStringArray* GetInvariantTexts();
    // "v" + the lowest number no variable of the state carries.
    CString MakeDefaultVariableName();
    // New arrays (the caller deletes them).
    // The enclosing states' visible variables, outermost first, then its own.
    QLMStateVariableArray* GetVisibleStateVariables();
    QLMStateVariableArray* CopyVariables();
    // This state alone when not composite; else the leaves of its regions in
    // order, pseudo-states kept.
    QLMStateArray* CollectLeafStates();
    // The concrete targets of the initial states' transitions, each followed
    // by its own default entries; each composite expands once.
    QLMStateArray* CollectDefaultEntryStates();
    // This state when named so; else the first match depth first inside.
    QLMState* FindStateByNameRecursive(const CString& name);
    // Calls the visit for this state and every state inside, depth first in
    // region order (iteratively: charts may nest deep). A visit answering
    // false stops the walk.
    template <class Visit> bool ForEachInside(Visit visit, bool withSelf = true);

private:
    QLMStateVariableArray m_variables;
    QLMMessageArray m_allowed;
    QLMMessageArray m_entry;
    QLMMessageArray m_exit;
    QLMOrtogonalStateMachineArray m_regions;
    SemanticInfoSlot m_invariant;
};

template <class Visit> bool QLMConcreteState::ForEachInside(Visit visit, bool withSelf)
{
    if (withSelf && !visit(static_cast<QLMState*>(this)))
        return false;
    // (state, next region, next state in that region)
    struct Frame
    {
        QLMConcreteState* state;
        int region;
        int index;
    };
    CArray<Frame, const Frame&> stack;
    stack.Add(Frame{this, 0, 0});
    while (stack.GetSize() != 0)
    {
        Frame& top = stack[stack.GetSize() - 1];
        QLMOrtogonalStateMachineArray& regions = top.state->GetRegions();
        if (top.region >= int(regions.GetSize()))
        {
            stack.RemoveAt(stack.GetSize() - 1);
            continue;
        }
        QLMOrtogonalStateMachine* region = regions[top.region];
        if (region == nullptr || top.index >= int(region->GetStates().GetSize()))
        {
            ++top.region;
            top.index = 0;
            continue;
        }
        QLMState* state = region->GetStates()[top.index++];
        if (state == nullptr)
            continue;
        if (!visit(state))
            return false;
        if (auto* concrete = dynamic_cast<QLMConcreteState*>(state))
            stack.Add(Frame{concrete, 0, 0});
    }
    return true;
}
