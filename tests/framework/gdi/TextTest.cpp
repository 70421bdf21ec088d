// Fonts, text measurement and text output.

#include "GdiTestSupport.h"

#include "framework/gdi/GdiPrivate.h"

#include <cstring>

namespace
{
LOGFONT Font(const char* face, LONG height, LONG weight = FW_NORMAL, LONG escapement = 0)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfEscapement = escapement;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Liberation Sans figures: 2048 units per em, ascent 1854, descent 434, line
// gap 67, average width 1208; advances A 1366, r 682, i 455, a 1139, l 455,
// g 1139, T 1251, H 1479, e 1139, o 1139, "," 569, " " 569, W 1933, d 1139.
// Each advance is scaled and rounded on its own; ascent and descent round up.
struct SansCase
{
    LONG height;
    int arial, gT, hello; // extents of "Arial", "gT", "Hello, World"
    int cell, ascent, descent, internal, external, average;
};

const SansCase kSans[] = {
    {-11, 21, 13, 58, 13, 10, 3, 2, 0, 6},
    {-18, 36, 21, 98, 21, 17, 4, 3, 1, 11},
    {-24, 47, 28, 129, 28, 22, 6, 4, 1, 14},
    // A positive height asks for the cell: 12 pixels hold a 9-pixel em.
    {12, 18, 10, 49, 11, 9, 2, 2, 0, 5},
};

// A recording context with "Arial" at 11 pixels selected.
struct ArialRecording
{
    RecordingDevice device;
    CDC dc;
    CFont font;
    ArialRecording()
    {
        dc.SetDevice(&device);
        LOGFONT lf = Font("Arial", -11);
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
    }
};

void ExpectSans(CDC& dc, const SansCase& c, const char* device)
{
    SCOPED_TRACE(std::string(device) + " height " + std::to_string(c.height));
    LOGFONT lf = Font("Arial", c.height);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CFont* old = dc.SelectObject(&font);
    EXPECT_EQ(dc.GetTextExtent("Arial", 5), CSize(c.arial, c.cell));
    EXPECT_EQ(dc.GetTextExtent(CString("gT")).cx, c.gT);
    EXPECT_EQ(dc.GetTextExtent(CString("Hello, World")).cx, c.hello);
    TEXTMETRIC tm{};
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, c.cell);
    EXPECT_EQ(tm.tmAscent, c.ascent);
    EXPECT_EQ(tm.tmDescent, c.descent);
    EXPECT_EQ(tm.tmInternalLeading, c.internal);
    EXPECT_EQ(tm.tmExternalLeading, c.external);
    EXPECT_EQ(tm.tmAveCharWidth, c.average);
    dc.SelectObject(old);
}

TEST(TextMeasure, ArialIsLiberationSansOnEveryDevice)
{
    CDC screen;
    ASSERT_TRUE(screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr));
    ImageDC image(50, 50);
    CDC svg;
    svg.SetDevice(std::make_unique<SvgDevice>(100, 100));
    CDC recording;
    recording.SetDevice(std::make_unique<RecordingDevice>());
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    for (const SansCase& c : kSans)
    {
        ExpectSans(screen, c, "screen");
        ExpectSans(image.dc, c, "image");
        ExpectSans(svg, c, "svg");
        ExpectSans(recording, c, "recording");
        ExpectSans(memory, c, "memory");
    }
}

TEST(TextMeasure, FaceNamesResolveToTheLiberationFamilies)
{
    struct Face
    {
        const char* name;
        BYTE pitchAndFamily;
        const char* family;
    };
    const Face faces[] = {
        {"Arial", 0, "LiberationSans"},           {"MS Sans Serif", 0, "LiberationSans"},
        {"Times", 0, "LiberationSerif"},          {"Times New Roman", 0, "LiberationSerif"},
        {"Courier", 0, "LiberationMono"},         {"Courier New", 0, "LiberationMono"},
        {"", FIXED_PITCH | FF_MODERN, "LiberationMono"}, {"Unknown Face", 0, "LiberationSans"},
    };
    for (const Face& f : faces)
    {
        LOGFONT lf = Font(f.name, -12);
        lf.lfPitchAndFamily = f.pitchAndFamily;
        const GdiFace* face = GdiFontEngine::Resolve(lf);
        ASSERT_NE(face, nullptr) << f.name;
        EXPECT_EQ(face->family.toStdString(), f.family) << f.name;
    }
    LOGFONT bold = Font("Arial", -12, FW_BOLD);
    EXPECT_TRUE(GdiFontEngine::Resolve(bold)->file.contains("Bold"));
}

