#include "vexalor/resources/VexalorResources.h"

#include "framework/ui/IconResources.h"
#include "vexalor/resources/resource.h"

#include <string>
#include <vector>

namespace {

// The program's picture, 32 by 32: a page of source text under a lens.
class IconCanvas
{
public:
    IconCanvas() : m_rows(32, std::string(32, '.')) {}
    void Put(int x, int y, char c)
    {
        if (x >= 0 && x < 32 && y >= 0 && y < 32) m_rows[std::size_t(y)][std::size_t(x)] = c;
    }
    void Fill(int x0, int y0, int x1, int y1, char c)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Put(x, y, c);
    }
    // A disc of radius r about (cx, cy), its rim two pixels of the line colour.
    void Lens(int cx, int cy, int r, char fill, char line)
    {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x) {
                const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d <= r * r) Put(x, y, d >= (r - 2) * (r - 2) ? line : fill);
            }
    }
    BitmapResource Resource(UINT id)
    {
        static std::vector<std::string> keep; // the rows outlive the table
        keep = m_rows;
        BitmapResource b;
        b.nID = id;
        b.width = 32;
        b.height = 32;
        b.palette = StandardPalette();
        for (const std::string& r : keep) b.rows.push_back(r.c_str());
        return b;
    }

private:
    std::vector<std::string> m_rows;
};

} // namespace

void VxlAddIcons()
{
    IconCanvas c;
    // The page, its corner folded.
    c.Fill(3, 1, 22, 29, '0');
    c.Fill(4, 2, 21, 28, 'F');
    for (int k = 0; k < 6; ++k) c.Fill(22 - 5 + k, 1, 22, 1 + k, '.');
    for (int k = 0; k < 6; ++k) c.Put(17 + k, 1 + k, '0');
    c.Fill(17, 1, 17, 6, '0');
    c.Fill(17, 6, 22, 6, '0');
    // Source lines: a declaration, its members indented, the closing brace.
    const struct
    {
        int x0, x1, y;
        char c;
    } lines[] = {{6, 14, 5, '4'},  {6, 7, 8, '0'},    {9, 18, 11, 'C'}, {9, 16, 14, 'C'},
                 {9, 19, 17, '2'}, {9, 15, 20, '2'}, {6, 7, 23, '0'},  {6, 12, 26, '4'}};
    for (const auto& l : lines) c.Fill(l.x0, l.y, l.x1, l.y, l.c);
    // The lens over the lower right of the page, and its handle.
    c.Lens(20, 19, 8, 'E', '0');
    c.Fill(16, 17, 23, 17, 'C');
    c.Fill(16, 20, 21, 20, '2');
    for (int k = 0; k < 5; ++k) {
        c.Fill(25 + k, 24 + k, 27 + k, 24 + k, '3');
        c.Put(24 + k, 24 + k, '0');
        c.Put(28 + k, 24 + k, '0');
    }
    c.Fill(28, 29, 31, 29, '0');
    AfxAddIconResource(c.Resource(IDR_MAINFRAME));
}
