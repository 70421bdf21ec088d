#pragma once
// A use case of a use-case model; it may name the object scenario that
// realises it (not owned).

#include "quilma/kernel/QLMDiagramEntity.h"

class QLMObjectScenario;
class QLMUseCaseModule;

class QLMUseCase : public QLMDiagramEntity
{
    DECLARE_SERIAL(QLMUseCase)
public:
    explicit QLMUseCase(const CString& name = CString(), const CString& description = CString(),
                        QLMProjectEntity* owner = nullptr);
    ~QLMUseCase() override;

    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // Any name: 1.
    BOOL Rename(const CString& name) override;
    void SetName(const CString& name) override;
    int GetImage() override { return 24; }
    int GetSelectedImage() override { return 24; }
    bool Accept(Visitor* visitor) override;
    // Its relations, then a warning without a scenario.
    int Check(SCheckResultArray& results) override;
    // Hands the undoable deletion to the command manager; without one it
    // deletes its relations, leaves its model and is freed. The AND of the
    // relation deletions.
    BOOL Delete() override;
    void Serialize(CArchive& ar) override;

    virtual void SetScenario(QLMObjectScenario* scenario) { m_scenario = scenario; }
    virtual QLMObjectScenario* GetScenario() { return m_scenario; }

    QLMUseCaseModule* GetUseCaseModule();
    // The "Scenario" choice of the property page: nothing when it is the
    // current one; otherwise the actors related to the use case are forgotten
    // in the old scenario, the new one is stored and the communications of
    // the use case lose their object. TRUE.
    BOOL ChooseScenario(QLMObjectScenario* scenario);
    // The scenarios the page offers: those of the owning module and, for a
    // composed module, of all its sub-modules, in tree order.
    CArray<QLMObjectScenario*, QLMObjectScenario*>* GetScenarioChoices();

private:
    QLMObjectScenario* m_scenario = nullptr;
};

using QLMUseCaseArray = CArray<QLMUseCase*, QLMUseCase*>;
