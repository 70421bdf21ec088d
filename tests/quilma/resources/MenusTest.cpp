/*
 * Checks the menus, accelerators and prompt strings that QlmAddMenus puts into a resource module,
 * as plain data and without a window. The module is filled on first use and shared by the tests,
 * which only read it, so they can run in any order. They look up a menu by its id, pick a popup of
 * its top level by text and search that popup for a command at any depth. Accelerators and strings
 * are found by id in the same module.
 */
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/resources/ui/QuilmaMenus.h"

#include "framework/ui/Resources.h"
#include "framework/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Handed out as const, so that no test can change what the next one reads.
const CResourceModule& Module()
{
    static CResourceModule module("QuilmaMenusTest");
    // The comma expression adds the menus and then yields true; being the initializer of a static,
    // it runs once, however often Module() is called.
    static const bool filled = (QlmAddMenus(module), true);
    (void)filled;
    return module;
}

// Looks at the top level only and compares the whole text, ampersand included. A plain command
// with the same text is passed over, and null means no such popup. The result points into the
// menu, so nothing is copied.
const MenuItemResource* PopupOf(const MenuResource& menu, const std::string& text)
{
    for (const MenuItemResource& item : menu.items)
        if ((item.nFlags & MF_POPUP) && text == item.text) return &item;
    return nullptr;
}

// Searches depth first, going down into nested popups. The id of the popup passed in is not
// compared, only those of the items below it.
bool Holds(const MenuItemResource& popup, UINT id)
{
    for (const MenuItemResource& item : popup.items)
        if (item.nID == id || ((item.nFlags & MF_POPUP) && Holds(item, id))) return true;
    return false;
}

std::vector<std::string> TopTexts(const MenuResource& menu)
{
    std::vector<std::string> texts;
    for (const MenuItemResource& item : menu.items) texts.push_back(item.text);
    return texts;
}

TEST(QuilmaMenus, EveryDiagramMenuHasTheEightPopupsInOrder)
{
    const std::vector<std::string> expected = {"&File",    "&Edit",  "&View",   "&Project",
                                               "&Options", "&Tools", "&Window", "&Help"};
    for (UINT id : {IDR_MODULE_DIAGRAM, IDR_CLASS_DIAGRAM, IDR_STATE_DIAGRAM, IDR_OBJECT_DIAGRAM, IDR_USECASE_DIAGRAM}) {
        const MenuResource* menu = Module().FindMenu(id);
        ASSERT_NE(menu, nullptr) << id;
        EXPECT_EQ(TopTexts(*menu), expected) << id;
    }
    // The main frame's menu is the one without Edit, Project, Options and Window.
    const MenuResource* main = Module().FindMenu(IDR_QUILMA_MAINFRAME);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(TopTexts(*main), (std::vector<std::string>{"&File", "&View", "&Tools", "&Help"}));
}

// What the diagram menus differ in, as a table: popup, command, present or not.
TEST(QuilmaMenus, DiagramMenusDifferOnlyWhereTheKindAsks)
{
    struct Row
    {
        UINT menu;
        const char* popup;
        UINT id;
        bool present;
    };
    // A row with false speaks of the named popup only; the command may still stand in another
    // popup of the same menu.
    const Row rows[] = {
        {IDR_STATE_DIAGRAM, "&Edit", ID_QLM_EDIT_UNDO, false},
        {IDR_OBJECT_DIAGRAM, "&Edit", ID_QLM_EDIT_REDO, false},
        {IDR_MODULE_DIAGRAM, "&Edit", ID_QLM_EDIT_UNDO, true},
        {IDR_CLASS_DIAGRAM, "&Edit", ID_EDIT_UNDO_LIST, true},
        {IDR_USECASE_DIAGRAM, "&Tools", ID_VC_ATTACH_PROJECT, true},
        {IDR_USECASE_DIAGRAM, "&Tools", ID_STEREOTYPE_MANAGER, false},
        {IDR_CLASS_DIAGRAM, "&Tools", ID_VC_CLASS_WIZARD, true},
        {IDR_CLASS_DIAGRAM, "&Tools", ID_STEREOTYPES_IMPORT, true},
        {IDR_MODULE_DIAGRAM, "&Tools", ID_VC_ATTACH_PROJECT, false},
        {IDR_STATE_DIAGRAM, "&Tools", ID_TOOLS_VERIFY_STATE_DIAGRAM, true},
        {IDR_STATE_DIAGRAM, "&Tools", ID_TOOLS_ARRANGE_DIAGRAM, false},
        {IDR_OBJECT_DIAGRAM, "&Options", ID_OPTIONS_INSERT_DIALOGS, true},
        {IDR_CLASS_DIAGRAM, "&Options", ID_TOOL_SELECT, false},
        {IDR_USECASE_DIAGRAM, "&Options", ID_TOOL_COMMENT, false},
        {IDR_MODULE_DIAGRAM, "&Options", ID_TOOL_COMMENT, true},
    };
    for (const Row& row : rows) {
        const MenuItemResource* popup = PopupOf(*Module().FindMenu(row.menu), row.popup);
        ASSERT_NE(popup, nullptr) << row.menu << row.popup;
        EXPECT_EQ(Holds(*popup, row.id), row.present) << row.menu << " " << row.popup << " " << row.id;
    }
    // The full-screen item keeps its leading blank everywhere but in the class diagram's menu.
    const MenuItemResource* classView = PopupOf(*Module().FindMenu(IDR_CLASS_DIAGRAM), "&View");
    const MenuItemResource* moduleView = PopupOf(*Module().FindMenu(IDR_MODULE_DIAGRAM), "&View");
    // Reads the last item, so this also requires the full-screen command to close the View popup
    // in both menus.
    EXPECT_STREQ(classView->items.back().text, "To&ggle Full Screen View");
    EXPECT_STREQ(moduleView->items.back().text, " To&ggle Full Screen View");
}

