// The macro line parser, the include folders' canonical form, their binding
// to the project, their string for the analysis and their profile section.
#include "browsefile/vxlpriv.h"
#include "framework/ui/CWinApp.h"
#include "vexalor/ui/CDirList.h"
#include "vexalor/ui/CMacroList.h"
#include "vexalor/engine/CompilerFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Checks CMacroList's line parser and CDirList's folder handling. The two table tests need no
// application object: each row goes through a static function and the outcome is compared with the
// row. The DirListTest tests run with a CWinApp and a temporary profile; they put folders into a
// list, a project or the profile and then compare up to three views of them: the list joined with
// '|', the project's folders joined the same way, and the raw profile entries. Loading and saving
// act on the profile, while SetProject ties the list to one project at a time.
struct MacroLineCase
{
    const char* line;
    // When false, the loop checks the return value only and never reads the three expected
    // strings, which are null in such rows.
    bool valid;
    const char* symbol;
    const char* definition;
    const char* comment;
};

} // namespace

TEST(ParseMacroLine, SplitsValidLinesAndRefusesTheOthers)
{
    // An equals sign parts symbol and definition only where it directly follows the symbol:
    // "A=B=C" splits at the first one and gives "B=C", but in "X =1" the space has already ended
    // the symbol, so the definition is "=1". A tab ends neither "#define" nor a symbol, so both
    // rows with a tab are refused.
    const MacroLineCase cases[] = {
        {"FOO=1 // note", true, "FOO", "1", "// note"},
        {"#define BAR", true, "BAR", "", ""},
        {"BAR", true, "BAR", "", ""},
        {"# define X 2", true, "X", "2", ""},
        {"X =1", true, "X", "=1", ""},
        {"  #define  Y   some text  // tail  ", true, "Y", "some text", "// tail"},
        {"#define WIN32 1 // Win32 platform", true, "WIN32", "1", "// Win32 platform"},
        {"#define __int8 int", true, "__int8", "int", ""},
        {"_A1=", true, "_A1", "", ""},
        {"A=B=C", true, "A", "B=C", ""},
        {"#undef X", false, nullptr, nullptr, nullptr},
        {"#define\tX", false, nullptr, nullptr, nullptr},
        {"#define", false, nullptr, nullptr, nullptr},
        {"#DEFINE X", false, nullptr, nullptr, nullptr},
        {"=1", false, nullptr, nullptr, nullptr},
        {"1X", false, nullptr, nullptr, nullptr},
        {"X-Y 1", false, nullptr, nullptr, nullptr},
        {"// only a comment", false, nullptr, nullptr, nullptr},
        {"", false, nullptr, nullptr, nullptr},
        {"   ", false, nullptr, nullptr, nullptr},
        {"#define __attribute__(A) ", false, nullptr, nullptr, nullptr},
        {"X\t1", false, nullptr, nullptr, nullptr},
    };
    for (const MacroLineCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The strings start non-empty so that a valid line has to clear what it does not set: for
        // "BAR" the definition must go from "d" to "" and the comment from "c" to "".
        CString symbol = "s", definition = "d", comment = "c";
        BOOL ok = CMacroList::ParseMacroLine(c.line, symbol, definition, comment);
        EXPECT_EQ(ok != FALSE, c.valid);
        // EXPECT_STREQ would fail a null expectation against any real string, so refused rows must
        // stop here. What the parser leaves in the three strings after a refusal is not checked.
        if (!c.valid) continue;
        EXPECT_STREQ(symbol.GetString(), c.symbol);
        EXPECT_STREQ(definition.GetString(), c.definition);
        EXPECT_STREQ(comment.GetString(), c.comment);
    }
}

TEST(NormalizeDirectory, CanonicalForms)
{
    // Runs of slashes shrink to one and a trailing slash goes, with two exceptions: the root keeps
    // its only slash, and exactly two leading slashes stay, so "//server/share/" gives
    // "//server/share" while "///" gives "/". "c:/" loses its slash like any other name, and
    // letter case is left alone.
    const std::pair<const char*, const char*> cases[] = {
        {"/src//include/", "/src/include"},
        {"\\src\\include\\", "\\src\\include\\"}, // backslashes are characters of a name
        {"/", "/"},
        {"///", "/"},
        {"//server/share/", "//server/share"},
        {"/a\\b//c/", "/a\\b/c"},
        {"/a///b////c", "/a/b/c"},
        {"relative/dir/", "relative/dir"},
        {"c:", "c:"},
        {"c:/", "c:"},
        {"/Include", "/Include"},
    };
    for (const auto& [in, out] : cases) {
        // The function rewrites its argument in place, so each row works on a copy.
        CString dir = in;
        CDirList::NormalizeDirectory(dir);
        EXPECT_STREQ(dir.GetString(), out) << in;
    }
}

