/*
 * Ties a document class, a frame class and a view class into a template, and lets a manager pick
 * which template opens a file. An open runs from CDocManager::OpenDocumentFile through the
 * templates' MatchDocType to the winner's OpenDocumentFile, which makes the document, then the
 * frame, then loads the content, and updates and shows the frame last. The manager owns its
 * templates; a template only lists its documents, with AddDocument and RemoveDocument keeping
 * m_docs and the back pointer m_pDocTemplate in step. Registration order counts, since ties and
 * OnFileNew go to the earlier template.
 */
#include "framework/ui/CDocTemplate.h"

#include "framework/ui/CDocument.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CMDIFrameWnd.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

namespace {

// A position is the index plus one, so that index 0 does not turn into the null that ends a walk.
POSITION ToPos(std::size_t index) { return reinterpret_cast<POSITION>(index + 1); }

// Paths compare exactly on Linux.
bool SamePath(const CString& a, LPCTSTR b)
{
    // weakly_canonical resolves links and dot segments without needing the file to exist, so two
    // spellings of one path can match. If either path fails to resolve, the plain strings decide.
    std::error_code ec1, ec2;
    auto ca = std::filesystem::weakly_canonical(a.GetString(), ec1);
    auto cb = std::filesystem::weakly_canonical(b, ec2);
    return !ec1 && !ec2 ? ca == cb : a == b;
}

} // namespace

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass), m_nIDResource(nIDResource)
{
    AfxLoadResourceString(nIDResource, m_strDocStrings);
}

CDocTemplate::~CDocTemplate()
{
    // The documents are not owned here and may live longer, so their back pointers are cleared
    // rather than left dangling.
    for (CDocument* d : m_docs) d->m_pDocTemplate = nullptr;
}

// Skips one newline per index and takes the text up to the next one. With "\nDoc\n\nText\n.txt",
// docName (1) gives "Doc" and filterExt (4) gives ".txt". An empty part still returns TRUE; FALSE
// means the string has too few parts, so callers test for both.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    std::string all = m_strDocStrings.GetString();
    std::size_t start = 0;
    for (int i = 0; i < int(index); ++i) {
        std::size_t nl = all.find('\n', start);
        if (nl == std::string::npos) {
            rString.Empty();
            return FALSE;
        }
        start = nl + 1;
    }
    std::size_t end = all.find('\n', start);
    rString = all.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str();
    return TRUE;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    // Open documents are checked before the extension, so a file that is already open is found
    // whatever it is called. The out pointer is set only together with yesAlreadyOpen.
    rpDocMatch = nullptr;
    for (CDocument* d : m_docs)
        if (!d->GetPathName().IsEmpty() && SamePath(d->GetPathName(), lpszPathName)) {
            rpDocMatch = d;
            return yesAlreadyOpen;
        }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        std::string want = ext.GetString();
        // Only the last extension counts, dot included: "a.tar.gz" gives ".gz". A name without one
        // gives an empty string, which matches nothing because empty list entries are skipped
        // below.
        std::string have = std::filesystem::path(lpszPathName).extension().string();
        // Several extensions may be listed, separated by ';'.
        std::size_t start = 0;
        while (start <= want.size()) {
            std::size_t semi = want.find(';', start);
            std::string one = want.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
            // Entries may be written ".log" or "*.log". For ".txt;*.log" and a file "A.LOG", the
            // first entry fails, start moves to 5, the star is dropped and ".log" matches, since
            // case is ignored here, unlike in paths.
            if (!one.empty() && one[0] == '*') one.erase(0, 1);
            if (!one.empty() && strcasecmp(one.c_str(), have.c_str()) == 0) return yesAttemptNative;
            if (semi == std::string::npos) break;
            start = semi + 1;
        }
    }
    // An unknown extension is still accepted, at a lower rank, so a file that no template claims
    // goes to the first one registered.
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    // The runtime class may create something other than a document; such an object is deleted and
    // the caller gets null. Deleting a null object does nothing.
    auto* doc = dynamic_cast<CDocument*>(object);
    if (!doc) {
        delete object;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
    if (dynamic_cast<CMDIChildWnd*>(frame)) style |= WS_CHILD;
    if (!frame->LoadFrame(m_nIDResource, style, AfxGetMainWnd(), &context)) return nullptr; // it deleted itself
    return frame;
}

