// The stereotype exchange file: the record by hand, round trips, and files
// that are short, lying or foreign.

#include "tests/quilma/kernel/KernelTestSupport.h"
#include "tests/quilma/properties/RecordFontBytes.h"

#include "framework/core/CException.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CDib.h"
#include "quilma/kernel/CModuleGraphicalInfo.h"
#include "quilma/kernel/CRelationGraphicalInfo.h"
#include "quilma/kernel/CStereotypeGraphicalInfo.h"
#include "quilma/kernel/PropertiesRegistration.h"
#include "quilma/kernel/Stereotype.h"

#include <QDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace
{

// Exercises the stereotype manager's Export and Import against a file in a temporary folder. Tests
// either export a list and compare the file's bytes with a hand-built sequence, or write such
// bytes and check what Import makes of them. Import gives back a new list of new stereotypes, or
// null when the content is refused. The fixture installs a handler that collects report texts in
// this global, so a test can tell a silent refusal from a reported failure.
std::vector<std::string> g_reports;
// The handler is installed as a plain function and carries no fixture pointer, so the text goes to
// a global. Returning 0 after storing it keeps the run free of dialogs.
int RecordReport(const char* text, UINT)
{
    g_reports.emplace_back(text);
    return 0;
}

class ExchangeFileTest : public KernelTest
{
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        QLMRegisterPropertiesClasses();
        project = MakeCurrentProject();
        // The process id in the name keeps test processes running side by side out of one
        // another's files, since tear-down removes the whole folder.
        folder = (QDir::tempPath() + "/sei-test-" + QString::number(getpid())).toStdString();
        std::filesystem::create_directories(folder);
        path = folder + "/stereotypes.sei";
        // The global outlives the fixture, so reports from an earlier test must go before this one
        // counts its own.
        g_reports.clear();
        previous = AfxSetExceptionReportHandler(RecordReport);
    }
    void TearDown() override
    {
        AfxSetExceptionReportHandler(previous);
        std::filesystem::remove_all(folder);
        KernelTest::TearDown();
    }
    std::vector<BYTE> ReadFile() const
    {
        std::ifstream in(path, std::ios::binary);
        // istreambuf_iterator takes raw characters without skipping whitespace, which binary data
        // needs. A file that cannot be opened yields an empty vector, so a comparison with
        // expected bytes fails rather than crashes.
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
    }
    void WriteFile(const std::vector<BYTE>& bytes) const
    {
        // Opening this way truncates the file, so a shorter case leaves no tail of a longer one.
        // The stream closes when the method returns, before Import opens the path.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Imports the bytes; the list, owned by the test.
    std::unique_ptr<CObList> Import(const std::vector<BYTE>& bytes)
    {
        WriteFile(bytes);
        return std::unique_ptr<CObList>(StereotypeManager::GetInstance()->Import(path.c_str()));
    }
    Stereotype* ModuleStereotype(const char* name)
    {
        auto* s = new Stereotype(nullptr);
        s->SetKind(1);
        s->SetName(name);
        s->CreateGraphicalInfo(1);
        return s;
    }

    QLMProject* project = nullptr;
    std::string folder;
    std::string path;
    AfxExceptionReportHandler previous = nullptr;
};

void AddText(Bytes& b, const std::string& text)
{
    b.u32(std::uint32_t(text.size()));
    for (char c : text)
        b.u8(BYTE(c));
}

// The record of a module stereotype: label, name, "<none>", an empty icon,
// its module record.
void AddModuleRecord(Bytes& b, const char* name)
{
    // The second word is the kind, 1 for a module. The third says that a label follows, here its
    // colour 0x0000FF and its font; with 0 there, the name would come next.
    b.u32(0).u32(1).u32(1).u32(0x0000FF);
    AddFont(b, -10);
    AddText(b, name);
    AddText(b, "<none>");
    b.u32(1).u32(0); // icon without image
    // The leading 1 announces the kind's own record. Its fields are those of a default module
    // record, ending with the stereotype colour 100 and the two fonts, but without the version
    // word its archive form has.
    b.u32(1).u32(0).u32(0xFFFFFF).u32(0).u32(0).u32(100);
    AddFont(b, -12);
    AddFont(b, -10);
    b.u32(0);
}

TEST_F(ExchangeFileTest, AModuleStereotypeTakesTwoHundredFortySevenBytes)
{
    CObList list;
    list.AddTail(ModuleStereotype("M"));
    list.AddTail(ModuleStereotype("N"));
    StereotypeManager::GetInstance()->Export(path.c_str(), &list);
    Bytes expected;
    // The header is two words, the version and the number of records: 8 bytes before the first
    // record.
    expected.u32(1).u32(2);
    AddModuleRecord(expected, "M");
    // 247 is 67 + 3 * 60: sixteen bytes up to the label font, 5 and 10 for the texts, 8 for the
    // icon, 24 for the module values, 4 at the end, and three fonts of 60 bytes. A longer name
    // makes the record longer by as many bytes.
    EXPECT_EQ(expected.data.size(), 8u + 247u);
    AddModuleRecord(expected, "N");
    EXPECT_EQ(ReadFile(), expected.data);
    // Written beside the file and renamed: nothing else is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    EXPECT_EQ(list.GetCount(), 2);
}

// Three kinds go out: one with a class record, and kinds 5 and 6 for which the test creates no
// record itself. Selected attributes are checked after reading, and a second export then covers
// the rest.
TEST_F(ExchangeFileTest, ExportedStereotypesReadBackAsNewOnesOfTheImportingProject)
{
    QLMModule* module = project->GetRootModule();
    auto* local = new Stereotype(module);
    local->SetKind(2);
    local->SetLocal(TRUE);
    local->SetName("entity");
    local->SetDescription("persistent");
    local->CreateGraphicalInfo(2);
    local->SetPredefined(TRUE);
    auto* assocClass = new Stereotype(nullptr);
    assocClass->SetKind(5);
    assocClass->SetName("link");
    CObList list;
    list.AddTail(local);
    list.AddTail(assocClass);
    auto* constraint = new Stereotype(nullptr);
    constraint->SetKind(6);
    constraint->SetName("rule");
    list.AddTail(constraint);
    StereotypeManager::GetInstance()->Export(path.c_str(), &list);
    const std::vector<BYTE> written = ReadFile();

    std::unique_ptr<CObList> read(StereotypeManager::GetInstance()->Import(path.c_str()));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetCount(), 3);
    auto* first = static_cast<Stereotype*>(read->GetHead());
    EXPECT_NE(first, local);
    EXPECT_EQ(first->GetName(), CString("entity"));
    EXPECT_EQ(first->GetDescription(), CString("persistent"));
    EXPECT_TRUE(first->IsLocal());
    EXPECT_TRUE(first->IsPredefined());
    EXPECT_EQ(first->GetOwner(), project); // the domain is not stored
    ASSERT_NE(first->GetGraphicalInfo(), nullptr);
    EXPECT_EQ(first->GetGraphicalInfo()->GetRuntimeClass(), RUNTIME_CLASS(CClassGraphicalInfo));
    EXPECT_EQ(StereotypeManager::GetInstance()->GetStereotypes().GetCount(), 0); // added nowhere

    CObList again;
    // The second list receives pointers to the same stereotypes that the first still holds;
    // nothing is cloned. GetNext returns the element and advances the position.
    for (POSITION pos = read->GetHeadPosition(); pos != nullptr;)
        again.AddTail(read->GetNext(pos));
    StereotypeManager::GetInstance()->Export(path.c_str(), &again);
    // Equal bytes after reading and writing again show that the values in the file survive the
    // trip, including those with no assertion above.
    EXPECT_EQ(ReadFile(), written);
}

