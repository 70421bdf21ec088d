// A library header analysed by the real front end and its class handed over
// as the analyser exports it: the types that C++ spells without a class
// behind them (deduced and computed types, export and inline macros,
// standard typedefs, arrays) arrive as the model's standard types, or as
// "Undefined" with a line that says so, never as placeholder classes.

#include "ImportTestSupport.h"
#include "tests/TestPaths.h"

#include "framework/system/HandOffListener.h"
#include "quilma/kernel/QLMClass.h"
#include "tests/vexalor/engine/AnalyserFakes.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/engine/QuilmaExport.h"
#include "vexalor/engine/TempFileName.h"
#include "vexalor/engine/VxlVcProject.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

class HandOffFixture : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        root = fs::temp_directory_path() / ("handoff-fixture-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "tmp");
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all);
        fs::copy(fs::path(QlmSourceDir()) / "tests/quilma/import/handoff", root / "src", fs::copy_options::recursive);
        SetAnalysisTempFolder((root / "tmp").string());
        if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
            savedRuntime = run;
        ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    }
    void TearDown() override
    {
        if (savedRuntime.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
        SetAnalysisTempFolder("");
        CAnalysisThread::SetLowerPriority(true);
        fs::remove_all(root);
        ImportTest::TearDown();
    }

    // Analyses the fixture and exports its class Gadget into the module
    // "Gadgets" to the listening Quilma; the path of the file it received.
    std::string AnalyseAndExport(const char* file = "gadget.cpp", const char* className = "Gadget",
                                 const char* moduleName = "Gadgets")
    {
        ResetNodeRegistry();
        RegisterAnalyserNodes();
        CAnalysisThread::SetLowerPriority(false);
        VxlNode tree;
        auto* project = new VxlProject;
        tree.AppendChild(project);
        auto* module = new VxlPrivModule;
        project->AppendChild(module);
        const std::string source = (root / "src" / file).string();
        module->SetString(module->m_name, source.c_str());
        FakeApp app;
        FakeHost host(module);
        CAnalysisThread thread(app, host, source, "", "", 1, module);
        if (!thread.Start())
            return "";
        thread.Join();
        VxlNode* gadget = nullptr;
        for (VxlNode* node = module->FindFirstByKind(VXL_K_CLASS); node != nullptr;
             node = module->FindNextByKind(node, VXL_K_CLASS))
            if (node->GetName() != nullptr && std::string(node->GetName()) == className)
                gadget = node;
        if (gadget == nullptr)
            return "";
        std::string received;
        HandOffListener quilma([&](uint32_t, const std::string& path) { received = path; });
        if (!quilma.Listen())
            return "";
        if (QuilmaExport::Export(&tree, 0, {{moduleName, {gadget}}}, &host) != QuilmaExport::SENT)
            return "";
        quilma.Poll(5000);
        return received;
    }
    // The same export, then the file it received read and imported into the
    // project as Quilma does on a hand-off, and removed.
    void AnalyseExportAndImport(const char* file = "gadget.cpp", const char* className = "Gadget",
                                const char* moduleName = "Gadgets")
    {
        const std::string path = AnalyseAndExport(file, className, moduleName);
        ASSERT_FALSE(path.empty());
        ResetNodeRegistry();
        VxlNode* tree = nullptr;
        ASSERT_EQ(ReadBrowseFile(path.c_str(), tree), 0);
        ImportBrowseTree(tree);
        delete tree;
        fs::remove(path);
    }

    fs::path root;
    std::string savedRuntime;
};

QLMBasicModule* HandedModule(QLMProject* project, const char* name)
{
    QLMModuleArray& modules = project->GetRootModule()->GetSubModules();
    for (int i = 0; i < int(modules.GetSize()); ++i)
        if (modules[i]->GetName() == name)
            return dynamic_cast<QLMBasicModule*>(modules[i]);
    return nullptr;
}

