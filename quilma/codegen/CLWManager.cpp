/*
 * Keeps the tables that handler generation reads: window messages with their prototypes and
 * bodies, control notifications, the notification titles of each control kind, and the types of
 * control variables. They are filled either from the message database, through Initialize,
 * InitializeFrom and SetMessageRecords, or from a project archive by Serialize. The map of control
 * kinds owns its arrays through plain pointers, so they must be deleted before it is emptied.
 * GetInstance hands out one shared manager, created on first use.
 */
#include "quilma/codegen/CLWManager.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/core/PathUtil.h"
#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWConfigEngine.h"
#include "quilma/codegen/CLWControlClass.h"
#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <filesystem>

IMPLEMENT_SERIAL(CLWManager, CObject, VERSIONABLE_SCHEMA | 1)

namespace
{
// Set by GetInstance alone: a manager constructed in another way does not become the shared one.
CLWManager* g_engine = nullptr;
}

CLWManager::CLWManager()
{
    // The C++ types of control variables are known without the database:
    // an engine read back from a project file maps them as the attach did.
    FillTypeMap();
}

void CLWManager::FillTypeMap()
{
    // Cleared first, so a repeated call gives the same table. A type not listed below has no
    // entry.
    m_typeMap.RemoveAll();
    for (const char* type : {"int", "UINT", "long", "DWORD", "short", "BYTE"})
        m_typeMap.SetAt(type, "Integer");
    for (const char* type : {"float", "double"})
        m_typeMap.SetAt(type, "Real");
    for (const char* type : {"bool", "BOOL"})
        m_typeMap.SetAt(type, "Boolean");
}

CLWManager::~CLWManager()
{
    DeleteKindArrays();
    // Another instance may be destroyed while the shared one lives on, so the pointer is reset
    // only for the shared one.
    if (g_engine == this)
        g_engine = nullptr;
}

CLWManager* CLWManager::GetInstance()
{
    if (g_engine == nullptr)
        g_engine = new CLWManager;
    return g_engine;
}

// A second call does nothing, because deleting null has no effect. Pointers from an earlier
// GetInstance are dead after this, and the next call there makes a new manager with empty message
// tables.
void CLWManager::DestroyInstance()
{
    delete g_engine;
    g_engine = nullptr;
}

BOOL CLWManager::HasInstance()
{
    return g_engine != nullptr;
}

// Null for a kind without messages. The array still belongs to the manager and lives until the
// kind arrays are deleted or replaced.
CStringArray* CLWManager::GetMessagesOfControlKind(const CString& kind)
{
    CObject* array = nullptr;
    if (!m_controlKindMessages.Lookup(kind, array))
        return nullptr;
    ASSERT(array != nullptr);
    return static_cast<CStringArray*>(array);
}

// The first title of a kind creates its array, which the map then owns.
void CLWManager::AddControlKindMessage(const CString& kind, const CString& title)
{
    CStringArray* titles = GetMessagesOfControlKind(kind);
    if (titles == nullptr)
    {
        titles = new CStringArray;
        m_controlKindMessages.SetAt(kind, titles);
    }
    titles->Add(title);
}

BOOL CLWManager::IsControlKind(const CString& owner)
{
    return CLWIsNotificationKind(owner);
}

CString CLWManager::FindInFolders(const CString& folders, const CString& fileName)
{
    for (const CString& folder : AfxSplitFolderList(folders))
    {
        const CString path = AfxPathJoin(folder, fileName);
        // With an error code, a folder that is missing or cannot be read counts as not holding the
        // file instead of throwing. The first folder that has the file wins.
        std::error_code error;
        if (std::filesystem::is_regular_file(path.str(), error))
            return path;
    }
    return CString();
}

// Returns 1 on success and 0 on failure, the reverse of the handler functions of CLWAnaliser.
int CLWManager::Initialize()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    const CString folders =
        application != nullptr ? application->GetDirectories("VC++ message handlers database") : CString();
    const CString path = FindInFolders(folders, "CLWConfigDBase.mdb");
    if (path.IsEmpty())
    {
        CodeGenMessage("Cannot open message handles database.\nPlease insert the database directory in "
                       "Tools->Options->Directories->VC++ message handlers database.\nThen retry.");
        return 0;
    }
    return InitializeFrom(path);
}

int CLWManager::InitializeFrom(const CString& databasePath)
{
    std::vector<CMessageRecord> records;
    {
        // The records are read in full before any table is touched, so a database that fails to
        // open or read leaves the present tables alone. The block ends the engine's life before
        // they are replaced.
        CLWConfigEngine database(databasePath);
        if (!database.IsOpen() || !database.GetRecords(records))
            return 0;
    }
    SetMessageRecords(records);
    return 1;
}

