// Printing follows the diagram's orientation: the pages on screen turn with
// it, the print dialog and the preview get the same sheet, and on every
// paper of the print dialog, in portrait and landscape, each class placed
// against an edge of its page and each "Page n" footer print whole on a
// sheet.

#include "framework/gdi/GdiDevice.h"
#include "framework/ui/CPreviewView.h"
#include "framework/ui/CPrinterDC.h"
#include "framework/ui/CommonDialogs.h"
#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "tests/quilma/diagrams/ui/ViewTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <memory>
#include <set>

namespace
{
// Checks that a 2 x 2-page diagram comes out on paper, in the preview and in a PDF with the
// orientation stored in its settings. The fixture places classes against the page edges, then
// drives the view's print calls page by page on a recording device and collects the texts that
// fall wholly inside each sheet. Orientation has to be set before the classes are placed, because
// the page width and height they are placed by swap with it. The last test goes through the
// preview and the print command instead, answering the print dialog from a callback.
struct Paper
{
    short code;
    const char* name;
};
// The papers the diagram offers and the others the print dialog's table names.
const Paper kPapers[] = {{DMPAPER_A4, "A4"},     {DMPAPER_A4SMALL, "A4 Small"}, {DMPAPER_B5, "B5"},
                         {DMPAPER_LETTER, "Letter"}, {DMPAPER_LEGAL, "Legal"},  {DMPAPER_A3, "A3"},
                         {DMPAPER_A5, "A5"}};

class PrintSheetsTest : public ViewTest
{
protected:
    // The process id keeps test runs going on at the same time from sharing a file.
    QString PdfPath(const char* what) const
    {
        return QDir::tempPath() + "/quilma-sheets-" + what + "-" + QString::number(QCoreApplication::applicationPid()) +
               ".pdf";
    }
    // A 2 x 2-page diagram with a class against each edge of every page (three
    // units inside it); the names of all the classes.
    std::set<std::string> ClassAtEachEdge()
    {
        const int pw = diagram->GetPageWidth();
        const int ph = diagram->GetPageHeight();
        COMTClass* probe = AddClass(pw / 2, -ph / 2);
        CRect box = probe->GetRect();
        // Diagram y falls down the page, so an unnormalized rectangle can have a negative height,
        // which would make halfH negative and push the classes over the edge.
        box.NormalizeRect();
        // The extra unit makes up for integer division: a box 101 wide gives 50 + 1 = 51. With
        // pages 826 wide and a box 100 wide, the left-edge class of the second column is centred
        // at 826 + 3 + 51 = 880, so its box starts at 830, just inside the page.
        const int halfW = box.Width() / 2 + 1;
        const int halfH = box.Height() / 2 + 1;
        constexpr int inset = 3;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
            {
                const int left = column * pw;
                const int top = -row * ph;
                AddClass(left + inset + halfW, top - ph / 2);            // left edge
                AddClass(left + pw - inset - halfW, top - ph / 3);       // right edge
                AddClass(left + pw / 3, top - inset - halfH);            // top edge
                AddClass(left + 2 * pw / 3, top - ph + inset + halfH);   // bottom edge
            }
        // A class reaching past the outer edge would add pages, and the sheet numbers expected
        // later would no longer hold.
        EXPECT_EQ(diagram->GetDiagramSize(), CSize(2 * pw, 2 * ph));
        std::set<std::string> names;
        for (CObiectGrafic* object : diagram->GetObjectArray())
            if (QLMProjectEntity* entity = object->GetEntity(); entity != nullptr)
                names.insert(entity->GetName().GetString());
        // The probe plus four classes on each of four pages. The set merges equal names, so this
        // also proves them distinct, which the search by name on the sheets relies on.
        EXPECT_EQ(names.size(), 17u);
        return names;
    }

    // Prints every page on a recording device of the sheet's printable area
    // as the printer reports it; the texts printed wholly on each sheet.
    std::vector<std::set<std::string>> PrintOn(short paper, short orientation)
    {
        CPrinterDC printer;
        // This printer only supplies measurements; the pages themselves are drawn on the recording
        // device below.
        EXPECT_TRUE(printer.CreatePrinter(nullptr, PdfPath("probe").toUtf8().constData()));
        EXPECT_TRUE(printer.SetPaper(paper, orientation));
        // Read after SetPaper, since the size depends on paper and orientation. HORZRES and
        // VERTRES give the printable area, so text in the unprintable margin counts as cut off.
        const CSize sheet(printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES));
        const int dpi = printer.GetDeviceCaps(LOGPIXELSX);
        EXPECT_EQ(sheet.cx > sheet.cy, orientation == DMORIENT_LANDSCAPE);
        CDC dc;
        auto device = std::make_unique<RecordingDevice>(sheet, dpi);
        RecordingDevice* records = device.get();
        dc.SetDevice(std::move(device));
        dc.m_bPrinting = TRUE;
        CPrintInfo info;
        EXPECT_TRUE(view->OnPreparePrinting(&info));
        std::vector<std::set<std::string>> sheets;
        for (info.m_nCurPage = 1; info.m_nCurPage <= info.GetMaxPage(); ++info.m_nCurPage)
        {
            // Without this, texts of earlier pages would be counted for the current one.
            records->Clear();
            view->OnPrepareDC(&dc, &info);
            info.m_rectDraw = CRect(0, 0, sheet.cx, sheet.cy);
            view->OnPrint(&dc, &info);
            std::set<std::string> whole;
            // A text that crosses the sheet's border is dropped entirely; one that just touches it
            // still counts.
            for (const GdiRecord& text : records->Find("text"))
                if (text.rect.left >= 0 && text.rect.right <= sheet.cx && text.rect.top >= 0 &&
                    text.rect.bottom <= sheet.cy)
                    whole.insert(text.text);
            sheets.push_back(whole);
        }
        return sheets;
    }

