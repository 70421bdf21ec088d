/*
 * Runs a view's printing code against images instead of a printer and shows the result in a popup
 * window. Start prepares the print job, reads the sheet from it, creates the window, counts the
 * pages and adds the buttons; RenderPages then draws the pages on show into m_images, and OnPaint
 * only scales those images. A command that changes the page or the number shown must go through
 * RenderPages, which also refreshes the buttons. OnBeginPrinting in Start is paired with
 * OnEndPrinting in OnPreviewClose, and m_info is the one print state passed to the view
 * throughout. The window object frees itself when its window is destroyed.
 */
#include "framework/ui/CPreviewView.h"

#include "framework/gdi/CDC.h"
#include "framework/gdi/CGdiObject.h"
#include "framework/gdi/GdiDevice.h"
#include "framework/gdi/QtBridge.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/PaperLayout.h"
#include "framework/ui/WindowDC.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

BEGIN_MESSAGE_MAP(CPreviewView, CWnd)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
END_MESSAGE_MAP()

namespace {

constexpr int kDpi = 72; // the preview's resolution
constexpr UINT kMaxProbe = 1000; // pages counted when the view gives no number

// A context drawing on an image of the sheet's printable area, as a printer's would.
std::unique_ptr<CDC> PageContext(const QRect& printable)
{
    auto dc = std::make_unique<CDC>();
    // At least one pixel each way, so margins that leave no printable area still give an image.
    dc->SetDevice(std::make_unique<ImageDevice>(std::max(1, printable.width()), std::max(1, printable.height()), kDpi));
    dc->m_bPrinting = TRUE;
    return dc;
}

} // namespace

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView() = default;

// The object owns itself, so it must come from new, and nothing may touch it once its window is
// destroyed.
void CPreviewView::PostNcDestroy() { delete this; }

CPreviewView* CPreviewView::DoPrintPreview(CView* pView)
{
    if (!pView || !pView->GetSafeHwnd()) return nullptr;
    auto* preview = new CPreviewView;
    if (!preview->Start(pView)) {
        // Once the window exists, destroying it also deletes the object through PostNcDestroy; a
        // plain delete is right only before that.
        if (preview->GetSafeHwnd()) preview->DestroyWindow();
        else delete preview;
        return nullptr;
    }
    return preview;
}

BOOL CPreviewView::Start(CView* pView)
{
    m_pView = pView;
    // The default printer, without asking.
    m_pDialog = std::make_unique<CPrintDialog>(FALSE);
    m_info.m_pPD = m_pDialog.get();
    m_info.m_bPreview = TRUE;
    m_info.m_bDirect = TRUE;
    // Must come before the layout is read, because the view may change the paper or orientation in
    // the dialog's device mode here.
    if (!pView->OnPreparePrinting(&m_info)) return FALSE;
    // The sheet the view asked for: its paper and orientation, with the printer's margins.
    const QPageLayout layout = SheetLayoutOf(*m_pDialog->GetDevMode());
    m_sheet = layout.fullRectPixels(kDpi);
    m_printable = layout.paintRectPixels(kDpi);
    CFrameWnd* frame = pView->GetParentFrame();
    CWnd* top = frame ? frame->GetTopLevelParent() : nullptr;
    CRect area(0, 0, 800, 600);
    if (top) top->GetWindowRect(&area);
    if (!CreateEx(0, "AfxPreview", "Print Preview", WS_POPUP | WS_CAPTION | WS_SYSMENU, area, nullptr, 0))
        return FALSE;
    SetOwner(top);
    SetBackgroundColor(GetSysColor(COLOR_APPWORKSPACE));
    {
        std::unique_ptr<CDC> dc = PageContext(m_printable);
        pView->OnBeginPrinting(dc.get(), &m_info);
    }
    // The number of pages: the view's, else as many as it goes on printing.
    if (m_info.GetMaxPage() != 0xFFFF) {
        // A last page below the first is raised to it, so there is at least one page to show.
        m_nMaxPage = std::max<UINT>(m_info.GetMaxPage(), m_info.GetMinPage());
    } else {
        std::unique_ptr<CDC> dc = PageContext(m_printable);
        m_nMaxPage = m_info.GetMinPage();
        // The first page counts without asking. For each later one the view's OnPrepareDC may
        // clear m_bContinuePrinting to say there is no such page: starting at 1 and stopping at 4
        // gives 3 pages. A view that never stops ends at 999.
        for (UINT page = m_info.GetMinPage() + 1; page < kMaxProbe; ++page) {
            m_info.m_nCurPage = page;
            m_info.m_bContinuePrinting = TRUE;
            pView->OnPrepareDC(dc.get(), &m_info);
            if (!m_info.m_bContinuePrinting) break;
            m_nMaxPage = page;
        }
    }
    m_nCurrentPage = m_info.GetMinPage();
    m_nPages = m_nMaxPage > m_nCurrentPage ? 2 : 1;
    struct ButtonSpec
    {
        UINT id;
        const char* text;
    };
    const ButtonSpec specs[] = {{AFX_ID_PREVIEW_PRINT, "&Print..."},
                                {AFX_ID_PREVIEW_NEXT, "&Next Page"},
                                {AFX_ID_PREVIEW_PREV, "Pre&v Page"},
                                {AFX_ID_PREVIEW_NUMPAGE, "&One Page"},
                                {AFX_ID_PREVIEW_CLOSE, "&Close"}};
    // Buttons are 84 wide with a gap of 4, so they start at 4, 92, 180, 268 and 356.
    int x = 4;
    for (const ButtonSpec& s : specs) {
        auto button = std::make_unique<CButton>();
        if (!button->Create(s.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(x, 4, x + 84, kBarHeight - 4), this,
                            s.id))
            return FALSE;
        x += 88;
        m_buttons.push_back(std::move(button));
    }
    // Comes after the buttons are made, since it also sets their state and text.
    RenderPages();
    ShowWindow(SW_SHOW);
    // The preview takes the keyboard: Escape closes it at once.
    GetWidget()->activateWindow();
    SetFocus();
    return TRUE;
}

