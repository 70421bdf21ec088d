#pragma once
// Visitors over the model: one visit per model class. The base visits nothing
// below the object it is given and answers true; each concrete visitor decides
// which children it hands on by calling Accept on them.

class QLMRole;
class Library;
class LibraryManager;
class QLMTemplateClass;
class QLMInstanceLink;
class QLMInstance;
class QLMObjectScenario;
class QLMRelation;
class QLMUseCase;
class QLMActor;
class QLMUseCaseModule;
class QLMAssociationClass;
class QLMAssociationConstraint;
class QLMMethod;
class QLMAttribute;
class QLMTransition;
class QLMOrtogonalStateMachine;
class QLMConcreteState;
class QLMStandardType;
class QLMClassDiagram;
class QLMModuleDiagram;
class QLMTypeRelation;
class QLMInstantiatedClass;
class QLMClass;
class QLMBasicModule;
class QLMComposedModule;
class QLMModule;
class QLMProject;
class QLMProjectEntity;

class Visitor
{
public:
    virtual ~Visitor() = default;
};

class KernelVisitor : public Visitor
{
public:
    ~KernelVisitor() override = default;

    virtual bool VisitRole(QLMRole*) { return true; }
    virtual bool VisitLibrary(Library*) { return true; }
    virtual bool VisitLibraryManager(LibraryManager*) { return true; }
    virtual bool VisitTemplateClass(QLMTemplateClass*) { return true; }
    virtual bool VisitInstanceLink(QLMInstanceLink*) { return true; }
    virtual bool VisitInstance(QLMInstance*) { return true; }
    virtual bool VisitObjectScenario(QLMObjectScenario*) { return true; }
    virtual bool VisitRelation(QLMRelation*) { return true; }
    virtual bool VisitUseCase(QLMUseCase*) { return true; }
    virtual bool VisitActor(QLMActor*) { return true; }
    virtual bool VisitUseCaseModule(QLMUseCaseModule*) { return true; }
    virtual bool VisitAssociationClass(QLMAssociationClass*) { return true; }
    virtual bool VisitAssociationConstraint(QLMAssociationConstraint*) { return true; }
    virtual bool VisitMethod(QLMMethod*) { return true; }
    virtual bool VisitAttribute(QLMAttribute*) { return true; }
    virtual bool VisitTransition(QLMTransition*) { return true; }
    virtual bool VisitOrtogonalStateMachine(QLMOrtogonalStateMachine*) { return true; }
    virtual bool VisitConcreteState(QLMConcreteState*) { return true; }
    virtual bool VisitStandardType(QLMStandardType*) { return true; }
    virtual bool VisitClassDiagram(QLMClassDiagram*) { return true; }
    virtual bool VisitModuleDiagram(QLMModuleDiagram*) { return true; }
    virtual bool VisitTypeRelation(QLMTypeRelation*) { return true; }
    virtual bool VisitInstantiatedClass(QLMInstantiatedClass*) { return true; }
    virtual bool VisitClass(QLMClass*) { return true; }
    virtual bool VisitBasicModule(QLMBasicModule*) { return true; }
    virtual bool VisitComposedModule(QLMComposedModule*) { return true; }
    virtual bool VisitModule(QLMModule*) { return true; }
    virtual bool VisitProject(QLMProject*) { return true; }
    virtual bool VisitProjectEntity(QLMProjectEntity*) { return true; }
};

// The kernel visitor behind a visitor handed to an Accept; null for a visitor
// of another family, which then visits nothing.
inline KernelVisitor* AsKernelVisitor(Visitor* visitor)
{
    return dynamic_cast<KernelVisitor*>(visitor);
}