TEST_F(ExchangeFileTest, KindsFiveAndSixReadTheirRelationRecord)
{
    Bytes b;
    b.u32(1).u32(2);
    for (std::uint32_t kind : {5u, 6u})
    {
        b.u32(0).u32(kind).u32(0); // no label
        AddText(b, "r");
        AddText(b, "");
        b.u32(0);                         // no icon
        // The first 1 says that a relation record follows; then come its visible flag and its line
        // colour.
        b.u32(1).u32(1).u32(0x00FF00);    // relation record
        b.u32(0);
    }
    std::unique_ptr<CObList> read = Import(b.data);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetCount(), 2);
    for (POSITION pos = read->GetHeadPosition(); pos != nullptr;)
    {
        auto* s = static_cast<Stereotype*>(read->GetNext(pos));
        auto* record = dynamic_cast<CRelationGraphicalInfo*>(s->GetGraphicalInfo());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetLineColor(), 0x00FF00);
        // Without label or icon the defaults stay.
        ASSERT_NE(s->GetLabelInfo(), nullptr);
        EXPECT_EQ(s->GetLabelInfo()->GetColor(), 0x0000FF);
        ASSERT_NE(s->GetIcon(), nullptr);
        EXPECT_FALSE(s->GetIcon()->GetHandle());
    }
}

