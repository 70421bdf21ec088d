/*
 * Reads the message handler records from an SQLite file opened read-only. The constructor
 * restricts the connection, checks the Messages table and keeps the handle only if both opening
 * and check succeed; GetRecords returns FALSE without one. A read delivers the whole table in
 * rowid order or nothing.
 */
#include "quilma/codegen/CLWConfigEngine.h"

#include "quilma/codegen/CodeGenPorts.h"

#include <sqlite3.h>

namespace
{
// A hostile schema (a recursive view, say) cannot keep a read running: the
// statement stops after this many virtual-machine steps, in units of 1000.
constexpr int ProgressPeriod = 1000;
// 200000 calls at 1000 steps each allow about 200 million steps for one read.
constexpr long MaxProgressCalls = 200000;

int StopRunaway(void* counter)
{
    // A nonzero result makes SQLite interrupt the statement, so sqlite3_step returns an error in
    // place of SQLITE_DONE.
    return ++*static_cast<long*>(counter) > MaxProgressCalls ? 1 : 0;
}

CString ColumnText(sqlite3_stmt* statement, int column)
{
    // The text is fetched before its byte count, so the count refers to the converted text. SQL
    // NULL becomes an empty string, and longer values are cut to FieldSize bytes.
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (text == nullptr)
        return CString();
    const int length = std::min(sqlite3_column_bytes(statement, column), CLWConfigEngine::FieldSize);
    return CString(std::string_view(reinterpret_cast<const char*>(text), std::size_t(length)));
}

// The table "Messages" exists as a table (not a view) and answers the four columns.
bool HasMessagesTable(sqlite3* database)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT type FROM sqlite_schema WHERE name = 'Messages'", -1, &statement,
                           nullptr) != SQLITE_OK)
        return false;
    bool table = false;
    if (sqlite3_step(statement) == SQLITE_ROW)
    {
        const unsigned char* type = sqlite3_column_text(statement, 0);
        table = type != nullptr && std::string_view(reinterpret_cast<const char*>(type)) == "table";
    }
    sqlite3_finalize(statement);
    if (!table)
        return false;
    // Preparing is enough to prove that the four columns exist; the statement is never stepped.
    if (sqlite3_prepare_v2(database, "SELECT owner, title, description, extra FROM Messages LIMIT 0", -1,
                           &statement, nullptr) != SQLITE_OK)
        return false;
    sqlite3_finalize(statement);
    return true;
}
} // namespace

CLWConfigEngine::CLWConfigEngine(const CString& path)
{
    sqlite3* database = nullptr;
    bool ok = sqlite3_open_v2(path, &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    if (ok)
    {
        sqlite3_db_config(database, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(database, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(database, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(database, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        // Caps a single string, blob or row at 1048576 bytes.
        sqlite3_limit(database, SQLITE_LIMIT_LENGTH, 1 << 20);
        sqlite3_limit(database, SQLITE_LIMIT_ATTACHED, 0);
        ok = HasMessagesTable(database);
    }
    if (!ok)
    {
        // SQLite can hand out a handle even when opening fails, so it is closed on this path too;
        // closing a null handle does nothing.
        sqlite3_close(database);
        CodeGenMessage(" Cannot find message handlers database !");
        return;
    }
    m_database = database;
}

CLWConfigEngine::~CLWConfigEngine()
{
    if (m_database != nullptr)
        sqlite3_close(m_database);
}

BOOL CLWConfigEngine::GetRecords(std::vector<CMessageRecord>& records)
{
    records.clear();
    if (m_database == nullptr)
        return FALSE;
    long progress = 0;
    sqlite3_progress_handler(m_database, ProgressPeriod, StopRunaway, &progress);
    sqlite3_stmt* statement = nullptr;
    int status = sqlite3_prepare_v2(m_database, "SELECT owner, title, description, extra FROM Messages ORDER BY rowid",
                                    -1, &statement, nullptr);
    if (status == SQLITE_OK)
    {
        while ((status = sqlite3_step(statement)) == SQLITE_ROW)
            records.push_back({ColumnText(statement, 0), ColumnText(statement, 1), ColumnText(statement, 2),
                               ColumnText(statement, 3)});
    }
    sqlite3_finalize(statement);
    // The handler holds the address of the local counter, so it must be removed before this method
    // returns.
    sqlite3_progress_handler(m_database, 0, nullptr, nullptr);
    // A failed prepare, an interrupt and a read error all end here; rows already collected are
    // dropped so that the caller never sees part of a table.
    if (status != SQLITE_DONE)
    {
        records.clear();
        return FALSE;
    }
    return TRUE;
}
