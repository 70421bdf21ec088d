// What the analyser reads reaches the model as the source says it: a header
// analysed by the real front end, saved as an analyser project and opened
// through "Open Vexalor Project", then checked, generated and compiled.

#include "RoadTestSupport.h"

#include "browsefile/vxliterator.h"
#include "quilma/dialogs/DLGCodeGeneration.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "tests/vexalor/engine/AnalyserFakes.h"
#include "vexalor/engine/AnalysisResult.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/engine/CompilerFolders.h"
#include "vexalor/engine/VxlVcProject.h"

#include <cstdio>
#include <fstream>
#include <sys/wait.h>

namespace
{
// Analyses the source as a project of the analyser whose include folders
// are the compiler's own and `extraFolders`, and saves it as Vexalor does.
void AnalyseHeaderAndSave(const fs::path& source, const fs::path& projectFile, const std::vector<std::string>& extraFolders = {})
{
    std::vector<std::string> folders = GetCompilerFolders();
    folders.insert(folders.end(), extraFolders.begin(), extraFolders.end());
    std::string joined;
    for (const std::string& folder : folders)
        joined += (joined.empty() ? "" : "\x01") + folder;
    ResetNodeRegistry();
    RegisterAnalyserNodes();
    VxlProject project;
    project.SetString(project.m_name, "Road");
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

// The command's exit status and what it printed.
std::pair<int, std::string> RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return {-1, output};
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, read);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class ImportFidelityRoad : public RoadTest
{
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        auto others = hook.onDialog;
        hook.onDialog = [others](CDialog* dialog) -> INT_PTR
        { return dynamic_cast<DLGCodeGeneration*>(dialog) != nullptr ? IDOK : others(dialog); };
    }
    QLMClass* ClassNamed(const char* name)
    {
        return dynamic_cast<QLMClass*>(Kernel().GetProject()->FindRegisteredType(name));
    }
    std::vector<std::string> OutputWith(const std::string& part)
    {
        std::vector<std::string> lines;
        for (const std::string& line : OutputLines())
            if (line.find(part) != std::string::npos)
                lines.push_back(line);
        return lines;
    }
};

// German identifiers, in UTF-8 and as universal character names: every
// member keeps a name the model accepts, the output window names each one
// spelt anew, the model check finds no nameless member and the generated
// code compiles.
TEST_F(ImportFidelityRoad, IdentifiersBeyondAsciiAreNamedVerifiedGeneratedAndCompiled)
{
    const fs::path source = dir / "haltestelle.h";
    std::ofstream(source) << "class Haltestelle {\npublic:\n    int anzahl;\n    int gr\\u00f6sse;\n"
                             "    int z\xc3\xa4hler;\n    void z\xc3\xa4hlen(int n);\n};\n";
    const fs::path project = dir / "Haltestelle.vxl";
    AnalyseHeaderAndSave(source, project);
    chosenPaths = {project.string()};
    Choose("&File", "Open Vexalor Project");

    QLMClass* stop = ClassNamed("Haltestelle");
    ASSERT_NE(stop, nullptr);
    std::vector<std::string> attributes;
    for (int i = 0; i < int(stop->GetAttributes().GetSize()); ++i)
        attributes.push_back(stop->GetAttributes()[i]->GetName().GetString());
    EXPECT_EQ(attributes, (std::vector<std::string>{"anzahl", "groesse", "zaehler"}));
    std::vector<std::string> methods;
    for (int i = 0; i < int(stop->GetMethods().GetSize()); ++i)
        methods.push_back(stop->GetMethods()[i]->GetName().GetString());
    EXPECT_EQ(methods, (std::vector<std::string>{"zaehlen"}));
    EXPECT_EQ(OutputWith("in the model."),
              (std::vector<std::string>{
                  "Class Haltestelle: the attribute \"gr\xc3\xb6sse\" is named \"groesse\" in the model. The name "
                  "may hold only the letters A to Z and a to z, digits and \"_\", not \"\xc3\xb6\".",
                  "Class Haltestelle: the attribute \"z\xc3\xa4hler\" is named \"zaehler\" in the model. The name "
                  "may hold only the letters A to Z and a to z, digits and \"_\", not \"\xc3\xa4\".",
                  "Class Haltestelle: the method \"z\xc3\xa4hlen\" is named \"zaehlen\" in the model. The name "
                  "may hold only the letters A to Z and a to z, digits and \"_\", not \"\xc3\xa4\".",
              }))
        << ::testing::PrintToString(OutputLines());

    Choose("&Tools", "&Verify model");
    for (const std::string& line : OutputLines())
        EXPECT_EQ(line.find("empty"), std::string::npos) << line;

    chosenPaths = {(dir / "Road").string()};
    Choose("&Tools", "&Automatic code generation");
    std::string header;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "Road" / "CodeGen"))
        if (entry.path().filename() == "Haltestelle.cpp" || entry.path().extension() == ".h")
        {
            std::ifstream in(entry.path());
            header.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    EXPECT_EQ(header.find("Integer ;"), std::string::npos) << header;
    EXPECT_NE(header.find("groesse"), std::string::npos) << header;
    if (std::system("g++ --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no g++ to compile the generated code with";
    const auto [status, output] = RunCommand("cd '" + (dir / "Road").string() +
                                      "' && g++ -std=c++17 -I CodeGen/include -c $(find CodeGen -name '*.cpp')");
    EXPECT_EQ(status, 0) << output;
}
} // namespace
