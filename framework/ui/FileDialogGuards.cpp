#include "framework/ui/FileDialogGuards.h"

#include "framework/core/CFile.h"
#include "framework/ui/ShellFolders.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

// An existing file of one of the dialog's types, named by the typed text (a
// full path, or a name in the dialog's folder).
bool NamesFileOfDialogType(const QFileDialog& dialog, const QString& typed, const std::vector<CString>& patterns)
{
    if (typed.isEmpty() || typed.contains('"')) return false;
    const QFileInfo info(QString::fromStdString(
        AfxExpandTypedPath(typed.toStdString(), dialog.directory().absolutePath().toStdString())));
    if (!info.isFile()) return false;
    const QByteArray name = info.fileName().toUtf8();
    for (const CString& pattern : patterns)
        if (CFileFind::MatchWildcard(pattern.GetString(), name.constData())) return true;
    return false;
}

// Runs the check once the dialog is done greying the button.
class OpenButtonWatch : public QObject
{
public:
    OpenButtonWatch(QObject* parent, std::function<void()> check) : QObject(parent), m_check(std::move(check)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && !static_cast<QWidget*>(watched)->isEnabled())
            QMetaObject::invokeMethod(this, m_check, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> m_check;
};

} // namespace

void CTypedPathFileDialog::accept()
{
    // A typed path (not the quoted names of a choice in the list) that the
    // dialog would answer with a folder it passed on the way answers as the
    // one path it leads to.
    auto* edit = findChild<QLineEdit*>("fileNameEdit");
    const QString typed = edit ? edit->text().trimmed() : QString();
    if (!typed.isEmpty() && !typed.contains('"')) {
        const QString path = QString::fromStdString(
            AfxExpandTypedPath(typed.toStdString(), directory().absolutePath().toStdString()));
        bool passed = false;
        for (const QString& chosen : selectedFiles())
            passed = passed || (QFileInfo(chosen).isDir() && QDir::cleanPath(chosen) != path);
        if (passed) {
            for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
                if (view->selectionModel()) view->selectionModel()->clearSelection();
            edit->setText(path);
        }
    }
    QFileDialog::accept();
}

void AfxGuardFileDialog(QFileDialog& dialog, const std::vector<CString>& patterns)
{
    // The lists move files on a drop: they take none and start none.
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
        view->setDragEnabled(false);
        view->setAcceptDrops(false);
        view->setDragDropMode(QAbstractItemView::NoDragDrop);
        if (view->viewport()) view->viewport()->setAcceptDrops(false);
    }
    if (dialog.acceptMode() != QFileDialog::AcceptOpen) return;
    // The dialog enables its Open button only for names its list shows, so
    // only of the type selected; a typed file of another of its types counts too.
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    if (!edit || !open) return;
    // The dialog greys the button again whenever its list changes (a folder
    // read in the background): each time, the typed name is looked at again.
    auto check = [&dialog, edit, open, patterns] {
        if (!open->isEnabled() && NamesFileOfDialogType(dialog, edit->text().trimmed(), patterns))
            open->setEnabled(true);
    };
    QObject::connect(edit, &QLineEdit::textChanged, open, check);
    open->installEventFilter(new OpenButtonWatch(open, check));
}
