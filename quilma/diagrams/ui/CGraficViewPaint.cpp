// The diagram view's mapping, painting as a sheet of pages, zoom, printing
// and the picture of the selection.
#include "quilma/diagrams/SymbolGeometry.h"
#include "quilma/diagrams/ui/CGraficView.h"

#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/Clipboard.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/WindowDC.h"
#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/ui/IGraficViewHost.h"
#include "quilma/graphics/CBoxaText.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/DiagramZoomLevels.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int kUnit = 100;

// The pixels of a picture of the selection: 0.01 inch per unit at 96 dots
// per inch, with a pixel of margin each side.
CSize PictureSize(const CRect& bounds)
{
    // Bounds of 200 by 100 units give 192 + 2 by 96 + 2, that is 194 by 98 pixels. The bounds must
    // be normalised: an upside-down rectangle would collapse to a pixel or two.
    return CSize(std::max(1, bounds.Width() * 96 / 100 + 2), std::max(1, bounds.Height() * 96 / 100 + 2));
}

// The device pixels per printed inch: the printer's own, made smaller where a
// diagram page (its footer reaches a little past the page's edge) would be
// larger than the sheet's printable area, so that every page prints whole on
// any paper in either orientation.
CSize PrintedInch(CDC* pDC, CSize inch, int pageWidth, int pageHeight)
{
    constexpr int kFooterReach = 4;
    const double across = double(pageWidth + kFooterReach) * inch.cx / (kUnit * 1.02);
    // The cast repeats the one in OnPrepareDC: in double arithmetic 100 * 1.13 falls just short of
    // 113, so the window extent is 112 there and must be 112 here for the fit to be exact.
    const double down = double(pageHeight + kFooterReach) * inch.cy / int(kUnit * 1.13);
    const int sheetWidth = pDC->GetDeviceCaps(HORZRES);
    const int sheetHeight = pDC->GetDeviceCaps(VERTRES);
    if (sheetWidth <= 0 || sheetHeight <= 0 || (across <= sheetWidth && down <= sheetHeight))
        return inch;
    // One scale for both axes keeps the proportions. A page 800 wide at 600 dots per inch needs
    // 804 * 600 / 102 = 4729 dots; on a sheet of 4500, if the width is the tighter side, the inch
    // shrinks to 570.
    const double scale = std::min(sheetWidth / across, sheetHeight / down);
    return CSize(std::max(1, int(inch.cx * scale)), std::max(1, int(inch.cy * scale)));
}

// The rows and columns of pages a rectangle of the sheet meets (pages run
// right from x 0 and down from y 0), and one more all round.
struct PageSpan
{
    // The defaults make an empty span, since each last lies before its first.
    int firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;
};
PageSpan PagesMeeting(const CRect& logical, CSize grid, int pageWidth, int pageHeight)
{
    const int pw = std::max(1, pageWidth), ph = std::max(1, pageHeight);
    // Plain division rounds toward zero and would put -1 on page 0; this gives floorDiv(-1, 100) =
    // -1.
    const auto floorDiv = [](long long v, int d) { return v >= 0 ? v / d : -((-v + d - 1) / d); };
    const long long left = std::min(logical.left, logical.right), right = std::max(logical.left, logical.right);
    const long long high = std::max(logical.top, logical.bottom), low = std::min(logical.top, logical.bottom);
    PageSpan span;
    // Pages 100 wide and a clip from 250 to 310 give columns 2 and 3, widened to 1 and 4, then cut
    // to the columns that exist.
    span.firstColumn = int(std::max<long long>(0, floorDiv(left, pw) - 1));
    span.lastColumn = int(std::min<long long>(grid.cx - 1, floorDiv(right, pw) + 1));
    // Rows count downward while y grows upward, so the highest y gives the first row and the signs
    // are turned.
    span.firstRow = int(std::max<long long>(0, floorDiv(-high, ph) - 1));
    span.lastRow = int(std::min<long long>(grid.cy - 1, floorDiv(-low, ph) + 1));
    return span;
}
} // namespace

// ---- mapping --------------------------------------------------------------------------------------