BOOL CPreviewView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        // This may delete the object, so no member is used afterwards.
        OnPreviewClose();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CPreviewView::RenderPages()
{
    m_images.clear();
    if (!m_pView || CWnd::FromHandle(m_pView->GetSafeHwnd()) != m_pView) return;
    for (UINT i = 0; i < m_nPages && m_nCurrentPage + i <= m_nMaxPage; ++i) {
        // A fresh context for each page, so no drawing or settings carry over from the page
        // before.
        std::unique_ptr<CDC> dc = PageContext(m_printable);
        m_info.m_nCurPage = m_nCurrentPage + i;
        m_info.m_bContinuePrinting = TRUE;
        m_pView->OnPrepareDC(dc.get(), &m_info);
        m_info.m_rectDraw = CRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        m_pView->OnPrint(dc.get(), &m_info);
        // The printed area on the whole sheet, inside the printer's margins.
        auto sheet = std::make_unique<QImage>(m_sheet.size(), QImage::Format_RGB32);
        sheet->fill(Qt::white);
        if (const QImage* image = GdiDeviceImage(dc->GetDevice())) {
            QPainter painter(sheet.get());
            painter.drawImage(m_printable.topLeft(), *image);
        }
        m_images.push_back(std::move(sheet));
    }
    UpdateButtons();
    Invalidate();
}

void CPreviewView::UpdateButtons()
{
    for (auto& b : m_buttons) {
        switch (UINT(b->GetDlgCtrlID())) {
        // Compares the last page on show with the last page there is: pages 3-4 of 4 give 3 + 2 -
        // 1 = 4, so Next is disabled.
        case AFX_ID_PREVIEW_NEXT: b->EnableWindow(m_nCurrentPage + m_nPages - 1 < m_nMaxPage); break;
        case AFX_ID_PREVIEW_PREV: b->EnableWindow(m_nCurrentPage > m_info.GetMinPage()); break;
        case AFX_ID_PREVIEW_NUMPAGE:
            // The text names what a click will switch to, not what is shown now.
            b->SetWindowText(m_nPages == 2 ? "&One Page" : "&Two Page");
            b->EnableWindow(m_nMaxPage > m_info.GetMinPage());
            break;
        default: break;
        }
    }
}

CString CPreviewView::GetPageDescription() const
{
    CString text;
    // Capped for a one-page document in two-page mode, which reads "Page 1" and not "Pages 1-2".
    UINT last = std::min<UINT>(m_nCurrentPage + m_nPages - 1, m_nMaxPage);
    if (last > m_nCurrentPage) text.Format("Pages %u-%u", m_nCurrentPage, last);
    else text.Format("Page %u", m_nCurrentPage);
    return text;
}

