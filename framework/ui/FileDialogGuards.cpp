#include "framework/ui/FileDialogGuards.h"

#include "framework/core/CFile.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

// An existing file of one of the dialog's types, named by the typed text (a
// full path, or a name in the dialog's folder).
bool NamesFileOfDialogType(const QFileDialog& dialog, const QString& typed, const std::vector<CString>& patterns)
{
    if (typed.isEmpty() || typed.contains('"')) return false;
    const QFileInfo info(QDir::isAbsolutePath(typed) ? typed : dialog.directory().filePath(typed));
    if (!info.isFile()) return false;
    const QByteArray name = info.fileName().toUtf8();
    for (const CString& pattern : patterns)
        if (CFileFind::MatchWildcard(pattern.GetString(), name.constData())) return true;
    return false;
}

} // namespace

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
    QObject::connect(edit, &QLineEdit::textChanged, open, [&dialog, open, patterns](const QString& text) {
        if (NamesFileOfDialogType(dialog, text.trimmed(), patterns)) open->setEnabled(true);
    });
}
