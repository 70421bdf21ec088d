#pragma once
// The fixture of the road tests: the application started offscreen in a
// temporary home with its main frame shown, and what a user does there: press,
// drag and right-click on a diagram view, press keys, pick a popup's command,
// and read and change the properties window.

#include "AppTestSupport.h"
#include "PropertiesGridSupport.h"

#include "framework/ui/CMenu.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class RoadTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        if (showFrame)
            frame->ShowWindow(SW_SHOW);
    }

    // ---- diagram views
    // The open view of an element's diagram, as the kind asked for (null: none).
    template <class View> View* ViewOf(QLMKERNELID id) { return dynamic_cast<View*>(app->FindDiagramView(id)); }
    CView* ActiveView()
    {
        CMDIChildWnd* child = frame->MDIGetActive();
        return child != nullptr ? child->GetActiveView() : nullptr;
    }
    // The class diagram of a module below the root, made when it has none,
    // active in its own window; the document it opened is handed back.
    CClassDiagView* OpenClassDiagram(QLMKERNELID module, CClassDiagDoc** document = nullptr)
    {
        static const OwnDiagramKind kind{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true,
                                         true};
        auto* opened = dynamic_cast<CClassDiagDoc*>(OpenOwnDiagram(module, Kernel().GetRootModule(), kind));
        EXPECT_NE(opened, nullptr) << "the class diagram of " << module;
        if (document != nullptr)
            *document = opened;
        AfxPumpMessages();
        return dynamic_cast<CClassDiagView*>(ActiveView());
    }
    static QWidget* Surface(CGraficView* view)
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
        return area != nullptr ? area->viewport() : view->GetWidget();
    }
    // One mouse event at a point of the view's client area; with
    // pointerFollows the screen's pointer goes there first.
    void Mouse(CGraficView* view, QEvent::Type type, CPoint client, Qt::MouseButton button,
               Qt::MouseButtons buttons)
    {
        QWidget* surface = Surface(view);
        const QPointF local(client.x, client.y);
        if (pointerFollows)
            QCursor::setPos(surface->mapToGlobal(local).toPoint());
        QMouseEvent event(type, local, surface->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    }
    static CPoint ClientOf(CGraficView* view, CPoint logical)
    {
        view->LogicalToClient(logical);
        return logical;
    }
    void ClickAt(CGraficView* view, CPoint client, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(view, QEvent::MouseButtonPress, client, button, button);
        Mouse(view, QEvent::MouseButtonRelease, client, button, Qt::NoButton);
        AfxPumpMessages();
    }
    void DoubleClickAt(CGraficView* view, CPoint client)
    {
        Mouse(view, QEvent::MouseButtonPress, client, Qt::LeftButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, client, Qt::LeftButton, Qt::NoButton);
        Mouse(view, QEvent::MouseButtonDblClick, client, Qt::LeftButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, client, Qt::LeftButton, Qt::NoButton);
        AfxPumpMessages();
    }
    // Press, a move halfway, a move to the end, release.
    void DragBetween(CGraficView* view, CPoint from, CPoint to)
    {
        Mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseMove, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), Qt::NoButton,
              Qt::LeftButton);
        Mouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        AfxPumpMessages();
    }
    // A right click at a client point; the menu it opens is handed to the check,
    // which answers the item chosen.
    void RightClickAt(CGraficView* view, CPoint client, const std::function<UINT(CMenu*)>& choose)
    {
        bool shown = false;
        hook.onMenu = [&](const CMenuTrackRequest& request) -> UINT
        {
            shown = true;
            return choose(request.pMenu);
        };
        Mouse(view, QEvent::MouseButtonPress, client, Qt::RightButton, Qt::RightButton);
        Mouse(view, QEvent::MouseButtonRelease, client, Qt::RightButton, Qt::NoButton);
        AfxPumpMessages();
        hook.onMenu = nullptr;
        EXPECT_TRUE(shown) << "a popup at " << client.x << "," << client.y;
    }
    // The popup at the point answered with the command; the texts of its
    // items are kept in menuTexts.
    void ChooseAt(CGraficView* view, CPoint client, UINT id)
    {
        SCOPED_TRACE(::testing::Message() << "command " << id);
        RightClickAt(view, client, [this, id](CMenu* menu) -> UINT {
            menuTexts.clear();
            for (UINT i = 0; menu != nullptr && i < menu->GetMenuItemCount(); ++i)
            {
                CString text;
                menu->GetMenuString(i, text, MF_BYPOSITION);
                menuTexts.push_back(std::string(text));
            }
            return id;
        });
    }
    void Keys(CGraficView* view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view->GetWidget(), Qt::Key(key), modifiers);
        AfxPumpMessages();
    }
    template <class T> static std::vector<T*> Symbols(const std::vector<CObiectGrafic*>& objects)
    {
        std::vector<T*> found;
        for (CObiectGrafic* object : objects)
            if (auto* symbol = dynamic_cast<T*>(object))
                found.push_back(symbol);
        return found;
    }
    template <class T> static std::vector<T*> Symbols(CGraficDoc* document)
    {
        return Symbols<T>(document->GetObjectArray());
    }
    // A client point with no symbol within a symbol's size around it.
    static CPoint EmptyClientPoint(CGraficView* view)
    {
        CGraficDoc* document = view->GetGraficDoc();
        for (int y = 60; y < 400; y += 40)
            for (int x = 60; x < 500; x += 40)
            {
                bool empty = true;
                for (int dy = -60; dy <= 60 && empty; dy += 20)
                    for (int dx = -80; dx <= 80 && empty; dx += 20)
                    {
                        CPoint logical(x + dx, y + dy);
                        view->ClientToLogical(logical);
                        empty = document->ObjectAt(logical.x, logical.y) == nullptr;
                    }
                if (empty)
                    return CPoint(x, y);
            }
        ADD_FAILURE() << "no empty point";
        return CPoint(0, 0);
    }
    // The files of a folder by name, with their bytes.
    static std::map<std::string, std::string> Files(const fs::path& folder)
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                files[entry.path().filename().string()] = ReadBytes(entry.path());
        return files;
    }

    // A menu item named with or without its shortcut.
    static bool IsItem(const QAction* action, const char* item)
    {
        return action->text() == item || action->text().section('\t', 0, 0) == item;
    }
    // The menu of the main window's menu bar with the text, opened (its items
    // updated); null when there is none.
    QMenu* OpenMenu(const char* popup)
    {
        QMenuBar* bar = frame->GetWidget()->findChild<QMenuBar*>();
        EXPECT_NE(bar, nullptr);
        for (QAction* top : bar != nullptr ? bar->actions() : QList<QAction*>())
            if (top->text() == popup && top->menu() != nullptr)
            {
                emit top->menu()->aboutToShow();
                return top->menu();
            }
        return nullptr;
    }
    // Triggers the enabled item of an open menu, as a click on it does;
    // false when the menu has no such item.
    static bool Trigger(QMenu* menu, const char* item)
    {
        for (QAction* action : menu != nullptr ? menu->actions() : QList<QAction*>())
            if (IsItem(action, item))
            {
                EXPECT_TRUE(action->isEnabled()) << item;
                if (action->isEnabled())
                    action->trigger();
                AfxPumpMessages();
                return true;
            }
        return false;
    }
    // Chooses the item of the main window's menu bar as the user does: the
    // popup opens (its items updated), the enabled item is triggered.
    void Choose(const char* popup, const char* item)
    {
        if (!Trigger(OpenMenu(popup), item))
            ADD_FAILURE() << popup << " " << item << " not in the menu";
    }
    // The item of a submenu of the main window's menu bar, chosen as the user does.
    void Choose(const char* popup, const char* submenu, const char* item)
    {
        QMenu* menu = OpenMenu(popup);
        QMenu* sub = nullptr;
        for (QAction* action : menu != nullptr ? menu->actions() : QList<QAction*>())
            if (sub == nullptr && action->text() == submenu && action->menu() != nullptr)
                sub = action->menu();
        if (sub != nullptr)
            emit sub->aboutToShow();
        if (!Trigger(sub, item))
            ADD_FAILURE() << popup << " " << submenu << " " << item << " not in the menu";
    }

    // ---- saving
    // The project as a save leaves it: no document holds a change.
    void MarkSaved()
    {
        for (CDocument* open : app->GetOpenDocuments())
            open->SetModifiedFlag(FALSE);
    }
    // Whether closing the project asks to save it: File > New Project, the
    // question (when it comes) cancelled, so the project stays.
    bool ClosingAsks()
    {
        const std::size_t shown = hook.messageBoxes.size();
        answers = {IDCANCEL};
        Choose("&File", "&New Project");
        answers.clear();
        for (std::size_t i = shown; i < hook.messageBoxes.size(); ++i)
            if (hook.messageBoxes[i].text.rfind("Do you want to save the changes", 0) == 0)
                return true;
        return false;
    }

    // The program ended and started again (AppTest::Restart), its main frame shown.
    BOOL Restart(std::vector<std::string> arguments = {})
    {
        frame = nullptr;
        if (!AppTest::Restart(std::move(arguments)))
            return FALSE;
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        if (frame != nullptr && showFrame)
            frame->ShowWindow(SW_SHOW);
        return frame != nullptr;
    }

    // ---- the properties window
    CQLMPraxtel& PropertiesWindow() { return frame->GetProjectBar()->GetPropertiesWindow(); }
    // Its deferred refresh, run now.
    void RefreshProperties()
    {
        PropertiesWindow().OnTimer(CQLMPraxtel::kRefreshTimer);
        AfxPumpMessages();
    }
    // The control of a row on a page of the grid shown.
    template <class T> T* Row(const char* page, const char* label)
    {
        return PropertiesRow<T>(PropertiesWindow(), page, label);
    }
    // The control of a row found by its label alone.
    template <class T> T* Row(const char* label)
    {
        for (QTreeWidget* tree : PropertiesWindow().GetPraxtel().GetWidget()->findChildren<QTreeWidget*>())
        {
            if (tree->isHidden())
                continue;
            for (QTreeWidgetItem* item : tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive))
                if (auto* widget = qobject_cast<T*>(tree->itemWidget(item, 1)))
                    return widget;
        }
        ADD_FAILURE() << "no row " << label;
        return nullptr;
    }
    QComboBox* ComboRow(const char* page, const char* label) { return Row<QComboBox>(page, label); }
    QComboBox* ComboRow(const char* label) { return Row<QComboBox>(label); }
    // Click into the edit, select its text, type, Enter.
    static void Type(QLineEdit* edit, const char* text)
    {
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        AfxPumpMessages();
    }
    // A choice made in a combo box row as a user makes it: open, arrow keys, Return.
    static void Pick(QComboBox* combo, const char* choice)
    {
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->isEnabled());
        QTest::mouseClick(combo, Qt::LeftButton);
        AfxPumpMessages();
        const int index = combo->findText(choice);
        ASSERT_GE(index, 0) << choice << " among the choices";
        // The grid may free its editor, list and all, once the choice is taken.
        QPointer<QAbstractItemView> list = combo->view();
        ASSERT_TRUE(list->isVisible()) << "the list opened";
        for (int row = list->currentIndex().row(); row != index; row += row < index ? 1 : -1)
            QTest::keyClick(list, row < index ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(list->currentIndex().row(), index);
        QTest::keyClick(list, Qt::Key_Return);
        AfxPumpMessages();
        EXPECT_TRUE(list.isNull() || !list->isVisible()) << "the list closed";
    }

    CMainFrame* frame = nullptr;
    // Set by a fixture's constructor: the main frame stays hidden.
    bool showFrame = true;
    bool pointerFollows = false;
    std::vector<std::string> menuTexts;
};
