// The class-wizard engine's record inside the project file.

#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "quilma/codegen/CLWManager.h"
#include "tests/quilma/kernel/KernelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// An attached engine: file name, path, library path, linked, scenario, class
// diagram, control messages, window messages, then the control kinds.
Bytes AttachedRecord()
{
    // Strings and numbers follow one another without tags, so their order is the format. The two
    // message maps have 16-bit counts, the list of control kinds a 32-bit one.
    Bytes b;
    b.str("app.clw").str("/vc/app/").str("/lib/MFC/MFC.prj").u32(1).u32(0x12).u32(0x13);
    b.u16(1).str("BN_CLICKED").str("Clicked");
    b.u16(1).str("WM_PAINT").str("Paint|void OnPaint()|body");
    b.u32(2);
    // Each kind is stored as its array of notifications, with a 16-bit count, followed by the
    // kind's name.
    b.u16(1).str("BN_CLICKED").str("PUSHBUTTON");
    b.u16(2).str("EN_CHANGE").str("EN_KILLFOCUS").str("EDITTEXT");
    return b;
}

// The engine is shared by the whole process, so it is destroyed after each test to keep one record
// out of the next.
class CLWManagerTest : public ::testing::Test
{
protected:
    void TearDown() override { CLWManager::DestroyInstance(); }

    static std::vector<BYTE> Store(CLWManager* engine)
    {
        CMemFile file;
        {
            // The archive buffers its output; it is closed before the file's memory is read, or
            // the last bytes could be missing.
            CArchive ar(&file, CArchive::store);
            engine->Serialize(ar);
            ar.Close();
        }
        return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
    }
    static void Load(CLWManager* engine, std::vector<BYTE> bytes)
    {
        // The file works directly on the vector's memory, which is why the bytes are taken by
        // value and live until the function ends.
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        engine->Serialize(ar);
        // Bytes left over would mean that the reader and the record disagree about the layout.
        EXPECT_TRUE(ar.IsBufferEmpty());
        ar.Close();
    }
};

TEST_F(CLWManagerTest, AnEmptyEngineWritesAnEmptyRecord)
{
    Bytes empty;
    // Even an empty engine writes each field: three empty strings, three zeros, two 16-bit counts
    // and the 32-bit count of kinds.
    empty.str("").str("").str("").u32(0).u32(0).u32(0).u16(0).u16(0).u32(0);
    EXPECT_EQ(Store(CLWManager::GetInstance()), empty.data);
    EXPECT_FALSE(CLWManager::GetInstance()->IsProjectAttached());
}

TEST_F(CLWManagerTest, TheRecordIsReadAndWrittenAsStored)
{
    CLWManager* engine = CLWManager::GetInstance();
    Load(engine, AttachedRecord().data);
    EXPECT_TRUE(engine->IsProjectAttached());
    EXPECT_EQ(engine->GetClwFileName(), CString("app.clw"));
    EXPECT_EQ(engine->GetClwPath(), CString("/vc/app/"));
    EXPECT_EQ(engine->GetFrameworkLibraryPath(), CString("/lib/MFC/MFC.prj"));
    EXPECT_EQ(engine->GetLibraryLinked(), 1);
    EXPECT_EQ(engine->GetScenarioId(), 0x12u);
    EXPECT_EQ(engine->GetClassDiagramId(), 0x13u);
    CStringArray* edits = engine->GetMessagesOfControlKind("EDITTEXT");
    ASSERT_NE(edits, nullptr);
    EXPECT_EQ(edits->GetSize(), 2);
    EXPECT_EQ(engine->GetMessagesOfControlKind("LISTBOX"), nullptr);
    // Comparing the bytes also covers what the getters above do not, such as the descriptions and
    // the order of the kinds.
    EXPECT_EQ(Store(engine), AttachedRecord().data);
}

TEST_F(CLWManagerTest, ARecordWithoutAProjectKeepsTheScalarsAndMergesTheMaps)
{
    CLWManager* engine = CLWManager::GetInstance();
    Load(engine, AttachedRecord().data);
    Bytes detached;
    // The empty file name and path mark a record without a project. Its library path and the
    // numbers 7 and 8 must still be read past to reach the maps, but are not taken over.
    detached.str("").str("").str("/other/MFC.prj").u32(0).u32(7).u32(8);
    detached.u16(1).str("BN_CLICKED").str("Pressed");
    // An empty map in the record does not clear the engine's: WM_PAINT from the first load is
    // still counted below.
    detached.u16(0);
    detached.u32(1).u16(1).str("EN_UPDATE").str("EDITTEXT");
    Load(engine, detached.data);
    EXPECT_EQ(engine->GetClwFileName(), CString("app.clw"));
    EXPECT_EQ(engine->GetFrameworkLibraryPath(), CString("/lib/MFC/MFC.prj"));
    EXPECT_EQ(engine->GetScenarioId(), 0x12u);
    CString description;
    ASSERT_TRUE(engine->GetControlMessageMap()->Lookup("BN_CLICKED", description));
    EXPECT_EQ(description, CString("Pressed"));
    EXPECT_EQ(engine->GetWindowMessageMap()->GetCount(), 1);
    ASSERT_NE(engine->GetMessagesOfControlKind("EDITTEXT"), nullptr);
    // The kind's two earlier notifications are replaced, not extended, which would give 3.
    EXPECT_EQ(engine->GetMessagesOfControlKind("EDITTEXT")->GetSize(), 1); // a new array for the kind
    ASSERT_NE(engine->GetMessagesOfControlKind("PUSHBUTTON"), nullptr);
}

TEST_F(CLWManagerTest, ATruncatedRecordFailsWithoutLeaks)
{
    const std::vector<BYTE> full = AttachedRecord().data;
    // Cuts the record at each length from 0 to one byte short. The record ends with a string, so
    // even the longest cut lacks a needed byte and must throw.
    for (std::size_t length = 0; length < full.size(); ++length)
    {
        std::vector<BYTE> cut(full.begin(), full.begin() + std::ptrdiff_t(length));
        CMemFile file(cut.data(), UINT(cut.size()));
        CArchive ar(&file, CArchive::load);
        bool failed = false;
        try
        {
            CLWManager::GetInstance()->Serialize(ar);
        }
        catch (CArchiveException&)
        {
            failed = true;
        }
        EXPECT_TRUE(failed) << length;
        // After a failed load the archive is given up with Abort, which closes it without
        // throwing.
        ar.Abort();
        // Frees what the failed load left behind, so the next length starts with a new engine.
        CLWManager::DestroyInstance();
    }
}

} // namespace