TEST(TextMeasure, StockFontsAndTheirMetrics)
{
    CDC dc;
    dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    LOGFONT lf{};
    ASSERT_EQ(GetObject(GetStockObject(ANSI_FIXED_FONT), sizeof lf, &lf), int(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, "Courier");
    dc.SelectStockObject(ANSI_FIXED_FONT);
    // Fixed pitch: every character is as wide as "x".
    const int x = dc.GetTextExtent("x", 1).cx;
    EXPECT_GT(x, 0);
    EXPECT_EQ(dc.GetTextExtent("WiWi", 4).cx, 4 * x);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmPitchAndFamily & 1, 0);

    // The default GUI font measures as "MS Sans Serif" -11.
    dc.SelectStockObject(DEFAULT_GUI_FONT);
    EXPECT_EQ(dc.GetTextExtent("Arial", 5), CSize(21, 13));
}

TEST(TextMeasure, AnisotropicOneToOneMeasuresInPixels)
{
    // Symbols measure on a screen context in MM_ANISOTROPIC with its default extents.
    CDC dc;
    dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const int old = dc.SetMapMode(MM_ANISOTROPIC);
    EXPECT_EQ(old, MM_TEXT);
    LOGFONT lf = Font("Arial", -18);
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    EXPECT_EQ(dc.GetTextExtent("gT", 2), CSize(21, 21));
    // At the view's zoom the same font is 26 pixels high and measures back in units.
    dc.SetWindowExt(66, -66);
    dc.SetViewportExt(96, 96);
    const CSize zoomed = dc.GetTextExtent("gT", 2);
    EXPECT_EQ(zoomed.cy, MulDiv(30, 66, 96)); // 26-pixel em: cell 24 + 6
}

TEST(TextOutput, DrawTextWithTopAndBottomExchangedStartsAtTheUpperEdge)
{
    ImageDC image(200, 200);
    RecordingDevice recording(CSize(200, 200), 96, image.device);
    CDC& dc = image.dc;
    dc.SetDevice(&recording);
    dc.SetMapMode(MM_LOENGLISH);
    LOGFONT lf = Font("Arial", -18);
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);

    // Bounds (10, -100, 190, -10) are normalised: top is the lower edge.
    CRect exchanged(10, -10, 190, -100);
    const int height = dc.DrawText("Hi", 2, &exchanged, DT_CENTER | DT_NOCLIP | DT_NOPREFIX);
    ASSERT_EQ(recording.Find("text").size(), 1u);
    const GdiRecord text = recording.Find("text")[0];
    const int width = text.width;
    // Device: left 10 (9.6), right 182 (182.4), upper edge 10 (9.6).
    EXPECT_EQ(text.points[0], CPoint(10 + (172 - width) / 2, 10));
    EXPECT_EQ(height, MulDiv(text.rect.Height(), 100, 96));
    const QImage& pixels = image.Image();
    EXPECT_GT(DarkPixels(pixels, 0, 10, 200, 10 + text.rect.Height()), 0);
    EXPECT_EQ(DarkPixels(pixels, 0, 0, 200, 10), 0);

    // Given as normalised, the text starts at the lower edge (device 96).
    CRect normalised(10, -100, 190, -10);
    dc.DrawText("Hi", 2, &normalised, DT_CENTER | DT_NOCLIP | DT_NOPREFIX);
    EXPECT_EQ(recording.Find("text")[1].points[0].y, 96);
}

