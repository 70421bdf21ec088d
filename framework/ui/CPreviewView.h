#pragma once
// Print preview: a window over the view's frame showing the pages the view
// prints, one or two at a time, drawn by the view's own printing (OnPrint)
// on page images of the sheet the view's print preparation chose (paper and
// orientation). Its buttons print (the preview
// closes and the view prints), go to the next or previous page, switch
// between one and two pages, and close it; Escape closes it too.

#include "framework/ui/CDialog.h"
#include "framework/ui/CDocument.h"

#include <QRect>

#include <memory>
#include <vector>

class QImage;

constexpr UINT AFX_ID_PREVIEW_CLOSE = 0xE300;
constexpr UINT AFX_ID_PREVIEW_NUMPAGE = 0xE301;
constexpr UINT AFX_ID_PREVIEW_NEXT = 0xE302;
constexpr UINT AFX_ID_PREVIEW_PREV = 0xE303;
constexpr UINT AFX_ID_PREVIEW_PRINT = 0xE304;

class CPreviewView : public CWnd
{
public:
    CPreviewView();
    ~CPreviewView() override;

    // Opens the preview of the view's pages; FALSE when the view prepares no printing.
    static CPreviewView* DoPrintPreview(CView* pView);

    UINT GetCurrentPage() const { return m_nCurrentPage; }
    UINT GetPageCount() const { return m_nMaxPage; }
    UINT GetPagesShown() const { return m_nPages; }
    // "Page 3" or "Pages 3-4".
    CString GetPageDescription() const;
    // The image of a page shown (0 or 1), null when none.
    const QImage* GetPageImage(int nIndex) const;
    // The rectangle a shown page takes in the client area.
    CRect GetPageRect(int nIndex) const;

    void OnNextPage();
    void OnPrevPage();
    void OnNumPageChange();
    void OnPreviewPrint();
    void OnPreviewClose();

    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnClose() override;
    // Escape closes the preview, wherever in it the keyboard is.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    BOOL Start(CView* pView);
    void RenderPages();
    void UpdateButtons();

    CView* m_pView = nullptr;
    std::shared_ptr<bool> m_viewAlive;
    CPrintInfo m_info;
    std::unique_ptr<CPrintDialog> m_pDialog;
    UINT m_nCurrentPage = 1;
    UINT m_nMaxPage = 1;
    UINT m_nPages = 2;
    std::vector<std::unique_ptr<QImage>> m_images;
    QRect m_sheet{0, 0, 595, 842};     // the whole sheet at the preview's resolution
    QRect m_printable{0, 0, 595, 842}; // the part a printer prints on
    std::vector<std::unique_ptr<CButton>> m_buttons;
    static constexpr int kBarHeight = 30;
};
