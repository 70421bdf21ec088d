// The user guide names only menus and items that the program's menus hold:
// the menu bars of the main window, the diagrams and the source files (with
// what the program adds to them as it runs), and the model tree's menus.

#include "AppTestSupport.h"

#include "framework/ui/CMenu.h"
#include "quilma/resources/QuilmaCommands.h"
#include "tests/UserGuideNames.h"

#include <QMenu>
#include <QMenuBar>

namespace
{

class UserGuide : public AppTest
{
protected:
    // The items of a menu of the menu bar shown, at every depth.
    static void CollectShown(QMenu* menu, std::set<std::string>& texts)
    {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
        {
            if (const std::string text = PlainMenuText(CString(action->text().toUtf8().constData())); !text.empty())
                texts.insert(text);
            if (action->menu() != nullptr)
                CollectShown(action->menu(), texts);
        }
    }
};

TEST_F(UserGuide, NamesOnlyTheMenusAndItemsThereAre)
{
    ASSERT_TRUE(Start());
    const std::string guide = ReadGuide(QlmBinaryDir() + "/data/Quilma.html");
    ASSERT_FALSE(guide.empty());
    std::set<std::string> items;
    for (UINT id : {IDR_QUILMA_MAINFRAME, IDR_MODULE_DIAGRAM, IDR_CLASS_DIAGRAM, IDR_STATE_DIAGRAM, IDR_OBJECT_DIAGRAM,
                    IDR_USECASE_DIAGRAM, IDR_TEXT_CPP, IDR_CONTEXT_POPUPS})
    {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(id)) << id;
        CollectMenuTexts(&menu, items);
    }
    MainFrame()->ShowWindow(SW_SHOW);
    auto* bar = MainFrame()->GetWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    for (QAction* top : bar->actions())
        if (top->menu() != nullptr)
            CollectShown(top->menu(), items);
    for (const char* part : {"menus", "model-tree", "getting-started"})
    {
        const std::vector<std::string> names = BoldNamesOfPart(guide, part);
        EXPECT_FALSE(names.empty()) << part;
        for (const std::string& name : names)
            EXPECT_EQ(items.count(name), 1u) << "\"" << name << "\" in the part " << part;
    }
}

} // namespace
