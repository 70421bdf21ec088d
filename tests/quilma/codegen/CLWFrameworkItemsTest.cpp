// Which handler an item index of a framework class names, and the types of
// control variables.

#include "quilma/codegen/CLWFrameworkItems.h"
#include "quilma/codegen/CLWConfigEngine.h"
#include "quilma/codegen/CLWManager.h"

#include <gtest/gtest.h>

namespace
{
// Indices count the window handlers first, then each control's handlers in control order. With 2
// window handlers and controls of 1 and 3, index 5 leaves 3 after the window handlers and 2 after
// the first control, so it names {1, 2}.
TEST(CLWFrameworkItemsTest, ItemIndicesOfTheTable)
{
    // Two window handlers; a dialog whose two controls have 1 and 3 handlers.
    const std::vector<int> controls = {1, 3};
    // A negative index or one past the last handler gives the default item, which stands for the
    // class itself. Without a dialog the controls do not count, so index 2 is already past the
    // end.
    const std::tuple<int, bool, CLWItem> cases[] = {
        {0, true, {-1, 0}}, {1, true, {-1, 1}}, {2, true, {0, 0}},  {3, true, {1, 0}},
        {5, true, {1, 2}},  {6, true, {}},      {-1, true, {}},     {2, false, {}},
        {1, false, {-1, 1}},
    };
    for (const auto& [index, hasDialog, item] : cases)
        EXPECT_EQ(CLWLocateItem(index, 2, controls, hasDialog), item) << index << (hasDialog ? "" : " without dialog");
    EXPECT_TRUE(CLWLocateItem(0, 0, {0, 0}, true).IsClass());
}

TEST(CLWFrameworkItemsTest, ControlVariableTypesOfTheTable)
{
    // The type map belongs to the shared engine, so the engine must outlive the loop below. An
    // empty record list is enough to fill the map.
    CLWManager::DestroyInstance();
    CLWManager::GetInstance()->SetMessageRecords({});
    const CMapStringToString& types = *CLWManager::GetInstance()->GetTypeMap();
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"UINT", true, "Integer"}, {"BOOL", true, "Boolean"}, {"double", true, "Real"},
        {"CButton", false, "CButton"}, {"", false, ""}, {"uint", false, "uint"},
    };
    // A text the map lacks comes back unchanged and not predefined; the lookup is case-sensitive,
    // so "uint" is not "UINT".
    for (const auto& [text, predefined, name] : cases)
    {
        const CLWVariableType type = CLWControlVariableType(text, types);
        EXPECT_EQ(type.predefined, predefined) << text;
        EXPECT_EQ(type.name.str(), name) << text;
    }
    CLWManager::DestroyInstance();
}
} // namespace
