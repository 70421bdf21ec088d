/*
 * Implements the document and view halves of the framework: a document owns the data and a list of
 * views, and a view draws that data inside its parent frame. A view joins its document in
 * OnCreate, through the creation context, and leaves it in its destructor; when the last one
 * leaves, an automatic document closes and deletes itself. Opening and saving run Serialize over
 * an archive and record a file stamp, which later shows whether others changed the file. Commands
 * pass from the view to the document and on to its template. Printing runs from OnFilePrint
 * through the preparation to the page loop in DoPrint.
 */
#include "framework/ui/CDocument.h"

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "framework/core/FileReplace.h"
#include "framework/core/PathUtil.h"
#include "framework/ui/ChangedOnDisk.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/CPrinterDC.h"
#include "framework/ui/WindowDC.h"

#include <algorithm>
#include <exception>
#include <filesystem>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

// ---- documents ------------------------------------------------------------------------------------

CDocument::~CDocument()
{
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
    // Views can outlive the document. Their back pointers are cleared so that ~CView does not call
    // RemoveView on a deleted object.
    for (CView* v : m_views) v->m_pDocument = nullptr;
    m_views.clear();
}

// Null and a view already in the list are ignored, so a view is listed once and gets one OnUpdate
// per change.
void CDocument::AddView(CView* pView)
{
    if (!pView || std::find(m_views.begin(), m_views.end(), pView) != m_views.end()) return;
    m_views.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end()) return;
    m_views.erase(it);
    pView->m_pDocument = nullptr;
    // Must stay the last statement: for an automatic document without views this call ends in
    // delete this, so neither this method nor its caller may touch the document afterwards.
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    // The last view gone: an automatic document closes (and deletes itself).
    if (m_views.empty() && m_bAutoDelete) OnCloseDocument();
}

// A POSITION here is a 1-based index into m_views disguised as a pointer, which leaves null free
// to mean the end.
POSITION CDocument::GetFirstViewPosition() const
{
    return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t(1));
}

// With two views, position 1 returns m_views[0] and moves to 2; position 2 returns m_views[1] and
// becomes null, which ends the caller's loop. Adding or removing views during the walk shifts the
// indexes. A null or too large position gives null.
CView* CDocument::GetNextView(POSITION& rPosition) const
{
    auto index = reinterpret_cast<std::uintptr_t>(rPosition);
    if (index == 0 || index > m_views.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    CView* v = m_views[index - 1];
    rPosition = index < m_views.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return v;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    std::vector<CView*> views = m_views; // a view may close while it updates
    // The pointer is looked up in the live list before it is used, because a view closed by an
    // earlier OnUpdate is still in the copy. A null sender reaches all the views.
    for (CView* v : views)
        if (v != pSender && std::find(m_views.begin(), m_views.end(), v) != m_views.end()) v->OnUpdate(pSender, lHint, pHint);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
    for (CView* v : m_views)
        if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
}

// The title follows from the path: "/home/me/notes.txt" gives "notes.txt". A null or empty path
// also empties the title.
void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL)
{
    m_strPathName = lpszPathName ? lpszPathName : "";
    SetTitle(std::filesystem::path(m_strPathName.GetString()).filename().c_str());
}