void CGraficView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CScrollView::OnPrepareDC(pDC, pInfo);
    GdiDevice* device = pDC->GetDevice();
    if (device != nullptr && device->GetTechnology() == DT_METAFILE)
    {
        // The picture: 0.01 inch per diagram unit, y upward, no zoom or scrolling.
        pDC->SetMapMode(MM_LOENGLISH);
        pDC->SetViewportOrg(0, 0);
        pDC->SetWindowExt(int(kUnit * 1.02), int(-kUnit * 1.13));
        return;
    }
    // Measured while the base class's MM_LOENGLISH mapping is still in force, so this yields the
    // device pixels of one inch; after the mode changes below it would not.
    CSize inch(kUnit, kUnit);
    pDC->LPtoDP(&inch);
    inch.cx = std::abs(inch.cx);
    inch.cy = std::abs(inch.cy);
    // The extents set below take effect in this mode; in the fixed modes GDI ignores them.
    pDC->SetMapMode(MM_ANISOTROPIC);
    if (pDC->IsPrinting())
    {
        pDC->SetWindowExt(int(kUnit * 1.02), int(-kUnit * 1.13));
        if (CGraficDoc* doc = GetGraficDoc())
            inch = PrintedInch(pDC, inch, doc->GetPageWidth(), doc->GetPageHeight());
    }
    else
        pDC->SetWindowExt(int(kUnit / m_zoom), int(-kUnit / m_zoom));
    // Zoom 2 puts 50 units on one inch of pixels and so doubles the drawing; zoom 0.75 asks for
    // 133.3 units and gets 133.
    pDC->SetViewportExt(inch);
}

// ---- scroll sizes, zoom and scrolling ------------------------------------------------------------

void CGraficView::UpdateScrollSizes()
{
    CGraficDoc* doc = GetGraficDoc();
    const CSize diagram = doc != nullptr ? doc->GetDiagramSize() : CSize(0, 0);
    // A diagram 800 wide with a margin of 200 at zoom 0.5 scrolls over 500 units. The zoom is
    // folded into the size because the scroll view works in unzoomed hundredths of an inch.
    const CSize total(int(float(diagram.cx + m_scrollMargin.cx) * m_zoom),
                      int(float(diagram.cy + m_scrollMargin.cy) * m_zoom));
    SetScrollSizes(MM_LOENGLISH, total);
}

CSize CGraficView::GetPageGrid()
{
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr)
        return CSize(1, 1);
    const CSize diagram = doc->GetDiagramSize();
    const int pw = std::max(1, doc->GetPageWidth());
    const int ph = std::max(1, doc->GetPageHeight());
    // Counts whole pages and at least one each way: 1700 over pages of 800 gives 2. The page size
    // is held at 1 or more to keep the division valid.
    return CSize(std::max(1, int(diagram.cx / pw)), std::max(1, int(diagram.cy / ph)));
}

int CGraficView::ZoomBoxEntry(float zoom)
{
    // Zooms are compared as whole percents. The table's percentage is divided and multiplied by
    // 100 again so that it meets the same float rounding as a zoom set by SetZoomPercentage; a
    // zoom with no match gives entry 0.
    const int key = int(zoom * 100) * 2;
    for (int i = 0; i < kDiagramZoomLevelCount; ++i)
        if (int(kDiagramZoomLevels[i].percentage / 100 * 100) * 2 == key)
            return i;
    return 0;
}

const char* CGraficView::ZoomBoxText(int entry)
{
    return entry >= 0 && entry < kDiagramZoomLevelCount ? kDiagramZoomLevels[entry].text : "";
}

void CGraficView::ScrollTo(int x, int y)
{
    ScrollToPosition(CPoint(x, y));
    if (IGraficViewHost* host = GetGraficViewHost())
        host->UpdateOverview(this);
}

void CGraficView::CenterOn(int x, int y)
{
    // Through the mapping itself: its window extent is truncated, so a scroll
    // position of the point times the zoom would miss the centre by up to one
    // hundredth of the point's distance from the origin.
    CRect client;
    GetClientRect(&client);
    CPoint at(x, y);
    LogicalToClient(at);
    // A point 30 pixels right of the window's centre moves the scroll position 30 pixels right,
    // which brings it to the centre.
    ScrollToDevicePosition(GetDeviceScrollPosition() + (at - client.CenterPoint()));
    if (IGraficViewHost* host = GetGraficViewHost())
        host->UpdateOverview(this);
}

