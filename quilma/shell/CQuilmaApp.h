#pragma once
// Quilma's application object: it owns the model facade, the command
// manager, the project and library managers, the properties controller and
// the diagram-file list of the open project; it runs start-up and shut-down,
// keeps the ten document templates, and carries the project commands (new,
// open, save, close), undo and redo, and the services through which the
// diagrams reach each other.

#include "framework/core/CString.h"
#include "framework/core/Collections.h"
#include "framework/core/FileReplace.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/CommonDialogs.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/ProjectIdPool.h"
#include "quilma/kernel/ProjectManager.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/CPropertiesObject.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CCmdUI;
class CCommandLineInfo;
class CDiskFile;
class CDocTemplate;
class CGraficDoc;
class CObiectGrafic;
class CQuilmaAppFactory;
class CQuilmaDocManager;
class CView;
class QuilmaPorts;
enum class BrowseClasses;
struct BrowseImportResult;
class VxlNode;

class CQuilmaApp : public CWinApp
{
    DECLARE_DYNAMIC(CQuilmaApp)
public:
    CQuilmaApp();
    ~CQuilmaApp() override;

    // ---- start-up and shut-down
    // The start-up sequence; FALSE ends the program.
    BOOL InitInstance() override;
    // The program's exit status: 1 after a start that failed.
    int ExitInstance() override;
    // Commands 25001-25050 belong to add-ins: consumed here, always enabled.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Closes the project first (asking to save); FALSE keeps the program running.
    BOOL SaveAllModified() override;
    // The command line acted on: a ".prj" opens, another file opens the first
    // "*.prj" of the start folder, none runs New Project.
    BOOL ProcessCommandLine(CCommandLineInfo& info);
    BOOL IsLiveDrag() const { return m_liveDrag; }
    // The folder the program started in (never changed); ends without "/".
    const CString& GetStartFolder() const { return m_startFolder; }

    // ---- documents and the diagram-file list
    void RegisterDocTemplates();
    // The template at the position (0 module, 1 class, 2 state, 3 object,
    // 4-8 source texts, 9 use case), null when there is none.
    CDocTemplate* GetDocTemplateAt(int position) const;
    CDocTemplate* GetBestDocTemplate(LPCTSTR lpszPath);
    // A project path opens the project (after closing the open one) and
    // hands out no document; another path opens a new document of its best
    // template when the file exists.
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;
    // Whether OpenDocumentFile's answer stands for a path handled without a
    // document (a project, a file no template opens); no caller may use it.
    static bool IsHandledWithoutDocument(CDocument* document);
    // Only project files ("...prj", exactly) enter the recent-file list.
    void AddToRecentFileList(LPCTSTR lpszPathName) override;
    CGraficDoc* NewModuleDiagram();
    CGraficDoc* NewClassDiagram();
    CGraficDoc* NewStateDiagram();
    CGraficDoc* NewObjectDiagram();
    CGraficDoc* NewUseCaseDiagram();
    void OpenModuleDiagram(LPCTSTR lpszPath);
    void OpenClassDiagram(LPCTSTR lpszPath);
    void OpenStateDiagram(LPCTSTR lpszPath);
    void OpenObjectDiagram(LPCTSTR lpszPath);
    // The class diagram of a basic module, as the module symbol opens it:
    // an open one comes forward, a recorded file opens, otherwise a new one
    // is made for the module. The document, or null.
    CGraficDoc* OpenClassDiagramOf(QLMKERNELID module, QLMKERNELID parentDiagram = 0);
    void SetDiskFile(QLMKERNELID key, const CString& fileName);
    CString GetDiskFileName(QLMKERNELID key) const;
    void RemoveDiskFile(QLMKERNELID key);
    const CObList& GetDiskFiles() const { return m_diskFiles; }
    // Every open diagram document, template by template.
    std::vector<CGraficDoc*> GetOpenDiagrams() const;
    // Every open document, template by template.
    std::vector<CDocument*> GetOpenDocuments() const;
    // The frames of the document's views show their captions again.
    static void UpdateFrameTitles(CDocument* document);
    // The first view of the first diagram whose element is the id (null: none).
    CView* FindDiagramView(QLMKERNELID id) const;

