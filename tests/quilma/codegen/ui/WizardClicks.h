#pragma once
// The class wizard's lists and buttons, clicked as a user clicks them.

#include "framework/ui/CWnd.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// A click on the one row of the list that reads text.
inline void ClickListRow(CWnd& list, const char* text)
{
    auto* widget = qobject_cast<QListWidget*>(list.GetWidget());
    ASSERT_NE(widget, nullptr);
    const QList<QListWidgetItem*> items = widget->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text;
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(items[0]).center());
    AfxPumpMessages();
}

// A click on a button the user can press.
inline void ClickEnabledButton(CWnd& button)
{
    auto* widget = qobject_cast<QPushButton*>(button.GetWidget());
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isEnabled());
    QTest::mouseClick(widget, Qt::LeftButton);
    AfxPumpMessages();
}
