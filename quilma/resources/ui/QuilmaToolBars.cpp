#include "quilma/resources/ui/QuilmaToolBars.h"

#include "framework/ui/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
constexpr char kClear = '7'; // light grey: the toolbar's face shows through

// A strip of 16 by 15 button pictures on a character grid of the standard
// palette. Each picture pairs dark outlines with light fills, so that it
// reads on a light face and on a dark one.
class ButtonStrip
{
public:
    explicit ButtonStrip(int count)
        : m_rows(std::size_t(kImageHeight), std::string(std::size_t(kImageWidth * count), kClear))
    {
    }
    BitmapResource Resource(unsigned id) const
    {
        static std::vector<std::vector<std::string>> keep; // the rows outlive the table
        keep.push_back(m_rows);
        BitmapResource b;
        b.nID = id;
        b.width = int(m_rows.front().size());
        b.height = kImageHeight;
        b.palette = StandardPalette();
        for (const std::string& r : keep.back()) b.rows.push_back(r.c_str());
        return b;
    }
    char& At(int image, int x, int y) { return m_rows[std::size_t(y)][std::size_t(image * kImageWidth + x)]; }

private:
    std::vector<std::string> m_rows;
};

// One picture of the strip; x may be mirrored so that a pair (undo and redo,
// left and right) is drawn once.
class Glyph
{
public:
    Glyph(ButtonStrip& strip, int image, bool mirrorX = false, bool mirrorY = false)
        : m_strip(strip), m_image(image), m_mirrorX(mirrorX), m_mirrorY(mirrorY)
    {
    }

