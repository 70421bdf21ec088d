/*
 * Keeps an imported project together with its file name and shows its entities in the browser
 * tree. A kernel must be attached first, then Rename makes the library's tree item, and only then
 * can AddEntityToTree put entities under it. The open project's item map links those child items
 * to this entity, and Rename clears these links before it replaces the item. Reload reads the same
 * file again and passes this entity to the import.
 */
#include "quilma/kernel/QLMProjectLib.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/CQLMKernelInterfaceImport.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/NamedListIndex.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"

#include <iterator>

IMPLEMENT_SERIAL(QLMProjectLib, QLMProjectEntity, VERSIONABLE_SCHEMA | 37)

QLMProjectLib::QLMProjectLib() = default;

// Takes ownership of the imported project, which the destructor hands to the garbage collector.
QLMProjectLib::QLMProjectLib(const CString& fileName, QLMProject* importedProject)
    : m_importedProject(importedProject), m_fileName(fileName)
{
    ASSERT(!fileName.IsEmpty());
}

QLMProjectLib::~QLMProjectLib()
{
    if (m_importedProject != nullptr)
    {
        // The member is cleared before the project is freed, so GetProject answers null to
        // anything that asks during the freeing.
        QLMProject* project = m_importedProject;
        m_importedProject = nullptr;
        GarbageCollector::GetInstance()->Free(project);
    }
}

void QLMProjectLib::SetImportedProject(QLMProject* project)
{
    if (project == m_importedProject)
        return;
    // A reload replaces the project read before; it stays with the
    // reclaimer, since a command may still hold one of its classes.
    m_importedProject = project;
}

BOOL QLMProjectLib::Attach(QLMKernelInterface* kernel)
{
    // A null kernel detaches the entity, and the answer is then FALSE.
    m_kernel = kernel;
    return IsAttached();
}

void QLMProjectLib::SetName(const CString& name)
{
    // The name is stored before the index is told, so a lookup that follows the notice sees the
    // new name.
    QLMProjectEntity::SetName(name);
    NamedListIndexNames::Changed();
}

BOOL QLMProjectLib::Rename(const CString& name)
{
    ASSERT(IsAttached());
    if (!IsAttached())
        return FALSE;
    // The name changes before the tree is looked up, so a FALSE answer for a missing tree still
    // leaves the new name in force.
    SetName(name);
    IProjectList* tree = m_kernel->GetTreeLink().GetTree();
    QLMProject* open = m_kernel->GetProject();
    if (tree == nullptr || open == nullptr)
        return FALSE;
    // A reload lists the entity afresh: its old item goes with its children.
    if (m_treeItem != nullptr)
    {
        // Entries are removed by value, since one library has an entry for each child item. They
        // go before the items are deleted, so the map keeps no handle of a deleted item.
        auto& items = open->GetItemMap();
        for (auto it = items.begin(); it != items.end();)
            it = it->second == this ? items.erase(it) : std::next(it);
        tree->DeleteItem(m_treeItem);
        m_treeItem = nullptr;
    }
    // The "Libraries" item follows the root module's item at the top level.
    QLMTreeItem libraries = nullptr;
    QLMComposedModule* root = open->GetRootModule();
    QLMTreeItem item = root != nullptr ? m_kernel->GetTreeLink().FindItem(root->GetId()) : nullptr;
    for (; item != nullptr && libraries == nullptr; item = tree->GetNextSiblingItem(item))
    {
        if (tree->GetItemText(item) == "Libraries")
            libraries = item;
    }
    if (libraries == nullptr)
    {
        libraries = tree->InsertItem(nullptr, "Libraries", 0, 1, FALSE);
        if (libraries != nullptr)
            tree->SetItemData(libraries, 0);
    }
    if (libraries == nullptr)
        return FALSE;
    m_treeItem = tree->InsertItem(libraries, name, 0, 1, FALSE);
    return m_treeItem != nullptr;
}

void QLMProjectLib::AddEntityToTree(QLMProjectEntity* entity)
{
    ASSERT(entity != nullptr);
    IProjectList* tree = m_kernel != nullptr ? m_kernel->GetTreeLink().GetTree() : nullptr;
    // Without a browser tree there is no library item to add to.
    if (entity == nullptr || tree == nullptr)
        return;
    ASSERT(m_treeItem != nullptr);
    if (m_treeItem == nullptr)
        return;
    QLMTreeItem item = tree->InsertItem(m_treeItem, entity->GetName(), entity->GetImage(),
                                        entity->GetSelectedImage(), FALSE);
    if (item == nullptr)
        return;
    tree->SetItemData(item, entity->GetId());
    if (QLMProject* open = m_kernel->GetProject())
        open->GetItemMap()[item] = this;
}

void QLMProjectLib::Reload()
{
    ASSERT(IsAttached());
    if (!IsAttached())
        return;
    CQLMKernelInterfaceImport import(m_kernel, m_fileName);
    import.Run(this);
}

void QLMProjectLib::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The project, kernel and tree item are not stored, so an entity just read is unattached.
        // Reading and writing must keep to this single string.
        ar << m_fileName;
        return;
    }
    ar >> m_fileName;
}
