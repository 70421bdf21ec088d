#pragma once
// Opens a program's dialog templates as its user meets them and tells what
// the user would see wrong: controls drawn over one another, closed combo
// boxes that do not show their selection, texts that vanish when their
// control is greyed, dialogs that Esc does not end with IDCANCEL or that do
// not take the keyboard. Shared by the programs'
// template tables, so that every template of a resource module is checked.

#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/Resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>

#include <memory>
#include <string>
#include <vector>

namespace dialogcheck {

// How a control shows in a finding: its kind, its text and its id.
inline std::string Describe(QWidget* w)
{
    CWnd* h = nullptr;
    for (QWidget* p = w; p && !h; p = p->parentWidget()) h = CWnd::FromHandle(reinterpret_cast<HWND>(p));
    CString text;
    if (h) h->GetWindowText(text);
    return std::string(w->metaObject()->className()) + " \"" + text.GetString() + "\" " + std::to_string(h ? h->GetDlgCtrlID() : -1);
}

// A static control without text, picture or frame draws nothing: dialogs
// use one to mark where they put a control of their own.
inline bool DrawsNothing(QWidget* w)
{
    auto* label = qobject_cast<QLabel*>(w);
    return label && label->text().isEmpty() && label->pixmap().isNull() && label->frameShape() == QFrame::NoFrame;
}

// The controls the user sees, as placed in the dialog's client area.
inline std::vector<QWidget*> VisibleControls(CWnd& dialog)
{
    std::vector<QWidget*> shown;
    QWidget* client = dialog.GetWidget();
    for (QObject* o : client->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w->isVisibleTo(client) && !DrawsNothing(w) &&
                                                  CWnd::FromHandle(reinterpret_cast<HWND>(w)))
            shown.push_back(w);
    return shown;
}

// A group box holds the controls inside its frame.
inline bool Nests(QWidget* outer, QWidget* inner)
{
    return qobject_cast<QGroupBox*>(outer) && outer->geometry().contains(inner->geometry());
}

// Every two visible controls that share pixels without one holding the
// other, as "first | second".
inline std::vector<std::string> Overlaps(CWnd& dialog)
{
    std::vector<std::string> found;
    const std::vector<QWidget*> shown = VisibleControls(dialog);
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            QWidget* a = shown[i];
            QWidget* b = shown[j];
            if (!a->geometry().intersects(b->geometry()) || Nests(a, b) || Nests(b, a)) continue;
            found.push_back(Describe(a) + " | " + Describe(b));
        }
    return found;
}

// The combo boxes whose closed field does not show the selected text in the
// dialog as drawn (too small, covered, or showing nothing): the dialog's
// picture over the box differs with the text selected and without it. A box
// without a selection is given one for the look, and loses it again.
inline std::vector<std::string> CombosHidingTheirText(CWnd& dialog)
{
    std::vector<std::string> found;
    for (QWidget* w : VisibleControls(dialog)) {
        auto* box = dynamic_cast<CComboBox*>(CWnd::FromHandle(reinterpret_cast<HWND>(w)));
        if (!box) continue;
        auto* combo = static_cast<QComboBox*>(w);
        const int chosen = box->GetCurSel();
        const int shown = chosen >= 0 ? chosen : box->AddString("Sample Wg");
        box->SetCurSel(shown);
        const QImage with = dialog.GetWidget()->grab(w->geometry()).toImage();
        box->SetCurSel(-1);
        const QImage without = dialog.GetWidget()->grab(w->geometry()).toImage();
        if (chosen >= 0) box->SetCurSel(chosen);
        else box->DeleteString(UINT(shown));
        const int field = combo->fontMetrics().height();
        if (with == without || w->height() < field)
            found.push_back(Describe(w) + " (" + std::to_string(w->width()) + "x" + std::to_string(w->height()) + ")");
    }
    return found;
}

