// Reading the message-handler database.

#include "quilma/codegen/CLWConfigEngine.h"
#include "tests/quilma/codegen/ClwTestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include "tests/TestPaths.h"

namespace
{
// Tests compare the whole list of boxes with this text, so the leading space, the space before the
// exclamation mark and a count of exactly one box all matter.
const char* const refused = " Cannot find message handlers database !";

// A database made by the statements.
void MakeDatabase(const std::string& path, const std::string& sql)
{
    sqlite3* database = nullptr;
    // A fatal assertion in a helper leaves only the helper: the calling test goes on, with the
    // failure already recorded.
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    char* error = nullptr;
    // One call runs all the statements of the text in order and stops at the first that fails. The
    // error text stays null on success, hence the check before it is streamed.
    EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    // Closed before the engine opens the same path, so the engine reads a finished file that no
    // other connection holds.
    sqlite3_close(database);
}

// Joins the four fields with bars, so that a whole table compares as plain strings and a mismatch
// prints readably.
std::vector<std::string> Rows(const std::vector<CMessageRecord>& records)
{
    std::vector<std::string> rows;
    for (const auto& r : records)
        rows.push_back(r.owner.str() + "|" + r.title.str() + "|" + r.description.str() + "|" + r.extra.str());
    return rows;
}

TEST(CLWConfigEngineTest, RowsComeInTableOrderWithDuplicates)
{
    ProjectFolder folder;
    const std::string path = folder / "CLWConfigDBase.mdb";
    MakeDatabase(path, "CREATE TABLE Messages (owner TEXT, title TEXT, description TEXT, extra TEXT);"
                       "INSERT INTO Messages VALUES ('window', 'WM_PAINT', 'void OnPaint()', '#1');"
                       "INSERT INTO Messages VALUES ('PUSHBUTTON', 'BN_CLICKED', 'afx_msg', '');"
                       "INSERT INTO Messages VALUES ('window', 'WM_PAINT', 'void OnPaint()', '@');"
                       "INSERT INTO Messages VALUES ('LISTBOX', NULL, NULL, NULL);"
                       "INSERT INTO Messages VALUES ('window', 'WM_LONG', 'x', '" + std::string(300, 'y') + "');");
    RecordingMessages messages;
    CLWConfigEngine engine(path.c_str());
    ASSERT_TRUE(engine.IsOpen());
    std::vector<CMessageRecord> records;
    ASSERT_TRUE(engine.GetRecords(records));
    // The second WM_PAINT row must survive beside the first, NULL columns read as empty text, and
    // the 300 letters of the last row come back cut to 255.
    EXPECT_EQ(Rows(records), (std::vector<std::string>{"window|WM_PAINT|void OnPaint()|#1", "PUSHBUTTON|BN_CLICKED|afx_msg|",
                                                       "window|WM_PAINT|void OnPaint()|@", "LISTBOX|||",
                                                       "window|WM_LONG|x|" + std::string(255, 'y')}));
    EXPECT_TRUE(messages.messages.empty());
}

TEST(CLWConfigEngineTest, AnEmptyTableGivesNoRecords)
{
    ProjectFolder folder;
    MakeDatabase(folder / "db", "CREATE TABLE Messages (owner TEXT, title TEXT, description TEXT, extra TEXT);");
    CLWConfigEngine engine((folder / "db").c_str());
    // The vector starts with a stale record, so the empty result proves that GetRecords clears
    // what the caller passed in.
    std::vector<CMessageRecord> records{{"x", "", "", ""}};
    EXPECT_TRUE(engine.GetRecords(records));
    EXPECT_TRUE(records.empty());
}

TEST(CLWConfigEngineTest, WhatIsNotSuchATableIsRefused)
{
    const std::pair<const char*, std::string> databases[] = {
        {"no table", "CREATE TABLE Other (a TEXT);"},
        {"other columns", "CREATE TABLE Messages (owner TEXT, title TEXT);"},
        {"a view", "CREATE TABLE T (owner, title, description, extra);"
                   "CREATE VIEW Messages AS SELECT * FROM T;"},
    };
    for (const auto& [name, sql] : databases)
    {
        // Each script needs its own folder: in a shared file the third script's view Messages
        // would clash with the table the second one made.
        ProjectFolder folder;
        MakeDatabase(folder / "db", sql);
        // Stands before the engine, because the refusal is expected from opening the database in
        // the constructor.
        RecordingMessages messages;
        CLWConfigEngine engine((folder / "db").c_str());
        EXPECT_FALSE(engine.IsOpen()) << name;
        EXPECT_EQ(messages.messages, std::vector<std::string>{refused}) << name;
        std::vector<CMessageRecord> records;
        EXPECT_FALSE(engine.GetRecords(records));
    }
    ProjectFolder folder;
    // A file that is not SQLite (a Jet file's first bytes), an empty one, a missing one.
    folder.Write("jet.mdb", std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(4000, 'j'));
    // SQLite opens a file of zero bytes as a valid database without tables, so this one is refused
    // for lacking Messages, not for its format.
    folder.Write("empty.mdb", "");
    for (const char* name : {"jet.mdb", "empty.mdb", "missing.mdb"})
    {
        RecordingMessages messages;
        CLWConfigEngine engine((folder / name).c_str());
        EXPECT_FALSE(engine.IsOpen()) << name;
        EXPECT_EQ(messages.messages, std::vector<std::string>{refused}) << name;
    }
    // Opening with SQLite's default flags may create a missing file; a refused open must leave
    // none behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.mdb"));
}

TEST(CLWConfigEngineTest, TheShippedDatabaseHoldsItsSourceRows)
{
    const std::string path = QlmBinaryDir() + "/data/MessageHandlers/CLWConfigDBase.mdb";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "the database is written by the full build";
    CLWConfigEngine engine(path.c_str());
    ASSERT_TRUE(engine.IsOpen());
    std::vector<CMessageRecord> records;
    ASSERT_TRUE(engine.GetRecords(records));
    ProjectFolder unused;
    // If the source cannot be opened, the loop reads nothing and the count check after it fails,
    // unless the table is empty too.
    std::ifstream source(QlmSourceDir() + "/data/MessageHandlers/Messages.tsv");
    std::string line;
    std::size_t rows = 0;
    while (std::getline(source, line))
        if (!line.empty() && line[0] != '#')
        {
            // Checked before indexing, since the source may hold more rows than the database; the
            // check after the loop catches the opposite case.
            ASSERT_LT(rows, records.size());
            // Only the first column is compared. A line without a tab counts as an owner in full,
            // because substr then takes the whole line.
            EXPECT_EQ(line.substr(0, line.find('\t')), records[rows].owner.str());
            ++rows;
        }
    EXPECT_EQ(rows, records.size());
    std::vector<std::string> paint;
    for (const auto& r : records)
        if (r.title == "WM_PAINT")
            paint.push_back(r.description.str());
    // Comparing the whole list also demands that WM_PAINT occurs exactly once.
    EXPECT_EQ(paint, std::vector<std::string>{"void OnPaint()"});
}
} // namespace