TEST(QuilmaMenus, ContextPopupsStandAtTheirPositions)
{
    const MenuResource* popups = Module().FindMenu(IDR_CONTEXT_POPUPS);
    ASSERT_NE(popups, nullptr);
    // The popups are addressed by index, so one added in the middle would shift those behind it.
    // The exact count shows an addition or removal, the texts below a change of order.
    ASSERT_EQ(popups->items.size(), 27u);
    // The text "Class" stands at two positions, Class and ClassReference, so it is the position
    // that tells those popups apart.
    const std::pair<ContextPopup, const char*> positions[] = {
        {ContextPopup::Project, "Project"},       {ContextPopup::Class, "Class"},
        {ContextPopup::ClassDiagram, "ClassDiag"}, {ContextPopup::ModuleDiagram, "ModuleDiag"},
        {ContextPopup::Module, "Module"},         {ContextPopup::UseRelation, "Use relation"},
        {ContextPopup::ComposedModule, "Composed module"}, {ContextPopup::ClassReference, "Class"},
        {ContextPopup::BrowserDiagrams, "BrowserDiagrams"},
    };
    for (const auto& [position, text] : positions)
        EXPECT_STREQ(popups->items[std::size_t(position)].text, text) << int(position);
    const MenuItemResource& classPopup = popups->items[std::size_t(ContextPopup::Class)];
    EXPECT_EQ(classPopup.items[0].nID, UINT(ID_CLASS_NEW_ATTRIBUTE));
    EXPECT_EQ(classPopup.items[1].nID, UINT(ID_CLASS_NEW_METHOD));
    const MenuItemResource& browser = popups->items[std::size_t(ContextPopup::Browser)];
    // The item is found by its id, so its place within the popup does not matter.
    for (const MenuItemResource& item : browser.items)
        if (item.nID == ID_BROWSER_CODE_GENERATION) {
            EXPECT_TRUE(item.nFlags & MF_GRAYED);
        }
}

TEST(QuilmaMenus, AcceleratorsReachTheirCommands)
{
    const AcceleratorResource* table = Module().FindAccelerators(IDR_QUILMA_MAINFRAME);
    ASSERT_NE(table, nullptr);
    // Finds the first entry with the key and exactly these modifiers, or gives -1. The mask drops
    // the other flags, FVIRTKEY and FNOINVERT among them, which would otherwise spoil the
    // comparison; an entry for Ctrl+Shift+Z would not answer to Ctrl+Z.
    auto command = [&](BYTE mods, WORD key) -> int {
        for (const ACCEL& a : table->entries)
            if (a.key == key && (a.fVirt & (FCONTROL | FSHIFT | FALT)) == mods) return a.cmd;
        return -1;
    };
    // Undo has two keys, Ctrl+Z and Alt+Backspace, which must lead to the same command.
    EXPECT_EQ(command(FCONTROL, 'Z'), int(ID_QLM_EDIT_UNDO));
    EXPECT_EQ(command(FALT, VK_BACK), int(ID_QLM_EDIT_UNDO));
    EXPECT_EQ(command(FCONTROL, 'Y'), int(ID_QLM_EDIT_REDO));
    EXPECT_EQ(command(FCONTROL, 'S'), int(ID_FILE_SAVE_PROJECT));
    EXPECT_EQ(command(0, VK_ESCAPE), int(ID_TOOL_DROP));
    EXPECT_EQ(command(FSHIFT, 0x75), int(ID_QLM_PREV_PANE));
    EXPECT_EQ(table->entries.size(), 19u);
    for (const ACCEL& a : table->entries) EXPECT_TRUE((a.fVirt & FVIRTKEY) && (a.fVirt & FNOINVERT));
}

TEST(QuilmaMenus, PromptsCarryTheToolTipAfterALineBreak)
{
    CString text;
    // One string holds both texts: the part before the line break is the prompt, the part after it
    // the tool tip. The comparison is exact, so the two blanks in the delete prompt count.
    ASSERT_TRUE(Module().FindString(ID_FILE_SAVE_PROJECT, text));
    EXPECT_STREQ(text.GetString(), "Save the active project\nSave project");
    ASSERT_TRUE(Module().FindString(ID_EDIT_DELETE, text));
    EXPECT_STREQ(text.GetString(), "Deletes the  selection\nDelete");
    // A command can stand in a menu and have no prompt; FindString then returns false.
    EXPECT_FALSE(Module().FindString(ID_TOOLS_VERIFY_STATE_DIAGRAM, text));
}

} // namespace
