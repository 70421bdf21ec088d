// The diagram view's mapping, zoom, pages, printing and copied picture:
// the extents of each device, the zoom that keeps the window's centre and
// the zoom box's entry, pixels of the painted sheet, a 2 x 2-page diagram
// printed to PDF with its footers page by page, and the SVG of the selection
// in selection order.

#include "framework/gdi/GdiDevice.h"
#include "framework/ui/CPrinterDC.h"
#include "framework/ui/CommonDialogs.h"
#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "tests/quilma/diagrams/ui/ViewTestSupport.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <memory>

namespace
{
// Around the sheet the view shows the desktop's workspace colour.
constexpr COLORREF kWorkspace = RGB(128, 128, 128);

class PaintingTest : public ViewTest
{
protected:
    int PageWidth() const { return diagram->GetPageWidth(); }
    int PageHeight() const { return diagram->GetPageHeight(); }
    // A class near the far corner makes the diagram columns x rows pages.
    void GrowTo(int columns, int rows)
    {
        AddClass(PageWidth() * (columns - 1) + 150, -(PageHeight() * (rows - 1) + 150));
        ASSERT_EQ(diagram->GetDiagramSize(), CSize(PageWidth() * columns, PageHeight() * rows));
    }
    // The diagram point at the centre of the view's window.
    CPoint WindowCentre()
    {
        CRect client;
        view->GetClientRect(&client);
        CPoint centre = client.CenterPoint();
        view->ClientToLogical(centre);
        return centre;
    }
    // The colour painted at a diagram point (RGB as COLORREF).
    COLORREF PixelAt(CPoint logical)
    {
        view->Invalidate(FALSE);
        view->UpdateWindow();
        const QImage* image = AfxGetBackingImage(view);
        EXPECT_NE(image, nullptr);
        const CPoint p = Client(logical);
        const QRgb rgb = image->pixel(p.x, p.y);
        return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
    }
};

TEST_F(PaintingTest, EachDeviceGetsItsOwnMapping)
{
    Open(diagram);
    {
        CClientDC dc(view);
        view->OnPrepareDC(&dc);
        EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
        EXPECT_EQ(dc.GetWindowExt(), CSize(66, -66)) << "zoom 1.5 on the screen";
        EXPECT_EQ(dc.GetViewportExt(), CSize(96, 96));
    }
    {
        CDC printer;
        printer.SetDevice(std::make_unique<RecordingDevice>(CSize(2480, 3508), 300));
        printer.m_bPrinting = TRUE;
        CPrintInfo info;
        view->OnPrepareDC(&printer, &info);
        EXPECT_EQ(printer.GetWindowExt(), CSize(102, -112)) << "102 and 112 units an inch on paper";
        EXPECT_EQ(printer.GetViewportExt(), CSize(300, 300));
    }
    {
        CDC picture;
        picture.SetDevice(std::make_unique<SvgDevice>(100, 100, 96));
        view->OnPrepareDC(&picture);
        EXPECT_EQ(picture.GetMapMode(), MM_LOENGLISH) << "the picture has no zoom";
        CPoint p(100, -100);
        picture.LPtoDP(&p);
        EXPECT_EQ(p, CPoint(96, 96));
    }
}

TEST_F(PaintingTest, ZoomKeepsTheWindowCentreAndTheZoomBoxShowsItsEntry)
{
    GrowTo(3, 3);
    Open(diagram);
    view->ScrollTo(1200, -1500);
    const CPoint centre = WindowCentre();
    // Each entry of the zoom box passes its percentage; the view's zoom finds the entry back.
    const struct
    {
        float percentage;
        const char* text;
    } entries[] = {{300, "200%"}, {225, "150%"}, {150, "100%"}, {112.5f, "75%"},
                   {75.5f, "50%"}, {37.5f, "25%"}, {15, "10%"}};
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(CGraficView::ZoomBoxEntry(entries[i].percentage / 100), i);
        EXPECT_STREQ(CGraficView::ZoomBoxText(i), entries[i].text);
    }
    // Zooms at which the window can still scroll over the diagram keep its
    // centre, up to the pixels the truncations lose: the window extent is
    // (int)(100 / zoom) while scroll positions count exactly zoom per unit,
    // which is up to 1.5 % of the distance from the origin.
    for (float percentage : {225.0f, 75.5f, 300.0f, 112.5f, 150.0f})
    {
        view->SetZoomPercentage(percentage);
        EXPECT_FLOAT_EQ(view->GetZoom(), percentage / 100);
        const double pixels = 4 / (0.96 * view->GetZoom()) + 1;
        const CPoint now = WindowCentre();
        EXPECT_NEAR(now.x, centre.x, pixels + 0.015 * centre.x) << percentage;
        EXPECT_NEAR(now.y, centre.y, pixels - 0.015 * centre.y) << percentage;
    }
    // The current zoom again changes nothing.
    const CPoint position = view->GetScrollPosition();
    const int updates = host.overviewUpdates;
    view->SetZoomPercentage(150);
    EXPECT_EQ(view->GetScrollPosition(), position);
    EXPECT_EQ(host.overviewUpdates, updates);

