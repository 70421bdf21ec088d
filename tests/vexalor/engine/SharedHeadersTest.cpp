// Modules of one project that include the same headers, analysed one after
// the other through the real front end: each keeps the classes the others do
// not hold yet, in whichever order they are analysed.
#include "vexalor/engine/AnalysisThread.h"

#include "tests/TestPaths.h"
#include "tests/vexalor/engine/AnalyserFakes.h"
#include "vexalor/engine/TempFileName.h"
#include "vexalor/engine/VxlVcProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each class of the module's subtree by its scopes' names and its own, "lib::detail::Node".
std::set<std::string> Classes(VxlNode* module)
{
    std::set<std::string> out;
    for (VxlNode* n = module->GetNextInTree(module); n != nullptr; n = module->GetNextInTree(n)) {
        if (n->GetKind() != VXL_K_CLASS)
            continue;
        std::string path = n->GetName() ? n->GetName() : "";
        for (VxlNode* p = n->GetParent(); p != nullptr && p != module; p = p->GetParent())
            path = std::string(p->GetName() ? p->GetName() : "") + "::" + path;
        out.insert(path);
    }
    return out;
}

std::set<std::string> Without(const std::set<std::string>& all, const std::set<std::string>& held)
{
    std::set<std::string> out;
    std::set_difference(all.begin(), all.end(), held.begin(), held.end(), std::inserter(out, out.end()));
    return out;
}

class SharedHeaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetNodeRegistry();
        RegisterAnalyserNodes();
        CAnalysisThread::SetLowerPriority(false);
        m_temp = fs::temp_directory_path() / ("shared-" + std::to_string(getpid()));
        fs::create_directories(m_temp);
        SetAnalysisTempFolder(m_temp.string());
    }
    void TearDown() override
    {
        CAnalysisThread::SetLowerPriority(true);
        SetAnalysisTempFolder("");
        fs::remove_all(m_temp);
        ResetNodeRegistry();
    }

    static std::string Fixture(const char* name)
    {
        return (fs::path(QlmTestDataDir()) / "shared" / name).string();
    }
    static VxlNode* AddModule(VxlProject& project, const std::string& path)
    {
        VxlNode* module = project.AppendChild(new VxlPrivModule);
        module->SetString(module->m_name, path.c_str());
        return module;
    }
    // Analyse Module on the module: parse, load, link with the project's other modules.
    static void Analyse(VxlNode* module)
    {
        FakeApp app;
        app.bodies = false;
        FakeHost host(module);
        CAnalysisThread thread(app, host, module->GetName(), "", "", 1, module);
        ASSERT_TRUE(thread.Start());
        thread.Join();
        ASSERT_EQ(host.loads, std::vector<int>{ANALYSIS_LOADED}) << module->GetName();
    }
    // The classes the analysis of the file alone, in a project of its own, finds.
    static std::set<std::string> Alone(const std::string& path)
    {
        VxlProject project;
        VxlNode* module = AddModule(project, path);
        Analyse(module);
        return Classes(module);
    }

    fs::path m_temp;
};

TEST_F(SharedHeaders, EachModuleKeepsTheClassesTheOthersDoNotHold)
{
    struct Row {
        const char* first;
        const char* second;
        std::set<std::string> secondOwn;   // what the second module shows after both
    };
    const Row rows[] = {
        {"one.h", "two.h", {"lib::Two", "other::Three"}},
        {"two.h", "one.h", {"lib::One", "lib::detail::OneHelper"}},
        // three.h includes one.h whole.
        {"one.h", "three.h", {"lib::Four", "lib::detail::FourHelper"}},
        {"three.h", "one.h", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.first) + " then " + r.second);
        const std::set<std::string> first = Alone(Fixture(r.first));
        const std::set<std::string> second = Alone(Fixture(r.second));
        ASSERT_TRUE(first.count("lib::Common") && first.count("lib::detail::Node") && first.count("Global"));

        VxlProject project;
        VxlNode* one = AddModule(project, Fixture(r.first));
        VxlNode* two = AddModule(project, Fixture(r.second));
        Analyse(one);
        Analyse(two);
        EXPECT_EQ(Classes(one), first);
        EXPECT_EQ(Classes(two), Without(second, first));
        EXPECT_EQ(Classes(two), r.secondOwn);
    }
}

} // namespace
