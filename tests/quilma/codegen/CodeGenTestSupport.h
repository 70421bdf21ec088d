/*
 * Drives the code generator from a small model to files on disk and gives tests the means to check
 * the result. SetUp builds the model and the options; a test then changes what it needs, calls
 * Generate, and looks at the files through Read, Exists or Snapshot, or hands them to a real
 * compiler. Banner and its relatives build the expected text, which is constant only because SetUp
 * pins the clock. FakeWindows and its documents stand in for the editor and share one list of
 * calls, so the order of actions across documents can be checked.
 */
#pragma once
// A project made through the creation facade for the generator's tests: the
// root's "BasicTypes" with "Undefined", "Void", "int" and "String", a basic
// module "Shapes" with the class Point; the code is written into a temporary
// project folder with the clock pinned to Monday, January 05, 2026 09:07.

#include "tests/quilma/kernel/ModelTestSupport.h"

#include "quilma/codegen/CodeFileWriter.h"
#include "quilma/codegen/CodeGenConventions.h"
#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/codegen/GeneratedFiles.h"
#include "quilma/kernel/QLMStandardType.h"
#include "tests/SystemCommand.h"
#include "tests/TestPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

class CodeGenTest : public ModelTest
{
protected:
    // The order matters: the base class provides the kernel, the project directory and options are
    // set on it, and the project must exist before types, modules and classes are added. Tests
    // that need other options set them afterwards, before Generate.
    void SetUp() override
    {
        ModelTest::SetUp();
        char pattern[] = "/tmp/qlm_codegen_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        kernel->SetProjectDir(folder.c_str());
        PinCodeGenTime(CTime(2026, 1, 5, 9, 7, 0));
        kernel->SetBuildKind(1);
        kernel->SetMfcProject(0);
        kernel->SetInvariantMode(1);
        NewProject();
        // AddStandardType adds to this module, so basic has to be set before the three calls that
        // follow.
        basic = AddBasicTypes()->GetOwner();
        voidType = AddStandardType("Void");
        intType = AddStandardType("int");
        AddStandardType("String");
        shapesId = kernel->AddTopModule(0);
        Shapes()->Rename("Shapes");
        pointId = kernel->AddClass(shapesId, 0, "Point");
    }
    // The hooks, the windows and the pinned clock are set through free or static functions and
    // would carry over into the next test, so they are reset here whether or not this test set
    // them.
    void TearDown() override
    {
        CodeFileWriter::SetFailureHook(nullptr);
        GeneratedFiles::SetRemovalHook(nullptr);
        SetCodeGenWindows(nullptr);
        UnpinCodeGenTime();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        ModelTest::TearDown();
    }

    // Adds the type to the module first, then registers it with the project, which yields the id
    // that other kernel calls take. The cast is unchecked: basic must point to a QLMBasicModule.
    QLMKERNELID AddStandardType(const char* name)
    {
        auto* module = static_cast<QLMBasicModule*>(basic);
        auto* type = new QLMStandardType(name, "", module);
        module->AddStandardType(type);
        return Project()->RegisterEntity(type);
    }
    QLMBasicModule* Shapes() { return Get<QLMBasicModule>(shapesId); }
    QLMClass* Class(QLMKERNELID id) { return Get<QLMClass>(id); }
    QLMMethod* Method(QLMKERNELID id) { return Get<QLMMethod>(id); }

