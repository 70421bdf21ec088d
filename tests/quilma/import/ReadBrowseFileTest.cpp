// Browse files written with the browse-file library, read back the way the
// hand-off reads them (option word 4, a fresh root) and imported; files
// that fail to read answer their error code and no tree.

#include "ImportTestSupport.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Gives each test an empty folder for its files. The process id in the folder's name keeps test
// processes running at the same time apart.
class ReadBrowseFileTest : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        dir = fs::temp_directory_path() / ("import-read-" + std::to_string(::getpid()));
        // A folder may be left from an earlier process with the same id, so it is cleared before
        // it is created.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        ImportTest::TearDown();
    }
    std::string PathOf(const char* name) const { return (dir / name).string(); }
    void WriteBytes(const std::string& path, const std::string& bytes) const
    {
        // Binary mode keeps line ends as they are; the method's body is found by byte offsets,
        // which a translation would shift.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    fs::path dir;
};

TEST_F(ReadBrowseFileTest, AWrittenTreeImportsWithCommentsPositionsAndBodies)
{
    const std::string source = PathOf("order.cpp");
    const std::string text = "void COrder::Pay(double amount)\n{\n    m_total -= amount;\n}\n";
    // The source has to be on disk before the import, because the tree holds only its path and the
    // offsets of the braces, not the body's text.
    WriteBytes(source, text);
    SetBodyReader(nullptr);
    {
        // The tree is destroyed at the end of this block, so what is imported below can only come
        // from the written file.
        VxlNameSpace tree;
        tree.SetString(tree.m_name, "shop");
        VxlNode* order = build::Class(&tree, "COrder", "class COrder", "Billing", "/src/order.h", "An order.");
        build::Attribute(order, "m_total", "double m_total", 1);
        VxlPrivMethod* pay = build::Method(order, "Pay", "void Pay(double amount)", 0, source.c_str(),
                                           uint32_t(text.find('{')), uint32_t(text.rfind('}')));
        pay->SetString(pay->m_comment, "Pays.");
        tree.WriteFile(PathOf("export.vxl").c_str());
    }
    // Starts with an extra bit set, so the check for 4 after the read shows that the option word
    // was replaced.
    VxlOptions = 0x8004;
    VxlNode* root = nullptr;
    ASSERT_EQ(ReadBrowseFile(PathOf("export.vxl").c_str(), root), 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(VxlOptions, 4u);
    ImportBrowseTree(root);
    // The caller owns the tree that was read. It is deleted before the listing is made, so the
    // project must not depend on its nodes.
    delete root;
    // Only Pay was built as a method, yet a constructor and a destructor are expected too. The
    // body lies between the braces: "{" is at offset 32 and "}" at 57, which gives 33..57.
    const Lines expected = {
        "module Billing",
        "  class COrder \"An order.\" header /src/order.h",
        "    attribute m_total:Real private",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "    method pay(amount:Real):Void public body[\n    m_total -= amount;\n] at " +
            std::to_string(text.find('{') + 1) + ".." + std::to_string(text.rfind('}')) + " in " + source,
    };
    EXPECT_EQ(Listing(Project()), expected);
    auto* pay = Get<QLMClass>(Id("COrder"))->GetMethods()[0];
    EXPECT_STREQ(pay->GetDescription().GetString(), "Pays.");
}

TEST_F(ReadBrowseFileTest, FailuresAnswerTheirCodeAndNoTree)
{
    WriteBytes(PathOf("garbage.vxl"), "not a browse file at all, not even close to the header size");
    {
        VxlNameSpace tree;
        tree.SetString(tree.m_name, "shop");
        build::Attribute(build::Class(&tree, "CA", "CA"), "a", "int a");
        tree.WriteFile(PathOf("good.vxl").c_str());
    }
    std::string good;
    {
        std::ifstream in(PathOf("good.vxl"), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string flipped = good;
    const size_t name = good.find("int a");
    ASSERT_NE(name, std::string::npos);
    // Turns "int a" into "unt a". The length stays the same, so the records still fit and only the
    // checksum can tell.
    flipped[name] = 'u';
    WriteBytes(PathOf("flipped.vxl"), flipped);
    // Keeps the whole header and 12 bytes more, so the read gets past the signature and fails on
    // an incomplete record.
    WriteBytes(PathOf("cut.vxl"), good.substr(0, VXL_HEADER_SIZE + 12));
    struct Row
    {
        std::string path;
        int code;
    };
    for (const Row& row : {Row{PathOf("missing.vxl"), VXL_E_SIGNATURE}, Row{PathOf("garbage.vxl"), VXL_E_SIGNATURE},
                           Row{PathOf("flipped.vxl"), VXL_E_CHECKSUM}, Row{PathOf("cut.vxl"), VXL_E_RECORD}})
    {
        // A pointer that is not null, and is never followed, proves that a failed read sets root
        // to null itself.
        VxlNode* root = reinterpret_cast<VxlNode*>(1);
        EXPECT_EQ(ReadBrowseFile(row.path.c_str(), root), row.code) << row.path;
        EXPECT_EQ(root, nullptr);
    }
    VxlNode* root = nullptr;
    // The unchanged file still reads, so the errors above come from the damage done to its copies.
    ASSERT_EQ(ReadBrowseFile(PathOf("good.vxl").c_str(), root), 0);
    delete root;
}
} // namespace
