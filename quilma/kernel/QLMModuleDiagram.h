#pragma once
// The entities that stand for a module's diagram: a module diagram in every
// composed module and a class diagram in every basic module, embedded in the
// module and archived inside it.

#include "quilma/kernel/QLMProjectEntity.h"

class QLMModuleDiagram : public QLMProjectEntity
{
    DECLARE_SERIAL(QLMModuleDiagram)
public:
    QLMModuleDiagram();

    int GetImage() override { return 31; }
    int GetSelectedImage() override { return 31; }
    bool Accept(Visitor* visitor) override;
    // Reading hands an entity with an identifier to the facade's loaded list.
    void Serialize(CArchive& ar) override;
    // Takes the identifier out of the project's registry and sets it to 0.
    virtual void UnregisterDiagramEntity();
};

class QLMClassDiagram : public QLMProjectEntity
{
    DECLARE_SERIAL(QLMClassDiagram)
public:
    QLMClassDiagram();

    int GetImage() override { return 30; }
    int GetSelectedImage() override { return 30; }
    bool Accept(Visitor* visitor) override;
    void Serialize(CArchive& ar) override;
    virtual void UnregisterDiagramEntity();
};
