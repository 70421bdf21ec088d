#pragma once
// The reader of the message-handler database "CLWConfigDBase.mdb": an SQLite
// file holding the table "Messages" with the four text columns owner, title,
// description and extra, read in row order. The file comes from outside the
// program: it is opened read-only and defensively, its schema is not trusted,
// and anything that is not such a table is refused.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <vector>

struct sqlite3;

struct CMessageRecord
{
    CString owner;
    CString title;
    CString description;
    CString extra;
};

class CLWConfigEngine
{
public:
    // Opens the database; on failure shows " Cannot find message handlers
    // database !" and stays closed.
    explicit CLWConfigEngine(const CString& path);
    virtual ~CLWConfigEngine();

    CLWConfigEngine(const CLWConfigEngine&) = delete;
    CLWConfigEngine& operator=(const CLWConfigEngine&) = delete;

    BOOL IsOpen() const { return m_database != nullptr; }
    // Every row in table order; NULL reads as "", values are cut at 255
    // bytes. A read that fails part way answers FALSE and no records.
    BOOL GetRecords(std::vector<CMessageRecord>& records);

    static constexpr int FieldSize = 255;

private:
    sqlite3* m_database = nullptr;
};
