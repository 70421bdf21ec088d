#pragma once
// The clean-up of module uses when model elements go: each type relation of a
// deletion releases the module-use reference it holds once, and the use that
// loses its last reference goes with its symbol on the module diagram of the
// composed module that owns it. The same class serves a type that stops
// using another (a type's ReleaseUse). One deleter serves one deletion.

#include "framework/core/Collections.h"
#include "quilma/kernel/QLMKernelId.h"

class CGraficDoc;
class CObiectGrafic;
class QLMModule;
class QLMProject;
class QLMProjectEntity;

class ObjectDeleter
{
public:
    ObjectDeleter() = default;
    ObjectDeleter(const ObjectDeleter&) = delete;
    ObjectDeleter& operator=(const ObjectDeleter&) = delete;

    // The use's symbol on the open diagram of the composed module, or null;
    // the diagram's document is kept for DeleteShapes.
    CObiectGrafic* FindModuleView(QLMKERNELID composedModule, QLMKERNELID use);
    // Deletes the entity's symbol from the document found last, undoably.
    void DeleteShapes(QLMKERNELID id);
    // Releases the module-use references of the entity and, for a type, of
    // each of its relations.
    void RemoveTypeRelations(QLMKERNELID id);
    // Releases the reference one type relation holds (once per deletion).
    void ReleaseRelationUse(QLMProjectEntity* entity);
    // The same release for a user that stops using a type.
    void RemoveModuleUse(QLMProjectEntity* user, QLMProjectEntity* type);
    // Shows the project's pending message, if any, and empties it.
    static void ShowPendingMessage(QLMProject* project);

    CGraficDoc* GetDocument() const { return m_document; }

private:
    // The client module has released its last reference on the server: the
    // use between them goes, with its symbol, unless the symbol is part of
    // the deletion in progress. Without an open diagram the use is detached
    // and leaves the project (the reclaimer keeps it while commands may hold it).
    void RemoveUseOf(QLMModule* client, QLMModule* server);

    CMap<QLMKERNELID, QLMKERNELID, int, int> m_handled{10};
    CGraficDoc* m_document = nullptr;
};