TEST_F(ExchangeFileTest, HeadersAndBrokenRecordsAnswerAsTheyShould)
{
    Bytes one;
    one.u32(7).u32(1);
    AddModuleRecord(one, "M");
    std::unique_ptr<CObList> read = Import(one.data);
    ASSERT_NE(read, nullptr); // version 7 reads like 1
    EXPECT_EQ(read->GetCount(), 1);

    Bytes none;
    // A count of zero is answered with null, not with an empty list, so callers have one test for
    // "nothing imported".
    none.u32(1).u32(0);
    EXPECT_EQ(Import(none.data), nullptr);
    // A count with its top bit set is no count a file was written with: refused.
    Bytes negative;
    negative.u32(1).u32(0x80000000u);
    EXPECT_EQ(Import(negative.data), nullptr);

    // Taken while the stereotype of the version 7 file is still counted, so the comparison below
    // sees just what the oversized count causes.
    const std::size_t owned = GarbageCollector::GetInstance()->GetOwnedCount();
    Bytes huge;
    // The largest positive 32-bit count, followed by a single record. Import has to refuse it
    // before it creates a stereotype, or the owned count would rise.
    huge.u32(1).u32(0x7FFFFFFF);
    AddModuleRecord(huge, "M");
    EXPECT_EQ(Import(huge.data), nullptr);
    EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), owned); // nothing was made

    std::vector<BYTE> truncated = one.data;
    // The 255 bytes shrink to 252, which leaves one byte of the last word. Everything before it is
    // whole, so the refusal comes at the very end of the record.
    truncated.resize(truncated.size() - 3);
    EXPECT_EQ(Import(truncated), nullptr);
    EXPECT_EQ(Import({1, 0, 0}), nullptr);

    // Builds a file of one record without label or icon. With kindRecord set, the flag becomes 1
    // and two more words follow, as many as a relation record has.
    const auto withName = [](const std::string& name, std::uint32_t kind, bool kindRecord) {
        Bytes b;
        b.u32(1).u32(1).u32(0).u32(kind).u32(0);
        AddText(b, name);
        AddText(b, "");
        b.u32(0).u32(kindRecord ? 1 : 0);
        if (kindRecord)
            b.u32(1).u32(0);
        b.u32(0);
        return b.data;
    };
    // 255 characters is the longest name accepted; the next line reads exactly that length back,
    // so both sides of the limit are covered.
    EXPECT_EQ(Import(withName(std::string(256, 'x'), 1, false)), nullptr);
    read = Import(withName(std::string(255, 'x'), 1, false));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<Stereotype*>(read->GetHead())->GetName().GetLength(), 255);
    // These kinds are refused when the file claims a record for them. Kind 9 without one is
    // accepted below, so it is the claimed record that makes the difference, not the kind.
    for (std::uint32_t kind : {8u, 9u, 13u, 42u, 0xFFFFFFFFu})
        EXPECT_EQ(Import(withName("k", kind, true)), nullptr) << kind;
    EXPECT_NE(Import(withName("k", 9, false)), nullptr);
    EXPECT_EQ(StereotypeManager::GetInstance()->GetStereotypes().GetCount(), 0);
    // Refusing bad content is silent: none of the imports above reached the report handler.
    EXPECT_TRUE(g_reports.empty());

    // A file that cannot be opened is reported.
    EXPECT_EQ(StereotypeManager::GetInstance()->Import((folder + "/missing.sei").c_str()), nullptr);
    EXPECT_EQ(g_reports.size(), 1u);
    CObList list;
    // The missing parent folders make writing fail. Export returns nothing to check, so the second
    // report is the sign of the failure.
    StereotypeManager::GetInstance()->Export((folder + "/no/such/folder.sei").c_str(), &list);
    EXPECT_EQ(g_reports.size(), 2u);
}

} // namespace