void CGraficView::SetZoomPercentage(float percentage)
{
    // The diagram point at the window's centre stays there; a centre off
    // the sheet is taken to the nearest point of the sheet, so the diagram
    // stays in view. Along an axis where the whole sheet was in the window
    // the centre is only room around it: the sheet's edge stays at the
    // window's edge instead, so zooming in again shows where it starts.
    CRect client;
    GetClientRect(&client);
    CPoint centre = client.CenterPoint();
    ClientToLogical(centre);
    bool wholeWidth = false;
    bool wholeHeight = false;
    if (CGraficDoc* doc = GetGraficDoc())
    {
        const CSize diagram = doc->GetDiagramSize();
        centre.x = std::clamp<int>(centre.x, 0, std::max<int>(0, diagram.cx));
        // y runs from 0 at the top to minus the height, so the limits are the other way round; the
        // inner max keeps the lower one from passing the upper, which std::clamp forbids.
        centre.y = std::clamp<int>(centre.y, -std::max<int>(0, diagram.cy), 0);
        CPoint origin(0, 0);
        CPoint corner(diagram.cx, -diagram.cy);
        // Both corners are measured with the old zoom, which is why this comes before m_zoom
        // changes.
        LogicalToClient(origin);
        LogicalToClient(corner);
        wholeWidth = origin.x >= client.left && corner.x <= client.right;
        wholeHeight = origin.y >= client.top && corner.y <= client.bottom;
    }
    const float zoom = percentage / 100;
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    // The scroll sizes must follow m_zoom and come before CenterOn, which would otherwise choose a
    // position in the range of the old zoom.
    UpdateScrollSizes();
    CenterOn(centre.x, centre.y);
    if (wholeWidth || wholeHeight)
    {
        const CPoint scrolled = GetDeviceScrollPosition();
        ScrollToDevicePosition(CPoint(wholeWidth ? 0 : scrolled.x, wholeHeight ? 0 : scrolled.y));
    }
    Invalidate(FALSE);
    if (IGraficViewHost* host = GetGraficViewHost())
        host->UpdateOverview(this);
}

void CGraficView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    if (cx >= 1 && cy >= 1)
        if (IGraficViewHost* host = GetGraficViewHost())
            host->UpdateOverview(this);
}

void CGraficView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CScrollView::OnHScroll(nSBCode, nPos, pScrollBar);
    if (IGraficViewHost* host = GetGraficViewHost())
        host->UpdateOverview(this);
}

void CGraficView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CScrollView::OnVScroll(nSBCode, nPos, pScrollBar);
    if (IGraficViewHost* host = GetGraficViewHost())
        host->UpdateOverview(this);
}

// ---- updates --------------------------------------------------------------------------------------

void CGraficView::OnInitialUpdate()
{
    UpdateScrollSizes();
}

void CGraficView::OnUpdate(CView* pSender, LPARAM lHint, CObject*)
{
    // A change brings its diagram forward, except that a window the user
    // closed stays closed and a library's diagram never comes forward: a
    // change made elsewhere that it also shows would take the user away.
    if (lHint == 0)
    {
        CFrameWnd* frame = GetParentFrame();
        CGraficDoc* doc = GetGraficDoc();
        if (frame != nullptr && (frame->GetStyle() & WS_VISIBLE) && (doc == nullptr || !doc->IsReadOnly()))
            ActivateFrame();
    }
    UpdateScrollSizes();
    // With a sending view the work ends at the scroll sizes; layout and repaint are for updates
    // that name no sender.
    if (pSender == nullptr)
    {
        // A document that laid out what changed asks for the drawing alone.
        CGraficDoc* doc = GetGraficDoc();
        if (doc != nullptr && lHint != CGraficDoc::kLaidOutHint)
            doc->RelayoutForViews();
        Invalidate(FALSE);
    }
}

void CGraficView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate)
    {
        if (IGraficViewHost* host = GetGraficViewHost())
        {
            host->SetupToolsForView(this);
            host->SelectZoomEntry(ZoomBoxEntry(m_zoom));
            host->AttachOverview(this);
            host->UpdateOverview(this);
        }
        if (CGraficDoc* doc = GetGraficDoc())
            doc->UpdateProperties();
    }
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// ---- painting -------------------------------------------------------------------------------------

HBRUSH CGraficView::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    CGraficDoc* doc = GetGraficDoc();
    if (nCtlColor == CTLCOLOR_EDIT && doc != nullptr && !doc->GetSelectionList().empty() &&
        dynamic_cast<CBoxaText*>(doc->GetSelectionList().front()) != nullptr)
    {
        // The brush is a member because the control paints with it after this method returns; the
        // old one is deleted first so that repeated calls do not pile up GDI objects.
        m_editBrush.DeleteObject();
        m_editBrush.CreateSolidBrush(doc->GetFillColor());
        pDC->SetBkColor(doc->GetCommentFillColor());
        pDC->SetTextColor(doc->GetCommentTextColor());
        return m_editBrush;
    }
    return CScrollView::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CGraficView::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased: PaintDiagram fills the whole clip, and a separate erase
    // would flicker.
    return TRUE;
}

