// Export of chosen classes through the hand-off folder.
#include "vexalor/engine/QuilmaExport.h"

#include "framework/system/HandOffListener.h"
#include "tests/outside/frontend/TreeDump.h"
#include "tests/vexalor/engine/AnalyserFakes.h"
#include "vexalor/engine/VxlVcProject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Fills the node before attaching it and returns the child, so calls can be nested to build a
// branch. Without a full name that field is left untouched.
VxlNode* AddNode(VxlNode* parent, VxlNode* child, const char* name, const char* full = nullptr)
{
    child->SetString(child->m_name, name);
    if (full != nullptr)
        child->SetFullName(full);
    return parent->AppendChild(child);
}

// Builds one project with a module that holds two classes and a typedef, of which only CChosen is
// exported. The runtime folder is private to the test, so a Quilma running on the same machine is
// neither found nor disturbed.
class Export : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetNodeRegistry();
        RegisterAnalyserNodes();
        m_runtime = fs::temp_directory_path() / ("export-" + std::to_string(getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_runtime);
        fs::create_directories(m_runtime);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_had = old != nullptr;
        // The value is copied before setenv, which may invalidate the pointer getenv returned.
        // m_had tells a variable that was unset from one set to an empty value, and TearDown needs
        // that to restore it exactly.
        m_old = old ? old : "";
        setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);

        VxlNode* project = AddNode(&m_root, new VxlProject, "Demo");
        VxlNode* module = AddNode(project, new VxlPrivModule, "/src/a.cpp");
        m_chosen = AddNode(module, new VxlPrivClass, "CChosen", "class CChosen");
        AddNode(m_chosen, new VxlPrivMethod, "Run", "void Run()");
        AddNode(AddNode(module, new VxlPrivClass, "COther", "class COther"), new VxlAttribute, "m", "int m");
        AddNode(module, new VxlAlias, "DWORD", "typedef unsigned long DWORD");
    }
    void TearDown() override
    {
        if (m_had)
            setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(m_runtime);
        ResetNodeRegistry();
    }

    fs::path m_runtime;
    std::string m_old;
    bool m_had = false;
    VxlNode m_root;
    VxlNode* m_chosen = nullptr;
};

TEST_F(Export, ChosenClassesReachTheListeningQuilma)
{
    std::vector<std::string> got;
    HandOffListener quilma([&](uint32_t, const std::string& path) { got.push_back(path); });
    // The listener must be ready before the export starts, or the result would be NOT_ACTIVE.
    ASSERT_TRUE(quilma.Listen());
    FakeHost host;
    std::string path;
    uint32_t number = 0;
    // VxlOptions is global, so whatever the export does with it while writing must be undone when
    // it returns.
    const uint32_t options = VxlOptions;
    EXPECT_EQ(QuilmaExport::Export(&m_root, 0, {{"Module1", {m_chosen}}}, &host, &path, &number),
              QuilmaExport::SENT);
    EXPECT_EQ(VxlOptions, options);
    EXPECT_EQ(number, 1u);
    EXPECT_EQ(quilma.Poll(1000), 1);
    ASSERT_EQ(got, std::vector<std::string>{path});
    // A successful export shows the user no message.
    EXPECT_TRUE(host.Calls().empty());

    VxlNode read;
    read.ReadFile(path.c_str());
    // COther and its attribute are left out because the class was not chosen, while the typedef
    // beside it stays although nobody asked for it.
    EXPECT_EQ(DumpTree(&read), "prj Demo\n"
                               "  mod /src/a.cpp\n"
                               "    cls CChosen | class CChosen @:0\n"
                               "      met Run | void Run() a0 @:0\n"
                               "    equ DWORD | typedef unsigned long DWORD a0 @:0\n");
    // The three steps go through project and module to the class. The cast succeeds only if
    // reading created the registered private type.
    auto* cls = dynamic_cast<VxlPrivClass*>(read.GetFirstChild()->GetFirstChild()->GetFirstChild());
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->GetExportModule(), "Module1");
}

TEST_F(Export, NobodyListeningDeletesTheFile)
{
    FakeHost host;
    std::string path;
    // Nothing listens in this test, so the file just written has no taker and must not stay
    // behind.
    EXPECT_EQ(QuilmaExport::ExportClass(&m_root, m_chosen, 15, &host, &path), QuilmaExport::NOT_ACTIVE);
    EXPECT_EQ(host.Calls(), std::vector<std::string>{"box 16: Quilma is not active."});
    EXPECT_FALSE(fs::exists(path));
    // ExportClass takes no module name, so the class node is marked with this fixed one.
    EXPECT_STREQ(static_cast<VxlPrivClass*>(m_chosen)->GetExportModule(), "ReferredClasses");
}

TEST_F(Export, RefusedFolderFailsWithoutWriting)
{
    fs::create_directories(m_runtime / "Morvent");
    // Mode 0750 lets the group read and enter the folder, which is enough for the export to refuse
    // it. The result is FAILED and not NOT_ACTIVE, so the refusal is told apart from an absent
    // listener.
    fs::permissions(m_runtime / "Morvent", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    FakeHost host;
    EXPECT_EQ(QuilmaExport::ExportClass(&m_root, m_chosen, 15, &host), QuilmaExport::FAILED);
    EXPECT_EQ(host.Calls(), std::vector<std::string>{"box 16: Could not export. Operation aborted."});
    EXPECT_TRUE(fs::is_empty(m_runtime / "Morvent"));
}

} // namespace
