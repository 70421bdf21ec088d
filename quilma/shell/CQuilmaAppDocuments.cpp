// The application's documents: the ten templates, opening and making
// documents, and the diagram-file list of the open project.

#include "quilma/shell/CQuilmaApp.h"

#include "framework/core/Assert.h"
#include "framework/system/RecentFileList.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMDIFrameWnd.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/diagrams/ui/CModuleDiagView.h"
#include "quilma/diagrams/ui/CObjectDiagView.h"
#include "quilma/diagrams/ui/CStateDiagView.h"
#include "quilma/diagrams/ui/CUseCaseDiagView.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/CDiskFile.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CChildFrame.h"
#include "quilma/shell/CQuilmaDocManager.h"
#include "quilma/shell/CStdioFileDoc.h"
#include "quilma/shell/CStdioFileView.h"

#include <cstring>
#include <strings.h>
#include <sys/stat.h>

namespace
{

// The document handed out for a path that was handled without a document
// (a project): the framework keeps its recent-file entry, and no caller uses it.
CDocument* HandledWithoutDocument()
{
    // One static object serves each such open, so its address alone identifies the answer.
    static CDocument placeholder;
    return &placeholder;
}

bool EndsWithPrjIgnoringCase(LPCTSTR path)
{
    const std::size_t length = std::strlen(path);
    // The length test keeps the pointer from moving before the start of the text. "a.PRJ" has
    // length 5, so the comparison starts at index 1 with ".PRJ" and succeeds.
    return length >= 4 && strcasecmp(path + length - 4, ".prj") == 0;
}

} // namespace

bool CQuilmaApp::IsHandledWithoutDocument(CDocument* document)
{
    // Compares addresses, not contents. OpenDocumentFile's callers need this test, since a
    // non-null result does not prove that a document was opened.
    return document == HandledWithoutDocument();
}

void CQuilmaApp::RegisterDocTemplates()
{
    // NewDiagram may call this too, so a second call must not add the templates again.
    if (m_pDocManager != nullptr)
        return;
    m_pDocManager = std::make_unique<CQuilmaDocManager>();
    struct Row
    {
        UINT resource;
        CRuntimeClass* document;
        CRuntimeClass* view;
    };
    // The order matters: GetBestDocTemplate asks for positions 4 and 6, counted from zero, which
    // are the ".cpp" and ".h" text rows. Inserting or moving a row means changing those numbers,
    // and may also change which template wins an equal match.
    const Row rows[] = {
        {IDR_MODULE_DIAGRAM, RUNTIME_CLASS(CModuleDiagDoc), RUNTIME_CLASS(CModuleDiagView)},
        {IDR_CLASS_DIAGRAM, RUNTIME_CLASS(CClassDiagDoc), RUNTIME_CLASS(CClassDiagView)},
        {IDR_STATE_DIAGRAM, RUNTIME_CLASS(CStateDiagDoc), RUNTIME_CLASS(CStateDiagView)},
        {IDR_OBJECT_DIAGRAM, RUNTIME_CLASS(CObjectDiagDoc), RUNTIME_CLASS(CObjectDiagView)},
        {IDR_TEXT_CPP, RUNTIME_CLASS(CStdioFileDoc), RUNTIME_CLASS(CStdioFileView)},
        {IDR_TEXT_C, RUNTIME_CLASS(CStdioFileDoc), RUNTIME_CLASS(CStdioFileView)},
        {IDR_TEXT_H, RUNTIME_CLASS(CStdioFileDoc), RUNTIME_CLASS(CStdioFileView)},
        {IDR_TEXT_INL, RUNTIME_CLASS(CStdioFileDoc), RUNTIME_CLASS(CStdioFileView)},
        {IDR_TEXT_TMP, RUNTIME_CLASS(CStdioFileDoc), RUNTIME_CLASS(CStdioFileView)},
        {IDR_USECASE_DIAGRAM, RUNTIME_CLASS(CUseCaseDiagDoc), RUNTIME_CLASS(CUseCaseDiagView)},
    };
    for (const Row& row : rows)
        AddDocTemplate(new CMultiDocTemplate(row.resource, row.document, RUNTIME_CLASS(CChildFrame), row.view));
}

CDocTemplate* CQuilmaApp::GetDocTemplateAt(int position) const
{
    auto* manager = dynamic_cast<CQuilmaDocManager*>(m_pDocManager.get());
    // Gives null before the templates are registered, or when the manager is of another class.
    return manager != nullptr ? manager->GetTemplateAt(position) : nullptr;
}