void CGraficView::OnDraw(CDC* pDC)
{
    m_drawing = 1;
    // The first paint after a file was opened lets every entity refresh itself.
    IGraficViewHost* host = GetGraficViewHost();
    if (host != nullptr && host->TakeRefreshPending())
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        if (kernel != nullptr && kernel->GetProject() != nullptr)
            kernel->GetProject()->BroadcastRefresh();
    }
    CRect clip;
    pDC->GetClipBox(&clip);
    // With y upward the clip's top can be the larger value, and the inflate and the tests below
    // need it ordered. The extra unit covers rounding at the edges.
    clip = Normalised(clip);
    clip.InflateRect(1, 1);
    CRect clientClip = clip;
    pDC->LPtoDP(&clientClip);
    clientClip = Normalised(clientClip);

    CDC memory;
    CBitmap bitmap;
    CBitmap* oldBitmap = nullptr;
    CDC* target = pDC;
    // Painting goes through a bitmap the size of the clip to avoid flicker. Printing, an empty
    // clip or a failed bitmap leaves target on pDC and paints directly.
    if (!pDC->IsPrinting() && clientClip.Width() > 0 && clientClip.Height() > 0 &&
        memory.CreateCompatibleDC(pDC) && bitmap.CreateCompatibleBitmap(pDC, clientClip.Width(), clientClip.Height()))
    {
        oldBitmap = memory.SelectObject(&bitmap);
        OnPrepareDC(&memory);
        // With a clip that begins at pixel 120, 40 the origin moves by -120, -40, so that the
        // clip's corner lands on the bitmap's 0, 0. OnPrepareDC must run first, since it sets the
        // mapping being shifted.
        memory.OffsetViewportOrg(-clientClip.left, -clientClip.top);
        memory.SetBrushOrg(clientClip.left % 8, clientClip.top % 8);
        memory.IntersectClipRect(&clip);
        target = &memory;
    }
    PaintDiagram(target, clip);
    if (target == &memory)
    {
        // Both DCs go back to pixels so the copy is one to one; with the diagram's mapping BitBlt
        // would read its sizes as diagram units.
        memory.SetViewportOrg(0, 0);
        memory.SetWindowOrg(0, 0);
        memory.SetMapMode(MM_TEXT);
        pDC->SetViewportOrg(0, 0);
        pDC->SetWindowOrg(0, 0);
        pDC->SetMapMode(MM_TEXT);
        pDC->BitBlt(clientClip.left, clientClip.top, clientClip.Width(), clientClip.Height(), &memory, 0, 0,
                    SRCCOPY);
        // The bitmap is declared after the memory DC and destroyed before it, so it must be out of
        // the DC by then.
        memory.SelectObject(oldBitmap);
    }
    m_drawing = 0;
}

// Paints from back to front: workspace, sheet, page frame, footers, symbols and last the XOR
// feedback, which has to lie over the finished picture.
void CGraficView::PaintDiagram(CDC* pDC, const CRect& logicalClip)
{
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr)
        return;
    const CSize diagram = doc->GetDiagramSize();
    if (!pDC->IsPrinting())
    {
        // Around the sheet, the colour of the frame's workspace.
        pDC->FillSolidRect(&logicalClip, GetSysColor(COLOR_APPWORKSPACE));
        // Written with the smaller y as top, since IntersectRect treats a rectangle whose top
        // exceeds its bottom as empty.
        CRect sheet(0, -diagram.cy, diagram.cx, 0);
        CRect shown;
        if (shown.IntersectRect(&sheet, &logicalClip))
            pDC->FillSolidRect(&shown, doc->GetFillColor());
    }
    DrawPageFrame(pDC);
    const CSize grid = GetPageGrid();
    // Kept for the footers of this paint, so that DrawPageFooter need not measure the diagram for
    // each page; set back to 0 by 0 afterwards, which makes it measure again.
    m_paintPageGrid = grid;
    if (pDC->IsPrinting())
    {
        for (int n = 1; n <= grid.cx * grid.cy; ++n)
        {
            m_currentPage = n;
            DrawPageFooter(pDC);
        }
    }
    else
    {
        // Only the footers of the pages the paint shows, and of those around
        // them (a footer's text may reach past its page): a large diagram
        // has hundreds of thousands of pages.
        const PageSpan span = PagesMeeting(logicalClip, grid, doc->GetPageWidth(), doc->GetPageHeight());
        for (int row = span.firstRow; row <= span.lastRow; ++row)
            for (int column = span.firstColumn; column <= span.lastColumn; ++column)
            {
                // Pages are numbered from 1 along the rows: in a grid 5 wide, row 1 and column 2
                // give page 8.
                m_currentPage = row * grid.cx + column + 1;
                CPen pen(PS_SOLID, 0, RGB(224, 224, 224));
                CPen* oldPen = pDC->SelectObject(&pen);
                const COLORREF oldText = pDC->SetTextColor(RGB(224, 224, 224));
                DrawPageFooter(pDC);
                pDC->SelectObject(oldPen);
                pDC->SetTextColor(oldText);
                pDC->SetTextColor(0);
            }
    }
    m_paintPageGrid = CSize(0, 0);
    doc->Draw(pDC, logicalClip);
    if (GetCapture() == this)
        DrawRubberBand(pDC);
}

