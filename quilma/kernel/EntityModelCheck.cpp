// The model check of the model elements ("Verify model"): each entity appends
// its own findings to the shared list and passes the list on to the entities
// it holds, so the findings follow the ownership tree. No check changes the
// model's entities (a module's cycle check orders its list, as code generation
// expects), and every check answers 0.

#include "quilma/kernel/QLMUseCaseModule.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMPseudoState.h"
#include "quilma/kernel/QLMSendClause.h"
#include "quilma/kernel/QLMAction.h"
#include "quilma/kernel/QLMStateVariable.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProjectLib.h"
#include "quilma/kernel/QLMProperty.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMTypeRelation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/GeneratedCodeCheck.h"

#include <algorithm>
#include <vector>

namespace
{

// The entities whose check is under way along the current path: a relation or
// an actual argument that leads back to one of them (only a damaged file can
// make such a ring) is passed over instead of being walked for ever.
thread_local std::vector<QLMProjectEntity*> checkPath;

void CheckOnce(QLMProjectEntity* entity, SCheckResultArray& results)
{
    if (entity == nullptr || std::find(checkPath.begin(), checkPath.end(), entity) != checkPath.end())
        return;
    checkPath.push_back(entity);
    entity->Check(results);
    checkPath.pop_back();
}

template <class T> void CheckEach(CArray<T*, T*>& list, SCheckResultArray& results)
{
    for (int i = 0; i < list.GetSize(); ++i)
    {
        if (list[i] != nullptr)
            list[i]->Check(results);
    }
}

// The relations attached to the entity, in list order.
void CheckRelations(QLMDiagramEntity* entity, SCheckResultArray& results)
{
    const bool entered = std::find(checkPath.begin(), checkPath.end(), entity) == checkPath.end();
    if (entered)
        checkPath.push_back(entity);
    QLMRelationArray& relations = entity->GetRelations();
    for (int i = 0; i < relations.GetSize(); ++i)
        CheckOnce(relations[i], results);
    if (entered)
        checkPath.pop_back();
}

// A named property typed "Undefined" is an error; the destructor ("~") and
// unnamed properties are never reported.
void CheckUndefinedType(QLMProperty* property, SCheckResultArray& results)
{
    const CString name = property->GetName();
    if (name.IsEmpty() || name == "~")
        return;
    QLMType* undefined = property->GetUndefinedType();
    if (undefined == nullptr || property->GetType() != undefined)
        return;
    QLMProjectEntity* owner = property->GetOwner();
    results.Add(SCheckResult(SCheckResult::kindError,
                             "Property " + name + " contained in " + (owner != nullptr ? owner->GetName() : CString()) +
                                 " has an undefined type",
                             0, property->GetId()));
}

void CheckModuleStep(QLMModule* module, SCheckResultArray& results)
{
    CheckRelations(module, results);
    module->CheckCycles(results);
    CheckEach(module->GetObjectScenarios(), results);
    if (QLMUseCaseModule* model = module->GetUseCaseModule())
        model->Check(results);
}

} // namespace

int QLMProject::Check(SCheckResultArray& results)
{
    CheckEach(GetProjectLibs(), results);
    CheckEach(GetDummyTypeArray(), results);
    if (GetRootModule() != nullptr)
        GetRootModule()->Check(results);
    return 0;
}

int QLMDiagramEntity::Check(SCheckResultArray& results)
{
    CheckRelations(this, results);
    return 0;
}

int QLMAssociation::Check(SCheckResultArray& results)
{
    CheckRelations(this, results);
    GetServerRole()->Check(results);
    GetClientRole()->Check(results);
    return 0;
}

int QLMModule::Check(SCheckResultArray& results)
{
    CheckModuleStep(this, results);
    return 0;
}

int QLMComposedModule::Check(SCheckResultArray& results)
{
    CheckModuleStep(this, results);
    CheckEach(GetSubModules(), results);
    CheckEach(GetModuleUses(), results);
    return 0;
}

