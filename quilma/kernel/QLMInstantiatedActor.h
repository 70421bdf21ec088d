#pragma once
// An actor instance of an object scenario: the actor it plays is referred
// to, not owned (null: "Undefined").

#include "quilma/kernel/QLMDiagramEntity.h"

class QLMActor;

class QLMInstantiatedActor : public QLMInstance
{
    DECLARE_SERIAL(QLMInstantiatedActor)
public:
    explicit QLMInstantiatedActor(const CString& name = CString(), const CString& description = CString(),
                                  QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    CString GetPropertiesTitle() override { return "Actor properties"; }
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // Any name: 1.
    BOOL Rename(const CString& name) override;
    int GetImage() override { return 23; }
    int GetSelectedImage() override { return 23; }
    // Its relations step, then a warning when it plays no actor.
    int Check(SCheckResultArray& results) override;
    void Serialize(CArchive& ar) override;

    virtual void SetActor(QLMActor* actor) { m_actor = actor; }
    virtual QLMActor* GetActor() { return m_actor; }

    // The actor's name, or "Unknown".
    CString GetActorNameText();
    // The "Actor" choices: the actors at either end of a relation of a use
    // case the scenario realises, each once, in order of first appearance
    // (a new array the caller deletes; "Undefined" is not in it).
    CArray<QLMActor*, QLMActor*>* GetActorChoices();

private:
    QLMActor* m_actor = nullptr;
};
