#pragma once
// The one facade through which the user interface, the commands, the dialogs,
// the code generator, the importers and automation reach the model. The
// application owns exactly one; the kernel reaches it through
// GetKernelInterface().

#include "framework/core/Collections.h"
#include "framework/core/CString.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMProjectEntity.h"

class CArchive;
class QLMProject;

// The browser-tree link: the tree the browser attached, or none. Without a
// tree every operation does nothing.
class ProjectTreeLink
{
public:
    void SetTree(IProjectList* tree) { m_tree = tree; }
    IProjectList* GetTree() const { return m_tree; }
    void Append(QLMKERNELID id);
    void Update(QLMKERNELID id, BOOL flag = TRUE);
    void RemoveItem(QLMKERNELID id);
    // The item of the entity, searched from the tree's root; null without one.
    QLMTreeItem FindItem(QLMKERNELID id);
    void Clear();

private:
    IProjectList* m_tree = nullptr;
};

class QLMKernelInterface final
{
public:
    // The first facade made becomes the one the kernel reaches.
    QLMKernelInterface();
    // Frees the current project and then whatever the reclaimer still owns.
    ~QLMKernelInterface();
    QLMKernelInterface(const QLMKernelInterface&) = delete;
    QLMKernelInterface& operator=(const QLMKernelInterface&) = delete;

    virtual void SetProjectDir(CString dir) { m_projectDir = dir; }
    virtual CString GetProjectDir() { return m_projectDir; }
    virtual void SetProjectName(CString name) { m_projectName = name; }
    virtual CString GetProjectName() { return m_projectName; }
    virtual void SetVersion(CString version) { m_version = version; }
    virtual CString GetVersion() { return m_version; }
    virtual void SetMfcProject(int flag) { m_mfcProject = flag; }
    virtual int IsMfcProject() { return m_mfcProject; }
    virtual void SetInvariantMode(int mode) { m_invariantMode = mode; }
    virtual int GetInvariantMode() { return m_invariantMode; }
    virtual void SetBuildKind(int kind) { m_buildKind = kind; }
    virtual int GetBuildKind() { return m_buildKind; }

    // ---- the project lifecycle
    // Closes the open project, then (element 0 "new") makes a project named
    // by element 1 with its root module "MainModule"; 0 otherwise.
    QLMKERNELID NewProject(CStringArray& arguments);
    // Empties the browser tree and frees the open project at once.
    void CloseProject();
    // The version text "0.9.2.8" and the project.
    void StoreProject(CArchive& ar);
    // Closes the open project, reads the version text and a project, builds
    // the browser tree and links the libraries. A file that fails to read
    // leaves no project and nothing of it behind, and its archive exception
    // goes on to the caller; FALSE when the libraries cannot be linked.
    BOOL LoadProject(CArchive& ar);

    QLMKERNELID GetProjectId();
    QLMKERNELID GetRootModule();
    // A new array (the caller deletes it): the project's identifiers, then
    // those of every open library.
    QLMIdArray* GetAllIds();
    QLMKERNELID FindPredefinedTypesLibrary();

    // ---- the current project and the registry's entry points
    QLMProject* GetProject() const { return m_project; }
    // Makes a project the current one without freeing the one before
    // (project containers swap projects in and out with it).
    void SetCurrentProject(QLMProject* project) { m_project = project; }
    QLMProjectEntity* GetEntity(QLMKERNELID id);
    QLMKERNELID GetEntityId(QLMProjectEntity* entity);
    // The current project's identifier list; null without a project.
    QLMIdArray* GetIdList();
    ProjectTreeLink& GetTreeLink() { return m_treeLink; }
    void SetTreeLink(IProjectList* tree) { m_treeLink.SetTree(tree); }

    // The entity's name; empty for an identifier that names no entity.
    CString GetName(QLMKERNELID id);

    // ---- the loaded-entity list of a project read
    void AddLoadedEntity(QLMProjectEntity* entity);
    void ClearLoadedEntities();
    void RegisterLoadedEntities();
    CObList& GetLoadedEntities() { return m_loadedEntities; }

    // ---- what the kernel calls of the application (installed at start-up)
    void SetApplication(IKernelApplication* application) { m_application = application; }
    IKernelApplication* GetApplication() const { return m_application; }
    void SetLibraryManager(ILibraryManager* manager) { m_libraryManager = manager; }
    ILibraryManager* GetLibraryManager() const { return m_libraryManager; }

private:
    CString m_projectDir;
    CString m_projectName;
    CString m_version = "0.9.1.2";
    int m_mfcProject = 0;
    int m_invariantMode = 1;
    int m_buildKind = 0;
    ProjectTreeLink m_treeLink;
    QLMProject* m_project = nullptr;
    CObList m_loadedEntities{10};
    IKernelApplication* m_application = nullptr;
    ILibraryManager* m_libraryManager = nullptr;
};

// The application's facade, or null while there is none.
QLMKernelInterface* GetKernelInterface();
// Installs the facade the kernel reaches (null: none). A facade installs
// itself when it is made and none is installed.
void SetKernelInterface(QLMKernelInterface* kernel);

// The framework's string comparison of the names of two entities named by
// identifier (negative, 0 or positive).
int CompareEntityNames(QLMKERNELID a, QLMKERNELID b);
