// The class diagrams the library tool ships beside "UMLPredefinedTypes.prj".

#include "DiagramTestSupport.h"

#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/LibraryDiagramWriter.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTDerivation.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include "tests/TestPaths.h"

namespace fs = std::filesystem;

namespace
{
std::vector<BYTE> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test gets an empty folder and a kernel with the predefined types already built, whose
// module ids the writer is given. ReadAll yields no bytes for a file that cannot be opened, so a
// missing diagram shows up as a difference in bytes.
class LibraryDiagramTest : public DiagramTest
{
protected:
    void SetUp() override
    {
        DiagramTest::SetUp();
        folder = fs::path(QlmBinaryDir()) / "teststore" / "library_diagrams";
        // Files left by an earlier run would spoil the checks on what exists, so the folder is
        // emptied first.
        fs::remove_all(folder);
        fs::create_directories(folder);
        kernel = std::make_unique<QLMKernelInterface>();
        builder = std::make_unique<PredefinedTypesBuilder>(*kernel);
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_NE(builder->Build(), 0u);
    }
    void TearDown() override
    {
        // The builder was made on the kernel, so it goes first; the base fixture is taken down
        // last.
        builder.reset();
        kernel.reset();
        DiagramTest::TearDown();
    }
    // How many objects of each class the diagram file holds.
    std::map<std::string, int> Census(CClassDiagDoc& doc)
    {
        std::map<std::string, int> census;
        // The key is the object's own class name, not a base's: a COMTInstantiatedClass is never
        // counted as a COMTClass.
        for (CObiectGrafic* object : doc.GetObjectArray())
            ++census[object->GetRuntimeClass()->m_lpszClassName];
        return census;
    }

    fs::path folder;
    std::unique_ptr<QLMKernelInterface> kernel;
    std::unique_ptr<PredefinedTypesBuilder> builder;
};
} // namespace

TEST_F(LibraryDiagramTest, EachModuleGetsItsClassDiagramAsTheToolShipsIt)
{
    struct Case
    {
        const char* file;
        QLMKERNELID module;
        // The whole map is compared, so an object of an unlisted class fails as surely as a wrong
        // number. The first diagram must hold 11 objects, the second 13.
        std::map<std::string, int> census;
    } cases[] = {
        {"BasicTypes.der", builder->GetBasicTypesModule(),
         {{"COMTClass", 9}, {"COMTAssociation", 1}, {"CRelText", 1}}},
        {"CollectionTypes.der", builder->GetCollectionTypesModule(),
         {{"COMTTemplateClass", 4},
          {"COMTInstantiatedClass", 3},
          {"COMTGeneralization", 3},
          {"COMTDerivation", 3}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const fs::path path = folder / c.file;
        ASSERT_TRUE(LibraryDiagramWriter::WriteClassDiagram(c.module, path.c_str()));
        // A successful write must leave no temporary file beside the diagram.
        EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
        const std::vector<BYTE> written = ReadAll(path);

        // A fresh document is filled from the bytes on disk, so the checks below judge what the
        // file holds, not what the writer had in memory.
        CClassDiagDoc doc;
        ASSERT_EQ(Load(doc, written), "");
        EXPECT_EQ(doc.GetElementId(), c.module);
        EXPECT_EQ(doc.GetKindCode(), "CD");
        EXPECT_EQ(Census(doc), c.census);
        // Laid out: no two boxes on one place.
        for (CObiectGrafic* a : doc.GetObjectArray())
            for (CObiectGrafic* b : doc.GetObjectArray())
            {
                // Lines are passed over, as only CNod objects count as boxes. The test is for
                // identical rectangles; boxes that merely overlap do not fail it.
                if (a != b && dynamic_cast<CNod*>(a) != nullptr && dynamic_cast<CNod*>(b) != nullptr)
                {
                    EXPECT_NE(a->GetRect(), b->GetRect());
                }
            }
        // Read back it writes the same bytes, and so does the tool each time.
        EXPECT_EQ(Store(doc), written);
        // The second write goes over the existing file, so it also shows that an old diagram can
        // be replaced.
        ASSERT_TRUE(LibraryDiagramWriter::WriteClassDiagram(c.module, path.c_str()));
        EXPECT_EQ(ReadAll(path), written);
        // The shipped copy lies in the build folder and must have been produced before this test
        // runs.
        EXPECT_EQ(ReadAll(fs::path(QlmBinaryDir()) / "data/Libraries/UMLPredefinedTypes" / c.file), written);
    }
}

TEST_F(LibraryDiagramTest, AFileThatCannotBeWrittenLeavesTheOldOne)
{
    // The folder does not exist: nothing is written.
    const fs::path missing = folder / "missing" / "BasicTypes.der";
    EXPECT_FALSE(LibraryDiagramWriter::WriteClassDiagram(builder->GetBasicTypesModule(), missing.c_str()));
    // The writer must not create the missing folder on its own.
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    // No module: the old file stays as it was.
    const fs::path path = folder / "BasicTypes.der";
    // The temporary stream is closed at the end of this statement, so the old text is on disk
    // before the writer is called.
    std::ofstream(path) << "old";
    EXPECT_FALSE(LibraryDiagramWriter::WriteClassDiagram(0, path.c_str()));
    EXPECT_EQ(ReadAll(path), std::vector<BYTE>({'o', 'l', 'd'}));
}