const QImage* CPreviewView::GetPageImage(int nIndex) const
{
    // The preview keeps ownership; the pointer is good only until RenderPages clears the images.
    return nIndex >= 0 && nIndex < int(m_images.size()) ? m_images[std::size_t(nIndex)].get() : nullptr;
}

CRect CPreviewView::GetPageRect(int nIndex) const
{
    if (nIndex < 0 || nIndex >= int(m_images.size())) return CRect();
    CRect client;
    GetClientRect(&client);
    client.top += kBarHeight;
    client.DeflateRect(12, 12);
    const int shown = int(m_nPages);
    // Each page as large as fits, keeping the sheet's proportions.
    int slotWidth = (client.Width() - (shown - 1) * 12) / shown;
    const int sheetWidth = std::max(1, m_sheet.width());
    const int sheetHeight = std::max(1, m_sheet.height());
    int height = std::min<int>(client.Height(), slotWidth * sheetHeight / sheetWidth);
    int width = height * sheetWidth / sheetHeight;
    int total = shown * width + (shown - 1) * 12;
    int left = client.left + (client.Width() - total) / 2 + nIndex * (width + 12);
    int top = client.top + (client.Height() - height) / 2;
    // In a very small window the sizes can go negative; they become 0, and OnPaint skips the empty
    // rectangle.
    return CRect(left, top, left + std::max(width, 0), top + std::max(height, 0));
}

void CPreviewView::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_APPWORKSPACE));
    dc.FillSolidRect(0, 0, client.Width(), kBarHeight, GetSysColor(COLOR_BTNFACE));
    QImage* target = GdiDeviceImage(dc.GetDevice());
    for (int i = 0; i < int(m_images.size()); ++i) {
        CRect r = GetPageRect(i);
        if (r.IsRectEmpty()) continue;
        // The shadow goes first, 3 pixels down and right, so the page covers all but its edge.
        dc.FillSolidRect(r.left + 3, r.top + 3, r.Width(), r.Height(), RGB(0, 0, 0));
        if (target) {
            QPainter painter(target);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(r.left, r.top, r.Width(), r.Height()), *m_images[std::size_t(i)]);
        } else {
            dc.FillSolidRect(&r, RGB(255, 255, 255));
        }
    }
}

void CPreviewView::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The page images do not depend on the window's size, so a repaint is enough.
    Invalidate();
}

void CPreviewView::OnNextPage()
{
    if (m_nCurrentPage + m_nPages - 1 >= m_nMaxPage) return;
    // Moves by one page even when two are shown: 1-2 becomes 2-3.
    ++m_nCurrentPage;
    RenderPages();
}

void CPreviewView::OnPrevPage()
{
    if (m_nCurrentPage <= m_info.GetMinPage()) return;
    --m_nCurrentPage;
    RenderPages();
}

void CPreviewView::OnNumPageChange()
{
    m_nPages = m_nPages == 2 ? 1 : 2;
    // Going to two pages while on the last one steps back to fill both places: page 4 of 4 becomes
    // pages 3-4.
    if (m_nPages == 2 && m_nCurrentPage >= m_nMaxPage && m_nCurrentPage > m_info.GetMinPage()) --m_nCurrentPage;
    RenderPages();
}

void CPreviewView::OnPreviewPrint()
{
    CView* view = m_pView;
    // Both are copied to locals because closing clears m_pView and can delete this object; the
    // code after it uses only these.
    HWND hView = view ? view->GetSafeHwnd() : nullptr;
    OnPreviewClose();
    // The view prints as its Print command does.
    if (hView && CWnd::FromHandle(hView) == view) view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnPreviewClose()
{
    if (m_pView && CWnd::FromHandle(m_pView->GetSafeHwnd()) == m_pView) {
        std::unique_ptr<CDC> dc = PageContext(m_printable);
        m_pView->OnEndPrinting(dc.get(), &m_info);
    }
    // Cleared before the window goes, so that a second close during destruction does not call
    // OnEndPrinting again.
    m_pView = nullptr;
    DestroyWindow();
}

void CPreviewView::OnClose() { OnPreviewClose(); }

// The result can be dropped, since the preview deletes itself.
void CView::OnFilePrintPreview() { CPreviewView::DoPrintPreview(this); }