// Gives the first update only to views inside pFrame, so a document shown in other frames too does
// not have those views initialised again. The views are updated before the frame is shown. A null
// document skips the views but still sets the title and visibility.
void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    if (!pFrame) return;
    for (POSITION pos = pDoc ? pDoc->GetFirstViewPosition() : nullptr; pos;)
        if (CView* v = pDoc->GetNextView(pos); v && v->GetParentFrame() == pFrame) v->OnInitialUpdate();
    pFrame->OnUpdateFrameTitle(TRUE);
    if (bMakeVisible) {
        pFrame->ShowWindow(SW_SHOW);
        if (auto* child = dynamic_cast<CMDIChildWnd*>(pFrame)) child->MDIActivate();
    }
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty()) name = "Untitled";
    // The counter belongs to the template and rises before use, so the first titles are "Doc1",
    // "Doc2" for the name "Doc". It is not turned back when the new document then fails.
    name.AppendFormat("%u", ++m_nUntitledCount);
    pDocument->SetTitle(name);
}

CDocument* CDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox("Failed to create empty document.", MB_ICONEXCLAMATION);
        return nullptr;
    }
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE; // a failed frame must not take the document with it yet
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    // The document's own setting returns as soon as the frame attempt is over. If the frame
    // failed, the document still exists and is unlisted and deleted by hand below.
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox("Failed to create empty document.", MB_ICONEXCLAMATION);
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    }
    BOOL ok;
    // A null or empty path means a new document, which gets its default title before OnNewDocument
    // runs. For a file, the path is set only once reading has succeeded.
    if (!lpszPathName || !*lpszPathName) {
        SetDefaultTitle(doc);
        ok = doc->OnNewDocument();
    } else {
        ok = doc->OnOpenDocument(lpszPathName);
        if (ok) doc->SetPathName(lpszPathName);
    }
    if (!ok) {
        // Nothing half-built stays: the frame goes, and the document with its last view.
        doc->m_bAutoDelete = TRUE;
        frame->DestroyWindow();
        return nullptr;
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    // One document at a time: the current one closes first (after asking to save).
    if (!m_docs.empty()) {
        CDocument* current = m_docs.front();
        // A refused save stops here, before anything is closed or created, so the current document
        // stays open.
        if (!current->SaveModified()) return nullptr;
        current->OnCloseDocument();
    }
    return CDocTemplate::OpenDocumentFile(lpszPathName, bMakeVisible);
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    // Adding the same document twice leaves one entry, which keeps counts and walks right.
    if (std::find(m_docs.begin(), m_docs.end(), pDoc) == m_docs.end()) m_docs.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    std::erase(m_docs, pDoc);
    // The back pointer is cleared only if it still names this template; a document that another
    // template has since added keeps its new owner.
    if (pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

POSITION CDocTemplate::GetFirstDocPosition() const { return m_docs.empty() ? nullptr : ToPos(0); }

CDocument* CDocTemplate::GetNextDoc(POSITION& rPos) const
{
    // A null or out-of-range position ends the walk with null. With two documents, position 1
    // returns m_docs[0] and moves to 2; position 2 returns m_docs[1] and becomes null.
    auto index = reinterpret_cast<std::uintptr_t>(rPos);
    if (index == 0 || index > m_docs.size()) {
        rPos = nullptr;
        return nullptr;
    }
    CDocument* d = m_docs[index - 1];
    rPos = index < m_docs.size() ? ToPos(index) : nullptr;
    return d;
}

BOOL CDocTemplate::SaveAllModified()
{
    // The walk uses a copy, because saving calls out to the document and m_docs could change
    // meanwhile.
    std::vector<CDocument*> docs = m_docs;
    for (CDocument* d : docs)
        if (!d->SaveModified()) return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Closing can lead to RemoveDocument, which erases from m_docs; looping over the vector itself
    // would then use invalid iterators.
    std::vector<CDocument*> docs = m_docs;
    for (CDocument* d : docs) d->OnCloseDocument();
}

// ---- the manager -------------------------------------------------------------------------------------

CDocManager::~CDocManager() = default;

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    // Ownership passes to the manager, so the template must be on the heap and not be deleted
    // elsewhere. Null is ignored.
    if (pTemplate) m_templates.emplace_back(pTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const { return m_templates.empty() ? nullptr : ToPos(0); }

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const
{
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index == 0 || index > m_templates.size()) {
        pos = nullptr;
        return nullptr;
    }
    CDocTemplate* t = m_templates[index - 1].get();
    pos = index < m_templates.size() ? ToPos(index) : nullptr;
    return t;
}

int CDocManager::GetDocumentCount() const
{
    int n = 0;
    for (const auto& t : m_templates)
        for (POSITION p = t->GetFirstDocPosition(); p;) {
            // Called only to move p forward; the returned document is not needed for the count.
            t->GetNextDoc(p);
            ++n;
        }
    return n;
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName)
{
    if (!lpszFileName || !*lpszFileName) return nullptr;
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (const auto& t : m_templates) {
        CDocument* match = nullptr;
        CDocTemplate::Confidence c = t->MatchDocType(lpszFileName, match);
        // Strictly greater, so between equal matches the template added first wins. A native match
        // in a later template still beats an earlier foreign one.
        if (c > bestMatch) {
            bestMatch = c;
            best = t.get();
        }
        if (c == CDocTemplate::yesAlreadyOpen) {
            open = match;
            // No rank is higher than already open, so the remaining templates need not be asked.
            break;
        }
    }
    if (open) {
        // Already open: its first frame comes forward.
        POSITION pos = open->GetFirstViewPosition();
        if (CView* v = pos ? open->GetNextView(pos) : nullptr)
            if (auto* child = dynamic_cast<CMDIChildWnd*>(v->GetParentFrame())) {
                CMDIFrameWnd* main = child->GetMDIFrame();
                const bool inFront = main && main->MDIGetActive() == child;
                child->MDIActivate();
                // A window already in front is not activated again: its view is
                // told once more, as when the frame comes back, to take the keyboard.
                if (inFront) v->OnActivateView(TRUE, v, v);
            }
        return open;
    }
    if (!best) {
        AfxMessageBox("Failed to open document.", MB_ICONEXCLAMATION);
        return nullptr;
    }
    return best->OpenDocumentFile(lpszFileName);
}

void CDocManager::OnFileNew()
{
    if (m_templates.empty()) return;
    m_templates.front()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString name;
    if (!DoPromptFileName(name, 0, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    // The file joins the recent list only when a document came back, so failed opens are not
    // listed.
    if (CDocument* doc = OpenDocumentFile(name); doc)
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(name);
}

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate)
{
    CString filter, defExt;
    for (const auto& t : m_templates) {
        // With a template given, only its filter is offered; null offers those of all templates
        // that have both a filter name and an extension.
        if (pTemplate && t.get() != pTemplate) continue;
        CString name, ext;
        if (t->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty() &&
            t->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
            filter += name + "|*" + ext + "|";
            // The first usable extension becomes the default, without its dot: ".txt" is passed on
            // as "txt". The filter entry keeps the dot, giving "Text|*.txt|" for the name "Text".
            if (defExt.IsEmpty()) defExt = ext.GetString() + (ext.GetLength() && ext[0] == '.' ? 1 : 0);
        }
    }
    filter += "All Files (*.*)|*.*||";
    CFileDialog dlg(bOpenFileDialog, defExt.IsEmpty() ? nullptr : defExt.GetString(), fileName, lFlags, filter,
                    AfxGetMainWnd());
    if (dlg.DoModal() != IDOK) return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

BOOL CDocManager::SaveAllModified()
{
    // Stops at the first refusal, so a caller can give up closing; documents saved before that
    // stay saved.
    for (const auto& t : m_templates)
        if (!t->SaveAllModified()) return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    for (const auto& t : m_templates) t->CloseAllDocuments(bEndSession);
}
