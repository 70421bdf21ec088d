// A small scene on the recording device, on an image and as SVG.

#include "GdiTestSupport.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cstring>

namespace
{
// Diagram-like drawing in 0.01 inch with y upward.
void DrawScene(CDC& dc)
{
    dc.SetMapMode(MM_LOENGLISH);
    // A line from (10, -10) to (110, -10).
    dc.MoveTo(10, -10);
    dc.LineTo(110, -10);
    // A box: blue border, red fill.
    CPen blue(PS_SOLID, 0, RGB(0, 0, 255));
    CBrush red(RGB(255, 0, 0));
    CPen* oldPen = dc.SelectObject(&blue);
    CBrush* oldBrush = dc.SelectObject(&red);
    dc.Rectangle(20, -40, 70, -90);
    // A filled arrowhead and an ellipse.
    const POINT head[4] = {{120, -50}, {130, -60}, {120, -70}, {120, -50}};
    dc.SelectStockObject(BLACK_BRUSH);
    dc.Polygon(head, 4);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Ellipse(140, -100, 180, -140);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    // Rotated text reading downward.
    LOGFONT lf{};
    lf.lfHeight = -18;
    lf.lfEscapement = 2700;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(150, -20, "Vertical", 8);
    dc.SelectObject(oldFont);
    dc.SetBkMode(OPAQUE);
}

TEST(Scene, RecordedPrimitivesAndPixelsAgree)
{
    ImageDC image(200, 200);
    RecordingDevice recording(CSize(200, 200), 96, image.device);
    image.dc.SetDevice(&recording);
    DrawScene(image.dc);

    std::vector<std::string> ops;
    for (const GdiRecord& r : recording.Records())
        ops.push_back(r.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"polyline", "rectangle", "polygon", "ellipse", "text"}));

    const auto& records = recording.Records();
    // The line in device units: 110 * 0.96 = 105.6 rounds to 106.
    EXPECT_EQ(records[0].points, (std::vector<CPoint>{{10, 10}, {106, 10}}));
    EXPECT_EQ(records[0].penWidth, 1);
    EXPECT_EQ(records[1].rect, CRect(19, 38, 67, 86));
    EXPECT_EQ(records[1].penColor, RGB(0, 0, 255));
    EXPECT_EQ(records[1].brushColor, RGB(255, 0, 0));
    EXPECT_EQ(records[2].points.front(), CPoint(115, 48));
    EXPECT_EQ(records[2].brushColor, RGB(0, 0, 0));
    EXPECT_EQ(records[3].brushStyle, BS_NULL);
    EXPECT_EQ(records[4].text, "Vertical");
    EXPECT_EQ(records[4].escapement, 2700);
    EXPECT_EQ(records[4].em, 17); // 18 * 0.96
    EXPECT_EQ(records[4].points[0], CPoint(144, 19));

    // Line: drawn up to, not including, its end point.
    EXPECT_EQ(image.At(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(image.At(105, 10), RGB(0, 0, 0));
    EXPECT_EQ(image.At(106, 10), RGB(255, 255, 255));
    // Box: border at the first corner, fill just inside, nothing at the far corner.
    EXPECT_EQ(image.At(19, 38), RGB(0, 0, 255));
    EXPECT_EQ(image.At(20, 39), RGB(255, 0, 0));
    EXPECT_EQ(image.At(66, 85), RGB(0, 0, 255));
    EXPECT_EQ(image.At(67, 86), RGB(255, 255, 255));
    // Arrowhead filled black inside.
    EXPECT_EQ(image.At(118, 58), RGB(0, 0, 0));
    // Rotated text runs downward from (144, 19), its glyphs left of x = 144.
    const int width = records[4].width;
    const int height = records[4].rect.Height();
    EXPECT_GT(DarkPixels(image.Image(), 144 - height, 19, 145, 19 + width), 20);
    EXPECT_EQ(DarkPixels(image.Image(), 146, 0, 200, 19), 0);
    ASSERT_LT(19 + width + 2, 96); // the ellipse starts at device y 96
    EXPECT_EQ(DarkPixels(image.Image(), 144 - height, 19 + width + 2, 145, 96), 0);
}

TEST(Scene, SvgIsWrittenAndReadable)
{
    auto owned = std::make_unique<SvgDevice>(200, 200);
    SvgDevice* svg = owned.get();
    CDC dc;
    dc.SetDevice(std::move(owned));
    DrawScene(dc);
    // Inverting modes fall back to plain drawing rather than failing.
    dc.SetROP2(R2_NOT);
    dc.Rectangle(0, 0, 10, -10);
    dc.PatBlt(0, 0, 4, 4, DSTINVERT);
    const std::string text = svg->Finish();
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("Vertical"), std::string::npos);
    QSvgRenderer renderer(QByteArray::fromStdString(text));
    EXPECT_TRUE(renderer.isValid());
    // Drawing after the end is ignored.
    dc.MoveTo(0, 0);
    dc.LineTo(10, 10);
    EXPECT_EQ(svg->Finish(), text);
}

TEST(Scene, WindowImagesAreDrawnInPlace)
{
    // The window layer lends its backing image.
    QImage backing(40, 40, QImage::Format_RGB32);
    backing.fill(qRgb(255, 255, 255));
    CDC dc;
    dc.SetDevice(GdiCreateImageDevice(&backing));
    dc.FillSolidRect(0, 0, 10, 10, RGB(0, 128, 0));
    EXPECT_EQ(backing.pixel(9, 9), qRgb(0, 128, 0));
    EXPECT_EQ(backing.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 40);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
}

TEST(Scene, PainterDevicesDrawPlainly)
{
    // As a printer does: a painter someone else began, no raster operations.
    PainterDC print(60, 60);
    CDC& dc = print.dc;
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    CBrush red(RGB(255, 0, 0));
    dc.SelectObject(&red);
    dc.Rectangle(10, 10, 30, 30);
    dc.SetROP2(R2_NOT);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(40, 40, 50, 50);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(0, 40, "Hi", 2);
    const QImage& page = print.Page();
    EXPECT_EQ(page.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(40, 45), qRgb(0, 0, 0)); // NOT drew black
    EXPECT_GT(DarkPixels(page, 0, 40, 20, 60), 0);
}

TEST(Scene, AttachAndDetachLeaveTheDeviceToItsOwner)
{
    RecordingDevice device;
    CDC dc;
    ASSERT_TRUE(dc.Attach(&device));
    EXPECT_EQ(dc.GetSafeHdc(), static_cast<HDC>(&device));
    dc.Rectangle(0, 0, 5, 5);
    EXPECT_EQ(dc.Detach(), static_cast<HDC>(&device));
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
    EXPECT_FALSE(dc.Rectangle(0, 0, 5, 5));
    EXPECT_EQ(device.Records().size(), 1u);
}
} // namespace
