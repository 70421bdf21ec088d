// A code file lists its name in the project's files tree under its owner:
// before it opens, even when the open fails, and only when asked to.
#include "KernelTestSupport.h"

#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMStdioFile.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Which list each report went to, with its owner.
class ReportingApplication : public RecordingApplication
{
public:
    void ReportHeaderFile(const CString& fileName, QLMProjectEntity* owner) override
    {
        reports.push_back({"header", fileName.GetString(), owner});
    }
    void ReportSourceFile(const CString& fileName, QLMProjectEntity* owner) override
    {
        reports.push_back({"source", fileName.GetString(), owner});
    }
    struct Report
    {
        std::string list;
        std::string name;
        QLMProjectEntity* owner;
        // Compares both strings by content and the owner by address, so a report matches only when
        // it carries the very same entity object.
        bool operator==(const Report&) const = default;
    };
    std::vector<Report> reports;
};

class StdioFileTest : public KernelTest
{
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        kernel->SetApplication(&reporting);
        // The process id keeps test runs going on at the same time out of each other's folder;
        // remove_all then clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("quilma-stdio-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // Old.cpp before a test opens it.
        std::ofstream(dir / "Old.cpp") << "int a;\n";
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        KernelTest::TearDown();
    }
    ReportingApplication reporting;
    QLMSimpleClass sensor{"Sensor"};
    fs::path dir;
};

TEST_F(StdioFileTest, ReportsBeforeOpeningWhenAskedAndOpensAsATextFile)
{
    const UINT create = CFile::modeCreate | CFile::modeWrite | CFile::typeText;
    // Without modeCreate this mode needs a file that already exists, which is why SetUp writes
    // Old.cpp.
    const UINT update = CFile::modeReadWrite | CFile::modeNoTruncate | CFile::typeText;
    const struct
    {
        const char* name;
        BOOL header;
        const char* file; // under the test folder
        UINT flags;
        BOOL report;
        BOOL opens;
        const char* list; // where the name is reported; null: nowhere
    } rows[] = {
        {"a generated header", TRUE, "Sensor.h", create, TRUE, TRUE, "header"},
        {"a generated source", FALSE, "Sensor.cpp", create, TRUE, TRUE, "source"},
        {"a header that cannot be created", TRUE, "missing/Sensor.h", create, TRUE, FALSE, "header"},
        {"an existing file updated", FALSE, "Old.cpp", update, FALSE, TRUE, nullptr},
        {"a missing file read", FALSE, "Gone.cpp", CFile::modeRead | CFile::typeText, FALSE, FALSE, nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The recorder outlives the row, so it is emptied here; otherwise reports of earlier rows
        // would count against this one.
        reporting.reports.clear();
        const std::string path = (dir / row.file).string();
        QLMStdioFile file(&sensor, row.header);
        CFileException error;
        EXPECT_EQ(file.Open(path.c_str(), row.flags, &error, row.report), row.opens);
        // The exception has to agree with the return value: a cause is set exactly when the open
        // fails. The row for missing/Sensor.h fails because modeCreate makes a file but not the
        // folder above it.
        EXPECT_EQ(error.m_cause != CFileException::none, !row.opens);
        std::vector<ReportingApplication::Report> expected;
        if (row.list != nullptr)
            expected.push_back({row.list, path, &sensor});
        EXPECT_EQ(reporting.reports, expected);
    }
}

TEST_F(StdioFileTest, WritesLinesThatReadBackAndReportsWithoutOpening)
{
    const std::string path = (dir / "Sensor.h").string();
    {
        QLMStdioFile file(&sensor, TRUE);
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText, nullptr, TRUE));
        file.WriteString("class Sensor\n{\n};\n");
    }
    QLMStdioFile file(&sensor, TRUE);
    // The report argument is left out here and nothing is recorded. The two reports counted at the
    // end are therefore the write above and the explicit Report call below.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeText));
    CString line;
    std::vector<std::string> lines;
    // ReadString drops the line end, so the three lines come back without "\n", and it returns
    // false at the end of the file.
    while (file.ReadString(line))
        lines.emplace_back(line.GetString());
    EXPECT_EQ(lines, (std::vector<std::string>{"class Sensor", "{", "};"}));

    QLMStdioFile(&sensor, FALSE).Report("Never/Opened.cpp");
    ASSERT_EQ(reporting.reports.size(), 2u);
    EXPECT_EQ(reporting.reports[1], (ReportingApplication::Report{"source", "Never/Opened.cpp", &sensor}));
}

// The path comes back unchanged for share, Unix, drive and relative forms alike: no slash is
// turned and no prefix is added.
TEST(NetworkPath, IsThePathItself)
{
    for (const char* path : {"\\\\server\\share\\a.cpp", "/home/me/a.cpp", "C:/work/a.cpp", "a.cpp", ""})
        EXPECT_STREQ(ToNetworkPath(path).GetString(), path);
}

} // namespace
