/*
 * Gives the module the tab control's key table, the page's icon and its caption in one call; Key
 * builds the table's entries.
 */
#include "quilma/resources/ui/QuilmaTabResources.h"

#include "framework/ui/Resources.h"
#include "framework/ui/UiTypes.h"

namespace
{

// FVIRTKEY makes the key a virtual-key code, not a character. The casts are needed because braces
// don't allow a silent narrowing from UINT.
ACCEL Key(UINT modifiers, UINT key, UINT command)
{
    return ACCEL{BYTE(FVIRTKEY | FNOINVERT | modifiers), WORD(key), WORD(command)};
}

// A sheet of paper with rows of a list on it: the properties page.
const std::vector<const char*> kPropertiesIcon = {
    "7777777777777777",
    "7000000000000007",
    "70FFFFFFFFFFFF07",
    "70F0000F00000F07",
    "70FFFFFFFFFFFF07",
    "70F000F000000F07",
    "70FFFFFFFFFFFF07",
    "70F00000F0000F07",
    "70FFFFFFFFFFFF07",
    "70F0000F00000F07",
    "70FFFFFFFFFFFF07",
    "70F00F0000000F07",
    "70FFFFFFFFFFFF07",
    "70FFFFFFFFFFFF07",
    "7000000000000007",
    "7777777777777777",
};

} // namespace

void QlmAddTabResources(CResourceModule& m)
{
    // Modifiers must match exactly, so Tab alone gives 32777, with Shift 32778, with Ctrl 32773
    // and with both 32774.
    m.AddAccelerators({273,
                       {Key(0, VK_LEFT, 32771), Key(0, VK_RIGHT, 32772), Key(FCONTROL, VK_TAB, 32773),
                        Key(FCONTROL | FSHIFT, VK_TAB, 32774), Key(0, VK_END, 32775), Key(0, VK_HOME, 32776),
                        Key(0, VK_TAB, 32777), Key(FSHIFT, VK_TAB, 32778), Key(0, VK_UP, 32779),
                        Key(0, VK_DOWN, 32780)}});
    m.AddBitmap(StandardBitmap(278, 16, kPropertiesIcon));
    m.AddStrings({{500, " Properties "}});
}
