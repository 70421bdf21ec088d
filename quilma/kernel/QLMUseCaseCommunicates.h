#pragma once
// A communication between an actor and a use case (either may be the
// source), with its direction and the object of the use case's scenario
// that stands for the actor's interface (referred to, not owned).

#include "quilma/kernel/QLMUseCaseRelation.h"

class QLMActor;
class QLMObject;
class QLMUseCase;

class QLMUseCaseCommunicates : public QLMRelation
{
    DECLARE_SERIAL(QLMUseCaseCommunicates)
public:
    // "Navigation" values; none is chosen at construction.
    enum Navigation
    {
        navigationNone = 0,
        navigationActorToUseCase = 1,
        navigationUseCaseToActor = 2,
        navigationBidirectional = 3,
    };

    explicit QLMUseCaseCommunicates(const CString& name = CString(), const CString& description = CString(),
                                    QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    void SetName(const CString& name) override;
    int GetImage() override { return 26; }
    int GetSelectedImage() override { return 26; }
    // Hands the undoable deletion to the command manager; without one the
    // actor is forgotten in the scenarios, the relation leaves its model and
    // both ends and is freed: TRUE.
    BOOL Delete() override;
    void Serialize(CArchive& ar) override;

    virtual void SetObject(QLMObject* object) { m_object = object; }
    virtual QLMObject* GetObject() { return m_object; }
    virtual void SetNavigation(int navigation) { m_navigation = navigation; }
    virtual int GetNavigation() { return m_navigation; }

    // The source when it is a use case, else the target.
    QLMUseCase* GetUseCase();
    // The source when it is an actor, else the target.
    QLMActor* GetActor();

private:
    QLMObject* m_object = nullptr;
    int m_navigation = navigationNone;
};
