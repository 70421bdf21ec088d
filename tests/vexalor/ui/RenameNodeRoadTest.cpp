// Rename Node from the browser's popup and from the Project menu: the label
// opens for editing, the typed name becomes the node's, and nothing is
// written to standard error on the way (a rename that works warns of nothing).
#include "AppFixture.h"

#include <QApplication>
#include <QLineEdit>

namespace {

std::vector<std::string>* g_warnings = nullptr;

void Collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (g_warnings) g_warnings->push_back(text.toStdString());
}

using RenameNode = VexalorAppTest;

TEST_F(RenameNode, TheLabelOpensTheNameIsTakenAndNothingIsWarned)
{
    frame->ShowWindow(SW_SHOW);
    frame->MoveWindow(0, 0, 900, 700);
    frame->RecalcLayout();
    const std::string header = Write("named.h", "class Named {};\n");
    m_app->AddModuleToProject(header.c_str());
    struct Row
    {
        const char* what;
        bool popup; // else the Project menu's command
        const char* name;
        bool clickedFirst; // a click on the selected item opened its label before the command
    };
    for (const Row& row : {Row{"from the popup", true, "First", false}, Row{"from the menu", false, "Second", false},
                           Row{"from the menu, the label opened by a click", false, "Third", true}}) {
        SCOPED_TRACE(row.what);
        HTREEITEM project = Tree().GetRootItem();
        ASSERT_TRUE(project);
        std::vector<std::string> warnings;
        g_warnings = &warnings;
        const QtMessageHandler previous = qInstallMessageHandler(Collect);
        if (row.clickedFirst) {
            Tree().SelectItem(project);
            AfxPumpMessages();
            CRect r;
            ASSERT_TRUE(Tree().GetItemRect(project, &r, TRUE));
            QWidget* surface = TreeSurface();
            QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
            // The view opens the label of a selected item once a double click can no longer come.
            QTest::qWait(QApplication::doubleClickInterval() + 200);
            AfxPumpMessages();
            ASSERT_NE(Tree().GetWidget()->findChild<QLineEdit*>(), nullptr) << "the click opened the label";
        }
        if (row.popup) {
            std::map<UINT, bool> enabled{{ID_PROJECT_RENAME_NODE, false}};
            ChooseFromPopup(project, ID_PROJECT_RENAME_NODE, &enabled);
            EXPECT_TRUE(enabled[ID_PROJECT_RENAME_NODE]);
        } else {
            Tree().SelectItem(project);
            frame->SendMessage(WM_COMMAND, ID_PROJECT_RENAME_NODE);
        }
        AfxPumpMessages();
        QLineEdit* editor = Tree().GetWidget()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "the label is open for editing";
        editor->selectAll();
        QTest::keyClicks(editor, row.name);
        QTest::keyClick(editor, Qt::Key_Return);
        AfxPumpMessages();
        qInstallMessageHandler(previous);
        g_warnings = nullptr;
        EXPECT_STREQ(m_app->GetProjectNode()->GetName(), row.name);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
}

} // namespace
