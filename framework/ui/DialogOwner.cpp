/*
 * Chooses the top-level window a dialog belongs to and ties the dialog to it through Qt's
 * transient parent.
 */
#include "framework/ui/DialogOwner.h"

#include "framework/ui/CWinApp.h"
#include "framework/ui/CWnd.h"

#include <QWidget>
#include <QWindow>

CWnd* AfxGetDialogOwner(CWnd* pParentWnd)
{
    // A parent object without a window counts as no parent, so the main window takes its place.
    CWnd* owner = pParentWnd && pParentWnd->GetSafeHwnd() ? pParentWnd : AfxGetMainWnd();
    if (!owner || !owner->GetSafeHwnd()) return nullptr;
    CWnd* top = owner->GetTopLevelParent();
    return top && top->GetWidget() ? top : nullptr;
}

QWidget* AfxGetDialogOwnerWidget(CWnd* pParentWnd)
{
    CWnd* owner = AfxGetDialogOwner(pParentWnd);
    return owner ? owner->GetWidget()->window() : nullptr;
}

void AfxKeepInFrontOf(CWnd* pDialog, CWnd* pOwner)
{
    QWidget* dialog = pDialog ? pDialog->GetWidget() : nullptr;
    QWidget* owner = pOwner && pOwner->GetWidget() ? pOwner->GetWidget()->window() : nullptr;
    if (!dialog || !owner || !dialog->isWindow() || owner == dialog) return;
    // Not a child of the owner: keys and commands stay the dialog's own.
    dialog->winId();
    // Asking for winId forces the native window into being; before that, windowHandle may be null
    // and there would be nothing to link.
    owner->winId();
    if (QWindow* handle = dialog->windowHandle()) handle->setTransientParent(owner->windowHandle());
}
