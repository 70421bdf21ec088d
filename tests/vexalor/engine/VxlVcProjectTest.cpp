// The analyser's Visual C++ project node and its registration.
#include "vexalor/engine/VxlVcProject.h"

#include "browsefile/vxliterator.h"
#include "tests/browsefile/BrowseBytes.h"
#include "framework/core/CException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include "tests/TestPaths.h"

namespace {

std::string Fixture(const char* name)
{
    return QlmTestDataDir() + "/" + name;
}

class VcProject : public ::testing::Test {
protected:
    // Node registration is global state, so it is cleared before and after each test; classes
    // registered by one test would otherwise decide what the next one reads.
    void SetUp() override { ResetNodeRegistry(); }
    void TearDown() override { ResetNodeRegistry(); }
};

TEST_F(VcProject, BuiltFromADependencyFile)
{
    VxlVcProject p(Fixture("vc6-crlf.dep").c_str());
    EXPECT_STREQ(p.GetTag(), "vcp");
    EXPECT_STREQ(p.GetDisplayName(), "Visual C++ Project");
    EXPECT_EQ(p.GetKind(), 0x011Cu);
    // The size is asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(p.GetFirstStringList().GetSize(), 2);
    EXPECT_STREQ(p.GetFirstStringList()[0], "./Demo.cpp");
    ASSERT_EQ(p.GetSecondStringList().GetSize(), 2);
    EXPECT_STREQ(p.GetSecondStringList()[1], "./Demo.rc");
    EXPECT_EQ(p.GetDependencyFilePath(), CString(Fixture("vc6-crlf.dep").c_str()));

    // The file is read in the constructor, so a missing one throws there and no project object
    // comes into being.
    EXPECT_THROW(VxlVcProject(Fixture("missing.dep").c_str()), CFileException);

    VxlVcProject empty;
    EXPECT_EQ(empty.GetFirstStringList().GetSize(), 0);
    EXPECT_TRUE(empty.GetDependencyFilePath().IsEmpty());
}

// Writes a vcp project and reads it back under the given registration.
std::unique_ptr<VxlNode> RoundTrip(VxlNode& root, const std::string& path)
{
    root.WriteMarkedFile(path.c_str());
    // The new root is a plain node; the classes of its children come from the registry as it
    // stands during ReadFile, so the caller must register them first.
    auto back = std::make_unique<VxlNode>();
    back->ReadFile(path.c_str());
    return back;
}

TEST_F(VcProject, OnlyTheAnalyserReadsVcpRecords)
{
    std::string path = (std::filesystem::temp_directory_path() /
                        ("vcp-" + std::to_string(::getpid()) + ".vxl")).string();
    RegisterAnalyserNodes();
    EXPECT_EQ(VxlOptions, 0x8004u);

    VxlNode root;
    auto* p = static_cast<VxlVcProject*>(root.AppendChild(new VxlVcProject(Fixture("tie.dep").c_str())));
    p->SetString(p->m_name, "Demo");
    // Takes the path of a file and keeps its folder: /work/demo/Demo.dep is stored as /work/demo,
    // as the written bytes and the reread project show.
    p->SetProjectFolder("/work/demo/Demo.dep");
    p->AddDirectory("/usr/include");

    auto back = RoundTrip(root, path);
    // Only the project payload is written: name, both texts, folder, directories.
    using namespace bytes;
    // Compared byte for byte, so a change in field order or width fails here even if reading still
    // works. U16(1) counts the one directory after it.
    EXPECT_EQ(Hex(ReadAll(path)),
              Hex(Header() + Packed("vcp", 0x03, S("Demo") + S("") + S("") + S("/work/demo") + U16(1) +
                                                   S("/usr/include")) +
                  EndMarker()));
    // The cast gives null unless the reader made a real VxlVcProject, which takes the registration
    // done above.
    auto* read = dynamic_cast<VxlVcProject*>(back->GetFirstChild());
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetName(), "Demo");
    EXPECT_STREQ(read->GetProjectFolder(), "/work/demo");
    EXPECT_STREQ(read->GetDirectory(0), "/usr/include");
    // The source lists and the dependency file are not stored.
    EXPECT_EQ(read->GetFirstStringList().GetSize(), 0);
    EXPECT_TRUE(read->GetDependencyFilePath().IsEmpty());

    // The modelling program registers only the extended classes: "vcp" is unknown there.
    ResetNodeRegistry();
    RegisterPrivNodes();
    VxlNode other;
    other.ReadFile(path.c_str());
    ASSERT_NE(other.GetFirstChild(), nullptr);
    EXPECT_STREQ(other.GetFirstChild()->GetTag(), "???");
    EXPECT_STREQ(other.GetFirstChild()->GetName(), "Demo");
    std::filesystem::remove(path);
}

} // namespace