TEST(TextOutput, DrawTextFormats)
{
    ArialRecording recording;
    RecordingDevice& device = recording.device;
    CDC& dc = recording.dc;
    const int w = dc.GetTextExtent("Arial", 5).cx; // 21, cell 13

    struct Case
    {
        UINT format;
        const char* text;
        CPoint origin;
        int runs;
    };
    const Case cases[] = {
        {DT_LEFT, "Arial", {10, 20}, 1},
        {DT_RIGHT, "Arial", {110 - w, 20}, 1},
        {DT_CENTER, "Arial", {10 + (100 - w) / 2, 20}, 1},
        {DT_SINGLELINE | DT_VCENTER, "Arial", {10, 20 + (40 - 13) / 2}, 1},
        {DT_SINGLELINE | DT_BOTTOM, "Arial", {10, 60 - 13}, 1},
        {DT_LEFT, "Ari\r\nal", {10, 20}, 2},
        {DT_LEFT, "&Arial", {10, 20}, 1},
    };
    for (const Case& c : cases)
    {
        device.Clear();
        CRect r(10, 20, 110, 60);
        dc.DrawText(c.text, -1, &r, c.format);
        auto runs = device.Find("text");
        ASSERT_EQ(int(runs.size()), c.runs) << c.format;
        EXPECT_EQ(runs[0].points[0], c.origin) << c.format;
        if (c.runs == 2)
        {
            EXPECT_EQ(runs[1].points[0], CPoint(10, 33));
        }
    }
    // The prefix is dropped unless DT_NOPREFIX.
    device.Clear();
    CRect r(0, 0, 100, 50);
    dc.DrawText("&Arial", -1, &r, 0);
    EXPECT_EQ(device.Find("text")[0].text, "Arial");
    dc.DrawText("&Arial", -1, &r, DT_NOPREFIX);
    EXPECT_EQ(device.Find("text")[1].text, "&Arial");

    // The letter after a single "&" is underlined in the text colour, just
    // below the baseline; "&&" shows one "&" and underlines nothing.
    device.Clear();
    dc.SetTextColor(RGB(0, 0, 128));
    CRect menu(10, 20, 110, 60);
    dc.DrawText("E&xit", -1, &menu, DT_LEFT);
    ASSERT_EQ(device.Records().size(), 2u);
    const GdiRecord run = device.Records()[0];
    EXPECT_EQ(run.text, "Exit");
    const GdiRecord bar = device.Records()[1];
    EXPECT_EQ(bar.op, "fill");
    EXPECT_EQ(bar.brushColor, RGB(0, 0, 128));
    const int e = dc.GetTextExtent("E", 1).cx, x = dc.GetTextExtent("x", 1).cx;
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(bar.rect, CRect(10 + e, 20 + tm.tmAscent + 1, 10 + e + x, 20 + tm.tmAscent + 2));
    device.Clear();
    dc.DrawText("Fish && Chips", -1, &menu, DT_LEFT);
    ASSERT_EQ(device.Records().size(), 1u);
    EXPECT_EQ(device.Records()[0].text, "Fish & Chips");
    device.Clear();
    CRect narrow(0, 0, dc.GetTextExtent("Fish", 4).cx + 2, 100);
    dc.DrawText("Fish &Chips", -1, &narrow, DT_WORDBREAK);
    ASSERT_EQ(device.Find("text").size(), 2u); // the prefix does not count in the width
    EXPECT_EQ(device.Find("text")[1].text, "Chips");
    ASSERT_EQ(device.Find("fill").size(), 1u);
    EXPECT_EQ(device.Find("fill")[0].rect.left, 0);
    dc.SetTextColor(RGB(0, 0, 0));

    // DT_CALCRECT measures and draws nothing.
    device.Clear();
    CRect calc(5, 5, 6, 6);
    const int h = dc.DrawText("Arial\nArial Arial", -1, &calc, DT_CALCRECT);
    EXPECT_TRUE(device.Records().empty());
    EXPECT_EQ(h, 26);
    EXPECT_EQ(calc, CRect(5, 5, 5 + dc.GetTextExtent("Arial Arial", 11).cx, 31));
}

