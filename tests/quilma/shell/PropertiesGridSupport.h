#pragma once
// The properties window's grid as a user reads it: the rows of a page by
// their labels, and the editor widget of one row.

#include "quilma/properties/ui/CQLMPraxtel.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The grid's visible tree, or null.
inline QTreeWidget* PropertiesGridTree(CQLMPraxtel& window)
{
    for (QTreeWidget* tree : window.GetPraxtel().GetWidget()->findChildren<QTreeWidget*>())
        if (!tree->isHidden())
            return tree;
    return nullptr;
}

// The page of that title in the grid's visible trees, or null.
inline QTreeWidgetItem* PropertiesPage(CQLMPraxtel& window, const char* page)
{
    for (QTreeWidget* tree : window.GetPraxtel().GetWidget()->findChildren<QTreeWidget*>())
        for (int p = 0; !tree->isHidden() && p < tree->topLevelItemCount(); ++p)
            if (tree->topLevelItem(p)->text(0) == page)
                return tree->topLevelItem(p);
    return nullptr;
}

// The labels of the rows of that page, in order; none without the page.
inline std::vector<std::string> PropertiesRowLabels(CQLMPraxtel& window, const char* page)
{
    std::vector<std::string> labels;
    QTreeWidgetItem* pageItem = PropertiesPage(window, page);
    for (int i = 0; pageItem != nullptr && i < pageItem->childCount(); ++i)
        labels.push_back(pageItem->child(i)->text(0).toStdString());
    return labels;
}

// The editor of the row of that label on that page; a failure without one.
template <class T> T* PropertiesRow(CQLMPraxtel& window, const char* page, const char* label)
{
    QTreeWidgetItem* pageItem = PropertiesPage(window, page);
    for (int i = 0; pageItem != nullptr && i < pageItem->childCount(); ++i)
        if (pageItem->child(i)->text(0) == label)
            return qobject_cast<T*>(pageItem->treeWidget()->itemWidget(pageItem->child(i), 1));
    ADD_FAILURE() << "no row " << label << " on " << page;
    return nullptr;
}
