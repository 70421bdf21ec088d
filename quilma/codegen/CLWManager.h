#pragma once
// The class-wizard engine: the process-wide binding of the open model project
// to a Visual C++ project on disk, archived inside the project file. Only its
// state and archive record, the attach road, the reading back of the
// project's files and the writing of the model into them.

#include "framework/core/Collections.h"
#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"

#include <map>
#include <vector>

struct CMessageRecord;
class CGraficDoc;
class CLWAnaliser;
class QLMAppFrameworkClass;
class QLMProjectEntity;

class CArchive;

class CLWManager : public CObject
{
    DECLARE_SERIAL(CLWManager)
public:
    ~CLWManager() override;

    // The engine, created on first use; DestroyInstance deletes it.
    static CLWManager* GetInstance();
    static void DestroyInstance();
    static BOOL HasInstance();

    // The record inside the project file.
    void Serialize(CArchive& ar) override;

    // A Visual C++ project is attached exactly when these two, joined, are not empty.
    const CString& GetClwPath() const { return m_clwPath; }
    const CString& GetClwFileName() const { return m_clwFileName; }
    BOOL IsProjectAttached() const { return !(m_clwFileName + m_clwPath).IsEmpty(); }
    void SetClwPath(const CString& path) { m_clwPath = path; }
    void SetClwFileName(const CString& name) { m_clwFileName = name; }
    const CString& GetFrameworkLibraryPath() const { return m_frameworkLibraryPath; }
    void SetFrameworkLibraryPath(const CString& path) { m_frameworkLibraryPath = path; }
    int GetLibraryLinked() const { return m_libraryLinked; }
    void SetLibraryLinked(int linked) { m_libraryLinked = linked; }
    DWORD GetScenarioId() const { return m_scenarioId; }
    void SetScenarioId(DWORD id) { m_scenarioId = id; }
    DWORD GetClassDiagramId() const { return m_classDiagramId; }
    void SetClassDiagramId(DWORD id) { m_classDiagramId = id; }

    CMapStringToString* GetWindowMessageMap() { return &m_windowMessages; }
    CMapStringToString* GetControlMessageMap() { return &m_controlMessages; }
    CMapStringToString* GetTypeMap() { return &m_typeMap; }
    // The notification titles of a control kind, or null.
    CStringArray* GetMessagesOfControlKind(const CString& kind);
    // Appends a title to the kind's array, creating the array on first use.
    void AddControlKindMessage(const CString& kind, const CString& title);

    // The message and type tables from "CLWConfigDBase.mdb" in the folders of
    // "VC++ message handlers database": 1, or 0 after saying why (the tables
    // then stay as they were).
    int Initialize();
    // The same from the database at the path.
    int InitializeFrom(const CString& databasePath);
    // The tables from the records in order; the message tables are emptied
    // first, so a second run does not repeat a kind's titles.
    void SetMessageRecords(const std::vector<CMessageRecord>& records);
    // Finds "MFC.prj" in a sub-folder of the "Library files" folders, as the
    // library links of a project read again find it, and opens it: 1, or 0
    // after saying that it cannot be loaded.
    int LocateFrameworkLibrary();
    // Opens the library at the path unless it is open, and keeps the path: 1.
    int OpenFrameworkLibrary(const CString& path);
    // The identifier of the project's delegate of the framework library's
    // class of that name, usable as a member type; 0 after the message
    // "Quilma can't find ... class in the specified library".
    virtual QLMKERNELID FindOrCreateFrameworkBaseClass(const CString& className);
    // Every framework class of the open project, in identifier order, by
    // name: mode 0 those not marked deleted (a name ending in "__DELETED"),
    // 1 all, 2 only the marked ones. The identifier of the module of the
    // first framework class met, or -1 when there is none.
    int CollectFrameworkClasses(CMapStringToOb& map, int mode);
    // Each class of the analysed ClassWizard file made a framework class of
    // the module (named, with base class and files, listed in the browser),
    // its handlers and control variables read back from the sources; their
    // identifiers in the file's class order.
    std::vector<QLMKERNELID> CreateFrameworkClasses(CLWAnaliser& analyser, QLMKERNELID module);

