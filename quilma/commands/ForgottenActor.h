#pragma once
// The actor instances that lose their actor when an actor or a communication
// goes (in the scenarios of the model's use cases), and get it back on undo.

#include <vector>

class QLMActor;
class QLMInstantiatedActor;
class QLMUseCaseModule;

class ForgottenActor
{
public:
    // The instances of the actor in the scenarios of the model's use cases
    // lose it.
    void Forget(QLMUseCaseModule* model, QLMActor* actor);
    void Restore();

private:
    QLMActor* m_actor = nullptr;
    std::vector<QLMInstantiatedActor*> m_instances;
};
