#pragma once
// What the headless kernel calls of the windows and of subsystems that sit
// above it. The application installs the implementations at start-up (through
// QLMKernelInterface); tests install recording fakes. Each interface holds
// exactly the operations the kernel calls.

#include "quilma/kernel/QLMKernelId.h"

class CObiectGrafic;
class QLMProjectEntity;
class Stereotype;

// An item of the project browser tree, opaque to the kernel.
using QLMTreeItem = void*;

// The project browser tree (the browser's CProjectList).
class IProjectList
{
public:
    virtual ~IProjectList() = default;
    // Inserts the entity's item under its parent's item (0 is ignored).
    virtual void Append(QLMKERNELID id) = 0;
    // Re-reads name, image and parent of the entity's item.
    virtual void Update(QLMKERNELID id) = 0;
    // Deletes the entity's item.
    virtual void Delete(QLMKERNELID id) = 0;
    // Empties the tree.
    virtual void DeleteAllItems() = 0;
    // The tree's root item (null for an empty tree).
    virtual QLMTreeItem GetRootItem() = 0;
    // Searches from start, recursively, for the item whose data is the id.
    virtual BOOL FindItem(QLMTreeItem start, QLMKERNELID id, QLMTreeItem& found) = 0;
};

// The open libraries (the application's LibraryManager).
class ILibraryManager
{
public:
    virtual ~ILibraryManager() = default;
    // The entity of the library whose project number is the identifier's high
    // byte, asked of that library's project; null when no library has it.
    virtual QLMProjectEntity* FindLibraryForId(QLMKERNELID id) = 0;
};

// The application object, its main frame and the open diagram documents.
class IKernelApplication
{
public:
    virtual ~IKernelApplication() = default;
    // The first symbol over all open diagram documents that shows the entity
    // (CQuilmaApp::FindSymbol); null when none does.
    virtual CObiectGrafic* FindSymbol(QLMKERNELID id) = 0;
    // Copies the stereotype's drawing settings onto the symbol's settings,
    // the copy chosen by the kind of the symbol's settings object.
    virtual void CopyStereotypeSettings(CObiectGrafic* symbol, Stereotype* stereotype) = 0;
    // Marks every open diagram document that shows the entity as modified and
    // updates its views.
    virtual void UpdateEntityDocuments(QLMKERNELID id) = 0;
};