    // ---- the project
    void OnNewProject();
    // Open Project: the file dialog starts in OpenProjectFolder().
    void OnOpenProject();
    // The folder of the project opened or saved last that still exists,
    // else the user's home folder.
    CString OpenProjectFolder() const;
    // Save Project: asks for a location when the project has none; the
    // save's result.
    BOOL OnSaveProject();
    void OnSaveProjectCmd() { OnSaveProject(); }
    // Save Project and Save Project As are offered only while a project is open.
    void OnUpdateSaveProject(CCmdUI* pCmdUI);
    void OnSaveProjectAs();
    // Asks for a location and saves there; a save that fails leaves the
    // project's folder, name and title as they were.
    BOOL SaveProjectAs();
    void OnCloseProject() { CloseProject(); }
    void OnCloseAll();
    // FALSE when the user cancelled or the save asked for failed.
    BOOL CloseProject();
    // Marks the project changed, so that closing it asks to save, also for a
    // change that no open diagram shows.
    void SetProjectModified();
    BOOL OpenProjectFile(LPCTSTR lpszPath);
    // Whether the project file opens for reading; FALSE after a box saying why.
    BOOL CheckProjectReadable(LPCTSTR lpszPath);
    BOOL SaveProjectFile();
    // FALSE, after a box naming the element at fault, when the model holds
    // something the project's read would refuse or leave out: nothing is
    // written then.
    BOOL CheckProjectBeforeSave();
    BOOL AskProjectLocation();
    // The box saying why a save failed; the output window keeps the same
    // words once the box is answered.
    void ShowSaveFailure(const CString& text);
    BOOL LoadPredefinedTypes();
    void CreatePredefinedStereotypes();
    void AddTemporaryFile(const CString& fileName) { m_temporaryFiles.Add(fileName); }
    // The code-generation options chosen for the open project: the facade
    // takes them, and they are kept in the project's folder (CodeGenOptionsFile)
    // now and by every later save, so that the project opens with them again.
    void SetCodeGenOptions(int invariantMode, int mfcProject, int buildKind);
    // Set while CloseProject runs (the views ignore updates then).
    static BOOL IsProjectClosing();

    // ---- commands and services
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    // "Undo list..." and "Redo list...": the list dialog, then as many steps
    // as the user picked.
    void OnEditUndoList();
    void OnEditRedoList();
    void OnUpdateAddInCommand(CCmdUI* pCmdUI);

    // ---- automation ("Quilma.Application") and add-ins
    const AFX_DISPMAP* GetDispatchMap() const override;
    // The program holds the application: clients' releases never free it.
    void OnFinalRelease() override {}
    // IApplication: the open project (null without one) and the add-ins' commands.
    // One reference for the caller.
    LPDISPATCH GetCurrentProject();
    BOOL AddCommand(LPCTSTR name, LPCTSTR description, long cookie);
    // Start-up: the factory in the running table (61238 when that fails), then
    // the add-ins loaded and those marked for start-up connected.
    void StartAutomation();
    // Shut-down: the factory revoked, the add-ins disconnected and saved.
    void StopAutomation();
    // "Import Project...": the chosen projects become project libraries; a
    // damaged file is reported by name and the ones before it stay.
    void OnImportProject();
    // "Import From Petal File": closes the project (asking to save), asks for
    // a "*.ptl" file, starts a new project and converts the file into it.
    void OnImportPetal();
    void OnAppAbout();
    // "&Options...": Directories, then General options; the pages store their own results.
    void OnToolsOptions();
    // "Change User Directory...": the "New User Directory" dialog.
    void OnChangeUserDirectory();
    // "Open &Library...": a project below the "Library files" folders opens as a library.
    void OnOpenLibrary();
    // The folder list of the kind (a string id of a value name): the profile
    // value; an unwritten one reads as the data folder's default.
    CString GetDirectories(UINT nIDValueName);
    BOOL SetDirectories(UINT nIDValueName, LPCTSTR lpszValue);
    // The first symbol of the element over the open diagrams: a principal
    // class box or any other symbol; else the last reference box; null.
    CObiectGrafic* FindSymbol(QLMKERNELID id) const;
    // Every open diagram fills and places itself again from the model.
    // Telling its progress (0 to 100, by the diagrams done) when asked.
    void LayoutAllDiagrams(const std::function<void(int)>& progress = {});
    // Every open diagram arranges itself; its visible views show the result.
    void ArrangeAllDiagrams();
    // The folder of the shipped data (libraries, the component import's
    // type tables); tests set their own.
    const CString& GetDataFolder() const { return m_dataFolder; }
    void SetDataFolder(const CString& folder);

