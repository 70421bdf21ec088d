// The text of a node's item: the node's name, a module's file name, a found
// body's mark; the same whether it is made anew or is the name itself.
#include "vexalor/ui/CBrowserTree.h"

#include "browsefile/vxliterator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

TEST(BrowserItemText, EachNodeShowsItsTextWhicheverWayItIsAskedFor)
{
    // mkdtemp writes the final name over the six X, so the path has to be a writable array.
    char folder[] = "/tmp/qlm-item-text-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string present = std::string(folder) + "/shown.h";
    // The file stays empty, as only its existence matters: a module whose file is found shows the
    // bare file name, a missing one its whole path.
    FILE* file = std::fopen(present.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    // Takes over the node. A null name leaves the name unset, for the case of a nameless class.
    auto named = [](VxlNode* node, const char* name) {
        if (name != nullptr) node->SetString(node->m_name, name);
        return std::unique_ptr<VxlNode>(node);
    };
    auto withBody = [&](const char* name) {
        auto* method = new VxlPrivMethod;
        method->SetBodyStart(3);
        method->SetBodyEnd(9);
        return named(method, name);
    };
    const struct
    {
        std::unique_ptr<VxlNode> node;
        std::string text;
        bool ownName;
    } cases[] = {
        {named(new VxlPrivClass, "CShape"), "CShape", true},
        {named(new VxlPrivMethod, "Draw"), "Draw", true},
        {withBody("Area"), "Area{...}", false},
        {named(new VxlAttribute, "m_x"), "m_x", true},
        {named(new VxlPrivClass, nullptr), "", false},
        {named(new VxlPrivModule, present.c_str()), "shown.h", false},
        {named(new VxlPrivModule, "/nowhere/gone.h"), "/nowhere/gone.h", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CBrowserTree::ItemText(c.node.get()).GetString(), c.text);
        CString made;
        // The buffer is declared outside the call because the returned pointer may refer to it.
        const char* text = CBrowserTree::ItemTextOf(c.node.get(), made);
        EXPECT_EQ(text, c.text);
        // Both sides are plain char pointers, so this compares addresses, whereas the check above
        // compares characters.
        if (c.ownName) EXPECT_EQ(text, c.node->GetName()) << "the name itself, not a copy";
    }
    // The file goes first, since rmdir removes only an empty folder.
    std::remove(present.c_str());
    rmdir(folder);
}

} // namespace
