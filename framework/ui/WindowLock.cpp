// Held window updates: the locked window shows a picture of itself (its
// children included) taken when the lock began, in a layer over everything
// it holds; drawing through GetDCEx(DCX_LOCKWINDOWUPDATE) lands on that
// picture, so drag feedback shows over child windows and vanishes with the lock.
#include "framework/gdi/QtBridge.h"
#include "framework/ui/CWnd.h"
#include "framework/gdi/CDC.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

class LockLayer : public QWidget
{
public:
    explicit LockLayer(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName("qlm-lock-layer");
    }
    QImage picture;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture); }
};

struct LockState
{
    CWnd* wnd = nullptr;
    QPointer<LockLayer> layer;
};

LockState& Locked()
{
    static LockState s;
    return s;
}

// Draws on the locked window's picture and shows it when done.
class CLockDC : public CDC
{
public:
    explicit CLockDC(LockLayer* layer) : m_layer(layer) { SetDevice(GdiCreateImageDevice(&layer->picture)); }
    ~CLockDC() override
    {
        DeleteDC();
        if (m_layer) m_layer->update();
    }

private:
    QPointer<LockLayer> m_layer;
};

} // namespace

BOOL CWnd::LockWindowUpdate()
{
    LockState& s = Locked();
    if (s.wnd && !s.layer) s.wnd = nullptr; // the locked window went without unlocking
    if (s.wnd && s.wnd != this) return FALSE;
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    if (s.wnd == this) return TRUE;
    auto* layer = new LockLayer(w);
    layer->picture = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    layer->setGeometry(QRect(QPoint(0, 0), w->size()));
    layer->raise();
    layer->show();
    s.wnd = this;
    s.layer = layer;
    return TRUE;
}

void CWnd::UnlockWindowUpdate()
{
    LockState& s = Locked();
    if (s.wnd != this) return;
    delete s.layer.data();
    s.wnd = nullptr;
    s.layer = nullptr;
}

CDC* CWnd::GetDCEx(void*, DWORD flags)
{
    LockState& s = Locked();
    if ((flags & DCX_LOCKWINDOWUPDATE) && s.wnd == this && s.layer) {
        m_dcs.push_back(std::make_unique<CLockDC>(s.layer.data()));
        return m_dcs.back().get();
    }
    return GetDC();
}

const QImage* AfxGetLockedPicture(CWnd* pWnd)
{
    LockState& s = Locked();
    return s.wnd == pWnd && s.layer ? &s.layer->picture : nullptr;
}
