#pragma once
// A module's use-case model: its actors, its use cases and the relations
// between them (actor inheritance, communication, extension, inclusion),
// all three lists owned.

#include "quilma/kernel/NamedListIndex.h"
#include "quilma/kernel/NumberedListIndex.h"
#include "quilma/kernel/QLMDiagramEntity.h"

class QLMActor;
class QLMModule;
class QLMType;
class QLMUseCase;

using QLMActorArray = CArray<QLMActor*, QLMActor*>;
using QLMUseCaseArray = CArray<QLMUseCase*, QLMUseCase*>;
using QLMTypeArray = CArray<QLMType*, QLMType*>;

class QLMUseCaseModule : public QLMDiagramEntity
{
    DECLARE_SERIAL(QLMUseCaseModule)
public:
    explicit QLMUseCaseModule(const CString& name = CString(), const CString& description = CString(),
                              QLMProjectEntity* owner = nullptr);
    // Frees the relations, then the actors, then the use cases.
    ~QLMUseCaseModule() override;

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // Any name: 1.
    BOOL Rename(const CString& name) override;
    int GetImage() override { return 27; }
    int GetSelectedImage() override { return 27; }
    bool Accept(Visitor* visitor) override;
    // Its relations step, each actor, each use case, each relation of its list.
    int Check(SCheckResultArray& results) override;
    QLMIdArray* GetContents() override;
    // The actors' interface methods and their parameters typed "Undefined"
    // take the visible type their future type names.
    void RebindUndefinedTypes() override;
    void Serialize(CArchive& ar) override;

    // ---- the three owned lists
    virtual int AddActor(QLMActor* actor);
    // Removes every occurrence; the actor is not freed.
    virtual void RemoveActor(QLMActor* actor);
    virtual QLMActor* FindActor(const CString& name);
    // A new array (never null) that the caller deletes.
    virtual QLMActorArray* FindActors(const CString& name);
    virtual QLMActorArray& GetActors() { return m_actors; }
    virtual int AddUseCase(QLMUseCase* useCase);
    virtual void RemoveUseCase(QLMUseCase* useCase);
    virtual QLMUseCase* FindUseCase(const CString& name);
    virtual QLMUseCaseArray* FindUseCases(const CString& name);
    virtual QLMUseCaseArray& GetUseCases() { return m_useCases; }
    // The use-case relations of all four kinds (not the entity's own relation
    // list, which holds the relations attached to it).
    virtual int AddModuleRelation(QLMRelation* relation);
    virtual void RemoveModuleRelation(QLMRelation* relation);
    virtual QLMRelation* FindModuleRelation(const CString& name);
    virtual QLMRelationArray* FindModuleRelations(const CString& name);
    virtual QLMRelationArray& GetModuleRelations() { return m_relations; }

    // The instantiated actors of that actor, in the scenarios of the use
    // cases, lose their actor.
    virtual void ForgetActorInScenarios(QLMActor* actor);
    // The actors' interface methods forget a type about to go (any other
    // entity changes nothing).
    virtual void TypeDeleted(QLMProjectEntity* type);
    // Registers the actors, the use cases and the relations under their
    // stored identifiers.
    virtual void RegisterContents();

    // An entity about to go: a type leaves the interface methods, a scenario
    // the use cases it realises, an object the communications naming it.
    void ForgetReferences(QLMProjectEntity* entity);
    // The model and everything it holds leave the registry.
    void UnregisterContents();

    // The module that owns this model, or null.
    QLMModule* GetOwnerModule();
    // A new array (the caller deletes it): the concrete classes of the owning
    // module's subtree, then the standard types of the project's basic types.
    QLMTypeArray* GetVisibleTypes();

    // Default names: the prefix and the lowest number from 1 not in use.
    CString MakeDefaultUseCaseName();
    CString MakeDefaultActorName();
    CString MakeDefaultCommunicatesName();
    CString MakeDefaultExtendsName();
    CString MakeDefaultIncludeName();
    CString MakeDefaultInheritanceName();

    // A model read from a file is whole: each element names this model as
    // its owner and stands in one list once; each relation joins two
    // elements of this model that list it, and each element lists only
    // relations of this model that end at it.
    bool IsConsistent();

private:
    QLMActorArray m_actors;
    QLMUseCaseArray m_useCases;
    QLMRelationArray m_relations;
    NamedListIndex<QLMActor> m_actorNames;
    NamedListIndex<QLMUseCase> m_useCaseNames;
    NamedListIndex<QLMRelation> m_relationNames;
    NumberedListIndex<QLMActor> m_actorNumbers;
    NumberedListIndex<QLMUseCase> m_useCaseNumbers;
    NumberedListIndex<QLMRelation> m_relationNumbers;
};