    // A zoom read from a file outside the table shows the first entry.
    view->SetZoom(1.0f);
    view->OnActivateView(TRUE, view, nullptr);
    ASSERT_FALSE(host.zoomEntries.empty());
    EXPECT_EQ(host.zoomEntries.back(), 0);
    EXPECT_STREQ(CGraficView::ZoomBoxText(host.zoomEntries.back()), "200%");
    EXPECT_EQ(host.attached, view);
    EXPECT_EQ(host.toolViews.back(), view);
}

TEST_F(PaintingTest, TheCentreSurvivesOneHundredToTwentyFiveAndBack)
{
    // Larger than the window at every zoom used, scrolled well away from the origin.
    GrowTo(6, 6);
    Open(diagram);
    const int w = PageWidth() * 6;
    const int h = PageHeight() * 6;
    view->ScrollTo(int(w * 0.55 * 1.5), int(-h * 0.6 * 1.5));
    const CPoint centre = WindowCentre();
    ASSERT_GT(centre.x, w / 3);
    ASSERT_LT(centre.y, -h / 3);
    for (float percentage : {37.5f, 150.0f, 37.5f, 300.0f, 150.0f})
    {
        SCOPED_TRACE(percentage);
        view->SetZoomPercentage(percentage);
        // One pixel either way, in diagram units.
        const double pixel = 1 / (0.96 * view->GetZoom()) + 1;
        const CPoint now = WindowCentre();
        EXPECT_NEAR(now.x, centre.x, pixel);
        EXPECT_NEAR(now.y, centre.y, pixel);
        // Inside the diagram its background, outside it the workspace colour.
        EXPECT_EQ(PixelAt(now + CPoint(20, -20)), RGB(192, 192, 192));
    }
    view->SetZoomPercentage(37.5f);
    view->ScrollTo(100000, -100000); // the far corner: the workspace beyond the sheet and its shadow shows
    EXPECT_EQ(PixelAt(CPoint(w + 22, -h + 100)), kWorkspace);
    EXPECT_EQ(PixelAt(CPoint(w - 40, -h + 100)), RGB(192, 192, 192));
}