namespace {

// A profile of its own for each test.
class DirListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test's name keep test programs running side by side, and the
        // tests within one, out of each other's profile.
        m_dir = std::filesystem::temp_directory_path() /
                ("vxl-dirlist-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run with the same process id would bring its old entries
        // into this test.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        ::setenv("MORVENT_STORE_DIR", m_dir.c_str(), 1);
        m_app = std::make_unique<CWinApp>("Vexalor");
        m_app->SetRegistryKey("Morvent");
    }
    void TearDown() override
    {
        // The application goes first, while the variable and the folder still exist, so anything
        // it does on destruction still finds the test's own store.
        m_app.reset();
        ::unsetenv("MORVENT_STORE_DIR");
        std::filesystem::remove_all(m_dir);
    }
    // Each folder is followed by '|', the last one too: an empty list gives "" and a single folder
    // gives "/first|".
    static std::string Joined(const CDirList& list)
    {
        CString s;
        list.GetDirectoryString(s, '|');
        return s.GetString();
    }
    // Builds the same shape as Joined, so the list and its project can be compared with similar
    // literals.
    static std::string ProjectDirs(const VxlProject& p)
    {
        std::string s;
        for (int i = 0; i < p.GetDirectoryCount(); ++i) s += std::string(p.GetDirectory(i)) + "|";
        return s;
    }
    std::filesystem::path m_dir;
    std::unique_ptr<CWinApp> m_app;
};

} // namespace

TEST_F(DirListTest, DuplicatesCompareInCanonicalFormExactly)
{
    // The second argument is the pattern of the profile entry names, numbered from 1: Dir1, Dir2
    // and so on.
    CDirList list("Include Directory List", "Dir%d");
    EXPECT_TRUE(list.AddDirectory("/usr/Include"));
    EXPECT_FALSE(list.AddDirectory("/usr//Include/"));
    EXPECT_TRUE(list.AddDirectory("/usr\\Include")); // another folder: a backslash is part of its name
    EXPECT_TRUE(list.AddDirectory("/usr/include")); // names differ by case here
    EXPECT_TRUE(list.AddDirectory("/usr/Include/sub"));
    // The folder is kept as given; only the test uses the canonical form.
    EXPECT_TRUE(list.AddDirectory("/opt//x/"));
    EXPECT_EQ(Joined(list), "/usr/Include|/usr\\Include|/usr/include|/usr/Include/sub|/opt//x/|");
}

TEST_F(DirListTest, StringForTheAnalysisEndsEachFolderWithTheSeparator)
{
    CDirList list("Include Directory List", "Dir%d");
    // Starts non-empty, so an empty list must clear the string and not merely add nothing to it.
    CString s = "old";
    list.GetDirectoryString(s, '\x01');
    EXPECT_EQ(s.GetLength(), 0);
    list.AddDirectory("/a");
    list.AddDirectory("/b c");
    list.GetDirectoryString(s, '\x01');
    // The escape \x01 ends at the slash because that is no hexadecimal digit; a letter from a to f
    // straight after it would be read as part of the escape.
    EXPECT_EQ(std::string(s.GetString(), std::size_t(s.GetLength())), std::string("/a\x01/b c\x01"));
}

TEST_F(DirListTest, ProfileStopsAtTheFirstGapAndDropsDuplicates)
{
    m_app->WriteProfileString("Include Directory List", "Dir1", "/first");
    // Dir2 is missing, so reading ends after Dir1 and "/third" is never loaded.
    m_app->WriteProfileString("Include Directory List", "Dir3", "/third");
    CDirList list("Include Directory List", "Dir%d");
    list.LoadFromProfile();
    EXPECT_EQ(Joined(list), "/first|");
    list.SaveToProfile();
    EXPECT_STREQ(m_app->GetProfileString("Include Directory List", "Dir1").GetString(), "/first");
    // Saving one folder also removes the entries beyond it. The default "none" tells an entry that
    // is gone from one that is stored empty.
    EXPECT_STREQ(m_app->GetProfileString("Include Directory List", "Dir3", "none").GetString(), "none");

    // Dir1 still holds "/first" from the save above. Dir2 equals it in canonical form and is
    // skipped without ending the reading, Dir3 is taken, and the empty Dir4 ends it before Dir5.
    m_app->WriteProfileString("Include Directory List", "Dir2", "/first/");
    m_app->WriteProfileString("Include Directory List", "Dir3", "/second");
    m_app->WriteProfileString("Include Directory List", "Dir4", "");
    m_app->WriteProfileString("Include Directory List", "Dir5", "/after-empty");
    list.LoadFromProfile();
    EXPECT_EQ(Joined(list), "/first|/second|");
    list.SaveToProfile();
    // Saving numbers the folders afresh: "/second" was read from Dir3 and is written to Dir2.
    EXPECT_STREQ(m_app->GetProfileString("Include Directory List", "Dir2").GetString(), "/second");
    EXPECT_STREQ(m_app->GetProfileString("Include Directory List", "Dir5", "none").GetString(), "none");
}