// A repaint wipes the XOR feedback of a drag in progress. Drawing it again here puts back what the
// next mouse move expects to erase.
void CGraficView::DrawRubberBand(CDC* pDC)
{
    if (m_dragMode == 1 && m_tool == 0)
        XorBand(pDC, m_anchor, m_last);
    else if (m_tool == 1)
        XorLine(pDC, m_anchor, m_last);
    else if (const CreationTool* tool = CurrentCreationTool();
             tool != nullptr && tool->gesture == ToolGesture::line && GetCapture() == this)
        XorRubberLine(pDC);
}

void CGraficView::DrawPageFrame(CDC* pDC)
{
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr)
        return;
    const CSize diagram = doc->GetDiagramSize();
    const int w = diagram.cx;
    const int h = diagram.cy;
    const int pw = std::max(1, doc->GetPageWidth());
    const int ph = std::max(1, doc->GetPageHeight());
    const bool screen = !pDC->IsPrinting();
    if (screen)
    {
        const COLORREF shadow = RGB(64, 64, 64);
        const CRect below = Normalised(CRect(10, -(h + 1), w + 11, -h - 11));
        const CRect right = Normalised(CRect(w + 1, -10, w + 11, -h - 11));
        pDC->FillSolidRect(&below, shadow);
        pDC->FillSolidRect(&right, shadow);
    }
    CPen black(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&black);
    // A sheet 1600 wide with pages of 800 gets lines at 0, 800 and 1600; the page size held at 1
    // or more makes the loop end.
    for (int x = 0; x <= w; x += pw)
    {
        pDC->MoveTo(x, 0);
        pDC->LineTo(x, -h);
        if (screen)
        {
            pDC->MoveTo(x + 12, -(h + 1));
            pDC->LineTo(x + 12, -h - 11);
        }
    }
    for (int y = 0; y >= -h; y -= ph)
    {
        pDC->MoveTo(0, y);
        pDC->LineTo(w, y);
        if (screen)
        {
            pDC->MoveTo(w + 1, y - ph - 12);
            pDC->LineTo(w + 11, y - ph - 12);
        }
    }
    pDC->SelectObject(oldPen);
}

void CGraficView::DrawPageFooter(CDC* pDC)
{
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr)
        return;
    const CSize grid = m_paintPageGrid.cx > 0 && m_paintPageGrid.cy > 0 ? m_paintPageGrid : GetPageGrid();
    const int pw = std::max(1, doc->GetPageWidth());
    const int ph = std::max(1, doc->GetPageHeight());
    const int n = m_currentPage;
    const int row = (n - 1) / grid.cx;
    const int column = n - 1 - row * grid.cx;
    CFont font;
    CFont* oldFont = nullptr;
    if (CDocGraphicalInfo* settings = doc->GetGraphicalInfo())
        if (font.CreateFontIndirect(&settings->m_headerFont))
            oldFont = pDC->SelectObject(&font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // On the first row of pages 1000 high the text box runs from -988 to -1002 and the rule lies
    // at -986: the box reaches 2 units past the page's edge, within the overhang PrintedInch
    // allows for.
    CRect footer(pw * column + 2, -(row + 1) * ph + 12, pw * (column + 1) - 2, -(row + 1) * ph - 2);
    pDC->MoveTo(footer.left, -(row + 1) * ph + 14);
    pDC->LineTo(footer.right, -(row + 1) * ph + 14);
    char text[32];
    std::snprintf(text, sizeof text, "Page %d", n);
    pDC->DrawText(text, -1, &footer, DT_CENTER | DT_NOCLIP | DT_NOPREFIX);
    pDC->SetBkMode(oldMode == TRANSPARENT ? OPAQUE : oldMode);
    if (oldFont != nullptr)
        pDC->SelectObject(oldFont);
}

