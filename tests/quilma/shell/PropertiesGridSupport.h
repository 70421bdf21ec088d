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

// The labels of the rows of that page, in order; none without the page.
inline std::vector<std::string> PropertiesRowLabels(CQLMPraxtel& window, const char* page)
{
    std::vector<std::string> labels;
    QTreeWidget* tree = PropertiesGridTree(window);
    for (int p = 0; tree != nullptr && p < tree->topLevelItemCount(); ++p)
    {
        QTreeWidgetItem* pageItem = tree->topLevelItem(p);
        if (pageItem->text(0) != page)
            continue;
        for (int i = 0; i < pageItem->childCount(); ++i)
            labels.push_back(pageItem->child(i)->text(0).toStdString());
    }
    return labels;
}

// The editor of the row of that label on that page; a failure without one.
template <class T> T* PropertiesRow(CQLMPraxtel& window, const char* page, const char* label)
{
    QTreeWidget* tree = PropertiesGridTree(window);
    for (int p = 0; tree != nullptr && p < tree->topLevelItemCount(); ++p)
    {
        QTreeWidgetItem* pageItem = tree->topLevelItem(p);
        if (pageItem->text(0) != page)
            continue;
        for (int i = 0; i < pageItem->childCount(); ++i)
            if (pageItem->child(i)->text(0) == label)
                return qobject_cast<T*>(tree->itemWidget(pageItem->child(i), 1));
    }
    ADD_FAILURE() << "no row " << label << " on " << page;
    return nullptr;
}
