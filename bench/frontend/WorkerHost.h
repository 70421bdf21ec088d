#pragma once
// What the front-end benchmarks share: the worker's host and application for
// one module, and the keyword rows of the built-in macro table.
#include "browsefile/vxliterator.h"
#include "vexalor/engine/AnalyserHeap.h"
#include "vexalor/engine/AnalysisResult.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/engine/CompilerFolders.h"
#include "vexalor/engine/VxlVcProject.h"
#include "bench/AnalysisEnded.h"

#include <cstdio>

#include <string>

namespace frontendbench
{

// The keyword rows of the built-in macro table; the platform rows are the
// compiler's own and need no definition on this host.
inline const char* const kMacros[] = {"__cplusplus=1", "__attribute__(A)=", "__declspec(A)=", "__stdcall=", "__fastcall=",
                               "__cdecl=", "_cdecl=", "cdecl=", "__pascal=", "_pascal=", "pascal=", "__near=",
                               "_near=", "__far=", "_far=", "__huge=", "_huge=", "__VEXALOR__=1", "__int8=int",
                               "__int16=int", "__int32=int", "__int64=int", "_inline=", "__inline=",
                               "__forceinline="};

class Host : public IAnalyserHost {
public:
    explicit Host(VxlNode* module) : m_module(module) {}
    void NotifyResult(const char* resultPath, uintptr_t) override { LoadAnalysisResult(resultPath, m_module); }
    void RefreshTree() override {}
    void MessageBox(const char* text, unsigned) override { box = text; }
    void RunOnUiThread(const std::function<void()>& work) override { work(); }
    std::string box;

private:
    VxlNode* m_module;
};

class App : public IAnalyserApplication {
public:
    std::string GetProgramFolder() override { return std::string(QLM_BINARY_DIR) + "/vexalor"; }
    MethodBodyFinder* GetMethodBodyFinder() override { return nullptr; }
    bool GetAnalyzeMethodBodies() override { return false; }
    bool GetLibraryAnalysis() override { return false; }
    unsigned GetHideOptions() override { return 15; }
    std::vector<std::string> GetIncludeDirectories() override { return GetCompilerFolders(); }
    void OnAnalysisEnded(CAnalysisThread*) override {}
};

// Starts the benchmark as the program starts, before any thread: its heap
// asking for huge pages and shared by the worker, the analyser's records
// known, and the worker at normal priority (below it the worker would
// measure the machine's load, not the analysis).
inline void StartAsTheAnalyser(char** argv)
{
    StartWithHugeHeapPages(argv);
    ShareOneHeap();
    RegisterAnalyserNodes();
    CAnalysisThread::SetLowerPriority(false);
}

// One analysis of the source as the one module of the project, to its end;
// false (and why, on the error stream) unless it ended cleanly.
inline bool AnalyseAlone(VxlProject& project, const std::string& source, const std::string& macros,
                         const std::string& directories)
{
    VxlNode* module = project.AppendChild(new VxlPrivModule);
    module->SetString(module->m_name, source.c_str());
    App app;
    Host host(module);
    {
        CAnalysisThread thread(app, host, source, macros, directories, 1, module);
        if (!thread.Start())
            return false;
        thread.Join(false);
    }
    if (!bench::EndedCleanly(host.box)) {
        std::fprintf(stderr, "the analysis of %s said: %s\n", source.c_str(), host.box.c_str());
        return false;
    }
    return true;
}

} // namespace frontendbench
