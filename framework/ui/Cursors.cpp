/*
 * Maps platform cursor handles to Qt cursors. LoadCursor searches the standard shapes, then the
 * planes registered by the program, which CreateCursor turns into a picture on first load.
 * SetCursor records the handle as current and applies it to the window named by
 * AfxSetCursorTarget, or else to the one with the capture. The state is kept in unlocked globals,
 * so calls belong on the user-interface thread.
 */
#include "framework/ui/Cursors.h"

#include "framework/ui/CursorBitmaps.h"

#include "framework/ui/CWnd.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <map>
#include <vector>

// A non-null drawn pointer marks a cursor made by CreateCursor and owns its QCursor. Standard
// entries leave it null, which is how DestroyCursor comes to refuse them.
struct HCURSOR__
{
    Qt::CursorShape shape;
    // A cursor drawn by the program (shape is Qt::BitmapCursor).
    QCursor* drawn = nullptr;
};

namespace {

// Carries the number in the pointer value itself; the result must not be read as a string.
LPCTSTR Id(UINT_PTR n) { return reinterpret_cast<LPCTSTR>(n); }

struct Standard
{
    UINT_PTR id;
    HCURSOR__ cursor;
};

// LoadCursor hands out pointers into this array, so entries must not move. The arrow must stay
// first, because g_current starts there and DestroyCursor falls back to it.
Standard kStandard[] = {
    {32512, {Qt::ArrowCursor}},    {32513, {Qt::IBeamCursor}},     {32514, {Qt::WaitCursor}},
    {32515, {Qt::CrossCursor}},    {32516, {Qt::UpArrowCursor}},   {32642, {Qt::SizeFDiagCursor}},
    {32643, {Qt::SizeBDiagCursor}}, {32644, {Qt::SizeHorCursor}},  {32645, {Qt::SizeVerCursor}},
    {32646, {Qt::SizeAllCursor}},  {32648, {Qt::ForbiddenCursor}}, {32649, {Qt::PointingHandCursor}},
};

CWnd* g_target = nullptr;
HCURSOR g_current = &kStandard[0].cursor;

} // namespace

const LPCTSTR IDC_ARROW = Id(32512);
const LPCTSTR IDC_IBEAM = Id(32513);
const LPCTSTR IDC_WAIT = Id(32514);
const LPCTSTR IDC_CROSS = Id(32515);
const LPCTSTR IDC_UPARROW = Id(32516);
const LPCTSTR IDC_SIZENWSE = Id(32642);
const LPCTSTR IDC_SIZENESW = Id(32643);
const LPCTSTR IDC_SIZEWE = Id(32644);
const LPCTSTR IDC_SIZENS = Id(32645);
const LPCTSTR IDC_SIZEALL = Id(32646);
const LPCTSTR IDC_NO = Id(32648);
const LPCTSTR IDC_HAND = Id(32649);

namespace {

// Cursors a program draws, by resource id: the planes until the first load makes the cursor.
struct DrawnCursor
{
    int xHot, yHot, width, height;
    std::vector<BYTE> andPlane, xorPlane;
    HCURSOR made = nullptr;
};

std::map<UINT, DrawnCursor>& DrawnCursors()
{
    // Lives to the end: its cursors may be shown until the last window goes.
    static auto* table = new std::map<UINT, DrawnCursor>;
    return *table;
}

} // namespace

void AfxRegisterCursorResource(UINT nID, int xHotSpot, int yHotSpot, int nWidth, int nHeight, const BYTE* pANDPlane,
                               const BYTE* pXORPlane)
{
    // Rows are padded to 16 bits: a width of 20 takes 4 bytes a row, so 32 rows need 128 bytes.
    // Both planes must hold at least that many.
    const std::size_t bytes = std::size_t((nWidth + 15) / 16 * 2) * std::size_t(nHeight);
    DrawnCursor c{xHotSpot, yHotSpot, nWidth, nHeight, {pANDPlane, pANDPlane + bytes}, {pXORPlane, pXORPlane + bytes},
                  nullptr};
    DrawnCursors()[nID] = std::move(c);
}