    void Put(int x, int y, char c)
    {
        if (m_mirrorX) x = kImageWidth - 1 - x;
        if (m_mirrorY) y = kImageHeight - 1 - y;
        if (x < 0 || x >= kImageWidth || y < 0 || y >= kImageHeight) return;
        m_strip.At(m_image, x, y) = c;
    }
    void Fill(int x0, int y0, int x1, int y1, char c)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Put(x, y, c);
    }
    void Frame(int x0, int y0, int x1, int y1, char c)
    {
        for (int x = x0; x <= x1; ++x) {
            Put(x, y0, c);
            Put(x, y1, c);
        }
        for (int y = y0; y <= y1; ++y) {
            Put(x0, y, c);
            Put(x1, y, c);
        }
    }
    // A filled box with an outline.
    void Box(int x0, int y0, int x1, int y1, char fill, char line = '0')
    {
        Fill(x0, y0, x1, y1, fill);
        Frame(x0, y0, x1, y1, line);
    }
    // A line; dashed draws two pixels of every four.
    void Line(int x0, int y0, int x1, int y1, char c, bool dashed = false)
    {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            if (dashed && i % 4 >= 2) continue;
            const int x = x0 + (steps ? int(std::lround(double(x1 - x0) * i / steps)) : 0);
            const int y = y0 + (steps ? int(std::lround(double(y1 - y0) * i / steps)) : 0);
            Put(x, y, c);
        }
    }
    // An ellipse inside the box: filled, then its rim in the line colour.
    void Ellipse(int x0, int y0, int x1, int y1, char fill, char line = '0')
    {
        const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
        const double rx = (x1 - x0) / 2.0 + 0.5, ry = (y1 - y0) / 2.0 + 0.5;
        auto inside = [&](int x, int y) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1.0;
        };
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (!inside(x, y)) continue;
                const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                Put(x, y, rim ? line : fill);
            }
    }
    // Every clear pixel beside one of the colour (left, right, above, below)
    // becomes the outline colour: shapes filled first get their outline.
    void Outline(char fill, char line = '0')
    {
        std::vector<std::pair<int, int>> edge;
        for (int y = 0; y < kImageHeight; ++y)
            for (int x = 0; x < kImageWidth; ++x)
                if (Raw(x, y) == kClear &&
                    (Raw(x - 1, y) == fill || Raw(x + 1, y) == fill || Raw(x, y - 1) == fill || Raw(x, y + 1) == fill))
                    edge.emplace_back(x, y);
        for (auto [x, y] : edge) m_strip.At(m_image, x, y) = line;
    }
    // A page with a folded top right corner.
    void Page(int x0, int y0, int x1, int y1, char fill = 'F')
    {
        Box(x0, y0, x1, y1, fill);
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j <= 2 - k; ++j) Put(x1 - j, y0 + k, kClear);
        Line(x1 - 3, y0, x1, y0 + 3, '0');
        Line(x1 - 3, y0, x1 - 3, y0 + 3, '0');
        Line(x1 - 3, y0 + 3, x1, y0 + 3, '0');
    }
    // Text lines on a page.
    void Lines(int x0, int y0, int x1, int y1, char c = '8')
    {
        for (int y = y0; y <= y1; y += 2) Line(x0, y, x1 - (y / 2) % 3, y, c);
    }
    // A class box: name, attributes and methods.
    void ClassBox(int x0, int y0, int x1, int y1, char fill = 'B')
    {
        Box(x0, y0, x1, y1, fill);
        const int third = std::max(2, (y1 - y0) / 3);
        Line(x0, y0 + third, x1, y0 + third, '0');
        if (y0 + 2 * third < y1) Line(x0, y0 + 2 * third, x1, y0 + 2 * third, '0');
    }
    // A module: a package with its tab.
    void Package(int x0, int y0, int x1, int y1, char fill = 'F', char tab = 'A')
    {
        Box(x0, y0 + 2, x1, y1, fill);
        Box(x0, y0, x0 + std::max(2, (x1 - x0) / 2), y0 + 2, tab);
    }
    // A stick figure whose head is at the top (13 rows).
    void Figure(int cx, int top, char body = '0', char head = 'B')
    {
        Ellipse(cx - 2, top, cx + 2, top + 4, head, body);
        Line(cx, top + 5, cx, top + 9, body);
        Line(cx - 3, top + 6, cx + 3, top + 6, body);
        Line(cx, top + 9, cx - 3, top + 12, body);
        Line(cx, top + 9, cx + 3, top + 12, body);
    }
    // An open arrow head at (x, y) pointing along (dx, dy) (each -1, 0 or 1).
    void Head(int x, int y, int dx, int dy, char c = '0', int size = 3)
    {
        for (int k = 1; k <= size; ++k) {
            if (dx && dy) {
                Put(x - dx * k, y, c);
                Put(x, y - dy * k, c);
            } else if (dx) {
                Put(x - dx * k, y - k, c);
                Put(x - dx * k, y + k, c);
            } else {
                Put(x - k, y - dy * k, c);
                Put(x + k, y - dy * k, c);
            }
        }
    }
    // A mouse pointer with its tip at (x, y).
    void Pointer(int x, int y)
    {
        for (int r = 0; r < 8; ++r) Fill(x, y + r, x + r, y + r, 'F');
        Fill(x, y + 8, x + 3, y + 8, 'F');
        Fill(x + 3, y + 8, x + 4, y + 10, 'F');
        Outline('F');
    }
    // A magnifier: a lens of the fill colour and a handle down right.
    void Magnifier(int x0, int y0, int size, char fill)
    {
        Ellipse(x0, y0, x0 + size, y0 + size, fill);
        const int h = x0 + size, v = y0 + size;
        Line(h - 1, v - 1, h + 3, v + 3, '3');
        Line(h, v - 1, h + 3, v + 2, '0');
        Line(h - 1, v, h + 2, v + 3, '0');
    }
    void Question(int x, int y, char c)
    {
        Line(x + 1, y, x + 3, y, c);
        Put(x, y + 1, c);
        Put(x + 4, y + 1, c);
        Put(x + 4, y + 2, c);
        Put(x + 3, y + 3, c);
        Put(x + 2, y + 4, c);
        Put(x + 2, y + 5, c);
        Put(x + 2, y + 7, c);
    }

private:
    char Raw(int x, int y)
    {
        if (x < 0 || x >= kImageWidth || y < 0 || y >= kImageHeight) return kClear;
        return m_strip.At(m_image, x, y);
    }

    ButtonStrip& m_strip;
    int m_image;
    bool m_mirrorX;
    bool m_mirrorY;
};

// ---- the pictures, one per command --------------------------------------------------------------

void Arrow(Glyph& g) // back to the left from below: undo, mirrored redo
{
    for (int x = 1; x <= 5; ++x) g.Fill(x, 5 - (x - 1), x, 5 + (x - 1), 'E');
    g.Fill(6, 4, 11, 6, 'E');
    g.Fill(12, 5, 12, 12, 'E');
    g.Fill(10, 6, 11, 13, 'E');
    g.Outline('E');
}