int QLMBasicModule::Check(SCheckResultArray& results)
{
    CheckModuleStep(this, results);
    CheckEach(GetTypeRelations(), results);
    CheckEach(GetStandardTypes(), results);
    if (QLMDummyTypeArray* arguments = GetDummyTypes())
        CheckEach(*arguments, results);
    CheckEach(GetInstantiatedClasses(), results);
    CheckEach(GetClasses(), results);
    CheckEach(GetAssociationConstraints(), results);
    CheckEach(GetAppFrameworkClasses(), results);
    CheckEach(GetAssociationClasses(), results);
    return 0;
}

int QLMInheritableType::Check(SCheckResultArray& results)
{
    CheckRelations(this, results);
    CheckEach(GetInheritedMembers(), results);
    return 0;
}

int QLMClass::Check(SCheckResultArray& results)
{
    CheckRelations(this, results);
    // What code generation cannot write as the class stands.
    GeneratedCodeCheck::CheckClassesNeededWhole(this, results);
    GeneratedCodeCheck::CheckInvariant(this, results);
    // The inherited members as they were last rebuilt.
    CheckEach(GetInheritedMembers(), results);
    CheckEach(GetConstructors(), results);
    CheckEach(GetTransitions(), results);
    CheckEach(GetAttributes(), results);
    CheckEach(GetMethods(), results);
    if (GetTopState() != nullptr)
        GetTopState()->Check(results);
    if (GetDestructor() != nullptr)
        GetDestructor()->Check(results);
    return 0;
}

int QLMTemplateClass::Check(SCheckResultArray& results)
{
    QLMClass::Check(results);
    CheckEach(GetFormalArguments(), results);
    return 0;
}

int QLMInstantiatedClass::Check(SCheckResultArray& results)
{
    CheckRelations(this, results);
    CheckEach(GetInheritedMembers(), results);
    QLMTypeArray& arguments = GetActualArguments();
    for (int i = 0; i < arguments.GetSize(); ++i)
        CheckOnce(arguments[i], results);
    CheckEach(GetVisibleMemberList(), results);
    return 0;
}

int QLMProperty::Check(SCheckResultArray& results)
{
    CheckUndefinedType(this, results);
    return 0;
}

int QLMMember::Check(SCheckResultArray& results)
{
    CheckUndefinedType(this, results);
    if (auto* method = dynamic_cast<QLMMethod*>(this))
        GeneratedCodeCheck::CheckConditions(method, results);
    CheckEach(GetParameters(), results);
    return 0;
}

int QLMState::Check(SCheckResultArray& results)
{
    CheckRelations(this, results);
    return 0;
}

int QLMPseudoState::Check(SCheckResultArray& results)
{
    CheckRelations(this, results);
    return 0;
}

// Depth first without recursion (charts nest deep): each state's own part,
// then the states of its regions in order, as the regions would pass it on.
int QLMConcreteState::Check(SCheckResultArray& results)
{
    ForEachInside([&results](QLMState* state) {
        auto* concrete = dynamic_cast<QLMConcreteState*>(state);
        if (concrete == nullptr)
        {
            state->Check(results);
            return true;
        }
        CheckRelations(concrete, results);
        CheckEach(concrete->GetAllowedMessages(), results);
        CheckEach(concrete->GetVariables(), results);
        CheckEach(concrete->GetEntryMessages(), results);
        CheckEach(concrete->GetExitMessages(), results);
        return true;
    });
    return 0;
}

int QLMOrtogonalStateMachine::Check(SCheckResultArray& results)
{
    CheckEach(GetStates(), results);
    return 0;
}

int QLMTransition::Check(SCheckResultArray& results)
{
    CheckRelations(this, results);
    return 0;
}

int QLMTransitionEffect::Check(SCheckResultArray& /*results*/)
{
    return 0;
}

int QLMAction::Check(SCheckResultArray& /*results*/)
{
    return 0;
}

int QLMSendClause::Check(SCheckResultArray& /*results*/)
{
    return 0;
}