// Leaves the title alone. The old file stamp may stay too, since IsChangedOnDisk answers FALSE
// while the path is empty.
BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Closes without asking about unsaved changes; OnFileClose calls SaveModified first for that
// reason. A document with m_bAutoDelete off survives the call, emptied.
void CDocument::OnCloseDocument()
{
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
    BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE; // closing the views must not close the document again
    // Destroying a frame destroys its views, which take themselves out of m_views, so the loop
    // runs over a copy.
    std::vector<CView*> views = m_views;
    for (CView* v : views)
        if (CFrameWnd* f = v->GetParentFrame()) f->DestroyWindow();
    DeleteContents();
    m_bAutoDelete = autoDelete;
    if (m_bAutoDelete) delete this;
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocTemplate ? m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

namespace {

CString ExceptionText(const CException& e, const char* fallback)
{
    CString text = e.GetErrorMessage();
    return text.IsEmpty() ? CString(fallback) : text;
}

// The user saves the target, not the temporary written beside it: a file
// error names the target.
CString SaveFailureText(const CException& e, const char* target)
{
    // The exception is const, so the file name is replaced in a copy and the message is built from
    // that.
    CString text;
    if (const auto* fileError = dynamic_cast<const CFileException*>(&e)) {
        CFileException named(*fileError);
        named.m_strFileName = target;
        text = named.GetErrorMessage();
    } else {
        text = e.GetErrorMessage();
    }
    return text.IsEmpty() ? CString("Failed to save document.\n") + target : text;
}

} // namespace

// The file is opened before DeleteContents, so a file that cannot be opened leaves the present
// contents untouched. Once reading has begun, a failure leaves the document empty. The path name
// is not set here.
BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &fe)) {
        AfxMessageBox(ExceptionText(fe, "Failed to open document."), MB_ICONEXCLAMATION);
        return FALSE;
    }
    DeleteContents();
    // Taken from the open handle before reading, so a change made by others during the read still
    // differs from the stamp later.
    const CFileStamp stamp = AfxGetFileStamp(file.m_hFile);
    try {
        // bNoFlushOnDelete keeps the archive's destructor from touching the file while an
        // exception unwinds; the normal path closes it explicitly.
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
    } catch (const CException& e) {
        file.Abort();
        DeleteContents();
        AfxMessageBox(AfxReadFailureText(e, lpszPathName), MB_ICONEXCLAMATION);
        return FALSE;
    } catch (const std::exception&) {
        // Standard exceptions, such as std::bad_alloc, carry no framework message, so a blank
        // CException stands in to get the general text.
        file.Abort();
        DeleteContents();
        AfxMessageBox(AfxReadFailureText(CException(), lpszPathName), MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetFileStamp(lpszPathName, stamp);
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::SetFileStamp(LPCTSTR lpszPathName, const CFileStamp& stamp)
{
    m_stampPath = lpszPathName != nullptr ? lpszPathName : "";
    m_fileStamp = stamp;
}

// The stamp counts only while it belongs to the current path. A document without a path, or one
// whose stamp was taken from another file, is reported as unchanged.
BOOL CDocument::IsChangedOnDisk() const
{
    return !m_strPathName.IsEmpty() && AfxComparePath(m_strPathName, m_stampPath) &&
           AfxChangedOnDisk(m_strPathName, m_fileStamp);
}

// The steps run from the question about foreign changes to the temporary, the writing, the commit
// and the new stamp. The modified flag is cleared only at the end, so a failed save leaves the
// document marked as modified.
BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    const CString target = lpszPathName != nullptr ? lpszPathName : "";
    // Another program's or window's save since this document read or wrote
    // the file is not overwritten without a word.
    if (!m_stampPath.IsEmpty() && AfxComparePath(target, m_stampPath) && AfxChangedOnDisk(target, m_fileStamp) &&
        !AfxAskOverwriteChanged({target}))
        return FALSE;
    // A file the user marked read-only, or may not write, is refused before
    // anything is written.
    CFileReplacement replacement(target, ".~sav");
    CString why;
    if (!replacement.Create(why)) {
        AfxMessageBox(why, MB_ICONEXCLAMATION);
        return FALSE;
    }
    const CString shown = AfxShortenPathForMessage(target);
    try {
        // The file object only borrows the replacement's descriptor.
        CFile file(replacement.GetHandle());
        // A file made from a bare handle has no name of its own; this gives it the target's path
        // while Serialize runs.
        file.SetFilePath(target);
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        // Writes out what the archive still buffers. It has to happen before Commit and inside the
        // try block, so that a full disk, for example, discards the temporary.
        ar.Close();
    } catch (const CException& e) {
        replacement.Discard();
        AfxMessageBox(SaveFailureText(e, shown), MB_ICONEXCLAMATION);
        return FALSE;
    } catch (const std::exception&) {
        replacement.Discard();
        AfxMessageBox(SaveFailureText(CException(), shown), MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!replacement.Commit(why)) {
        AfxMessageBox(CString("Failed to save document.\n") + why, MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Read after the commit, so the document's own write is not mistaken later for somebody
    // else's.
    SetFileStamp(target, AfxGetFileStamp(target));
    SetModifiedFlag(FALSE);
    return TRUE;
}

// With no path given, the user is asked for one, starting from the current path or, failing that,
// the title. Cancelling the prompt returns FALSE just as a failed save does. With bReplace FALSE
// the document keeps its old path.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString name = lpszPathName ? lpszPathName : "";
    if (name.IsEmpty()) {
        name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
        CWinApp* app = AfxGetApp();
        CDocManager* manager = app ? app->m_pDocManager.get() : nullptr;
        // Serves programs that have no application object or no document manager, so the prompt
        // still works there.
        CDocManager fallback;
        if (!(manager ? manager : &fallback)->DoPromptFileName(name, 0, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, FALSE,
                                                                m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(name)) return FALSE;
    if (bReplace) SetPathName(name);
    return TRUE;
}

BOOL CDocument::DoFileSave() { return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString()); }

// TRUE means the caller may go on and drop the document: it was unmodified, was saved, or the user
// answered No. Answering Yes and then cancelling the file name prompt gives FALSE.
BOOL CDocument::SaveModified()
{
    if (!IsModified()) return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : CString(std::filesystem::path(m_strPathName.GetString()).filename().c_str());
    CString prompt;
    prompt.Format("Save changes to %s?", name.GetString());
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    for (CView* v : m_views)
        if (v->GetParentFrame() != pFrame) return TRUE; // another frame still shows the document
    return SaveModified();
}

void CDocument::OnFileClose()
{
    if (!SaveModified()) return;
    OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

// The null path makes DoSave ask for a name even when the document already has one.
void CDocument::OnFileSaveAs() { DoSave(nullptr); }

// ---- views -------------------------------------------------------------------------------------------------

CView::~CView()
{
    // If this was the last view of an automatic document, the document is deleted within this
    // call.
    if (m_pDocument) m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const
{
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (auto* f = dynamic_cast<CFrameWnd*>(p)) return f;
    return nullptr;
}

// Attaches the view while its window is being created, from the context that CFrameWnd::CreateView
// passes along. Without a context the view simply has no document.
int CView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    auto* context = static_cast<CCreateContext*>(lpCreateStruct ? lpCreateStruct->lpCreateParams : nullptr);
    if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // The frame must forget the view before it goes, or command routing would use a dead pointer.
    // There is no notification, since no other view takes over.
    if (CFrameWnd* f = GetParentFrame(); f && f->GetActiveView() == this) f->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

// A view must therefore be allocated with new, and its pointer is dead once the window is
// destroyed.
void CView::PostNcDestroy() { delete this; }

void CView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (CFrameWnd* f = GetParentFrame()) f->SetActiveView(this);
    CWnd::OnLButtonDown(nFlags, point);
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    // Without a page count the document prints one page.
    if (pInfo) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    // The view that becomes active takes the keyboard, however its window came
    // forward (opened, the Window menu, another window closed), as long as its
    // top window is the active one: a view never takes the activation.
    if (bActivate && pActivateView == this && GetSafeHwnd() && IsTopParentActive()) SetFocus();
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument ? m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

BOOL CView::OnPreparePrinting(CPrintInfo*) { return TRUE; }

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

// A caller's pInfo is taken as already prepared; OnPreparePrinting runs here only for the local
// one. OnEndPrinting and EndDoc also follow when the loop stops early.
BOOL CView::DoPrint(CPrinterDC& dc, LPCTSTR lpszDocName, CPrintInfo* pInfo)
{
    CPrintInfo own;
    CPrintInfo& info = pInfo ? *pInfo : own;
    if (!pInfo && !OnPreparePrinting(&info)) return FALSE;
    if (dc.StartDoc(lpszDocName) <= 0) return FALSE;
    OnBeginPrinting(&dc, &info);
    UINT last = info.GetMaxPage();
    if (info.m_pPD && info.m_pPD->PrintRange()) {
        info.m_nFromPage = UINT(info.m_pPD->GetFromPage());
        // The chosen range is cut to the document's page count: with 10 pages and a range of 3 to
        // 20, pages 3 to 10 are printed.
        last = std::min<UINT>(last, UINT(info.m_pPD->GetToPage()));
    }
    for (info.m_nCurPage = info.m_nFromPage; info.m_nCurPage <= last; ++info.m_nCurPage) {
        // Runs before StartPage so that a view can end the job without leaving a blank page. With
        // no page count set, the default version stops the loop at page 2.
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting) break;
        if (dc.StartPage() <= 0) break;
        info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        OnPrint(&dc, &info);
        dc.EndPage();
    }
    OnEndPrinting(&dc, &info);
    return dc.EndDoc() > 0;
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo) return FALSE;
    if (!pInfo->m_pPD) return FALSE;
    pInfo->m_pPD->m_pd.nMinPage = WORD(pInfo->GetMinPage());
    pInfo->m_pPD->m_pd.nMaxPage = WORD(std::min<UINT>(pInfo->GetMaxPage(), 0xFFFF));
    if (pInfo->m_bDirect) return TRUE;
    return pInfo->m_pPD->DoModal() == IDOK;
}

void CView::OnFilePrint()
{
    CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION, this);
    CPrintInfo info;
    info.m_pPD = &dialog;
    // OnPreparePrinting of the system's views calls DoPreparePrinting; one that
    // does not still gets the dialog before anything is printed.
    if (!OnPreparePrinting(&info)) return;
    // Neither a printer nor an output file means that the dialog has not been answered yet.
    if (dialog.GetDeviceName().IsEmpty() && dialog.GetOutputFile().IsEmpty() && !DoPreparePrinting(&info)) return;
    CPrinterDC dc;
    if (!dialog.CreatePrinterDC(dc)) {
        AfxMessageBox("The printer could not be opened.", MB_ICONEXCLAMATION);
        return;
    }
    CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    if (!DoPrint(dc, title, &info)) AfxMessageBox("Printing failed.", MB_ICONEXCLAMATION);
}