// ---- printing -------------------------------------------------------------------------------------

BOOL CGraficView::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (IGraficViewHost* host = GetGraficViewHost())
        host->PreparePrintDialog(pInfo);
    const CSize grid = GetPageGrid();
    pInfo->SetMaxPage(UINT(grid.cx * grid.cy));
    pInfo->m_nNumPreviewPages = 2;
    if (pInfo->m_pPD == nullptr)
        return TRUE;
    // The diagram's orientation and paper override the printer's.
    CGraficDoc* doc = GetGraficDoc();
    if (DEVMODE* mode = pInfo->m_pPD->GetDevMode(); mode != nullptr && doc != nullptr && doc->GetGraphicalInfo())
    {
        // Written before DoPreparePrinting, which makes the printer DC from these settings.
        mode->dmOrientation = short(doc->GetGraphicalInfo()->m_orientation);
        mode->dmPaperSize = short(doc->GetGraphicalInfo()->m_paperSize);
    }
    return DoPreparePrinting(pInfo);
}

void CGraficView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr)
        return;
    const CSize grid = GetPageGrid();
    const int n = int(pInfo->m_nCurPage);
    const int row = (n - 1) / grid.cx;
    const int column = n - 1 - row * grid.cx;
    const CRect draw = pInfo->m_rectDraw;
    // Page 8 in a grid 5 wide, with pages of 800 by 1000, starts at x 1600, y -1000; putting the
    // window origin there makes that page fall on the sheet.
    pDC->SetWindowOrg(doc->GetPageWidth() * column + draw.left, draw.top - doc->GetPageHeight() * row);
    m_currentPage = n;
    OnDraw(pDC);
}

// ---- the picture of the selection ----------------------------------------------------------------

std::string CGraficView::SelectionAsSvg()
{
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr || doc->GetSelectionList().empty())
        return std::string();
    const CRect bounds = doc->UnionOfSelection();
    const CSize size = PictureSize(bounds);
    const int width = size.cx;
    const int height = size.cy;
    CDC dc;
    auto device = std::make_unique<SvgDevice>(width, height, 96);
    // The DC takes over the device; this pointer is kept to call Finish and is good as long as the
    // DC holds the device.
    SvgDevice* svg = device.get();
    dc.SetDevice(std::move(device));
    OnPrepareDC(&dc);
    // y grows upward, so the rectangle's bottom, its larger y, is the upper edge of the picture.
    dc.SetWindowOrg(bounds.left, bounds.bottom);
    for (CObiectGrafic* object : doc->GetSelectionList())
        object->Draw(&dc, TRUE);
    return svg->Finish();
}

// Offers the selection as SVG and as a bitmap of the same pixel size. If the bitmap cannot be
// made, nothing reaches the clipboard and the result is FALSE.
BOOL CGraficView::CopySelection()
{
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr || doc->GetSelectionList().empty())
        return FALSE;
    const std::string svg = SelectionAsSvg();
    // The bitmap: the same drawing on an image at screen resolution.
    const CRect bounds = doc->UnionOfSelection();
    const CSize size = PictureSize(bounds);
    const int width = size.cx;
    const int height = size.cy;
    CDC screen;
    screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, width, height))
        return FALSE;
    CBitmap* old = memory.SelectObject(&bitmap);
    // A new bitmap's contents are undefined, so it is whitened first, while the DC still counts in
    // pixels.
    memory.PatBlt(0, 0, width, height, WHITENESS);
    // Set directly instead of through OnPrepareDC, which would bring in the view's zoom and scroll
    // position.
    memory.SetMapMode(MM_LOENGLISH);
    memory.SetWindowOrg(bounds.left, bounds.bottom);
    for (CObiectGrafic* object : doc->GetSelectionList())
        object->Draw(&memory, TRUE);
    memory.SelectObject(old);
    return AfxSetClipboardPicture(svg, bitmap);
}
