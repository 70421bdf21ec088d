/*
 * Links Qt's drag events to drop targets written in the OLE style. Register leaves a pointer to
 * the target in a property of the window's widget; QlmDispatchDropTarget reads it back for each
 * drag event, puts the event's files, keys and position in OLE terms, calls the matching handler
 * and turns its answer into Qt's accept or ignore. The property and the target's own window
 * pointer must agree, or the event is not delivered. Format numbers come from one table shared by
 * the whole process under a mutex.
 */
#include "framework/ui/COleDropTarget.h"

#include "framework/ui/CWnd.h"
#include "framework/ui/WndBridge.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <map>
#include <mutex>

namespace {

constexpr const char* kTargetProperty = "qlm_drop_target";

// The property holds a void* made from a COleDropTarget*, so it must be cast back to exactly that
// type. A null widget, or one without the property, gives null.
COleDropTarget* TargetOf(QWidget* w)
{
    return w ? static_cast<COleDropTarget*>(w->property(kTargetProperty).value<void*>()) : nullptr;
}

std::vector<std::string> LocalFiles(const QMimeData* data)
{
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& u : data->urls()) {
        // One URL that is not a local file empties the whole answer, so a target gets no partial
        // list: two files and a web link give nothing.
        if (!u.isLocalFile()) return {};
        files.push_back(u.toLocalFile().toStdString());
    }
    return files;
}

DWORD KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    DWORD state = 0;
    if (buttons & Qt::LeftButton) state |= MK_LBUTTON;
    if (buttons & Qt::RightButton) state |= MK_RBUTTON;
    if (mods & Qt::ShiftModifier) state |= MK_SHIFT;
    if (mods & Qt::ControlModifier) state |= MK_CONTROL;
    return state;
}

} // namespace

CLIPFORMAT AfxRegisterDataFormat(LPCTSTR lpszFormat)
{
    static std::mutex mutex;
    static std::map<std::string, CLIPFORMAT> formats;
    std::lock_guard<std::mutex> lock(mutex);
    std::string name = lpszFormat ? lpszFormat : "";
    auto it = formats.find(name);
    if (it != formats.end()) return it->second;
    // Entries are never removed, so the table's size gives a number not yet handed out: the first
    // name gets 0xC000, the second 0xC001.
    CLIPFORMAT id = CLIPFORMAT(0xC000 + formats.size());
    formats.emplace(name, id);
    return id;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat) const
{
    if (m_files.empty()) return FALSE;
    return cfFormat == CF_HDROP || cfFormat == AfxRegisterDataFormat("FileName") ||
           cfFormat == AfxRegisterDataFormat("FileNameW");
}

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    if (!pWnd || !pWnd->GetWidget()) return FALSE;
    // Lets go of the former window first, so a target serves one window at a time.
    Revoke();
    m_pWnd = pWnd;
    QWidget* w = pWnd->GetWidget();
    w->setProperty(kTargetProperty, QVariant::fromValue(static_cast<void*>(this)));
    // The client area takes the drags (a scroll area's viewport).
    CWndNative* native = pWnd->GetNative();
    (native ? native->ClientWidget() : w)->setAcceptDrops(true);
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (!m_pWnd) return;
    // Clears the property only while it still names this target: another target registered on the
    // same window has overwritten it and must stay.
    if (QWidget* w = m_pWnd->GetWidget(); w && TargetOf(w) == this) w->setProperty(kTargetProperty, QVariant());
    m_pWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

void COleDropTarget::OnDragLeave(CWnd*) {}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

bool QlmDispatchDropTarget(CWndNative* native, QEvent* e, bool viewport)
{
    // The client area only: a scroll area's viewport (what it ignores goes to the frame around it).
    if (native->IsScrollArea() != viewport) return false;
    QWidget* w = native->Widget();
    COleDropTarget* target = TargetOf(w);
    if (!target || !target->GetWindow() || target->GetWindow()->GetWidget() != w) return false;
    CWnd* wnd = target->GetWindow();
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* de = static_cast<QDragMoveEvent*>(e);
        // The data object lives only for this call; a handler must not keep its address.
        COleDataObject data(LocalFiles(de->mimeData()));
        CPoint at(de->position().toPoint().x(), de->position().toPoint().y());
        DWORD keys = KeyState(de->buttons(), de->modifiers());
        DROPEFFECT effect = e->type() == QEvent::DragEnter ? target->OnDragEnter(wnd, &data, keys, at)
                                                           : target->OnDragOver(wnd, &data, keys, at);
        if (effect == DROPEFFECT_NONE) {
            de->ignore();
        } else {
            // Qt takes a single action, so move wins over link and link over copy: an effect of 3
            // (copy and move) becomes a move.
            de->setDropAction(effect & DROPEFFECT_MOVE ? Qt::MoveAction
                              : effect & DROPEFFECT_LINK ? Qt::LinkAction
                                                         : Qt::CopyAction);
            de->accept();
        }
        return true;
    }
    case QEvent::DragLeave:
        target->OnDragLeave(wnd);
        return true;
    case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(e);
        COleDataObject data(LocalFiles(de->mimeData()));
        CPoint at(de->position().toPoint().x(), de->position().toPoint().y());
        DROPEFFECT effect = de->dropAction() == Qt::MoveAction   ? DROPEFFECT_MOVE
                            : de->dropAction() == Qt::LinkAction ? DROPEFFECT_LINK
                                                                 : DROPEFFECT_COPY;
        if (target->OnDrop(wnd, &data, effect, at)) de->acceptProposedAction();
        else de->ignore();
        return true;
    }
    default:
        return false;
    }
}