// Whether the text shows in the control's picture: with the text and
// without it, the pictures differ somewhere by more than a shade.
inline bool TextShows(CWnd& dialog, QWidget* w, const std::function<void(const QString&)>& setText,
                      const QString& text)
{
    constexpr int kVisibleStep = 40;
    const QImage with = dialog.GetWidget()->grab(w->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    setText(QString());
    const QImage without = dialog.GetWidget()->grab(w->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    setText(text);
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) >= kVisibleStep || std::abs(qGreen(a) - qGreen(b)) >= kVisibleStep ||
                std::abs(qBlue(a) - qBlue(b)) >= kVisibleStep)
                return true;
        }
    return false;
}

// The buttons and labels whose text shows but cannot be read once the
// control is greyed. Each control is greyed for the look, and given back.
inline std::vector<std::string> TextsLostWhenGreyed(CWnd& dialog)
{
    std::vector<std::string> found;
    for (QWidget* w : VisibleControls(dialog)) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        auto* label = qobject_cast<QLabel*>(w);
        const QString text = button ? button->text() : label ? label->text() : QString();
        if (text.trimmed().isEmpty()) continue;
        const auto setText = [&](const QString& t) { button ? button->setText(t) : label->setText(t); };
        const bool enabled = w->isEnabled();
        w->setEnabled(true);
        const bool shows = TextShows(dialog, w, setText, text);
        w->setEnabled(false);
        const bool showsGreyed = TextShows(dialog, w, setText, text);
        w->setEnabled(enabled);
        if (shows && !showsGreyed) found.push_back(Describe(w));
    }
    return found;
}

// A template opened as its program opens it: a top-level one on its own, a
// child one (a page) inside a window standing for its sheet.
class OpenTemplate
{
public:
    explicit OpenTemplate(UINT id)
    {
        const DialogResource* t = AfxGetResourceHandle()->FindDialog(id);
        if (!t) return;
        if (t->style & WS_CHILD) {
            m_host = std::make_unique<CWnd>();
            m_host->CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 1000, 800), nullptr, 0);
        }
        m_dialog.Create(id, m_host.get());
    }
    ~OpenTemplate()
    {
        if (m_dialog.GetSafeHwnd()) m_dialog.DestroyWindow();
    }
    OpenTemplate(const OpenTemplate&) = delete;
    OpenTemplate& operator=(const OpenTemplate&) = delete;

    CDialog* Dialog() { return m_dialog.GetSafeHwnd() ? &m_dialog : nullptr; }

private:
    std::unique_ptr<CWnd> m_host;
    CDialog m_dialog;
};

// What the user meets pressing Esc in a template run modally (a child
// template as the page of a sheet): the result, and whether the keyboard
// was in the window when Esc was pressed.
struct EscapeOutcome
{
    INT_PTR result = 0;
    bool keyboardInside = false;
};

// A result the loop ends with when Esc did not end it.
constexpr INT_PTR kEscapeIgnored = -2;

inline void PressEscapeIn(CWnd* window, EscapeOutcome& outcome, const std::function<void()>& endAnyway)
{
    QWidget* top = window->GetWidget();
    (void)QTest::qWaitForWindowActive(top);
    QWidget* focus = QApplication::focusWidget();
    outcome.keyboardInside = focus && top->isAncestorOf(focus);
    QTest::keyClick(focus ? focus : top, Qt::Key_Escape);
    if (window->GetSafeHwnd()) endAnyway();
}

inline EscapeOutcome PressEscape(UINT id)
{
    EscapeOutcome outcome;
    const DialogResource* t = AfxGetResourceHandle()->FindDialog(id);
    if (!t) return outcome;
    if (t->style & WS_CHILD) {
        CPropertyPage page(id);
        CPropertySheet sheet("Sheet");
        sheet.AddPage(&page);
        QTimer::singleShot(0, [&] {
            PressEscapeIn(&sheet, outcome, [&] {
                if (!sheet.IsModalEnded()) sheet.EndDialog(int(kEscapeIgnored));
            });
        });
        outcome.result = sheet.DoModal();
        return outcome;
    }
    CDialog dialog(id);
    QTimer::singleShot(0, [&] {
        PressEscapeIn(&dialog, outcome, [&] {
            if (!dialog.IsModalEnded()) dialog.EndDialog(int(kEscapeIgnored));
        });
    });
    outcome.result = dialog.DoModal();
    return outcome;
}

} // namespace dialogcheck
