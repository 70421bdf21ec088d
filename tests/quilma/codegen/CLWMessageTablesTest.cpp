// The class-wizard engine's message and type tables from the message-handler
// database.

#include "quilma/codegen/CLWConfigEngine.h"
#include "quilma/codegen/CLWControlClass.h"
#include "quilma/codegen/CLWManager.h"
#include "tests/quilma/codegen/ClwTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sqlite3.h>
#include "tests/TestPaths.h"

namespace
{
// Tables live in the shared engine, so it is destroyed on both sides of a test: earlier suites
// cannot leak in and these records cannot leak out.
class CLWMessageTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { CLWManager::DestroyInstance(); }
    void TearDown() override { CLWManager::DestroyInstance(); }

    // A missing key gives a marker instead of an empty text, so that an entry with an empty value
    // can be told from none.
    static std::string Text(CMapStringToString* map, const char* key)
    {
        CString value;
        return map->Lookup(key, value) ? value.str() : "<none>";
    }
    // A kind the engine does not know gives an empty list here; tests that care about the
    // difference ask for the array itself.
    static std::vector<std::string> Titles(const char* kind)
    {
        std::vector<std::string> titles;
        if (CStringArray* array = CLWManager::GetInstance()->GetMessagesOfControlKind(kind))
            for (int i = 0; i < array->GetSize(); ++i)
                titles.push_back(array->GetAt(i).str());
        return titles;
    }
};

TEST_F(CLWMessageTablesTest, RecordsFillTheTablesByOwner)
{
    // Owner, title and two text fields. Rows owned by "window" go to the window table with both
    // texts joined by a bar, rows of a known control kind to the control table. The owners
    // "DEFPUSHBUTTON", "dialog" and lower-case "pushbutton" match neither, so their rows are
    // dropped.
    const std::vector<CMessageRecord> records = {
        {"window", "WM_PAINT", "void OnPaint()", "#1"},
        {"PUSHBUTTON", "BN_CLICKED", "afx_msg", ""},
        {"DEFPUSHBUTTON", "BN_SETFOCUS", "afx_msg", ""},
        {"SysListView32", "NM_CLICK", "NMHDR", ""},
        {"dialog", "WM_INITDIALOG", "BOOL OnInitDialog()", ""},
        {"PUSHBUTTON", "BN_DOUBLECLICKED", "afx_msg", ""},
        {"window", "WM_PAINT", "void OnPaint()", "@"},
        {"pushbutton", "BN_X", "afx_msg", ""},
    };
    CLWManager* engine = CLWManager::GetInstance();
    // Twice: the second run replaces, it does not append.
    for (int run = 0; run < 2; ++run)
    {
        engine->SetMessageRecords(records);
        // WM_PAINT occurs twice in the records and the later row wins, so "@" has replaced "#1".
        EXPECT_EQ(Text(engine->GetWindowMessageMap(), "WM_PAINT"), "void OnPaint()|@");
        EXPECT_EQ(engine->GetWindowMessageMap()->GetCount(), 1);
        EXPECT_EQ(Text(engine->GetControlMessageMap(), "BN_CLICKED"), "afx_msg");
        EXPECT_EQ(Text(engine->GetControlMessageMap(), "NM_CLICK"), "NMHDR");
        EXPECT_EQ(Text(engine->GetControlMessageMap(), "BN_SETFOCUS"), "<none>");
        EXPECT_EQ(Text(engine->GetControlMessageMap(), "BN_X"), "<none>");
        // Titles keep the order of the records, even with other kinds between them. Appending in
        // the second run would give four.
        EXPECT_EQ(Titles("PUSHBUTTON"), (std::vector<std::string>{"BN_CLICKED", "BN_DOUBLECLICKED"}));
        EXPECT_EQ(engine->GetMessagesOfControlKind("DEFPUSHBUTTON"), nullptr);
    }
    // The type table does not come from the records, none of which names a type. A type it lacks,
    // such as CString, has no entry.
    const std::pair<const char*, const char*> types[] = {
        {"int", "Integer"}, {"UINT", "Integer"}, {"long", "Integer"}, {"DWORD", "Integer"}, {"short", "Integer"},
        {"BYTE", "Integer"}, {"float", "Real"},   {"double", "Real"},  {"bool", "Boolean"},  {"BOOL", "Boolean"},
        {"CString", "<none>"},
    };
    for (const auto& [type, model] : types)
        EXPECT_EQ(Text(engine->GetTypeMap(), type), model) << type;
}

