// A popup appended to several menus is one menu: each shows its changes, and
// it lives until the last menu holding it goes.

#include "framework/ui/CMenu.h"
#include "framework/ui/MenuHandles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

std::string Items(CMenu* menu)
{
    std::string out;
    for (UINT i = 0; menu != nullptr && i < menu->GetMenuItemCount(); ++i)
    {
        CString text;
        menu->GetMenuString(i, text, MF_BYPOSITION);
        out += std::string(text) + ";";
    }
    return out;
}

std::unique_ptr<CMenu> BarWithTools()
{
    auto bar = std::make_unique<CMenu>();
    bar->CreateMenu();
    CMenu tools;
    tools.CreatePopupMenu();
    tools.AppendMenu(MF_STRING, 100, "&Options...");
    bar->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(tools.Detach()), "&Tools");
    return bar;
}

TEST(SharedPopup, ChangesShowInEveryMenuAndCopiesShareIt)
{
    auto shared = std::make_unique<CMenu>();
    shared->CreatePopupMenu();
    shared->AppendMenu(MF_STRING | MF_GRAYED, 25000, "Empty list");
    const HMENU handle = shared->GetSafeHmenu();
    auto first = BarWithTools();
    auto second = BarWithTools();
    for (CMenu* bar : {first.get(), second.get()})
        bar->GetSubMenu(0)->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(handle), "Quilma Add-Ins");
    // A frame's copy of a menu opens the same popup, not a copy of it.
    std::unique_ptr<CMenu> copy = AfxCopyMenu(first.get());
    shared->DeleteMenu(0, MF_BYPOSITION);
    shared->AppendMenu(MF_STRING, 25001, "First command");
    for (CMenu* bar : {first.get(), second.get(), copy.get()})
    {
        CMenu* popup = bar->GetSubMenu(0)->GetSubMenu(1);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetSafeHmenu(), handle);
        EXPECT_EQ(Items(popup), "First command;");
    }
    // Its owner lets go; the menus still holding it keep it alive.
    shared.reset();
    EXPECT_TRUE(IsMenu(handle));
    first.reset();
    second.reset();
    EXPECT_TRUE(IsMenu(handle));
    EXPECT_EQ(Items(copy->GetSubMenu(0)->GetSubMenu(1)), "First command;");
    copy.reset();
    EXPECT_FALSE(IsMenu(handle));
}

TEST(SharedPopup, APopupOfOneMenuIsCopiedAndFreedWithIt)
{
    auto bar = BarWithTools();
    const HMENU tools = bar->GetSubMenu(0)->GetSafeHmenu();
    std::unique_ptr<CMenu> copy = AfxCopyMenu(bar.get());
    EXPECT_NE(copy->GetSubMenu(0)->GetSafeHmenu(), tools);
    bar.reset();
    EXPECT_FALSE(IsMenu(tools));
    EXPECT_EQ(Items(copy->GetSubMenu(0)), "&Options...;");
}

} // namespace