    // Returns void because ASSERT_EQ can only be used in such a function. A footer must be on its
    // own sheet, sheets[n] holding page n + 1, while a class name may be whole on whichever sheet
    // shows it.
    void EveryClassAndFooterOnASheet(short orientation)
    {
        diagram->GetGraphicalInfo()->m_orientation = WORD(orientation);
        const std::set<std::string> classes = ClassAtEachEdge();
        Open(diagram);
        for (const Paper& paper : kPapers)
        {
            SCOPED_TRACE(paper.name);
            // The classes stay where they were placed, so each paper has to yield the same four
            // pages.
            diagram->GetGraphicalInfo()->m_paperSize = WORD(paper.code);
            const std::vector<std::set<std::string>> sheets = PrintOn(paper.code, orientation);
            ASSERT_EQ(sheets.size(), 4u);
            std::set<std::string> found;
            for (std::size_t n = 0; n < sheets.size(); ++n)
            {
                EXPECT_TRUE(sheets[n].count("Page " + std::to_string(n + 1))) << "footer of page " << n + 1;
                found.insert(sheets[n].begin(), sheets[n].end());
            }
            for (const std::string& name : classes)
                EXPECT_TRUE(found.count(name)) << name << " is on no sheet";
        }
        QFile::remove(PdfPath("probe"));
    }
};

TEST_F(PrintSheetsTest, LandscapeTurnsThePagesOnScreen)
{
    CDocGraphicalInfo* settings = diagram->GetGraphicalInfo();
    ASSERT_EQ(CSize(diagram->GetPageWidth(), diagram->GetPageHeight()), CSize(826, 1169));
    settings->m_orientation = DMORIENT_LANDSCAPE;
    // The swap is worked out when the size is asked for: the stored 8260 is ten times the 826
    // units that now form the height.
    EXPECT_EQ(CSize(diagram->GetPageWidth(), diagram->GetPageHeight()), CSize(1169, 826));
    EXPECT_EQ(settings->m_pageWidth, 8260) << "the stored page stays as it was";
}

TEST_F(PrintSheetsTest, EveryClassAndFooterPrintsWholeInPortraitOnEveryPaper)
{
    EveryClassAndFooterOnASheet(DMORIENT_PORTRAIT);
}

TEST_F(PrintSheetsTest, EveryClassAndFooterPrintsWholeInLandscapeOnEveryPaper)
{
    EveryClassAndFooterOnASheet(DMORIENT_LANDSCAPE);
}

TEST_F(PrintSheetsTest, LandscapeReachesTheDialogThePreviewAndThePdf)
{
    diagram->GetGraphicalInfo()->m_orientation = DMORIENT_LANDSCAPE;
    diagram->GetGraphicalInfo()->m_paperSize = DMPAPER_A4;
    ClassAtEachEdge();
    Open(diagram);

    CPreviewView* preview = CPreviewView::DoPrintPreview(view);
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->GetPageCount(), 4u);
    const QImage* first = preview->GetPageImage(0);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->width(), first->height()) << "the preview shows landscape sheets";
    CRect shown = preview->GetPageRect(0);
    EXPECT_GT(shown.Width(), shown.Height());
    preview->OnPreviewClose();
    // Lets messages queued by the closing run before the print command starts.
    AfxPumpMessages();

    const QString path = PdfPath("landscape");
    // A file left from before would let the open below succeed even if nothing was printed.
    QFile::remove(path);
    std::vector<short> offered;
    modal.onCommon = [&](CCommonDialog* dialog) -> INT_PTR {
        auto* print = dynamic_cast<CPrintDialog*>(dialog);
        if (print == nullptr)
            return IDCANCEL;
        offered.push_back(print->GetDevMode()->dmOrientation);
        print->SetOutputFile(path.toUtf8().constData());
        return IDOK;
    };
    view->OnFilePrint();
    // Comparing the whole vector also proves that the print dialog came up exactly once.
    EXPECT_EQ(offered, std::vector<short>{DMORIENT_LANDSCAPE}) << "the print dialog says Landscape";
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // The newline keeps the page tree's "/Type /Pages" out of the count.
    EXPECT_EQ(bytes.count("/Type /Page\n"), 4);
    // A4's long side is 297 mm, about 842 points at 72 an inch; a portrait sheet would start with
    // 595.
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 842.")) << "A4 landscape sheets";
    pdf.close();
    QFile::remove(path);
}

} // namespace
