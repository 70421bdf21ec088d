// A menu opened with the mouse and closed with Escape leaves the menu bar
// holding the keyboard only until the next click: a click on the empty
// window area or on a toolbar button gives the keyboard back, so that
// letters typed next open no menu and "x" does not choose Exit.

#include "AppFixture.h"


#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

namespace
{

class MenuBarFocus : public VexalorAppTest
{
protected:
    QMenuBar* Bar() { return frame->GetWidget()->findChild<QMenuBar*>(); }
    // "&File" opened with a click and closed with Escape.
    void OpenAndEscape()
    {
        QMenuBar* bar = Bar();
        ASSERT_NE(bar, nullptr);
        QAction* file = bar->actions().value(0);
        ASSERT_NE(file, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
        AfxPumpMessages();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << "the menu opened";
        QTest::keyClick(popup, Qt::Key_Escape);
        AfxPumpMessages();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    // Letters typed where the keyboard is now: no menu opens.
    void TypeLetters()
    {
        QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : frame->GetWidget();
        for (Qt::Key key : {Qt::Key_F, Qt::Key_E, Qt::Key_X})
        {
            QTest::keyClick(focus, key);
            AfxPumpMessages();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a letter opened a menu";
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        }
    }
};

TEST_F(MenuBarFocus, AClickOnTheEmptyWindowAreaGivesTheKeyboardBack)
{
    frame->ShowWindow(SW_SHOW);
    QApplication::setActiveWindow(frame->GetWidget());
    OpenAndEscape();
    QMdiArea* area = frame->GetWidget()->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    AfxPumpMessages();
    EXPECT_FALSE(Bar()->hasFocus()) << "the menu bar let the keyboard go";
    TypeLetters();
    EXPECT_NE(m_app->GetMainFrame(), nullptr) << "x chose no Exit";
    EXPECT_TRUE(frame->GetWidget()->isVisible());
}

TEST_F(MenuBarFocus, AClickOnAToolbarButtonGivesTheKeyboardBack)
{
    frame->ShowWindow(SW_SHOW);
    QApplication::setActiveWindow(frame->GetWidget());
    OpenAndEscape();
    // The toolbar's own area, past its buttons.
    QWidget* toolbar = frame->GetToolBar().GetWidget();
    ASSERT_NE(toolbar, nullptr);
    QTest::mouseClick(toolbar, Qt::LeftButton, {}, QPoint(toolbar->width() - 2, 2));
    AfxPumpMessages();
    EXPECT_FALSE(Bar()->hasFocus());
    TypeLetters();
    EXPECT_TRUE(frame->GetWidget()->isVisible());
}

} // namespace