    int Generate()
    {
        // Cleared so that log holds the text of the latest run only.
        log = CString();
        return kernel->GenerateCode(log);
    }
    // A file that cannot be opened gives "", the same as an empty one; use Exists to tell them
    // apart.
    std::string Read(const std::string& path)
    {
        std::ifstream in(folder + "/" + path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    bool Exists(const std::string& path) { return std::filesystem::exists(folder + "/" + path); }
    // Every file below the folder, by relative path, with its bytes.
    // The generated files below the folder (the generator's record of them aside).
    std::map<std::string, std::string> Snapshot()
    {
        // Keys use forward slashes, such as "CodeGen/Bank/Bank.h", and the map is sorted, so two
        // snapshots can be compared directly.
        std::map<std::string, std::string> files;
        for (auto& entry : std::filesystem::recursive_directory_iterator(folder))
        {
            if (entry.is_regular_file() && entry.path().filename() != GeneratedFiles::kRecordName)
                files[std::filesystem::relative(entry.path(), folder).generic_string()] =
                    Read(std::filesystem::relative(entry.path(), folder).generic_string());
        }
        return files;
    }

    // The README's command in the project's folder: every generated source
    // compiled, each into an object file there.
    CommandResult CompileAsTheReadmeSays(const std::string& compiler)
    {
        // Changing into the folder first makes "-c" drop the object files there, where LinkAndRun
        // collects them with "*.o". This call therefore has to come before LinkAndRun.
        return RunCommand("cd '" + folder + "' && " + compiler +
                          " -std=c++17 -I CodeGen/include -c $(find CodeGen -name '*.cpp')");
    }
    // The program made of `main` and those object files, run (status -1
    // with the compiler's words when it could not be made).
    CommandResult LinkAndRun(const std::string& compiler, const std::string& main)
    {
        // The temporary stream closes at the end of the statement, so main.cpp is complete before
        // the compiler starts.
        std::ofstream(folder + "/main.cpp") << main;
        const CommandResult build =
            RunCommand("cd '" + folder + "' && " + compiler + " -std=c++17 -I CodeGen/include -o program main.cpp *.o");
        if (build.status != 0)
            return {-1, build.output};
        return RunCommand("'" + folder + "/program'");
    }

    // The text expected at the top of a generated file. "Shapes.h" also gets the guard
    // "__Shapes_H__", whose "#endif" the caller must add; "Shapes.cpp" gets the dated lines alone.
    static std::string Banner(const std::string& fileName)
    {
        std::string text = "\n//Code generated for " + fileName +
                           " file\n//Creation date: Monday, January 05, 2026\n//Creation time: 09:07\n\n";
        // The size test comes first so that the unsigned subtraction cannot wrap; a bare ".h" gets
        // no guard.
        if (fileName.size() > 2 && fileName.compare(fileName.size() - 2, 2, ".h") == 0)
        {
            const std::string base = fileName.substr(0, fileName.size() - 2);
            text += "#ifndef\t__" + base + "_H__\n#define\t__" + base + "_H__\n\n";
        }
        return text;
    }
    static std::string SectionBanner(const std::string& name)
    {
        return "\n\n" + std::string(64, '/') + "\n//Class - " + name + "\n";
    }
    static std::string BasicHeaderHead(const std::string& module)
    {
        return Banner(module + ".h") + "\n\n//User requested files\n//none\n\n" +
               "// used modules\n#include <codegen.h>\n#include <ocl>\nusing namespace ocl;\nusing namespace std;\n\n";
    }

    std::string folder;
    QLMProjectEntity* basic = nullptr;
    QLMKERNELID voidType = 0;
    QLMKERNELID intType = 0;
    QLMKERNELID shapesId = 0;
    QLMKERNELID pointId = 0;
    CString log;
};

// The source windows: documents with a path and title, recording what is done to them.
class FakeDocument : public ICodeDocument
{
public:
    // Holds a reference to the caller's list, which must outlive the document.
    FakeDocument(std::string path, std::string title, std::vector<std::string>& calls)
        : path(std::move(path)), title(std::move(title)), calls(calls)
    {
    }
    CString GetPathName() override { return path.c_str(); }
    CString GetTitle() override { return title.c_str(); }
    // A title containing "Reverse Engineered" makes the save report failure, which lets a test
    // follow the refused path; the attempt is recorded either way.
    BOOL DoSave(const CString& target) override
    {
        calls.push_back("save " + title + " " + target.str());
        return title.find("Reverse Engineered") == std::string::npos;
    }
    void OnCloseDocument() override
    {
        calls.push_back("close " + title);
        // Only marks the document: it drops out of GetOpenDocuments, but the object stays and
        // pointers to it remain valid.
        closed = true;
    }
    BOOL Reopen(const CString& target) override
    {
        calls.push_back("reopen " + title + " " + target.str());
        return TRUE;
    }
    std::string path;
    std::string title;
    std::vector<std::string>& calls;
    bool closed = false;
};

class FakeWindows : public ICodeGenWindows
{
public:
    // Matches the end of the path, case included: ".cpp" finds "/a/Shapes.cpp" but not
    // "/a/Shapes.CPP". The size check guards the subtraction for paths shorter than the extension.
    void GetOpenDocuments(const CString& extension, CodeDocumentArray& result) override
    {
        for (auto& document : documents)
        {
            const std::string& path = document->path;
            if (!document->closed && path.size() >= extension.str().size() &&
                path.compare(path.size() - extension.str().size(), extension.str().size(), extension.str()) == 0)
                result.Add(document.get());
        }
    }
    void MessageBox(const CString& text) override { messages.push_back(text.str()); }
    void ReportLine(const CString& text, CodeGenIcon icon) override
    {
        const char* kind = icon == CodeGenIcon::Stop ? "error: " : icon == CodeGenIcon::Exclamation ? "warning: " : "";
        report.push_back(kind + text.str());
    }
    // The returned pointer stays good when the vector grows, because only the owning pointers
    // move.
    FakeDocument* Add(const std::string& path, const std::string& title)
    {
        documents.push_back(std::make_unique<FakeDocument>(path, title, calls));
        return documents.back().get();
    }

    std::vector<std::unique_ptr<FakeDocument>> documents;
    std::vector<std::string> messages;
    // The output window's lines, errors and warnings marked.
    std::vector<std::string> report;
    std::vector<std::string> calls;
};

// The output of "g++ -fsyntax-only" with the shipped support headers on the
// generated source ("" when it compiled without a word).
inline std::string CompileGenerated(const std::string& source, const std::string& includeDir)
{
    // The diagnostics go to a file beside the source, which is removed again before returning so
    // that it does not turn up among the generated files.
    const std::string output = source + ".diagnostics";
    const std::string command = "g++ -fsyntax-only -std=c++17 -I'" + QlmSourceDir() + "/data/include" + "' -I'" +
                                QlmSourceDir() + "/tests/quilma/codegen/support" + "' -I'" + includeDir + "' '" + source +
                                "' > '" + output + "' 2>&1";
    // Zero means that g++ accepted the source. It may still have printed warnings, and these are
    // returned too, so a caller that expects "" also fails on a warning.
    const int status = std::system(command.c_str());
    std::ifstream in(output, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::filesystem::remove(output);
    return status == 0 ? text.str() : "exit status " + std::to_string(status) + "\n" + text.str();
}