TEST_F(PaintingTest, TheSheetShowsPagesFramesAndAShadowOnTheWorkspace)
{
    GrowTo(2, 1);
    Open(diagram);
    view->SetZoomPercentage(37.5f);
    const int w = PageWidth() * 2;
    const int h = PageHeight();
    EXPECT_EQ(view->GetPageGrid(), CSize(2, 1));
    struct Probe
    {
        const char* what;
        CPoint at;
        COLORREF colour;
    };
    const Probe probes[] = {
        {"background inside the first page", CPoint(PageWidth() / 2, -h / 3), RGB(192, 192, 192)},
        {"background inside the second page", CPoint(PageWidth() + 60, -60), RGB(192, 192, 192)},
        {"the frame line between the pages", CPoint(PageWidth(), -h / 2), RGB(0, 0, 0)},
        {"the drop shadow right of the sheet", CPoint(w + 6, -h / 2), RGB(64, 64, 64)},
        {"outside the sheet", CPoint(w + 60, -h / 2), kWorkspace},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(PixelAt(probe.at), probe.colour) << probe.what;
    // The background colour is the diagram's own.
    diagram->GetGraphicalInfo()->m_background = RGB(10, 120, 200);
    EXPECT_EQ(PixelAt(probes[0].at), RGB(10, 120, 200));
}

// A symbol that counts how often its rectangle is asked for.
class MeasuredSymbol : public CObiectGrafic
{
public:
    explicit MeasuredSymbol(int* asked) : m_asked(asked) { m_bounds = CRect(10, -10, 60, -60); }
    CRect GetRect() override
    {
        ++*m_asked;
        return m_bounds;
    }

private:
    int* m_asked;
};

TEST_F(PaintingTest, APaintMeasuresTheDiagramOnceForAllItsPageFooters)
{
    // Each footer drawn measured the whole diagram again: a large diagram's
    // many pages times its many symbols made every paint last minutes.
    GrowTo(8, 8);
    int asked = 0;
    diagram->AddObject(new MeasuredSymbol(&asked));
    Open(diagram);
    view->SetZoomPercentage(25.0f);
    AfxPumpMessages();
    asked = 0;
    view->Invalidate(FALSE);
    view->UpdateWindow();
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 16) << "the diagram's 64 pages are measured once, not once each";
}

TEST_F(PaintingTest, APaintDrawsTheFootersOfThePagesItShowsWhereverTheViewStands)
{
    // Only the pages the paint shows (and those around them) get a footer
    // drawn: those in sight must still have theirs, in the middle of the
    // sheet as at its first page.
    GrowTo(8, 8);
    Open(diagram);
    view->SetZoomPercentage(100.0f);
    const int pw = PageWidth(), ph = PageHeight();
    auto footerShown = [&](CPoint at)
    {
        for (int d = -2; d <= 2; ++d)
            if (PixelAt(CPoint(at.x, at.y + d)) == RGB(224, 224, 224))
                return true;
        return false;
    };
    const struct
    {
        const char* what;
        CPoint centre;
        CPoint footer;
    } cases[] = {
        {"the first page's", CPoint(pw / 2, -ph + 100), CPoint(pw / 2 - 150, -ph + 14)},
        {"left of four pages' corner", CPoint(4 * pw, -5 * ph), CPoint(4 * pw - 60, -5 * ph + 14)},
        {"right of four pages' corner", CPoint(4 * pw, -5 * ph), CPoint(4 * pw + 60, -5 * ph + 14)},
        {"the last page's", CPoint(8 * pw - 300, -8 * ph + 100), CPoint(8 * pw - 300, -8 * ph + 14)},
    };
    for (const auto& c : cases)
    {
        view->CenterOn(c.centre.x, c.centre.y);
        AfxPumpMessages();
        EXPECT_TRUE(footerShown(c.footer)) << c.what;
    }
}

