#pragma once
// A transition between two states of one class's chart: stored in the class's
// list of transitions and attached to both ends. Its label is the triggering
// operation with the guard (precondition) and the action (postcondition).

#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/SemanticInfoSlot.h"

class QLMConcreteState;
class QLMMethod;
class QLMState;
class QLMType;

class QLMTransition : public QLMRelation
{
    DECLARE_SERIAL(QLMTransition)
public:
    explicit QLMTransition(const CString& name = CString(), const CString& description = CString(),
                           QLMProjectEntity* owner = nullptr);

    CString GetPropertiesTitle() override { return "Transition properties"; }
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // The top state of the owning class (the class itself while it has none).
    QLMProjectEntity* GetOwner() override;
    // Transitions keep the name they were made with: 1, nothing changes.
    BOOL Rename(const CString& name) override;
    int GetImage() override { return 9; }
    int GetSelectedImage() override { return 9; }
    int Check(SCheckResultArray& results) override;
    // The guard and action rows and the method the transition stands for; a
    // transition into a final state stands for the destructor.
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    bool Accept(Visitor* visitor) override;
    // Leaves both ends and the class's list; the caller unregisters it and
    // keeps the object: 1.
    BOOL Delete() override;
    void Serialize(CArchive& ar) override;

    virtual QLMSemanticInfo* GetPostcondition() { return m_postcondition.Get(); }
    virtual QLMSemanticInfo* GetPrecondition() { return m_precondition.Get(); }
    virtual void SetOperation(QLMMethod* operation) { m_operation = operation; }
    virtual QLMMethod* GetOperation() { return m_operation; }
    virtual CString GetDeclarationText() { return CString(); }
    virtual CString GetDefinitionText() { return CString(); }
    // Empty without an operation; else its signature, "[guard]" and " / [action]".
    virtual CString GetLabel();
    // The guard and the action as the property page edits them: TRUE with the
    // record set, or FALSE with the error (the record keeps its text). The
    // operation's parameters are visible. When given, the type gets the
    // expression's type and the translated text the analysis's heading and
    // the C++ text (or the report).
    virtual BOOL AnalysePrecondition(const CString& text, CString& error, QLMType** type = nullptr,
                                     CString* translated = nullptr);
    virtual BOOL AnalysePostcondition(const CString& text, CString& error, QLMType** type = nullptr,
                                      CString* translated = nullptr);

    // The class that stores the transition (its stored owner), or null.
    QLMClass* GetOwnerClass();
    QLMState* GetSourceState();
    QLMState* GetTargetState();

private:
    SemanticInfoSlot m_postcondition;
    SemanticInfoSlot m_precondition;
    QLMMethod* m_operation = nullptr;
};

using QLMTransitionArray = CArray<QLMTransition*, QLMTransition*>;
