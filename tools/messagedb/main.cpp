// Builds the message-handler database "CLWConfigDBase.mdb" (an SQLite file
// with the table "Messages") from its text source, one row per line:
// owner, title, description and extra separated by tabs; "#" starts a
// comment line; in a field "\n" is a line break, "\t" a tab, "\\" a backslash.
//
//   qlm_messagedb Messages.tsv CLWConfigDBase.mdb

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{
// Goes through the field once from the left, so an escaped backslash followed by "n" gives a
// backslash and an "n", not a line break.
std::string Unescape(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i)
    {
        // A backslash that ends the field has nothing to escape and is kept as it is.
        if (field[i] != '\\' || i + 1 == field.size())
        {
            out += field[i];
            continue;
        }
        const char next = field[++i];
        // Stepping over the escaped character keeps it from being read as the start of another
        // escape; one other than "n" or "t" stands for itself.
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

// Cuts at the real tabs before unescaping, so an escaped tab stays inside its field. Empty fields
// count: two tabs in a row give an empty one between them.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(Unescape(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

bool Exec(sqlite3* database, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::cerr << "qlm_messagedb: " << (error != nullptr ? error : "error") << "\n";
    // The message was allocated by SQLite and goes back to it; freeing null does nothing.
    sqlite3_free(error);
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: qlm_messagedb Messages.tsv CLWConfigDBase.mdb\n";
        return 2;
    }
    std::ifstream source(argv[1], std::ios::binary);
    if (!source)
    {
        std::cerr << "qlm_messagedb: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<std::vector<std::string>> rows;
    std::string line;
    int number = 0;
    while (std::getline(source, line))
    {
        // Counts comment and blank lines too, so that the number in an error matches the source
        // file.
        ++number;
        // The file is read in binary, so a CRLF line still ends in its carriage return.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() != 4)
        {
            std::cerr << argv[1] << ":" << number << ": four fields expected\n";
            return 1;
        }
        rows.push_back(std::move(fields));
    }

    // Written beside the target and renamed over it: a failed run leaves no half database.
    const std::string target = argv[2];
    const std::string temporary = target + ".new";
    // A file left by an interrupted run would already hold the table and make CREATE TABLE fail.
    std::remove(temporary.c_str());
    sqlite3* database = nullptr;
    bool ok = sqlite3_open_v2(temporary.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
              SQLITE_OK;
    // No rollback journal is needed, as a failed file is deleted whole. One transaction around the
    // rows spares a commit for each.
    ok = ok && Exec(database, "PRAGMA journal_mode = OFF") &&
         Exec(database, "CREATE TABLE Messages (owner TEXT, title TEXT, description TEXT, extra TEXT)") &&
         Exec(database, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(database, "INSERT INTO Messages VALUES (?, ?, ?, ?)", -1, &insert, nullptr) ==
                   SQLITE_OK;
    for (const auto& row : rows)
    {
        if (!ok)
            break;
        // SQLite numbers parameters from 1, the row's fields from 0.
        for (int i = 0; i < 4; ++i)
            sqlite3_bind_text(insert, i + 1, row[std::size_t(i)].c_str(), int(row[std::size_t(i)].size()),
                              SQLITE_TRANSIENT);
        // The statement must be reset before the next row can be bound to it.
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    // Finalized also after a failure, because sqlite3_close refuses a connection with an open
    // statement; a null statement is ignored.
    sqlite3_finalize(insert);
    ok = ok && Exec(database, "COMMIT");
    if (sqlite3_close(database) != SQLITE_OK)
        ok = false;
    // Renamed after the close, when the database is complete; a failure up to here leaves the old
    // target in place.
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
    {
        std::remove(temporary.c_str());
        std::cerr << "qlm_messagedb: cannot write " << target << "\n";
        return 1;
    }
    return 0;
}
