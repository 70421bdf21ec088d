/*
 * Puts the kernel's model classes into the framework's class registry, so that an object stored in
 * an archive can be created from its class name. The function first hands over to the properties
 * registration, then passes four groups of runtime classes to AfxRegisterClasses: the model
 * itself, libraries with their delegates, scenarios, and use cases. Nothing is returned and no
 * state is kept here; the effect lies in the registry alone. The call therefore has to come before
 * the first archive is read.
 */
#include "quilma/kernel/KernelRegistration.h"

#include "framework/core/CObject.h"
#include "quilma/kernel/CDiskFile.h"
#include "quilma/kernel/ClassDelegateLink.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMGenericDerivation.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMLibraryCollector.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMProjectLib.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSimpleClassDelegate.h"
#include "quilma/kernel/QLMTemplateClassDelegate.h"
#include "quilma/kernel/QLMInstantiatedClassDelegate.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMNonTypeActualParameter.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMStateVariable.h"
#include "quilma/kernel/QLMSubdomainType.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/PropertiesRegistration.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMActorInheritance.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"
#include "quilma/kernel/QLMUseCaseExtends.h"
#include "quilma/kernel/QLMUseCaseInclude.h"
#include "quilma/kernel/QLMUseCaseModule.h"

// Creation by name works from what has been registered, so a new kernel class that is stored in
// archives needs a RUNTIME_CLASS line in one of these lists and its header among the includes. The
// grouping is for the reader: all four lists go to the same function, and no class appears in two
// of them.
void QLMRegisterKernelClasses()
{
    // The property classes have a registration function of their own. Calling it from here means
    // that start-up code needs one call for both sets.
    QLMRegisterPropertiesClasses();
    // RUNTIME_CLASS yields a pointer to the class's static runtime record, so no model object is
    // constructed here. The named type must carry the framework's runtime-class declaration,
    // otherwise its line does not compile.
    AfxRegisterClasses({
        RUNTIME_CLASS(QLMProject),
        RUNTIME_CLASS(QLMRelation),
        RUNTIME_CLASS(QLMSemanticInfo),
        RUNTIME_CLASS(QLMComposedModule),
        RUNTIME_CLASS(QLMBasicModule),
        RUNTIME_CLASS(QLMModuleDiagram),
        RUNTIME_CLASS(QLMClassDiagram),
        RUNTIME_CLASS(QLMStandardType),
        RUNTIME_CLASS(QLMEnumeratedType),
        RUNTIME_CLASS(QLMSubdomainType),
        RUNTIME_CLASS(QLMDummyType),
        RUNTIME_CLASS(QLMSimpleClass),
        RUNTIME_CLASS(QLMProperty),
        RUNTIME_CLASS(QLMMember),
        RUNTIME_CLASS(QLMAttribute),
        RUNTIME_CLASS(QLMMethod),
        RUNTIME_CLASS(QLMParameter),
        RUNTIME_CLASS(QLMStateVariable),
        RUNTIME_CLASS(QLMNonTypeActualParameter),
        RUNTIME_CLASS(QLMTypeRelation),
        RUNTIME_CLASS(QLMInheritance),
        RUNTIME_CLASS(QLMGenericDerivation),
        RUNTIME_CLASS(QLMAssociation),
        RUNTIME_CLASS(QLMRole),
        RUNTIME_CLASS(QLMAssociationClass),
        RUNTIME_CLASS(QLMAssociationConstraint),
        RUNTIME_CLASS(QLMModuleUse),
        RUNTIME_CLASS(QLMTemplateClass),
        RUNTIME_CLASS(QLMInstantiatedClass),
    });
    // Libraries, delegates, project libraries and the diagram-file list.
    AfxRegisterClasses({
        RUNTIME_CLASS(QLMLibraryCollector),
        RUNTIME_CLASS(ClassDelegateLink),
        RUNTIME_CLASS(QLMSimpleClassDelegate),
        RUNTIME_CLASS(QLMTemplateClassDelegate),
        RUNTIME_CLASS(QLMInstantiatedClassDelegate),
        RUNTIME_CLASS(QLMProjectLib),
        RUNTIME_CLASS(CDiskFile),
    });
    // Scenarios, their objects, links and messages.
    AfxRegisterClasses({
        RUNTIME_CLASS(QLMObjectScenario),
        RUNTIME_CLASS(QLMObject),
        RUNTIME_CLASS(QLMInstanceLink),
        RUNTIME_CLASS(QLMMessage),
    });
    // Use-case models, their elements and the actor instances of scenarios.
    AfxRegisterClasses({
        RUNTIME_CLASS(QLMUseCaseModule),
        RUNTIME_CLASS(QLMUseCase),
        RUNTIME_CLASS(QLMActor),
        RUNTIME_CLASS(QLMInstantiatedActor),
        RUNTIME_CLASS(QLMActorInheritance),
        RUNTIME_CLASS(QLMUseCaseCommunicates),
        RUNTIME_CLASS(QLMUseCaseExtends),
        RUNTIME_CLASS(QLMUseCaseInclude),
    });
}
