#pragma once
// The model entities as automation objects. A proxy holds the entity's
// identifier and the project generation and looks the entity up through the
// project's index on every call; once the entity is gone (deleted, its
// project closed) or the identifier names an entity another interface
// serves, calls answer RPC_E_DISCONNECTED.

#include "quilma/kernel/QLMKernelId.h"
#include "quilma/shell/automation/CAutomationProxy.h"

class QLMProjectEntity;

// The dispatch interface that serves an entity.
enum class EntityFamily
{
    None, // no interface: inheritances, roles, the project itself ...
    BasicModule,
    ComposedModule,
    ModuleUse,
    SimpleClass,
    TemplateClass,
    InstantiatedClass,
    StandardType,
    FormalGeneric,
    Association,
    Attribute,
    Method,
    Parameter
};

EntityFamily FamilyOf(QLMProjectEntity* entity);

class CEntityProxy final : public CAutomationProxy
{
public:
    // The entity's object with one reference for the caller; null for no
    // entity and for one no interface serves.
    static IDispatch* ForEntity(QLMProjectEntity* entity);
    bool Alive() const override { return Entity() != nullptr; }
    // The entity while the proxy's project is open and holds it, else null.
    QLMProjectEntity* Entity() const;
    EntityFamily Family() const { return m_family; }
    const AFX_DISPMAP* GetDispatchMap() const override;
    // The member table of a family (None has none).
    static const AFX_DISPMAP* MapOf(EntityFamily family);

private:
    CEntityProxy(long handle, QLMKERNELID id, unsigned long generation, EntityFamily family);

    QLMKERNELID m_id;
    unsigned long m_generation;
    EntityFamily m_family;
};