void CLWManager::SetMessageRecords(const std::vector<CMessageRecord>& records)
{
    m_windowMessages.RemoveAll();
    m_controlMessages.RemoveAll();
    DeleteKindArrays();
    for (const CMessageRecord& record : records)
    {
        // A title shared by several kinds is listed under each, but keeps the last description
        // read. For a window message, description and extra are joined by a bar, where
        // MakeMessageHandlerBody later splits prototype from body. Records of any other owner are
        // ignored.
        if (IsControlKind(record.owner))
        {
            m_controlMessages.SetAt(record.title, record.description);
            AddControlKindMessage(record.owner, record.title);
        }
        else if (record.owner == "window")
            m_windowMessages.SetAt(record.title, record.description + "|" + record.extra);
    }
    FillTypeMap();
}

// An empty name removes the entry, so that GetHandlerFunction derives the name from code and id
// again.
void CLWManager::SetHandlerFunction(QLMKERNELID handler, const CString& function)
{
    if (function.IsEmpty())
        m_handlerFunctions.erase(handler);
    else
        m_handlerFunctions[handler] = function;
}

CString CLWManager::GetHandlerFunction(QLMKERNELID handler, const CString& code, const CString& controlId) const
{
    const auto found = m_handlerFunctions.find(handler);
    return found != m_handlerFunctions.end() ? found->second : CLWAnaliser::MakeHandlerName(code, controlId);
}

void CLWManager::DeleteKindArrays()
{
    for (POSITION pos = m_controlKindMessages.GetStartPosition(); pos != nullptr;)
    {
        CString kind;
        CObject* array = nullptr;
        m_controlKindMessages.GetNextAssoc(pos, kind, array);
        delete array;
    }
    // Emptied straight after the deletions, or the map would be left holding dead pointers.
    m_controlKindMessages.RemoveAll();
}

// Storing and loading must keep the same order of fields and types, as the archive is read in
// sequence.
void CLWManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_clwFileName;
        ar << m_clwPath;
        ar << m_frameworkLibraryPath;
        ar << LONG(m_libraryLinked);
        ar << DWORD(m_scenarioId);
        ar << DWORD(m_classDiagramId);
        m_controlMessages.Serialize(ar);
        m_windowMessages.Serialize(ar);
        ar << DWORD(m_controlKindMessages.GetCount());
        for (POSITION pos = m_controlKindMessages.GetStartPosition(); pos != nullptr;)
        {
            CString kind;
            CObject* array = nullptr;
            m_controlKindMessages.GetNextAssoc(pos, kind, array);
            if (array != nullptr)
            {
                static_cast<CStringArray*>(array)->Serialize(ar);
            }
            else
            {
                // An empty array stands in for a null one, so that each kind written still has an
                // array before it and the count stays right.
                CStringArray empty;
                empty.Serialize(ar);
            }
            ar << kind;
        }
        return;
    }

    // The functions read for another project's handlers name none of this one's.
    m_handlerFunctions.clear();
    // Read into locals in any case, even if they are then dropped, because the tables that follow
    // can be reached only past them.
    CString fileName, path, libraryPath;
    LONG linked = 0;
    DWORD scenarioId = 0, classDiagramId = 0;
    ar >> fileName;
    ar >> path;
    ar >> libraryPath;
    ar >> linked;
    ar >> scenarioId;
    ar >> classDiagramId;
    // A record without an attached project keeps the engine's own state.
    if (!(fileName + path).IsEmpty())
    {
        m_clwFileName = fileName;
        m_clwPath = path;
        m_frameworkLibraryPath = libraryPath;
        m_libraryLinked = linked;
        m_scenarioId = scenarioId;
        m_classDiagramId = classDiagramId;
    }
    m_controlMessages.Serialize(ar);
    m_windowMessages.Serialize(ar);
    DWORD kinds = 0;
    ar >> kinds;
    // One entry at a time: a count the file cannot hold ends at its end.
    for (DWORD i = 0; i < kinds; ++i)
    {
        auto* titles = new CStringArray;
        CString kind;
        try
        {
            titles->Serialize(ar);
            ar >> kind;
        }
        catch (...)
        {
            // The array is not in the map yet, so nothing else would free it when the archive
            // throws.
            delete titles;
            throw;
        }
        // A kind may already be present from before the load or from earlier in the file; its old
        // array is freed before the new one takes its place.
        CObject* previous = nullptr;
        if (m_controlKindMessages.Lookup(kind, previous))
            delete previous;
        m_controlKindMessages.SetAt(kind, titles);
    }
}