    // ---- the analyser's classes
    // The file of the last hand-off, which 32844 imports.
    void SetAnalyserFileName(const CString& path);
    const CString& GetAnalyserFileName() const { return m_analyserFileName; }
    enum class AnalyserImport
    {
        Imported,
        Unreadable,  // missing, damaged or no browse file
        NoClasses,   // nothing to import: no project is made
        NoProject    // the new project failed
    };
    // Reads the browse file and imports its classes (all, or the project's
    // own), making a new project when none is open; an import empties the
    // undo and redo lists. An unreadable file puts the reason in `failure`
    // when one is given.
    AnalyserImport ImportAnalyserFile(const CString& path, BrowseClasses classes, CString* failure = nullptr);
    // The two steps of ImportAnalyserFile: the read (null when unreadable,
    // with the reason), and the import of a tree read, with what it brought
    // when `result` is given.
    std::unique_ptr<VxlNode> ReadAnalyserFile(const CString& path, CString* failure);
    AnalyserImport ImportAnalyserTree(VxlNode* tree, BrowseClasses classes, BrowseImportResult* result);
    // 32844: the hand-off file; an unreadable one gets an output line.
    void OnImportAnalyserFile();
    // 32956 "Open Vexalor Project": a chosen ".vxl" file, imported and the
    // diagrams arranged; a file that is no browse file says so. When the
    // project's own files define no classes, the user is asked whether to
    // take those of its include folders; a line in the output window tells
    // what came and what stayed out, and a box when nothing came.
    void OnOpenAnalyserProject();

    // ---- what the application owns
    QLMKernelInterface& GetKernel() { return *m_kernel; }
    CommandManager& GetCommandManager() { return m_commandManager; }
    LibraryManager& GetLibraryManager() { return m_libraryManager; }
    ProjectManager& GetProjectManager() { return m_projectManager; }
    CPropertiesObject& GetPropertiesObject() { return m_properties; }
    BOOL m_refreshPending = FALSE;
    // While a project's diagrams open one after another: their first paints
    // wait for the one refresh the whole open asks for at its end.
    BOOL m_openingProjectDiagrams = FALSE;
    // Shows no dialog: the printer the application holds (its name, empty
    // for the default printer, and its orientation and paper) goes into the
    // print dialog, which the diagram views then preset with the diagram's.
    int DoPrintDialog(CPrintDialog* pPD);
    void SetPrinter(const CString& device, const DEVMODE& mode)
    {
        m_printerDevice = device;
        m_printerMode = mode;
    }

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString m_printerDevice;
    DEVMODE m_printerMode;
    CGraficDoc* NewDiagram(int position);
    void InstallPorts();
    void RemovePorts();
    void UpdateMainTitle(BOOL withProject);
    // The diagram-file list of the archive, checked: plain names only, each
    // name once; the first entry of a key is its diagram's, a later one is a
    // diagram of the element made while the first could not be read.
    void ReadDiskFiles(CArchive& ar);
    void FreeDiskFiles();
    void DeleteTemporaryFiles();
    // Opens every listed diagram file of the folder; a file that does not
    // open is named in the output window with why, and kept (m_unreadDiskFiles).
    void OpenDiagramFiles(const CString& folder);
    // The facade takes the options kept in the folder, or the defaults (a
    // file that cannot be read is named in the output window).
    void ReadCodeGenOptions(const CString& folder);
    // Keeps the facade's options in the folder; a failure is named in the
    // output window.
    void WriteCodeGenOptions(const CString& folder);

    // Before a save over the project's files in the folder: when another
    // program or window changed one since this window read or wrote it, asks
    // whether to overwrite. FALSE: the user said No.
    BOOL ConfirmOverwriteChanged(const CString& folder, const CString& projectFile,
                                 const std::vector<CDocument*>& diagrams);

    CObList m_diskFiles{10};
    // The folder the diagram-file list was read from or last saved into.
    CString m_diskFilesFolder;
    // The entries of the list whose file the open could not read: a save
    // keeps them listed (while their element exists) and never removes or
    // overwrites their files, so the next open shows them once they read.
    std::vector<std::pair<QLMKERNELID, CString>> m_unreadDiskFiles;
    // Whether the open project's code-generation options are kept in its folder.
    BOOL m_codeGenOptionsKept = FALSE;
    // The project file as this window read or last wrote it.
    CString m_projectStampPath;
    CFileStamp m_projectStamp;
    ProjectIdPool m_idPool;
    BOOL m_liveDrag = TRUE;
    CPropertiesObject m_properties;
    CString m_startFolder;
    CStringArray m_temporaryFiles;
    ProjectManager m_projectManager;
    LibraryManager m_libraryManager;
    CommandManager m_commandManager{100};
    std::unique_ptr<QLMKernelInterface> m_kernel;
    CString m_analyserFileName;
    CString m_dataFolder;
    std::unique_ptr<QuilmaPorts> m_ports;
    std::unique_ptr<CQuilmaAppFactory> m_factory;
    // A start that failed ends the program with a failure status.
    BOOL m_startFailed = FALSE;
};

// The application object of the process, or null when it is not Quilma's.
CQuilmaApp* QlmGetApp();
