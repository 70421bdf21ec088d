// What the analyser makes of its fixture tree (the real front end, method
// bodies attached), handed over as a browse file and imported.

#include "ImportTestSupport.h"

#include "tests/vexalor/engine/AnalyserFakes.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/engine/TempFileName.h"
#include "vexalor/engine/VxlVcProject.h"

#include <filesystem>
#include <unistd.h>
#include "tests/TestPaths.h"

namespace
{
namespace fs = std::filesystem;

// Runs the analyser over a copy of its fixture sources, saves the result as a browse file, reads
// that file back and imports it, then compares the whole project and the calls made to the windows
// with expected lists. The work is done in a temporary folder, with the sources in one subfolder
// and the analyser's files in another. The node registry is reset before the analysis and again
// before the reading, so the two halves meet in the file on disk.
class AnalyserFixtureTest : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders; a folder left by an earlier process with the same id is removed first.
        root = fs::temp_directory_path() / ("import-fixture-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "tmp");
        fs::copy(fs::path(QlmSourceDir()) / "tests/vexalor/engine/data/tree", root / "src",
                 fs::copy_options::recursive);
        SetAnalysisTempFolder((root / "tmp").string());
        // Set after the base class's SetUp, so that this choice of reader is the one in force
        // during the test.
        SetBodyReader(nullptr); // the fixture's own files
    }
    void TearDown() override
    {
        SetAnalysisTempFolder("");
        // Puts back the priority setting that the test switches off; it is static and would carry
        // over to later tests.
        CAnalysisThread::SetLowerPriority(true);
        fs::remove_all(root);
        ImportTest::TearDown();
    }
    fs::path root;
};

TEST_F(AnalyserFixtureTest, TheAnalysedTreeImportsWithBodies)
{
    const std::string hand = (root / "tmp" / "vxl~1~.tmp").string();
    {
        // The block ends the life of the project, the thread and the fakes before the registry is
        // reset for the reading.
        ResetNodeRegistry();
        RegisterAnalyserNodes();
        CAnalysisThread::SetLowerPriority(false);
        VxlProject project;
        auto* module = new VxlPrivModule;
        project.AppendChild(module);
        const std::string source = (root / "src" / "shapes.cpp").string();
        module->SetString(module->m_name, source.c_str());
        FakeApp app;
        FakeHost host(module);
        CAnalysisThread thread(app, host, source, "", "", 1, module);
        ASSERT_TRUE(thread.Start());
        // The analysis fills the module on its own thread, so the module may be written only after
        // the join.
        thread.Join();
        VxlOptions |= VXL_O_ALLCHILDREN;
        module->WriteFile(hand.c_str());
    }
    ResetNodeRegistry();
    VxlNode* tree = nullptr;
    // A result of 0 means the file was read; the tree then belongs to the test, which deletes it
    // after the import. The listing is made after that, so it must not depend on the tree's nodes.
    ASSERT_EQ(ReadBrowseFile(hand.c_str(), tree), 0);
    ImportBrowseTree(tree);
    delete tree;
    std::vector<std::string> listing;
    const std::string src = (root / "src").string();
    for (std::string line : Listing(Project()))
    {
        // Replaces the temporary path, which differs from run to run, by a fixed mark. The loop
        // ends because the mark does not contain the path.
        for (size_t at = line.find(src); at != std::string::npos; at = line.find(src))
            line.replace(at, src.size(), "<src>");
        listing.push_back(line);
    }
    // Pair<int,int> is a second node of the template Pair; the body of GetWnd lies in a header.
    const std::vector<std::string> expected = {
        "module ReferredClasses",
        "  class CWnd",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "module Module1",
        "  class CRange header <src>/util.h",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "    method contains(v:Integer, r:CRange& const):Boolean public body[\n    return &r != nullptr && v > 0;\n] at 207..243 in <src>/util.cpp",
        "  class CUtil header <src>/shapes.h",
        "    attribute m_value:T public",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "    method get():T public",
        "  class CBase \"The root of all shapes.\" header <src>/shapes.h",
        "    attribute s_count:Integer protected static",
        "    constructor ():Undefined public body[\r\n] at 59..61 in <src>/shapes.cpp",
        "    destructor ~():Undefined public body[] at 83..83 in <src>/shapes.cpp",
        "    method area(scale:Integer):Integer const public virtual",
        "  class CShape header <src>/shapes.h",
        "    attribute m_pWnd:CWnd* private",
        "    attribute m_points:Integer private",
        "    constructor ():Undefined public",
        "    constructor (a:Integer, pParent:CWnd*):Undefined public body[\r\n    m_points[0] = a;\r\n] at 216..240 in <src>/shapes.cpp",
        "    destructor ~():Undefined public",
        "    method operator =(other:CShape& const):CShape& public",
        "    method area(scale:Integer):Integer public body[\r\n    return scale * 2;\r\n] at 124..149 in <src>/shapes.cpp",
        "    method getWnd():CWnd* public",
        "    method move(dx:Integer, dy:Integer):Void public body[\r\n] at 297..299 in <src>/shapes.cpp",
        "  class Pair header <src>/shapes.h",
        "    attribute first:K public",
        "    attribute second:V public",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "  class Point header <src>/shapes.h",
        "    attribute x:Integer public",
        "    attribute y:Integer* public",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "  instantiation CUtil[Integer]",
        "  QLMInheritance I_CShape_CBase",
        "  QLMGenericDerivation ",
        "  QLMInheritance I_CShape_CUtil",
        "use Use_Module1_ReferredClasses",
    };
    // The positions of a body count bytes between the braces, the end excluded and carriage
    // returns included: the body of area is 2 + 4 + 17 + 2 = 25 bytes, which is 124..149, and the
    // empty destructor body is 83..83.
    EXPECT_EQ(listing, expected);
    // Diagrams are made in the order of the modules in the listing, the placeholders' module
    // first; arranging and the new layout come once, after the last of them.
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"parent MainModule", "diagram ReferredClasses",
                                                       "hide six groups ReferredClasses", "parent MainModule",
                                                       "diagram Module1", "hide six groups Module1", "arrange all",
                                                       "relayout ReferredClasses Module1"}));
}
} // namespace