TEST_F(HandOffFixture, TypesWithoutAClassBehindThemBecomeStandardTypesOrUndefined)
{
    ASSERT_NO_FATAL_FAILURE(AnalyseExportAndImport());

    // The referred types are the two classes the header names, nothing else.
    QLMBasicModule* referred = HandedModule(Project(), "ReferredClasses");
    ASSERT_NE(referred, nullptr);
    std::vector<std::string> referredNames;
    for (QLMClass* type : referred->GetClasses())
        referredNames.emplace_back(type->GetName().GetString());
    std::sort(referredNames.begin(), referredNames.end());
    EXPECT_EQ(referredNames, (std::vector<std::string>{"Holder", "Part"}));

    // Each member with the type it arrived with.
    const std::vector<std::string> src = {(root / "src").string()};
    std::vector<std::string> listing;
    for (std::string line : Listing(Project()))
    {
        for (size_t at = line.find(src[0]); at != std::string::npos; at = line.find(src[0]))
            line.replace(at, src[0].size(), "<src>");
        listing.push_back(line);
    }
    const std::vector<std::string> expected = {
        "module ReferredClasses",
        "  class Part",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "  class Holder",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "module Gadgets",
        "  class Gadget header <src>/gadget.h",
        "    attribute limit:Integer const public static",
        "    attribute m_count:Integer public",
        "    attribute m_width:Integer public",
        "    attribute m_depth:Integer public",
        "    attribute m_name:Char public",
        "    attribute m_parts:Part public",
        "    attribute m_holders:Holder[Integer] public",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "    method width():Integer const public",
        "    method shifted():Undefined const public",
        "    method scaled(factor:Integer):Undefined const public",
        "    method height():Real const public",
        "    method bytes():Integer const public",
        "    method isEmpty():Boolean const public",
        // The definitions' texts replace those of the declarations.
        "    method size():Integer public",
        "    method count(from:Integer, Param2:Undefined):Integer public",
        "    method distance(other:Gadget& const):Integer public",
        "  instantiation Holder[Integer]",
        "  QLMGenericDerivation ",
        "use Use_Gadgets_ReferredClasses",
    };
    EXPECT_EQ(listing, expected);

    // What has no counterpart is said, member by member.
    EXPECT_EQ(windows.output,
              (std::vector<std::string>{
                  "Gadget::Shifted: the C++ type auto has no counterpart in the model; Undefined is used instead.",
                  "Gadget::Scaled: the C++ type decltype has no counterpart in the model; Undefined is used instead.",
                  "Gadget::Count: the C++ type nullptr_t has no counterpart in the model; Undefined is used instead."}));
}
// The export of a template whose constructors take its own argument list
// (clang names them "Switch<T, R>"): the constructors come as constructors
// with their parameters, and no type text is split inside a template list
// or a function type.
TEST_F(HandOffFixture, ATemplatesConstructorsComeWithTheirParametersWhole)
{
    ASSERT_NO_FATAL_FAILURE(AnalyseExportAndImport("switch.cpp", "Switch<T,R>", "Switches"));

    // The listing of the module "Switches": its classes and their members.
    std::vector<std::string> constructors;
    bool inModule = false;
    for (const std::string& line : Listing(Project()))
    {
        if (line.rfind("module ", 0) == 0)
            inModule = line == "module Switches";
        else if (inModule && line.find(" constructor (") != std::string::npos)
            constructors.push_back(line);
    }
    EXPECT_EQ(constructors, (std::vector<std::string>{"    constructor ():Undefined public",
                                                      "    constructor (text:Text):Undefined public",
                                                      "    constructor (other:Switch&):Undefined public",
                                                      "    constructor (cases:Pairing[T,Pairing[R,Integer]]& const, "
                                                      "count:Integer):Undefined public"}))
        << ::testing::PrintToString(Listing(Project()));
    // The pointers to functions are named with their whole texts; no other
    // line holds a piece of a parameter list.
    const std::string function = "which no type of the model holds; it is imported as Void*.";
    EXPECT_EQ(std::count_if(windows.output.begin(), windows.output.end(),
                            [&](const std::string& line) { return line.find(function) != std::string::npos; }),
              2)
        << ::testing::PrintToString(windows.output);
    EXPECT_NE(std::find(windows.output.begin(), windows.output.end(),
                        "Class Switch: the parameter \"length\" of the method \"onMatch\" is a pointer to a "
                        "function, int (Text::*length) (int, char) const, " + function),
              windows.output.end());
    for (const std::string& line : windows.output)
    {
        if (line.find(function) != std::string::npos)
            continue;
        EXPECT_EQ(line.find("R>("), std::string::npos) << line;
        EXPECT_EQ(line.find("char)"), std::string::npos) << line;
    }
    const std::vector<std::string> listing = Listing(Project());
    for (const std::string& line : listing)
        EXPECT_EQ(line.find(">("), std::string::npos) << line;
    // The pointers and the "const" inside the parameters (of a pointer to a
    // member function) make no pointer of the result, and no const method;
    // a pointer to a function stands as a pointer to void.
    EXPECT_NE(std::find(listing.begin(), listing.end(),
                        "    method onMatch(call:Void*, length:Void*):Void public"),
              listing.end())
        << ::testing::PrintToString(listing);
}
} // namespace
