/*
 * Shows the tracking rectangle as a borderless grey tool-tip widget instead of drawing on a device
 * context. The widget is made for the first visible rectangle and afterwards only moved, shown or
 * hidden. m_shown holds its screen rectangle and decides which of these happens.
 */
#include "framework/ui/CRectTracker.h"

#include "framework/ui/CWnd.h"

#include <QPalette>
#include <QWidget>

CRectTracker::CRectTracker() = default;

// The band has no parent widget that would delete it.
CRectTracker::~CRectTracker() { delete m_band; }

void CRectTracker::DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd)
{
    (void)pWndClipTo;
    (void)pDC;
    CRect rect = lpRect ? CRect(*lpRect) : CRect();
    rect.NormalizeRect();
    if (pWnd && pWnd->GetSafeHwnd()) pWnd->ClientToScreen(&rect);
    // The same rectangle again undoes the first drawing, as an exclusive-or would.
    if (rect.IsRectEmpty() || rect == m_shown) {
        // Emptied, so that the same rectangle drawn a third time appears again.
        m_shown.SetRectEmpty();
        if (m_band) m_band->hide();
        return;
    }
    if (!m_band) {
        m_band = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        m_band->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_band->setAttribute(Qt::WA_ShowWithoutActivating);
        m_band->setAutoFillBackground(true);
        QPalette palette = m_band->palette();
        palette.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
        m_band->setPalette(palette);
    }
    m_shown = rect;
    m_band->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    m_band->show();
}
