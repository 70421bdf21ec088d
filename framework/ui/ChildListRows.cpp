/*
 * Finds the tree widget that belongs to a window and counts or scrolls its top-level rows, looking
 * it up afresh on each call.
 */
#include "framework/ui/ChildListRows.h"

#include "framework/ui/CWnd.h"

#include <QTreeWidget>

namespace
{
QTreeWidget* ChildList(HWND window)
{
    QWidget* widget = window != nullptr ? CWnd::WidgetOf(window) : nullptr;
    if (widget == nullptr)
        return nullptr;
    // The window may itself be the list; findChild searches only descendants, so this case is
    // tested first.
    if (auto* list = qobject_cast<QTreeWidget*>(widget))
        return list;
    return widget->findChild<QTreeWidget*>();
}
} // namespace

int AfxChildListRowCount(HWND window)
{
    QTreeWidget* list = ChildList(window);
    return list != nullptr ? list->topLevelItemCount() : 0;
}

void AfxShowChildListRow(HWND window, int row)
{
    QTreeWidget* list = ChildList(window);
    if (list == nullptr || row < 0 || row >= list->topLevelItemCount())
        return;
    list->scrollToItem(list->topLevelItem(row), QAbstractItemView::PositionAtTop);
}