TEST(TextOutput, BackgroundModeAndColours)
{
    ImageDC image(100, 40);
    CDC& dc = image.dc;
    LOGFONT lf = Font("Arial", -18);
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetTextColor(RGB(255, 0, 0));
    dc.SetBkColor(RGB(0, 0, 255));
    dc.SetBkMode(OPAQUE);
    dc.TextOut(0, 0, "ii", 2);
    // The cell is filled in the background colour, the glyph is red.
    EXPECT_EQ(image.At(1, 20), RGB(0, 0, 255));
    bool red = false;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 21; ++y)
            red = red || (GetRValue(image.At(x, y)) > 150 && GetBValue(image.At(x, y)) < 100);
    EXPECT_TRUE(red);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(50, 0, "ii", 2);
    EXPECT_EQ(image.At(51, 20), RGB(255, 255, 255));
}

TEST(TextOutput, TextAlignmentMovesTheCell)
{
    ArialRecording recording;
    RecordingDevice& device = recording.device;
    CDC& dc = recording.dc;
    dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
    dc.TextOut(100, 50, "Arial", 5);
    EXPECT_EQ(device.Records().back().points[0], CPoint(100 - 21, 50 - 10));
    dc.SetTextAlign(TA_LEFT | TA_TOP | TA_UPDATECP);
    dc.MoveTo(5, 5);
    dc.TextOut(0, 0, "Arial", 5);
    EXPECT_EQ(device.Records().back().points[0], CPoint(5, 5));
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(26, 5));
}
} // namespace

#include <QFontDatabase>

namespace
{
// Characters the Liberation faces do not hold are drawn from a font of the
// system that has them, as the dialogs show them: "日本" is two different
// signs, not two equal boxes. Latin text keeps the engine's own glyphs.
TEST(TextOutput, CharactersTheFaceLacksComeFromASystemFontThatHasThem)
{
    if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty() &&
        QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        GTEST_SKIP() << "no font with Japanese or Chinese characters on this machine";
    ImageDC image(120, 40);
    image.Image().fill(Qt::white);
    LOGFONT lf = Font("MS Sans Serif", -24);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    image.dc.SelectObject(&font);
    image.dc.SetBkMode(TRANSPARENT);
    image.dc.TextOut(0, 0, "\xe6\x97\xa5\xe6\x9c\xac"); // 日本
    const QImage& drawn = image.Image();
    // Each sign in its own cell of the em's width.
    const QImage first = drawn.copy(0, 0, 24, 40);
    const QImage second = drawn.copy(24, 0, 24, 40);
    EXPECT_GT(DarkPixels(drawn, 0, 0, 24, 40), 10);
    EXPECT_GT(DarkPixels(drawn, 24, 0, 48, 40), 10);
    EXPECT_NE(first, second) << "two boxes alike";
}

// A long line with such characters ends where it was measured to end, at
// every size: a status bar pane sized by the measure shows its last digit
// whole, and text placed after the line neither overlaps it nor leaves a gap.
TEST(TextOutput, ALongLineWithCharactersFromASystemFontEndsWhereItWasMeasuredToEnd)
{
    if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty() &&
        QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        GTEST_SKIP() << "no font with Japanese or Chinese characters on this machine";
    const char* text = "File: /home/anna/\xe6\x97\xa5\xe6\x9c\xac/hugeJ.h  Line: 145084  Files read: 141  "
                       "Entities found: 46240";
    for (int height = -8; height >= -17; --height)
    {
        ImageDC image(900, 30);
        image.Image().fill(Qt::white);
        LOGFONT lf = Font("MS Sans Serif", height);
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        image.dc.SelectObject(&font);
        image.dc.SetBkMode(TRANSPARENT);
        const CSize extent = image.dc.GetTextExtent(text);
        ASSERT_LT(extent.cx + 40, 900);
        image.dc.TextOut(0, 0, text);
        const QImage& drawn = image.Image();
        EXPECT_EQ(DarkPixels(drawn, extent.cx, 0, 900, 30), 0) << height << ": drawn past the measured end";
        EXPECT_GT(DarkPixels(drawn, extent.cx - 6, 0, extent.cx, 30), 0) << height << ": the last digit ends early";
    }
}
} // namespace
