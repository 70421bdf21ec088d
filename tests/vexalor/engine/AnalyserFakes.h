// Recording fakes of the analyser's ports, and a project with one module.
#pragma once

#include "browsefile/vxliterator.h"
#include "vexalor/engine/AnalyserPorts.h"
#include "vexalor/engine/AnalysisResult.h"
#include "vexalor/engine/MethodBodyFinder.h"

#include <mutex>
#include <string>
#include <vector>
#include "tests/TestPaths.h"

// Notes the host calls as lines of text in the order they arrive, so a test can compare the whole
// sequence. The list is guarded by a lock, as the calls may come from an analysis thread.
class FakeHost : public IAnalyserHost {
public:
    explicit FakeHost(VxlNode* module = nullptr) : m_module(module) {}

    void NotifyResult(const char* resultPath, uintptr_t moduleItem) override
    {
        Record("result item=" + std::to_string(moduleItem));
        // Loads the result during the call and keeps the return value in loads, so a test can
        // check that the file was readable at the moment of the notice.
        loads.push_back(LoadAnalysisResult(resultPath, m_module));
    }
    void RefreshTree() override { Record("refresh"); }
    void MessageBox(const char* text, unsigned style) override
    {
        Record("box " + std::to_string(style) + ": " + text);
    }
    void RunOnUiThread(const std::function<void()>& work) override
    {
        ++uiCalls;
        if (statusOf != nullptr)
            Record("status " + (*statusOf)());
        // Runs the work at once on the calling thread, so it is finished on return, with the
        // status noted before and after it.
        work();
        if (statusOf != nullptr)
            Record("status " + (*statusOf)());
    }
    void Trace(const char* text) override { Record(std::string("trace ") + text); }

    // Returns a copy made under the lock, which a test can examine while further calls are being
    // recorded.
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }

    // Not covered by m_lock, so read it once the thread that makes the calls has ended.
    std::vector<int> loads;
    // When set, the status text is recorded around every user-interface call.
    const std::function<std::string()>* statusOf = nullptr;
    int uiCalls = 0;

private:
    void Record(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.push_back(call);
    }
    // Not owned: the test keeps the node alive for as long as results may be loaded.
    VxlNode* m_module;
    std::mutex m_lock;
    std::vector<std::string> m_calls;
};

class FakeApp : public IAnalyserApplication {
public:
    std::string GetProgramFolder() override { return folder; }
    // Hands out a pointer into this object, so the fake must outlive whatever uses the finder.
    MethodBodyFinder* GetMethodBodyFinder() override { return &finder; }
    bool GetAnalyzeMethodBodies() override { return bodies; }
    bool GetLibraryAnalysis() override { return library; }
    unsigned GetHideOptions() override { return 15; }
    std::vector<std::string> GetIncludeDirectories() override { return {}; }
    // Only counts the endings; the thread is neither kept nor deleted here.
    void OnAnalysisEnded(CAnalysisThread*) override { ++ended; }

    std::string folder = QlmBinaryDir() + "/vexalor";
    MethodBodyFinder finder;
    bool bodies = true;
    bool library = false;
    int ended = 0;
};
