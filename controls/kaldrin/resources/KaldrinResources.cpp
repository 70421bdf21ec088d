#include "controls/kaldrin/resources/KaldrinResources.h"

#include "controls/kaldrin/resources/resource.h"
#include "framework/ui/Resources.h"
#include "framework/ui/UiTypes.h"

namespace {

void Fill(CResourceModule& m)
{
    m.AddStrings({{IDS_PROJNAME, "Kaldrin"}});
    // The error mark: a red triangle pointing down, outlined in black, on white.
    m.AddBitmap(StandardBitmap(IDB_MARK, 9, {"000000000", "F0999990F", "FF09990FF", "FFF090FFF", "FFFF0FFFF"}));
    // Toolbox picture of the editor: a page of text with a red mark.
    m.AddBitmap(StandardBitmap(IDB_ORICHEDIT, 16,
                       {"FFFFFFFFFFFFFFFF", "F88888888888888F", "F8FFFFFFFFFFFF8F", "F8FCCCF00000FF8F",
                        "F8FFFFFFFFFFFF8F", "F8F0000FF222FF8F", "F8FFFFFFFFFFFF8F", "F8FF00000FFFFF8F",
                        "F8FFFFF999FFFF8F", "F8FF0FFF9FFFFF8F", "F8FFFFFFFFFFFF8F", "F8F00000000FFF8F",
                        "F8FFFFFFFFFFFF8F", "F88888888888888F", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"}));
    // Toolbox picture of the web address: underlined blue text.
    m.AddBitmap(StandardBitmap(IDB_WEBADDRESS, 16,
                       {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF",
                        "FCFFFCFCFFFCFCCF", "FCFFFCFCFFFCFCFC", "FCFCFCFCFCFCFCCF", "FCFCFCFCFCFCFCFC",
                        "FFCFCFFFCFCFFCCF", "FFFFFFFFFFFFFFFF", "FCCCCCCCCCCCCCCF", "FFFFFFFFFFFFFFFF",
                        "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"}));
}

} // namespace

CResourceModule& KaldrinResources()
{
    static CResourceModule module("Kaldrin");
    static const bool filled = (Fill(module), true);
    (void)filled;
    return module;
}