TEST_F(PaintingTest, ATwoByTwoPageDiagramPrintsFourPagesRowByRowWithTheirFooters)
{
    GrowTo(2, 2);
    Open(diagram);
    // Printed to a recording printer: the footer visible on each page.
    CDC printer;
    const CSize paper(2480, 3508);
    auto device = std::make_unique<RecordingDevice>(paper, 300);
    RecordingDevice* records = device.get();
    printer.SetDevice(std::move(device));
    printer.m_bPrinting = TRUE;
    CPrintInfo info;
    ASSERT_TRUE(view->OnPreparePrinting(&info));
    ASSERT_EQ(info.GetMaxPage(), 4u);
    std::vector<std::string> footers;
    for (info.m_nCurPage = 1; info.m_nCurPage <= 4; ++info.m_nCurPage)
    {
        records->Clear();
        view->OnPrepareDC(&printer, &info);
        info.m_rectDraw = CRect(0, 0, paper.cx, paper.cy);
        view->OnPrint(&printer, &info);
        std::string shown;
        for (const GdiRecord& text : records->Find("text"))
            if (text.rect.left >= 0 && text.rect.right <= paper.cx && text.rect.top >= 0 &&
                text.rect.bottom <= paper.cy && text.text.rfind("Page ", 0) == 0)
                shown += (shown.empty() ? "" : ",") + text.text;
        footers.push_back(shown);
    }
    EXPECT_EQ(footers, (std::vector<std::string>{"Page 1", "Page 2", "Page 3", "Page 4"}));

    // The framework's print command to a PDF file: four pages on the diagram's paper.
    const QString path =
        QDir::tempPath() + "/quilma-views-print-" + QString::number(QCoreApplication::applicationPid()) + ".pdf";
    QFile::remove(path);
    diagram->GetGraphicalInfo()->m_paperSize = 9;
    modal.onCommon = [&](CCommonDialog* dialog) -> INT_PTR {
        auto* print = dynamic_cast<CPrintDialog*>(dialog);
        if (print == nullptr)
            return IDCANCEL;
        EXPECT_EQ(print->GetDevMode()->dmPaperSize, 9);
        print->SetOutputFile(path.toUtf8().constData());
        return IDOK;
    };
    view->OnFilePrint();
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_EQ(bytes.count("/Type /Page\n"), 4);
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 595")) << "A4";
    pdf.close();
    QFile::remove(path);
}

TEST_F(PaintingTest, TheFirstPaintAfterAFileWasOpenedRefreshesTheModelOnce)
{
    Open(diagram);
    // A count no user stands for: the refresh counts the uses afresh.
    const QLMKERNELID nobody = 0x00FFFFF0u;
    auto stray = [&]
    {
        DWORD count = 0;
        return shop->GetReferenceCounts().Lookup(nobody, count) != FALSE;
    };
    struct Step
    {
        const char* what;
        BOOL opened;
        bool strayAfter;
    };
    for (const Step& step : {Step{"a paint after opening", TRUE, false}, Step{"the next paint", FALSE, true}})
    {
        SCOPED_TRACE(step.what);
        shop->GetReferenceCounts().SetAt(nobody, 3);
        host.refreshPending = step.opened;
        view->Invalidate(FALSE);
        view->UpdateWindow();
        EXPECT_EQ(stray(), step.strayAfter);
        EXPECT_FALSE(host.refreshPending);
    }
    shop->GetReferenceCounts().RemoveKey(nobody);
}

TEST_F(PaintingTest, CopyPutsTheSelectionAsSvgAndPngInSelectionOrder)
{
    Open(diagram);
    COMTClass* first = AddClass(200, -200);
    COMTClass* second = AddClass(240, -230);
    EXPECT_FALSE(view->CopySelection()) << "nothing selected";
    diagram->DeselectAll(nullptr, nullptr);
    diagram->SetSelection({second, first});
    const std::string svg = view->SelectionAsSvg();
    const size_t at2 = svg.find("Type2");
    const size_t at1 = svg.find("Type1");
    ASSERT_NE(at2, std::string::npos);
    ASSERT_NE(at1, std::string::npos);
    EXPECT_LT(at2, at1) << "drawn in selection order, not drawing order";

    diagram->SetSelection({first, second});
    EXPECT_LT(view->SelectionAsSvg().find("Type1"), view->SelectionAsSvg().find("Type2"));
    ASSERT_TRUE(view->CopySelection());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("image/svg+xml"));
    EXPECT_TRUE(data->hasFormat("image/png"));
    const QImage image = qvariant_cast<QImage>(data->imageData());
    const CRect united = [&] {
        CRect r;
        const CRect a = first->GetRect();
        const CRect b = second->GetRect();
        r.UnionRect(&a, &b);
        return r;
    }();
    EXPECT_NEAR(image.width(), united.Width() * 96 / 100, 3) << "0.01 inch per unit, no zoom";
}

} // namespace
