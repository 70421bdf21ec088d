#pragma once
// The base of every command that adds something to the model or to a
// diagram. The constructor builds the new entity (and, with add shape, its
// symbol) as objects nobody knows yet; Execute links them into the model,
// the identifier registry, the browser and the document; Unexecute unlinks
// them without destroying them, so redo re-inserts the very same objects
// under the same identifiers.
//
// Ownership: while the command is not done it owns the entity of its entity
// field and the symbol of its graphic-object field and frees both (the
// entity first) when it is freed; while done the model and the document own
// them and the command frees nothing.

#include "quilma/commands/CmdCommand.h"
#include "quilma/kernel/QLMKernelId.h"

class IGraficDoc;
class QLMProject;

class CmdNew : public CmdCommand
{
public:
    // No document, add shape 0.
    CmdNew() = default;
    CmdNew(IGraficDoc* document, int addShape) : m_document(document), m_addShape(addShape) {}
    ~CmdNew() override;

    IGraficDoc* GetDocument() const { return m_document; }
    int GetAddShape() const { return m_addShape; }

protected:
    // The open project (null: none).
    static QLMProject* Project();
    // The entity the document's diagram shows (its module); null without one.
    QLMProjectEntity* DiagramEntity() const;
    // RegisterEntity (UnregisterEntity) of the open project.
    static QLMKERNELID Register(QLMProjectEntity* entity);
    static void Unregister(QLMProjectEntity* entity);
    // With add shape and views updated: every view of the document is
    // updated (hint 0) and the overview pane invalidated.
    void Redraw();
    // The document's views and the overview pane, whatever add shape says.
    void RedrawDocument();
    // Frees an object the command owns, through the reclaimer.
    static void FreeOwned(const void* object);

    IGraficDoc* m_document = nullptr;
    int m_addShape = 0;
};
