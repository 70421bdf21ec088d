#pragma once
// The model behind an object or interaction diagram: the instances of one
// scenario and the links between them, owned by a module.

#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/SCheckResult.h"

#include <string>
#include <unordered_map>

class QLMDialogObject;
class QLMInheritableType;
class QLMInstanceLink;
class QLMObject;
class QLMActor;
class QLMUseCase;

using QLMInstanceArray = CArray<QLMInstance*, QLMInstance*>;
using QLMInstanceLinkArray = CArray<QLMInstanceLink*, QLMInstanceLink*>;

class QLMObjectScenario : public QLMProjectEntity
{
    DECLARE_SERIAL(QLMObjectScenario)
public:
    explicit QLMObjectScenario(const CString& name = CString(), const CString& description = CString(),
                               QLMProjectEntity* owner = nullptr);
    ~QLMObjectScenario() override;

    CString GetPropertiesTitle() override { return "Scenario properties"; }
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // Any name: 1.
    BOOL Rename(const CString& name) override;
    int GetImage() override { return 10; }
    int GetSelectedImage() override { return 10; }
    // Each instance, then each link.
    int Check(SCheckResultArray& results) override;
    bool Accept(Visitor* visitor) override;
    void Serialize(CArchive& ar) override;

    // The instances and the links, both owned.
    virtual void AddInstance(QLMInstance* instance)
    {
        m_instances.Add(instance);
        ForgetDialogIndex();
    }
    virtual void RemoveInstance(QLMInstance* instance);
    virtual QLMInstance* FindInstanceByName(const CString& name);
    // A new array (never null) that the caller deletes.
    virtual QLMInstanceArray* FindInstancesByName(const CString& name);
    virtual QLMInstanceArray& GetInstances() { return m_instances; }
    virtual void AddLink(QLMInstanceLink* link) { m_links.Add(link); }
    virtual void RemoveLink(QLMInstanceLink* link);
    virtual QLMInstanceLink* FindLinkByName(const CString& name);
    virtual QLMInstanceLinkArray* FindLinksByName(const CString& name);
    virtual QLMInstanceLinkArray& GetLinks() { return m_links; }
    // Registers the instances, then the links, under their stored identifiers.
    virtual void RegisterContents();
    // Objects of the class lose it; the messages to them lose their operation.
    virtual void ForgetClass(QLMInheritableType* cls);
    // Its instantiated actors of that actor lose it.
    virtual void ForgetActor(QLMActor* actor);
    // A new array (the caller deletes it): the use cases of the owning
    // module's use-case model that this scenario realises.
    CArray<QLMUseCase*, QLMUseCase*>* GetRealisedUseCases();
    // The use cases of the owning module and every enclosing module's
    // use-case models that this scenario realises (what its deletion clears).
    CArray<QLMUseCase*, QLMUseCase*>* GetUseCasesNamingIt();
    // Paths that name the entity become "Undefined".
    virtual void ForgetPathText(QLMProjectEntity* entity);
    // Hands the undoable deletion to the command manager; without one it
    // leaves its module, deletes its instances and links and is freed: 1.
    virtual BOOL Delete();
    // A new object with the default object name (not registered).
    virtual QLMObject* AddNewObject();
    // One more than the messages on all its links.
    virtual int NextMessageNumber();
    // A new dialog ("Dialog") or control ("Control") object of that name
    // among the instances (not registered); null for any other kind.
    virtual QLMObject* AddResourceObject(const CString& name, const CString& kind);
    // The first dialog object among the instances with that resource
    // identifier, or null. Indexed: the index is rebuilt once after changes.
    QLMDialogObject* FindDialogObject(const CString& resourceId);
    // The instances or a resource identifier changed.
    void ForgetDialogIndex() { m_dialogIndexValid = false; }

    // "Object", "IA" or "Link" and the first number the scenario leaves free.
    CString MakeDefaultObjectName();
    CString MakeDefaultInstantiatedActorName();
    CString MakeDefaultLinkName();
    // The number of messages on all its links.
    int CountMessages();
    // Forgets a class, a path's entity: what a module hands its scenarios.
    void ForgetReferences(QLMProjectEntity* entity);

    static QLMObjectScenario* ReadObjectScenario(CArchive& ar);

private:
    QLMInstanceArray m_instances;
    QLMInstanceLinkArray m_links;
    std::unordered_map<std::string, QLMDialogObject*> m_dialogIndex;
    bool m_dialogIndexValid = false;
};

using QLMObjectScenarioArray = CArray<QLMObjectScenario*, QLMObjectScenario*>;