// The compiler's folders seed a profile that holds no list of the user's, and
// are written at once: a program that does not end normally keeps them.
TEST_F(DirListTest, SeededFoldersAreWrittenAtOnceAndAMarkWithoutItsListSeedsAgain)
{
    const std::vector<std::string>& compiler = GetCompilerFolders();
    // With no compiler folders a seeded list would look just like an empty one, and the cases
    // below would prove nothing.
    ASSERT_FALSE(compiler.empty());
    std::string seeded;
    for (const std::string& f : compiler) {
        CString dir = f.c_str();
        CDirList::NormalizeDirectory(dir);
        seeded += std::string(dir.GetString()) + "|";
    }
    const char* section = "Include Directory List";
    struct Case
    {
        const char* name;
        int mark;          // the "Seeded" value stored before (0: none)
        const char* dir1;  // "Dir1" stored before (null: none)
        bool seeds;        // the list takes the compiler's folders
    };
    // SEEDED_WITH_LIST records that a list was stored along with the mark, so finding no folders
    // then means the user removed them. SEEDED_MARK_ONLY without a Dir1 says no such thing, and
    // the list is seeded again.
    const Case cases[] = {
        {"never seeded", 0, nullptr, true},
        {"mark left without its list", CDirList::SEEDED_MARK_ONLY, nullptr, true},
        {"mark with a list", CDirList::SEEDED_MARK_ONLY, "/mine", false},
        {"a list the user emptied", CDirList::SEEDED_WITH_LIST, nullptr, false},
        {"a list of the user's", CDirList::SEEDED_WITH_LIST, "/mine", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null entry name deletes the whole section, so no case sees the mark or the folders of
        // the one before.
        m_app->WriteProfileString(section, nullptr, nullptr);
        if (c.mark) m_app->WriteProfileInt(section, CDirList::SEEDED_ENTRY, c.mark);
        if (c.dir1) m_app->WriteProfileString(section, "Dir1", c.dir1);
        CDirList list(section, "Dir%d");
        list.LoadFromProfile();
        const std::string expected = c.seeds ? seeded : c.dir1 ? std::string(c.dir1) + "|" : std::string();
        EXPECT_EQ(Joined(list), expected);
        if (!c.seeds) continue;
        // In the profile now, without a save at the end.
        CDirList next(section, "Dir%d");
        // A second list on the same profile stands for the next start; SaveToProfile was not
        // called on the first one.
        next.LoadFromProfile();
        EXPECT_EQ(Joined(next), expected);
        EXPECT_EQ(m_app->GetProfileInt(section, CDirList::SEEDED_ENTRY, 0), CDirList::SEEDED_WITH_LIST);
        EXPECT_STREQ(m_app->GetProfileString(section, "Dir1").GetString(), compiler.front().c_str());
    }
}

TEST_F(DirListTest, PushGivesTheProjectTheListAndPullTakesTheProjects)
{
    CDirList list("Include Directory List", "Dir%d");
    list.AddDirectory("/inc/one");
    list.AddDirectory("/inc/two/");
    // Both projects are declared after the list and so are destroyed before it; the
    // SetProject(nullptr) near the end unbinds the list before that happens.
    VxlProject project;
    project.AddDirectory("/old");
    // TRUE makes the list the source: the project's own "/old" is replaced, and "/inc/two/"
    // arrives there in canonical form while the list keeps its spelling.
    list.SetProject(&project, TRUE);
    EXPECT_EQ(ProjectDirs(project), "/inc/one|/inc/two|");
    EXPECT_EQ(Joined(list), "/inc/one|/inc/two/|");

    // Adding, removing and moving keep the two in step.
    EXPECT_TRUE(list.AddDirectory("/inc/three"));
    list.RemoveDirectory(1); // "/inc/two/" leaves the project as "/inc/two"
    EXPECT_EQ(ProjectDirs(project), "/inc/one|/inc/three|");
    // The arguments are the old and the new index: the second folder moves to the front, in the
    // list and in the project.
    list.MoveDirectory(1, 0);
    EXPECT_EQ(Joined(list), "/inc/three|/inc/one|");
    EXPECT_EQ(ProjectDirs(project), "/inc/three|/inc/one|");
    list.MoveDirectory(5, 0); // out of range: nothing
    EXPECT_EQ(Joined(list), "/inc/three|/inc/one|");

    // A folder the project refuses stays in the list only.
    EXPECT_TRUE(list.AddDirectory("relative"));
    EXPECT_EQ(ProjectDirs(project), "/inc/three|/inc/one|");

    VxlProject opened;
    opened.AddDirectory("/p//a/");
    opened.AddDirectory("/p/b");
    // FALSE makes the project the source: the list drops its folders, "relative" included, and
    // takes the project's, which are already canonical, so "/p//a/" comes back as "/p/a".
    list.SetProject(&opened, FALSE);
    EXPECT_EQ(Joined(list), "/p/a|/p/b|");
    EXPECT_EQ(list.GetProject(), &opened);

    // Without a project the list keeps its folders; changes touch only it.
    list.SetProject(nullptr, FALSE);
    list.AddDirectory("/later");
    EXPECT_EQ(Joined(list), "/p/a|/p/b|/later|");
    EXPECT_EQ(ProjectDirs(opened), "/p/a|/p/b|");
}