TEST_F(CLWMessageTablesTest, TheDatabaseIsFoundInTheFirstFolderHoldingIt)
{
    ProjectFolder root;
    // A folder that exists but holds only a differently named database must be passed over.
    root.Write("a/other.mdb", "x");
    root.Write("b/CLWConfigDBase.mdb", "b");
    root.Write("c/CLWConfigDBase.mdb", "c");
    // A directory bearing the file's name must not count as the database, so the search goes on
    // from d to c.
    std::filesystem::create_directories(root / "d/CLWConfigDBase.mdb");
    const std::string a = root / "a", b = root / "b", c = root / "c", d = root / "d";
    // Folders are separated by semicolons and tried from left to right; empty parts are skipped.
    // Thus ";;c;b" gives the file in c although b has one too.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {a, ""},
        {a + ";" + b + ";" + c, b + "/CLWConfigDBase.mdb"},
        {";;" + c + ";" + b, c + "/CLWConfigDBase.mdb"},
        {d + ";" + c, c + "/CLWConfigDBase.mdb"},
    };
    for (const auto& [folders, found] : cases)
        EXPECT_EQ(CLWManager::FindInFolders(folders.c_str(), "CLWConfigDBase.mdb").str(), found) << folders;
}

TEST_F(CLWMessageTablesTest, ADatabaseThatCannotBeReadChangesNothing)
{
    RecordingMessages messages;
    CLWManager* engine = CLWManager::GetInstance();
    engine->SetMessageRecords({{"window", "WM_PAINT", "void OnPaint()", ""}});
    ProjectFolder folder;
    // The file exists but is not a database that can be read, so the failure comes after the
    // search has succeeded.
    folder.Write("CLWConfigDBase.mdb", "Standard Jet DB");
    EXPECT_EQ(engine->InitializeFrom((folder / "CLWConfigDBase.mdb").c_str()), 0);
    EXPECT_EQ(messages.messages, std::vector<std::string>{" Cannot find message handlers database !"});
    // The entry set before the failed call is still there: tables are replaced only after a
    // successful read. The empty fourth field leaves the bar at the end.
    EXPECT_EQ(Text(engine->GetWindowMessageMap(), "WM_PAINT"), "void OnPaint()|");
    // Without a folder holding it the engine says where to put it.
    EXPECT_EQ(engine->Initialize(), 0);
    ASSERT_EQ(messages.messages.size(), 2u);
    // The recorder still holds the message of the first failure, so this one is at index 1.
    EXPECT_EQ(messages.messages[1], "Cannot open message handles database.\nPlease insert the database directory in "
                                    "Tools->Options->Directories->VC++ message handlers database.\nThen retry.");
}

