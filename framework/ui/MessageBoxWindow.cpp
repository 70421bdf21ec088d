#include "framework/ui/MessageBoxWindow.h"
#include "framework/ui/TitleBarButtons.h"

#include "framework/ui/DialogOwner.h"
#include "framework/ui/UiTypes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLayout>

#include <algorithm>

std::vector<MessageBoxButton> AfxMessageBoxButtons(UINT nType)
{
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

std::size_t AfxMessageBoxDefault(UINT nType)
{
    return (nType & MB_DEFBUTTON2) && AfxMessageBoxButtons(nType).size() > 1 ? 1 : 0;
}

namespace {

// The width a title bar needs for the title: its text in the title bars'
// bold face, the window menu's icon and three buttons, each about as wide
// as the bar is tall.
int TitleBarWidth(const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int button = metrics.height() + 10;
    return metrics.horizontalAdvance(title) + 4 * button + 2 * metrics.averageCharWidth();
}

} // namespace

std::unique_ptr<QMessageBox> AfxMakeMessageBox(CWnd* pOwner, const CString& text, const CString& caption, UINT nType)
{
    auto box = std::make_unique<QMessageBox>(AfxGetDialogOwnerWidget(pOwner));
    box->setText(QString::fromUtf8(text.GetString()));
    box->setWindowTitle(QString::fromUtf8(caption.GetString()));
    // A message box's title bar holds its title and the close button only.
    // (The box fixes its own size to its text: no size is fixed for it here.)
    AfxSetTitleBarButtons(box.get(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    switch (nType & MB_ICONMASK) {
    case MB_ICONERROR: box->setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box->setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box->setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box->setIcon(QMessageBox::Information); break;
    default: break;
    }
    const std::vector<MessageBoxButton> buttons = AfxMessageBoxButtons(nType);
    for (const MessageBoxButton& b : buttons) box->addButton(b.qt);
    box->setDefaultButton(buttons[AfxMessageBoxDefault(nType)].qt);
    // The box sizes itself to its layout: the row of buttons, which spans it,
    // asks for the title's width.
    if (auto* row = box->findChild<QDialogButtonBox*>()) {
        int margins = 0;
        if (QLayout* layout = box->layout()) {
            const QMargins m = layout->contentsMargins();
            margins = m.left() + m.right();
        }
        row->setMinimumWidth(std::max(row->minimumWidth(), TitleBarWidth(box->windowTitle()) - margins));
    }
    return box;
}