void Copy(Glyph& g)
{
    g.Page(1, 0, 9, 9);
    g.Page(5, 4, 14, 14);
    g.Lines(7, 8, 12, 12);
}

void TwoBoxesAndLine(Glyph& g, char fill, bool dashed, bool head)
{
    g.Box(0, 0, 5, 4, fill);
    g.Box(10, 10, 15, 14, fill);
    g.Line(5, 4, 10, 10, '0', dashed);
    if (head) g.Head(10, 10, 1, 1);
}

void Draw(Glyph& g, unsigned id)
{
    switch (id) {
    // The standard bar.
    case 57600: // new: a page and a spark
        g.Page(2, 1, 11, 14);
        g.Fill(12, 0, 14, 2, 'B');
        g.Put(13, 1, '9');
        return;
    case 57601: // open: a folder with its flap open
        g.Box(1, 3, 12, 13, 'B');
        g.Box(1, 1, 5, 3, 'B');
        for (int k = 0; k <= 6; ++k) g.Fill(4 - k / 2, 7 + k, 14 - k / 2, 7 + k, '3');
        g.Line(4, 7, 14, 7, '0');
        g.Line(14, 7, 11, 13, '0');
        g.Line(1, 13, 11, 13, '0');
        return;
    case 32831: // save: a disk
        g.Box(1, 1, 14, 13, '4');
        g.Box(4, 1, 11, 6, 'F');
        g.Box(5, 9, 10, 13, '8', '0');
        g.Fill(8, 10, 9, 12, 'F');
        return;
    case 57607: // print: a printer with its sheet
        g.Box(3, 0, 12, 6, 'F');
        g.Box(0, 5, 15, 11, '8');
        g.Box(3, 10, 12, 14, 'F');
        g.Put(13, 7, 'A');
        return;
    case 57609: // print preview: a page under a lens
        g.Page(0, 0, 9, 13);
        g.Lines(2, 4, 7, 10);
        g.Magnifier(6, 6, 5, 'E');
        return;
    case 57634: // copy: two sheets
        Copy(g);
        return;
    case 57643: // undo: back to the left
    case 57644: // redo: on to the right
        Arrow(g);
        return;
    case 1346: // zoom: a lens with a plus
        g.Magnifier(0, 0, 9, 'E');
        g.Line(2, 5, 8, 5, '0');
        g.Line(5, 2, 5, 8, '0');
        return;
    case 57664: // about: "i" on a blue disc
        g.Ellipse(1, 0, 14, 14, 'C', '4');
        g.Fill(7, 3, 8, 4, 'F');
        g.Fill(7, 6, 8, 11, 'F');
        g.Fill(6, 11, 9, 11, 'F');
        return;
    case 57669: // context help: a pointer and a question mark
        g.Pointer(1, 2);
        g.Question(9, 2, '4');
        g.Question(10, 2, '4');
        return;
    case 31116: // back through the diagrams: two windows, the one below comes up
        g.Box(5, 0, 15, 9, 'F');
        g.Fill(5, 0, 15, 2, '4');
        g.Box(0, 5, 10, 14, 'F');
        g.Fill(0, 5, 10, 7, '4');
        g.Line(3, 10, 7, 10, '2');
        g.Head(3, 10, -1, 0, '2', 2);
        return;

    // The tools bar.
    case 30982: // select: the pointer
        g.Pointer(4, 1);
        return;
    case 31013: // comment: a note
        g.Page(1, 1, 14, 13, 'B');
        g.Lines(3, 5, 11, 11, '0');
        return;
    case 30984: // class
        g.ClassBox(2, 1, 13, 13);
        g.Line(5, 2, 10, 2, '0');
        return;
    case 30990: // template class: a class with a dashed parameter box
        g.ClassBox(0, 4, 11, 14);
        g.Fill(8, 0, 15, 6, 'F');
        for (int x = 8; x <= 15; x += 2) {
            g.Put(x, 0, '0');
            g.Put(x, 6, '0');
        }
        for (int y = 0; y <= 6; y += 2) {
            g.Put(8, y, '0');
            g.Put(15, y, '0');
        }
        return;
    case 30994: // instantiated class: a cyan class bound to its template's box
        g.ClassBox(0, 4, 11, 14, 'E');
        g.Box(8, 0, 15, 6, 'F');
        g.Line(10, 3, 13, 3, '4');
        return;
    case 30998: // generalization: a hollow head on the superclass
        g.Box(3, 0, 12, 3, 'B');
        g.Box(3, 11, 12, 14, 'B');
        g.Fill(7, 4, 8, 4, 'F');
        g.Fill(6, 5, 9, 5, 'F');
        g.Fill(5, 6, 10, 6, 'F');
        g.Outline('F');
        g.Line(7, 8, 7, 10, '0');
        g.Line(8, 8, 8, 10, '0');
        return;
    case 31004: // association: two classes and a line
        TwoBoxesAndLine(g, 'B', false, false);
        return;
    case 31002: // association constraint: a dashed line between two associations
        g.Box(0, 0, 3, 3, 'B');
        g.Box(12, 0, 15, 3, 'B');
        g.Line(4, 1, 11, 1, '0');
        g.Box(0, 11, 3, 14, 'B');
        g.Box(12, 11, 15, 14, 'B');
        g.Line(4, 13, 11, 13, '0');
        g.Line(7, 2, 7, 12, '9', true);
        g.Line(8, 2, 8, 12, '1', true);
        return;
    case 31098: // association class: a class hung from an association
        g.Box(0, 0, 4, 4, 'B');
        g.Box(11, 0, 15, 4, 'B');
        g.Line(5, 2, 10, 2, '0');
        g.Line(7, 3, 7, 8, '0', true);
        g.ClassBox(3, 8, 12, 14, 'B');
        return;
    case 31017: // normal state: a rounded box
        g.Fill(2, 3, 13, 12, 'F');
        g.Outline('F');
        g.Line(3, 6, 12, 6, '8');
        return;
    case 31020: // initial state: a black dot
        g.Ellipse(3, 2, 12, 11, '0', '0');
        g.Outline('0', 'F');
        return;
    case 31022: // final state: a bull's eye
        g.Ellipse(1, 0, 14, 14, 'F');
        g.Ellipse(4, 3, 11, 11, '0', '0');
        return;
    case 32840: // history state: "H" in a circle
        g.Ellipse(1, 0, 14, 14, 'F');
        g.Line(5, 4, 5, 10, '0');
        g.Line(10, 4, 10, 10, '0');
        g.Line(5, 7, 10, 7, '0');
        return;
    case 31024: // transition: an arrow from one state to another
        g.Fill(1, 10, 4, 13, 'F');
        g.Fill(11, 1, 14, 4, 'F');
        g.Outline('F');
        g.Line(5, 9, 10, 4, '0');
        g.Head(10, 4, 1, -1);
        return;
    case 31082: // nest: a state inside a state
        g.Fill(1, 1, 14, 13, 'F');
        g.Outline('F');
        g.Box(5, 6, 12, 11, 'E');
        for (auto [x, y] : {std::pair{5, 6}, std::pair{12, 6}, std::pair{5, 11}, std::pair{12, 11}}) g.Put(x, y, 'F');
        return;
    case 31087: // object: a cyan box with its name underlined
        g.Box(1, 2, 14, 12, 'E');
        g.Line(4, 5, 11, 5, '4');
        g.Line(4, 7, 11, 7, '0');
        return;
    case 31088: // link: two objects and a line
        g.Box(0, 8, 5, 13, 'E');
        g.Box(10, 1, 15, 6, 'E');
        g.Line(5, 10, 10, 4, '0');
        return;
    case 31036: // actor instance: a figure with its name underlined
        g.Figure(7, 0, '0', 'E');
        g.Line(3, 14, 11, 14, '0');
        return;
    case 31106: // interaction object: a box and its lifeline
        g.Box(2, 0, 13, 4, 'E');
        g.Line(5, 2, 10, 2, '0');
        g.Line(7, 5, 7, 14, '0', true);
        return;
    case 31105: // message: an arrow between two lifelines
        g.Box(0, 0, 4, 3, 'E');
        g.Box(11, 0, 15, 3, 'E');
        g.Line(2, 4, 2, 14, '0', true);
        g.Line(13, 4, 13, 14, '0', true);
        g.Line(3, 8, 12, 8, '0');
        for (int k = 1; k <= 3; ++k) g.Line(12 - k, 8 - k, 12 - k, 8 + k, '0');
        return;
    case 31021: // simple module: a package
        g.Package(1, 1, 14, 13);
        return;
    case 31054: // composed module: packages in a package
        g.Package(0, 0, 15, 14);
        g.Package(2, 6, 7, 12, 'A', 'F');
        g.Package(9, 6, 14, 12, 'A', 'F');
        return;
    case 31025: // use relation: a dashed arrow between modules
        g.Package(0, 0, 6, 6);
        g.Package(9, 8, 15, 14);
        g.Line(7, 3, 12, 3, '0', true);
        g.Line(12, 3, 12, 7, '0', true);
        g.Head(12, 7, 0, 1);
        return;
    case 32921: // actor
        g.Figure(7, 1);
        return;
    case 32922: // use case: an ellipse
        g.Ellipse(0, 3, 15, 12, 'F');
        return;
    case 32943: // include: a dashed arrow from one use case to another
        g.Ellipse(0, 0, 6, 3, 'F');
        g.Ellipse(9, 11, 15, 14, 'F');
        g.Line(4, 4, 11, 10, '4', true);
        g.Line(5, 4, 12, 10, '4', true);
        g.Head(12, 10, 1, 1, '4');
        return;
    case 32923: // extends: the dashed arrow points back
        g.Ellipse(0, 0, 6, 3, 'F');
        g.Ellipse(9, 11, 15, 14, 'F');
        g.Line(4, 5, 11, 10, '2', true);
        g.Line(3, 5, 10, 10, '2', true);
        g.Head(3, 4, -1, -1, '2');
        return;
    case 32924: // communicates: an actor and a use case joined
        g.Figure(3, 1);
        g.Ellipse(8, 5, 15, 10, 'F');
        g.Line(6, 7, 8, 7, '0');
        return;

    // The format bar.
    case 31009: // forward: the blue item comes to the front
        g.Box(1, 1, 9, 8, 'F');
        g.Box(6, 6, 14, 13, 'C');
        return;
    case 31011: // back: the blue item goes behind
        g.Box(6, 6, 14, 13, 'C');
        g.Box(1, 1, 9, 8, 'F');
        return;
    case 31075: // align left
    case 31076: // align right
        g.Line(1, 0, 1, 14, '0');
        g.Box(2, 1, 13, 5, 'E');
        g.Box(2, 8, 9, 12, 'E');
        return;
    case 31077: // align top
    case 31078: // align bottom
        g.Line(0, 14, 15, 14, '0');
        g.Box(1, 2, 6, 13, 'E');
        g.Box(9, 7, 14, 13, 'E');
        return;
    case 32849: // centre vertically: on one horizontal line
        g.Box(1, 1, 6, 13, 'E');
        g.Box(9, 4, 14, 10, 'E');
        g.Line(0, 7, 15, 7, '9', true);
        return;
    case 32850: // centre horizontally: on one vertical line
        g.Box(1, 1, 14, 5, 'E');
        g.Box(4, 8, 11, 13, 'E');
        g.Line(7, 0, 7, 14, '9', true);
        g.Line(8, 0, 8, 14, '9', true);
        return;
    case 32851: // space across
        g.Box(0, 2, 3, 9, 'E');
        g.Box(6, 2, 9, 9, 'E');
        g.Box(12, 2, 15, 9, 'E');
        g.Line(1, 13, 14, 13, '0');
        for (int x : {1, 7, 8, 14}) g.Line(x, 11, x, 14, '0');
        return;
    case 32852: // space down
        g.Box(2, 0, 10, 3, 'E');
        g.Box(2, 6, 10, 8, 'E');
        g.Box(2, 11, 10, 14, 'E');
        g.Line(14, 1, 14, 13, '0');
        for (int y : {1, 7, 13}) g.Line(12, y, 15, y, '0');
        return;

    // The text bar.
    case 57635: // cut: scissors
        g.Line(4, 0, 10, 8, '0');
        g.Line(11, 0, 5, 8, '0');
        g.Ellipse(0, 8, 6, 14, 'F', '4');
        g.Ellipse(9, 8, 15, 14, 'F', '4');
        return;
    case 57637: // paste: a sheet on the clipboard
        g.Box(1, 2, 11, 14, '3');
        g.Box(4, 0, 8, 3, '8');
        g.Page(6, 5, 15, 14);
        g.Lines(8, 9, 13, 13);
        return;
    case 57636: // find: a lens over text
        g.Magnifier(0, 0, 10, 'F');
        g.Lines(3, 3, 8, 7, '4');
        return;

    // Full screen.
    case 32983: // a screen with its corners pulled out
        g.Box(0, 0, 15, 11, 'F');
        g.Fill(6, 12, 9, 12, '8');
        g.Box(3, 13, 12, 14, '8');
        for (int k = 0; k < 3; ++k) {
            g.Put(2 + k, 2, '4');
            g.Put(2, 2 + k, '4');
            g.Put(13 - k, 2, '4');
            g.Put(13, 2 + k, '4');
            g.Put(2 + k, 9, '4');
            g.Put(2, 9 - k, '4');
            g.Put(13 - k, 9, '4');
            g.Put(13, 9 - k, '4');
        }
        g.Box(6, 5, 9, 6, 'C', '4');
        return;
    default:
        // A command without a picture of its own: a plain box, so that
        // the toolbar test names it.
        g.Box(3, 3, 12, 11, '8');
        return;
    }
}