HCURSOR LoadCursor(HINSTANCE, LPCTSTR lpCursorName)
{
    // The name is a number in pointer form. Standard ids are tried first, so a registered cursor
    // with the same id would not be reached.
    auto n = reinterpret_cast<UINT_PTR>(lpCursorName);
    for (Standard& s : kStandard)
        if (s.id == n) return &s.cursor;
    auto it = DrawnCursors().find(UINT(n));
    if (it == DrawnCursors().end()) return nullptr;
    DrawnCursor& c = it->second;
    // Made at first load and not at registration, because a QPixmap needs the application object
    // to exist. Later loads share this handle; a failed attempt leaves null and is tried again.
    if (!c.made) c.made = CreateCursor(nullptr, c.xHot, c.yHot, c.width, c.height, c.andPlane.data(), c.xorPlane.data());
    return c.made;
}

HCURSOR AfxLoadStandardCursor(LPCTSTR lpszCursorName) { return LoadCursor(nullptr, lpszCursorName); }

void AfxSetCursorTarget(CWnd* pWnd) { g_target = pWnd; }

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR old = g_current;
    g_current = hCursor;
    // With neither a target nor a capture window, only the current handle changes and nothing is
    // shown.
    CWnd* target = g_target ? g_target : CWnd::GetCapture();
    if (QWidget* w = target ? target->GetWidget() : nullptr) {
        // The drawn cursor is tested first because its shape, Qt::BitmapCursor, carries no
        // picture. A null handle hides the pointer.
        if (hCursor && hCursor->drawn) w->setCursor(*hCursor->drawn);
        else if (hCursor) w->setCursor(QCursor(hCursor->shape));
        else w->setCursor(QCursor(Qt::BlankCursor));
    }
    return old;
}

HCURSOR GetCursor() { return g_current; }

HCURSOR CreateCursor(HINSTANCE, int xHotSpot, int yHotSpot, int nWidth, int nHeight, const void* pvANDPlane,
                     const void* pvXORPlane)
{
    if (nWidth <= 0 || nHeight <= 0 || !pvANDPlane || !pvXORPlane) return nullptr;
    const int stride = ((nWidth + 15) / 16) * 2;
    auto bit = [stride](const void* plane, int x, int y) {
        const auto* bytes = static_cast<const unsigned char*>(plane);
        // Picks one pixel, leftmost in the highest bit: x = 10 lies in byte 1 of its row and is
        // shifted down by 5.
        return (bytes[y * stride + x / 8] >> (7 - x % 8)) & 1;
    };
    QImage image(nWidth, nHeight, QImage::Format_ARGB32);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            const int a = bit(pvANDPlane, x, y);
            const int o = bit(pvXORPlane, x, y);
            QRgb colour = qRgba(0, 0, 0, 0);
            if (a == 0) colour = o ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 255);
            else if (o) colour = qRgba(0, 0, 0, 255);
            image.setPixel(x, y, colour);
        }
    auto* cursor = new HCURSOR__{Qt::BitmapCursor, new QCursor(QPixmap::fromImage(image), xHotSpot, yHotSpot)};
    return cursor;
}

BOOL DestroyCursor(HCURSOR hCursor)
{
    if (!IsCreatedCursor(hCursor)) return FALSE;
    // Done before the delete, or GetCursor and the next SetCursor would return a freed handle.
    // Widgets hold their own QCursor copy and keep showing it.
    if (g_current == hCursor) g_current = &kStandard[0].cursor;
    delete hCursor->drawn;
    delete hCursor;
    return TRUE;
}

BOOL IsCreatedCursor(HCURSOR hCursor) { return hCursor && hCursor->drawn ? TRUE : FALSE; }

CWaitCursor::CWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

CWaitCursor::~CWaitCursor() { Restore(); }

void CWaitCursor::Restore()
{
    // The flag lets an early Restore end the hourglass without the destructor popping a second
    // cursor from Qt's stack.
    if (m_active) QApplication::restoreOverrideCursor();
    m_active = false;
}