TEST_F(CLWMessageTablesTest, TheShippedDatabaseFillsTheTables)
{
    const std::string path = QlmBinaryDir() + "/data/MessageHandlers/CLWConfigDBase.mdb";
    // A partial build has no database to check, which is not a failure of the tables.
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "the database is written by the full build";
    CLWManager* engine = CLWManager::GetInstance();
    ASSERT_EQ(engine->InitializeFrom(path.c_str()), 1);
    // The first 15 characters are the prototype and its bar; the body after them is left open to
    // change. The 21 used for WM_INITDIALOG below also takes in the tab that starts its body.
    EXPECT_EQ(Text(engine->GetWindowMessageMap(), "WM_PAINT").substr(0, 15), "void OnPaint()|");
    EXPECT_EQ(Text(engine->GetControlMessageMap(), "BN_CLICKED"), "afx_msg");
    EXPECT_EQ(Text(engine->GetControlMessageMap(), "NM_CLICK"), "NMHDR");
    // A dialog's initialisation and a slider's scrolling.
    EXPECT_EQ(Text(engine->GetWindowMessageMap(), "WM_INITDIALOG").substr(0, 21), "BOOL OnInitDialog()|\t");
    const std::string scroll = Text(engine->GetWindowMessageMap(), "WM_HSCROLL");
    // Cutting at the bar compares the whole prototype without tying the test to the body text.
    EXPECT_EQ(scroll.substr(0, scroll.find('|')), "void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)");
    // The notifications a kind sends through WM_NOTIFY take the notification header.
    EXPECT_EQ(Text(engine->GetControlMessageMap(), "UDN_DELTAPOS"), "NMHDR");
    // The prefix does not decide the form: EN_SELCHANGE takes the header while EN_CHANGE, checked
    // next, does not. The form has to come from the database.
    EXPECT_EQ(Text(engine->GetControlMessageMap(), "EN_SELCHANGE"), "NMHDR");
    EXPECT_EQ(Text(engine->GetControlMessageMap(), "EN_CHANGE"), "afx_msg");
    EXPECT_EQ(Titles("msctls_updown32"), (std::vector<std::string>{"NM_OUTOFMEMORY", "UDN_DELTAPOS"}));
    EXPECT_EQ(Titles("msctls_trackbar32"),
              (std::vector<std::string>{"NM_CUSTOMDRAW", "NM_OUTOFMEMORY", "NM_RELEASEDCAPTURE"}));
    // Each kind here must pass the filter and have at least one notification. A spelling that
    // differs between the database and the filter would leave its list empty.
    for (const char* kind :
         {"PUSHBUTTON", "RADIO", "CHECK", "EDITTEXT", "COMBOBOX", "LISTBOX", "SysListView32", "SysTreeView32",
          "msctls_trackbar32", "msctls_updown32", "msctls_progress32", "SysTabControl32", "SysDateTimePick32",
          "SysMonthCal32", "SysIPAddress32", "msctls_hotkey32", "SysAnimate32", "RICHEDIT"})
    {
        EXPECT_TRUE(CLWIsNotificationKind(kind)) << kind;
        EXPECT_FALSE(Titles(kind).empty()) << kind;
    }
}

// The control table is keyed by the notification alone: a notification
// two kinds send is written the same way for both.
TEST_F(CLWMessageTablesTest, TheShippedDatabaseGivesEachNotificationOneForm)
{
    const std::string path = QlmBinaryDir() + "/data/MessageHandlers/CLWConfigDBase.mdb";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "the database is written by the full build";
    std::vector<CMessageRecord> records;
    // Reads the rows directly, because the engine's tables keep one value per title and would hide
    // duplicates and conflicting forms.
    CLWConfigEngine database(path.c_str());
    ASSERT_TRUE(database.IsOpen());
    ASSERT_TRUE(database.GetRecords(records));
    std::map<std::string, std::string> forms;
    std::set<std::string> rows;
    for (const CMessageRecord& record : records)
    {
        // Owner and title together identify a row. Two kinds may share a title, but one owner may
        // not list it twice.
        EXPECT_TRUE(rows.insert(record.owner.str() + " " + record.title.str()).second)
            << record.owner.str() << " lists " << record.title.str() << " twice";
        // Window messages carry a full prototype instead of one of the two forms, so the checks
        // below do not apply to them.
        if (record.owner == "window")
            continue;
        EXPECT_TRUE(CLWIsNotificationKind(record.owner)) << record.owner.str();
        EXPECT_TRUE(record.description == "afx_msg" || record.description == "NMHDR") << record.title.str();
        // A title already present keeps its first form, and the returned position points to it.
        // The comparison below therefore sets a later kind's form against the first one; for a new
        // title it holds trivially.
        const auto [known, added] = forms.emplace(record.title.str(), record.description.str());
        EXPECT_EQ(known->second, record.description.str()) << record.title.str();
    }
}
} // namespace