    // ---- the project on disk
    // The attach road of the class diagram's command: library, database,
    // the folder chosen, a new object diagram with the resource script's
    // dialogs, the ClassWizard file's classes with their boxes and base
    // classes. 1 when the project got attached.
    int AttachProject(CGraficDoc* classDiagram);
    // The script's dialogs as objects of the scenario, drawn in its open
    // object diagram: 1, or 0 after "Could not open resource file".
    int ReadResourceFile(const CString& folder, const CString& rcFileName, DWORD scenarioId);
    // Each framework class not marked deleted inherits from the project's
    // delegate of its base class, drawn on the class diagram: 0, or 1 when a
    // class without base class stopped it.
    int LinkFrameworkBaseClasses(CGraficDoc* classDiagram);
    // The same for one class: 0 done, 2 failed.
    int LinkFrameworkBaseClass(QLMAppFrameworkClass* cls, CGraficDoc* classDiagram);
    // The resource script, then the ClassWizard file read back into the model.
    // Ends with a line in the output window: what changed, or that nothing did.
    void ReloadProject();
    // The number of dialogs and controls added or removed, each logged.
    int RefreshResources(const CString& folder, const CString& rcFileName);
    // The number of changes to the classes, their handlers and control
    // variables, each logged; -1 when the ClassWizard file could not be used.
    int SynchronizeModel(const CString& folder, const CString& clwFileName);
    // The class's ClassWizard zones that begin and do not end, each logged
    // with its file, and then that the class's handlers and control
    // variables are not read (again, when readBefore): the number of such
    // zones. The attach and the reload read nothing of such a class, as
    // the update writes nothing into its files.
    static int ReportOpenZones(const CString& folder, QLMAppFrameworkClass* cls, BOOL readBefore);
    // The model's members, data exchange lines and handlers written into the
    // sources of each framework class not marked deleted.
    void UpdateCodeFromModel();
    // The analyser-folders chooser preset with the CLW path; OK moves it.
    void ChangeProjectPath();
    // The open diagram document whose key is the identifier, or null.
    static CGraficDoc* FindOpenDiagram(QLMKERNELID key);
    // The resource script's name beside a ClassWizard file's: up to and
    // including the last ".", then "rc".
    static CString ResourceFileName(const CString& clwFileName);

    // The function that handles a control handler's notification, as the
    // user's message map names it when it was read from there, else the
    // name the program gives it. Not archived: a reload reads it again.
    void SetHandlerFunction(QLMKERNELID handler, const CString& function);
    CString GetHandlerFunction(QLMKERNELID handler, const CString& code, const CString& controlId) const;
    // Whether the handler's function was read from the user's message map
    // since the project was opened.
    BOOL KnowsHandlerFunction(QLMKERNELID handler) const { return m_handlerFunctions.count(handler) != 0; }

    // A control kind that has notifications (exact text; see CLWIsNotificationKind).
    static BOOL IsControlKind(const CString& owner);
    // The path of fileName in the first of the ";"-separated folders that
    // holds it, or "".
    static CString FindInFolders(const CString& folders, const CString& fileName);

protected:
    CLWManager();

private:
    void DeleteKindArrays();
    void FillTypeMap();
    // The framework library's class of that name and the project's delegate
    // of it (made when missing, and then placed when placeIfNew): the
    // delegate, or 0 after the "can't find" message.
    QLMKERNELID FrameworkDelegate(const CString& className, CGraficDoc* classDiagram, BOOL placeIfNew);
    // The inheritance from the framework class to the delegate and its line
    // between their boxes on the diagram.
    void DrawInheritance(QLMAppFrameworkClass* cls, QLMKERNELID delegate, CGraficDoc* classDiagram);
    // The scenario's dialog object that the ClassWizard file gives the
    // class, or null.
    QLMProjectEntity* FindDialogFor(CLWAnaliser& analyser, const CString& className);
    // A framework class of the module named after the ClassWizard file's
    // entry, with its base class, files and dialog, listed in the browser.
    QLMAppFrameworkClass* MakeFrameworkClass(CLWAnaliser& analyser, const CString& name, const CString& description,
                                             QLMKERNELID module);

    CString m_clwPath;
    CString m_clwFileName;
    int m_libraryLinked = 0;
    CString m_frameworkLibraryPath;
    DWORD m_scenarioId = 0;
    DWORD m_classDiagramId = 0;
    CMapStringToString m_windowMessages{10};
    CMapStringToString m_controlMessages{10};
    CMapStringToOb m_controlKindMessages{10}; // kind -> owned CStringArray
    CMapStringToString m_typeMap{10};
    std::map<QLMKERNELID, CString> m_handlerFunctions;
};
