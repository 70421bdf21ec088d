#pragma once
// A project taken into the open project by an import: the file it came from,
// the project read from it (owned) and its item under the browser's
// "Libraries" item. Only the file name is archived.

#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMProjectEntity.h"

class QLMKernelInterface;

class QLMProjectLib : public QLMProjectEntity
{
    DECLARE_SERIAL(QLMProjectLib)
public:
    QLMProjectLib();
    QLMProjectLib(const CString& fileName, QLMProject* importedProject);
    // Frees the imported project.
    ~QLMProjectLib() override;

    // Sets the name and lists the entity under the browser's "Libraries"
    // item (made when missing); FALSE without a tree.
    BOOL Rename(const CString& name) override;
    // The project finds its libraries by name through an index told of this.
    void SetName(const CString& name) override;
    QLMProject* GetProject() override { return m_importedProject; }
    bool FindsProjectByOwners() const override { return false; }
    void Serialize(CArchive& ar) override;

    // Lists an imported entity under the entity's item.
    virtual void AddEntityToTree(QLMProjectEntity* entity);
    // Reads the file again and takes it in under this entity.
    virtual void Reload();
    virtual void SetImportedProject(QLMProject* project);
    virtual BOOL IsAttached() { return m_kernel != nullptr; }

    BOOL Attach(QLMKernelInterface* kernel);
    const CString& GetFileName() const { return m_fileName; }
    QLMTreeItem GetTreeItem() const { return m_treeItem; }

private:
    QLMProject* m_importedProject = nullptr;
    QLMKernelInterface* m_kernel = nullptr;
    CString m_fileName;
    QLMTreeItem m_treeItem = nullptr;
};
