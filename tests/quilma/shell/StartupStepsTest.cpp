/*
 * Checks the steps run at program start: counting builds in the profile, looking for the required
 * COM components, and finding a project file in a folder. The fixture gives each test an empty
 * folder, its own component registry file inside it and a cleared profile section, so every test
 * begins as on a fresh machine. The tests then change that stored state step by step and read back
 * the result.
 */
#include "quilma/shell/StartupSteps.h"

#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"
#include "framework/system/AppProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class StartupSteps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("startup-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run that had the same process id would otherwise bring its
        // files into this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
        CComRegistry::SetPathForTests((dir / "components.ini").string());
        profile.SetRegistryKey("Morvent");
        profile.SetProfileName(("QuilmaStartupTest" + std::to_string(::getpid())).c_str());
        // The profile name holds only the process id, so tests in one process share it; clearing
        // the section here keeps their entries apart.
        profile.WriteProfileString("General", nullptr, nullptr);
    }
    void TearDown() override
    {
        profile.WriteProfileString("General", nullptr, nullptr);
        // The path is set through a static call and outlives the fixture, so it is replaced before
        // the folder goes.
        CComRegistry::SetPathForTests("");
        fs::remove_all(dir);
    }
    CString Read(const char* entry) { return profile.GetProfileString("General", entry, "<none>"); }
    void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

    fs::path dir;
    CAppProfile profile;
};

TEST_F(StartupSteps, TheBuildCounterCountsOnlyWhenTheStampChanges)
{
    UpdateBuildCounter(profile, "stamp A");
    EXPECT_STREQ(Read("Version number").GetString(), "0.0001");
    EXPECT_STREQ(Read("Last modified").GetString(), "stamp A");
    UpdateBuildCounter(profile, "stamp A");
    EXPECT_STREQ(Read("Version number").GetString(), "0.0001");

    // Only the digits after the point count, padded to four: 1.7 gives 7 + 1, so 0.0008, and 9999
    // grows to five digits. Unreadable text restarts at 0.0001.
    const std::pair<const char*, const char*> versions[] = {
        {"0.0041", "0.0042"}, {"0.9999", "0.10000"}, {"x", "0.0001"}, {"0.abc", "0.0001"}, {"1.7", "0.0008"},
    };
    for (const auto& [stored, next] : versions) {
        profile.WriteProfileString("General", "Version number", stored);
        // Each update stores the current stamp, so without this reset the second row would no
        // longer count.
        profile.WriteProfileString("General", "Last modified", "an older build");
        UpdateBuildCounter(profile);
        EXPECT_STREQ(Read("Version number").GetString(), next) << stored;
        EXPECT_STREQ(Read("Last modified").GetString(), kQuilmaBuildStamp);
    }
}

TEST_F(StartupSteps, TheFirstMissingComponentIsNamedAndTheRestAreNotTried)
{
    std::vector<std::string> shown;
    auto show = [&](const CString& text) { shown.emplace_back(text.GetString()); };
    EXPECT_FALSE(CheckRequiredComponents(show));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Quilma could not find the required component Cobrix.\nPlease install it.");

    ASSERT_EQ(ComRegisterServer(COBRIX_MODULE), S_OK);
    shown.clear();
    EXPECT_FALSE(CheckRequiredComponents(show));
    EXPECT_EQ(shown, std::vector<std::string>{"Quilma could not find the required component Ostrel.\nPlease install it."});

    // Praxtel alone stays unregistered, so the next message must name it.
    for (const char* library : {OSTREL_MODULE, ZELQUAD_MODULE, KALDRIN_MODULE})
        ASSERT_EQ(ComRegisterServer(library), S_OK) << library;
    shown.clear();
    EXPECT_FALSE(CheckRequiredComponents(show));
    EXPECT_EQ(shown, std::vector<std::string>{"Quilma could not find the required component Praxtel.\nPlease install it."});

    ASSERT_EQ(ComRegisterServer(PRAXTEL_MODULE), S_OK);
    shown.clear();
    EXPECT_TRUE(CheckRequiredComponents(show));
    EXPECT_TRUE(shown.empty());
}

TEST_F(StartupSteps, ProjectFileNamesAndTheFolderSearch)
{
    const std::pair<const char*, bool> names[] = {
        {"MODEL.PRJ", true}, {"model.prj", true}, {".prj", true},      {"a.Prj", true},
        {"prj", false},      {"x.prjx", false},   {"class.der", false}, {"", false},
    };
    for (const auto& [name, expected] : names) EXPECT_EQ(IsProjectFileName(name), BOOL(expected)) << name;

    Touch(dir / "notes.txt");
    // A folder with a matching name must not be taken for a project file.
    fs::create_directories(dir / "folder.prj");
    EXPECT_EQ(FirstProjectFileIn(dir.string()), "");
    Touch(dir / "class.der");
    Touch(dir / "First.PRJ");
    Touch(dir / "second.prj");
    const std::string found = FirstProjectFileIn(dir.string());
    // Directory iteration has no fixed order, so either project file is accepted.
    EXPECT_TRUE(found == (dir / "First.PRJ").string() || found == (dir / "second.prj").string()) << found;
    EXPECT_EQ(FirstProjectFileIn((dir / "missing").string()), "");
}

} // namespace