CDocTemplate* CQuilmaApp::GetBestDocTemplate(LPCTSTR lpszPath)
{
    // Every template would take these as foreign files, a diagram's first:
    // C++ sources open as ".cpp" texts, headers as ".h" texts.
    if (lpszPath != nullptr)
    {
        const char* dot = std::strrchr(lpszPath, '.');
        // A dot followed by a slash belongs to a folder name. For "/a.cc/readme" the last dot
        // gives ".cc/readme", so the path goes on to the general matching.
        const bool slashAfter = dot != nullptr && std::strchr(dot, '/') != nullptr;
        if (dot != nullptr && !slashAfter)
        {
            for (const char* source : {".cc", ".cxx"})
                if (strcasecmp(dot, source) == 0)
                    return GetDocTemplateAt(4);
            for (const char* header : {".hh", ".hpp", ".hxx"})
                if (strcasecmp(dot, header) == 0)
                    return GetDocTemplateAt(6);
        }
    }
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;)
    {
        CDocTemplate* docTemplate = GetNextDocTemplate(pos);
        ASSERT(docTemplate != nullptr);
        if (docTemplate == nullptr || docTemplate->m_pDocClass == nullptr)
            continue; // a template whose windows are not built answers nothing
        CDocument* match = nullptr;
        const CDocTemplate::Confidence confidence = docTemplate->MatchDocType(lpszPath, match);
        // Only a strictly better match replaces the current one, so among equal answers the
        // template registered first wins.
        if (confidence > bestMatch)
        {
            bestMatch = confidence;
            best = docTemplate;
        }
        // An already open document settles the choice, and the later templates are not asked.
        if (confidence == CDocTemplate::yesAlreadyOpen)
            break;
    }
    return best;
}

CDocument* CQuilmaApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    ASSERT(lpszFileName != nullptr && *lpszFileName != '\0');
    if (lpszFileName == nullptr || *lpszFileName == '\0')
        return nullptr;
    // OpenDiagramFiles sets m_openingProjectDiagrams while it opens a project's diagrams, so those
    // opens do not each request a refresh. OpenProjectFile requests one at its end.
    if (!m_openingProjectDiagrams)
        m_refreshPending = TRUE;
    if (EndsWithPrjIgnoringCase(lpszFileName))
    {
        const CString path = lpszFileName; // the caller's text may go with the project
        // Read before the open project closes: a file that cannot be read
        // leaves it as it was, and no document (a recent entry goes).
        if (!CheckProjectReadable(path))
            return nullptr;
        // When the user cancels the close, the current project stays open and the new file is not
        // read. The placeholder is returned all the same, also when OpenProjectFile fails.
        if (CloseProject())
            OpenProjectFile(path);
        return HandledWithoutDocument();
    }
    CDocTemplate* docTemplate = GetBestDocTemplate(lpszFileName);
    struct stat status{};
    // A path without a template or a file that cannot be examined also gives the placeholder, not
    // null. OpenDiagramFiles therefore checks for both.
    if (docTemplate == nullptr || ::stat(lpszFileName, &status) != 0)
        return HandledWithoutDocument();
    return docTemplate->OpenDocumentFile(lpszFileName, TRUE);
}

void CQuilmaApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    const std::size_t length = lpszPathName != nullptr ? std::strlen(lpszPathName) : 0;
    // The comparison is case-sensitive, unlike the test in OpenDocumentFile. "a.prj" is listed,
    // while "a.PRJ" opens as a project but is not listed.
    if (length > 4 && std::strcmp(lpszPathName + length - 3, "prj") == 0)
        CWinApp::AddToRecentFileList(lpszPathName);
}

CGraficDoc* CQuilmaApp::NewDiagram(int position)
{
    auto* manager = dynamic_cast<CQuilmaDocManager*>(m_pDocManager.get());
    if (manager == nullptr)
    {
        // A diagram can be asked for before the templates exist, so they are registered here on
        // demand and the manager is fetched again.
        RegisterDocTemplates();
        manager = dynamic_cast<CQuilmaDocManager*>(m_pDocManager.get());
    }
    // The cast gives null when the manager made no document or one that is not a diagram, so
    // callers must check the result.
    return dynamic_cast<CGraficDoc*>(manager->NewDocument(position));
}

CGraficDoc* CQuilmaApp::NewModuleDiagram()
{
    return NewDiagram(CQuilmaDocManager::kModule);
}

CGraficDoc* CQuilmaApp::NewClassDiagram()
{
    return NewDiagram(CQuilmaDocManager::kClass);
}

CGraficDoc* CQuilmaApp::NewStateDiagram()
{
    return NewDiagram(CQuilmaDocManager::kState);
}

CGraficDoc* CQuilmaApp::NewObjectDiagram()
{
    return NewDiagram(CQuilmaDocManager::kObject);
}

CGraficDoc* CQuilmaApp::NewUseCaseDiagram()
{
    return NewDiagram(CQuilmaDocManager::kUseCase);
}

// Like the three methods after it, this does not force a diagram type: the path decides the
// template. The result is dropped, so the caller does not learn whether the open worked.
void CQuilmaApp::OpenModuleDiagram(LPCTSTR lpszPath)
{
    OpenDocumentFile(lpszPath);
}

void CQuilmaApp::OpenClassDiagram(LPCTSTR lpszPath)
{
    OpenDocumentFile(lpszPath);
}

void CQuilmaApp::OpenStateDiagram(LPCTSTR lpszPath)
{
    OpenDocumentFile(lpszPath);
}

void CQuilmaApp::OpenObjectDiagram(LPCTSTR lpszPath)
{
    OpenDocumentFile(lpszPath);
}

