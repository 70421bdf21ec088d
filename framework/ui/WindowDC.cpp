#include "framework/ui/WindowDC.h"

#include "framework/gdi/QtBridge.h"
#include "framework/ui/WndBridge.h"

namespace {

QImage* Backing(CWnd* pWnd)
{
    CWnd* handler = pWnd ? CWnd::FromHandle(pWnd->GetSafeHwnd()) : nullptr;
    CWndNative* native = handler ? handler->GetNative() : nullptr;
    if (!native || !native->OwnsPainting()) return nullptr;
    QSize size = native->Widget()->size();
    if (native->backing.size() != size) {
        // Not painted yet at this size: paint it first, so drawing lands on the current picture.
        QlmPaintBacking(native, QRect(QPoint(0, 0), size));
    }
    return &native->backing;
}

} // namespace

CClientDC::CClientDC(CWnd* pWnd) : m_pWnd(pWnd), m_hWnd(pWnd ? pWnd->GetSafeHwnd() : nullptr)
{
    if (QImage* image = Backing(pWnd)) SetDevice(GdiCreateImageDevice(image));
    else CreateDC("DISPLAY", nullptr, nullptr, nullptr);
}

CClientDC::~CClientDC()
{
    // Drawing outside painting shows at once; painting is shown by the widget.
    CWnd* handler = m_hWnd ? CWnd::FromHandle(m_hWnd) : nullptr;
    CWndNative* native = handler ? handler->GetNative() : nullptr;
    bool painting = native && !native->pendingUpdate.isNull();
    DeleteDC();
    if (native && !painting) native->Widget()->update();
}

CPaintDC::CPaintDC(CWnd* pWnd) : CClientDC(pWnd)
{
    m_ps.hdc = m_hDC;
    CRect area;
    if (pWnd && pWnd->GetUpdateRect(&area)) {
        m_ps.rcPaint = area;
        IntersectClipRect(&area);
    } else if (pWnd) {
        pWnd->GetClientRect(&m_ps.rcPaint);
    }
}

const QImage* AfxGetBackingImage(CWnd* pWnd) { return Backing(pWnd); }
