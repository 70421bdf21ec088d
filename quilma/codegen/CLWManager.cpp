#include "quilma/codegen/CLWManager.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"

IMPLEMENT_SERIAL(CLWManager, CObject, VERSIONABLE_SCHEMA | 1)

namespace
{
CLWManager* g_engine = nullptr;
}

CLWManager::CLWManager() = default;

CLWManager::~CLWManager()
{
    DeleteKindArrays();
    if (g_engine == this)
        g_engine = nullptr;
}

CLWManager* CLWManager::GetInstance()
{
    if (g_engine == nullptr)
        g_engine = new CLWManager;
    return g_engine;
}

void CLWManager::DestroyInstance()
{
    delete g_engine;
    g_engine = nullptr;
}

BOOL CLWManager::HasInstance()
{
    return g_engine != nullptr;
}

CStringArray* CLWManager::GetMessagesOfControlKind(const CString& kind)
{
    CObject* array = nullptr;
    if (!m_controlKindMessages.Lookup(kind, array))
        return nullptr;
    ASSERT(array != nullptr);
    return static_cast<CStringArray*>(array);
}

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

void CLWManager::DeleteKindArrays()
{
    for (POSITION pos = m_controlKindMessages.GetStartPosition(); pos != nullptr;)
    {
        CString kind;
        CObject* array = nullptr;
        m_controlKindMessages.GetNextAssoc(pos, kind, array);
        delete array;
    }
    m_controlKindMessages.RemoveAll();
}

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
                CStringArray empty;
                empty.Serialize(ar);
            }
            ar << kind;
        }
        return;
    }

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
            delete titles;
            throw;
        }
        CObject* previous = nullptr;
        if (m_controlKindMessages.Lookup(kind, previous))
            delete previous;
        m_controlKindMessages.SetAt(kind, titles);
    }
}