// Tries three sources in order: a diagram already open, the file listed for the module, and a new
// diagram filled from the model. This keeps an existing layout from being passed over for a fresh
// one.
CGraficDoc* CQuilmaApp::OpenClassDiagramOf(QLMKERNELID module, QLMKERNELID parentDiagram)
{
    if (CView* view = FindDiagramView(module))
    {
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->ActivateFrame(SW_SHOWNORMAL);
        return dynamic_cast<CGraficDoc*>(view->GetDocument());
    }
    const CString fileName = GetDiskFileName(module);
    if (!fileName.IsEmpty())
    {
        const CString path = AfxPathJoin(m_kernel->GetProjectDir(), fileName);
        // A listed file that does not open gives null here, since the placeholder is no
        // CGraficDoc. No new diagram is made in its place.
        return dynamic_cast<CGraficDoc*>(OpenDocumentFile(path));
    }
    CGraficDoc* document = NewClassDiagram();
    if (document == nullptr)
        return nullptr;
    // The ids go in first, so that the title update and the fill from the model work on a document
    // that already has its element.
    document->SetElementId(module);
    document->SetParentElementId(parentDiagram);
    UpdateFrameTitles(document);
    document->UpdateFromModel();
    return document;
}

// Changes the first entry with this key, or appends a new one that the list then owns. A project
// read from disk may hold several entries of one key; the later ones stay as they are.
void CQuilmaApp::SetDiskFile(QLMKERNELID key, const CString& fileName)
{
    for (POSITION pos = m_diskFiles.GetHeadPosition(); pos != nullptr;)
    {
        auto* entry = static_cast<CDiskFile*>(m_diskFiles.GetNext(pos));
        if (entry->GetKey() == key)
        {
            entry->SetFileName(fileName);
            return;
        }
    }
    m_diskFiles.AddTail(new CDiskFile(key, fileName));
}

CString CQuilmaApp::GetDiskFileName(QLMKERNELID key) const
{
    for (POSITION pos = m_diskFiles.GetHeadPosition(); pos != nullptr;)
    {
        auto* entry = static_cast<CDiskFile*>(m_diskFiles.GetNext(pos));
        if (entry->GetKey() == key)
            return entry->GetFileName();
    }
    // An empty name means that no file is listed; OpenClassDiagramOf relies on this to go on to a
    // new diagram.
    return CString();
}

void CQuilmaApp::RemoveDiskFile(QLMKERNELID key)
{
    for (POSITION pos = m_diskFiles.GetHeadPosition(); pos != nullptr;)
    {
        // GetNext moves pos on, so the entry's own position is kept for RemoveAt.
        const POSITION here = pos;
        auto* entry = static_cast<CDiskFile*>(m_diskFiles.GetNext(pos));
        if (entry->GetKey() == key)
        {
            m_diskFiles.RemoveAt(here);
            // Taking the entry off the list does not free it. The search ends here, so a later
            // entry with the same key remains.
            delete entry;
            return;
        }
    }
}

void CQuilmaApp::FreeDiskFiles()
{
    while (!m_diskFiles.IsEmpty())
        delete m_diskFiles.RemoveHead();
}

// Returns a snapshot in template order. Callers such as OnCloseAll can close documents while
// walking it, because the loop does not depend on the templates' own lists. The pointers are not
// owned.
std::vector<CDocument*> CQuilmaApp::GetOpenDocuments() const
{
    std::vector<CDocument*> documents;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;)
    {
        CDocTemplate* docTemplate = GetNextDocTemplate(pos);
        for (POSITION docPos = docTemplate->GetFirstDocPosition(); docPos != nullptr;)
            documents.push_back(docTemplate->GetNextDoc(docPos));
    }
    return documents;
}

std::vector<CGraficDoc*> CQuilmaApp::GetOpenDiagrams() const
{
    std::vector<CGraficDoc*> diagrams;
    for (CDocument* document : GetOpenDocuments())
        if (auto* diagram = dynamic_cast<CGraficDoc*>(document))
            diagrams.push_back(diagram);
    return diagrams;
}

CView* CQuilmaApp::FindDiagramView(QLMKERNELID id) const
{
    for (CGraficDoc* diagram : GetOpenDiagrams())
    {
        if (diagram->GetElementId() != id)
            continue;
        POSITION pos = diagram->GetFirstViewPosition();
        // Only the first diagram of the element is considered: if it has no view, the answer is
        // null even when another diagram of that element is open.
        return pos != nullptr ? diagram->GetNextView(pos) : nullptr;
    }
    return nullptr;
}

void CQuilmaApp::UpdateFrameTitles(CDocument* document)
{
    // A null document gives a null start position, so the loop does not run.
    for (POSITION pos = document != nullptr ? document->GetFirstViewPosition() : nullptr; pos != nullptr;)
    {
        CView* view = document->GetNextView(pos);
        if (CFrameWnd* frame = view != nullptr ? view->GetParentFrame() : nullptr)
            frame->OnUpdateFrameTitle(TRUE);
    }
}
