#pragma once
// Documents and views. A document keeps its views, its title, path and
// modified flag, and gets the commands its active view does not take; a view
// paints through OnDraw, hears OnUpdate when its document changes, and routes
// commands to its document.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/core/FileReplace.h"
#include "framework/core/CollectionsBase.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CWnd.h"

#include <vector>

class CView;
class CFrameWnd;
class CPrinterDC;
class CDocTemplate;

class CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    // Tells every view but the sender (OnUpdate).
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    virtual BOOL OnNewDocument();
    virtual void DeleteContents() {}
    virtual void OnCloseDocument();
    virtual void OnChangedViewList();

    // Reads the file through an archive (Serialize); on failure the contents
    // are emptied, the user is told, and FALSE comes back.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Writes the file under a temporary name beside it and renames it over the
    // old one once everything is written (CFileReplacement: through links, to
    // the file they name); a failure keeps the old file and says so. Saving
    // over its own file when another program or window changed it since this
    // document read or wrote it asks first; No saves nothing.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // The file the document read or last wrote, as it was then; a save of
    // the file made by others (a project's) records what it wrote here.
    const CFileStamp& GetFileStamp() const { return m_fileStamp; }
    void SetFileStamp(LPCTSTR lpszPathName, const CFileStamp& stamp);
    // Whether another program or window changed the document's file on disk
    // since the document read or wrote it.
    BOOL IsChangedOnDisk() const;
    // Asks "Save changes to ...?" when modified: FALSE when the user cancels
    // or the save fails.
    virtual BOOL SaveModified();
    // FALSE keeps the frame open (the last frame of a modified document asks first).
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Saves under the path (null: asks for one); bReplace makes it the document's path.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoDelete = TRUE;
    CDocTemplate* m_pDocTemplate = nullptr;

protected:
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();
    DECLARE_MESSAGE_MAP()

public:

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    CString m_stampPath; // the file m_fileStamp is of
    CFileStamp m_fileStamp;
    std::vector<CView*> m_views;
};

class CPrintDialog;

struct CPrintInfo
{
    CPrintDialog* m_pPD = nullptr; // the dialog of DoPreparePrinting
    BOOL m_bDirect = FALSE; // without asking
    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetFromPage() const { return m_nFromPage; }
    UINT GetToPage() const { return m_nToPage; }
    UINT m_nMinPage = 1;
    BOOL m_bPreview = FALSE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    UINT m_nFromPage = 1;
    UINT m_nToPage = 1;
    BOOL m_bContinuePrinting = TRUE;
    CRect m_rectDraw;
    CString m_strPageDesc;
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    UINT m_nMaxPage = 0xFFFF;
};

class CView : public CWnd
{
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;

    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    // Printing: the framework's print loop calls these around each page.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // Prints the pages to the printer context (a PDF in tests): answers FALSE
    // when the document could not be started.
    BOOL DoPrint(CPrinterDC& dc, LPCTSTR lpszDocName, CPrintInfo* pInfo = nullptr);
    // Asks for the printer and the pages (the print dialog, through the modal hook).
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // ID_FILE_PRINT: prepare, ask, print to the chosen printer or file.
    void OnFilePrint();
    // ID_FILE_PRINT_PREVIEW: the pages in a preview window (CPreviewView.h).
    void OnFilePrintPreview();

    void OnPaint() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    // Views are made by their frame and delete themselves when their window goes.
    void PostNcDestroy() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
    DECLARE_MESSAGE_MAP()
};
