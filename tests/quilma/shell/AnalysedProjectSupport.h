#pragma once
// A project of the analyser as Vexalor saves it: one module analysed by the
// analyser's engine and its real front end, its include folders the
// compiler's own (as a new project starts) and the test's.

#include "tests/vexalor/engine/AnalyserFakes.h"
#include "vexalor/engine/AnalysisResult.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/engine/CompilerFolders.h"
#include "vexalor/engine/VxlVcProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

inline void AnalyseAndSaveProject(const char* name, const std::filesystem::path& source,
                                  const std::filesystem::path& projectFile,
                                  const std::vector<std::string>& extraFolders = {})
{
    std::vector<std::string> folders = GetCompilerFolders();
    folders.insert(folders.end(), extraFolders.begin(), extraFolders.end());
    std::string joined;
    for (const std::string& folder : folders)
        joined += (joined.empty() ? "" : "\x01") + folder;
    ResetNodeRegistry();
    RegisterAnalyserNodes();
    VxlProject project;
    project.SetString(project.m_name, name);
    for (const std::string& folder : folders)
        project.AddDirectory(folder.c_str());
    auto* module = new VxlPrivModule;
    module->SetString(module->m_name, source.c_str());
    project.AppendChild(module);
    {
        FakeApp analyser;
        FakeHost host(module);
        CAnalysisThread thread(analyser, host, source.string(), "", joined, 1, module);
        ASSERT_TRUE(thread.Start());
        thread.Join();
        ASSERT_EQ(host.loads, std::vector<int>{ANALYSIS_LOADED}) << ::testing::PrintToString(host.Calls());
    }
    const uint32_t options = VxlOptions;
    VxlOptions |= VXL_O_ALLCHILDREN;
    project.WriteFile(projectFile.c_str());
    VxlOptions = options;
    ResetNodeRegistry();
}