// Pictures drawn as another's mirror image.
bool MirroredX(unsigned id) { return id == 57644 || id == 31076; }
bool MirroredY(unsigned id) { return id == 31077; }

void AddToolBar(CResourceModule& m, unsigned id, std::vector<unsigned> items)
{
    const int images = int(std::count_if(items.begin(), items.end(), [](unsigned item) { return item != 0; }));
    ButtonStrip strip(images);
    int image = 0;
    for (unsigned item : items) {
        if (!item) continue;
        Glyph g(strip, image++, MirroredX(item), MirroredY(item));
        Draw(g, item);
    }
    m.AddBitmap(strip.Resource(id));
    m.AddToolBar({id, kImageWidth, kImageHeight, std::move(items)});
}

// Prompts and tips of the buttons whose commands the menus' prompts leave
// without one: the prompt says what a press does, the tip is the command's
// menu label.
void AddButtonPrompts(CResourceModule& m)
{
    static const std::pair<unsigned, const char*> prompts[] = {
        {30984, "Insert class item\nClass"},
        {30990, "Insert template class item\nTemplate class"},
        {30994, "Insert instantiated class item\nInstantiated class"},
        {30998, "Insert generalization\nGeneralization"},
        {31004, "Insert association\nAssociation"},
        {31002, "Insert constraint between two associations\nAssociation constraint"},
        {31098, "Insert association class\nAssociation class"},
        {31017, "Insert normal state\nNormal state"},
        {31020, "Insert initial state\nInitial state"},
        {31022, "Insert final state\nFinal state"},
        {32840, "Insert history state\nHistory state"},
        {31024, "Insert transition\nTransition"},
        {31082, "Nest a state into another\nNest"},
        {31087, "Insert object item\nObject"},
        {31088, "Insert link between objects\nLink"},
        {31036, "Insert actor item\nActor"},
        {31106, "Insert interaction object\nObject"},
        {31105, "Insert message between objects\nMessage"},
        {31021, "Insert simple module\nSimple module"},
        {31054, "Insert composed module\nComposed module"},
        {31025, "Insert use relation\nUse relation"},
        {32921, "Insert actor\nActor"},
        {32922, "Insert use case\nUse Case"},
        {32943, "Insert include relation\nInclude"},
        {32923, "Insert extends relation\nExtends"},
        {32924, "Insert communicates relation\nCommunicates"},
        {1346, "Zoom\nZoom"},
        {57669, "Display help for clicked on buttons, menus and windows\nHelp"},
        {31116, "Navigates back trough diagrams\nBack"},
    };
    CString existing;
    for (const auto& [id, text] : prompts)
        if (!m.FindString(id, existing)) m.AddStrings({{id, text}});
}

} // namespace

void QlmAddToolBars(CResourceModule& m)
{
    AddToolBar(m, 2, {57600, 57601, 32831, 57607, 57609, 57634, 57643, 57644, 1346, 57664, 57669, 31116});
    AddToolBar(m, 117, {30982, 31013, 0,     30984, 30990, 30994, 30998, 31004, 31002, 31098, 0, 31017,
                        31020, 31022, 32840, 31024, 31082, 0,     31087, 31088, 31036, 31106, 31105, 0,
                        31021, 31054, 31025, 0,     32921, 32922, 30998, 32943, 32923, 32924});
    AddToolBar(m, 181, {31009, 31011, 0, 31075, 31076, 31078, 31077, 0, 32849, 32850, 0, 32851, 32852});
    AddToolBar(m, 305, {57635, 57634, 57637, 0, 57636});
    AddToolBar(m, 364, {32983});
    AddButtonPrompts(m);
}
