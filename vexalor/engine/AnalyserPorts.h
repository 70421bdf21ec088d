// What the analyser engine needs of the analyser's windows and application.
//
// The engine is headless: the user-interface side installs implementations of
// these ports, tests install recording fakes. The worker thread calls the host;
// every host call blocks the worker until the user-interface thread has done
// the work, never the other way round.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CAnalysisThread;
class MethodBodyFinder;

// Message box styles the engine asks for (the framework's values).
enum : unsigned {
    ANALYSER_MB_OK = 0x00000000,
    ANALYSER_MB_ICONERROR = 0x00000010,
    ANALYSER_MB_ICONWARNING = 0x00000030
};

// The main window's side of an analysis. Called on the worker thread; each call
// runs its work on the user-interface thread and returns when that is done.
class IAnalyserHost {
public:
    virtual ~IAnalyserHost() = default;

    // The result is ready (WM_APP): load `resultPath` into the module whose
    // browser item is `moduleItem` (LoadAnalysisResult) and rebuild its items.
    virtual void NotifyResult(const char* resultPath, uintptr_t moduleItem) = 0;
    // Rebuild the browser tree from the project root (WM_APP+1).
    virtual void RefreshTree() = 0;
    // A message box with an OK button; returns when the user has closed it.
    virtual void MessageBox(const char* text, unsigned style) = 0;
    // Runs `work` on the user-interface thread and waits for it. While the
    // user-interface thread joins a cancelled worker it calls ServiceUiCalls,
    // so a call already waiting still runs.
    virtual void RunOnUiThread(const std::function<void()>& work) = 0;
    // Runs the calls waiting for the user-interface thread (called there).
    virtual void ServiceUiCalls() {}
    // A debug trace line.
    virtual void Trace(const char* text) { (void)text; }
};

// The application's side: what the worker and the finder read of CVexalorApp.
class IAnalyserApplication {
public:
    virtual ~IAnalyserApplication() = default;

    // The folder that holds Vexalor and the tool libraries, absolute.
    virtual std::string GetProgramFolder() = 0;
    // The open project's method-body finder; null when no project is open.
    virtual MethodBodyFinder* GetMethodBodyFinder() = 0;
    // "Analyze method bodies" and "Library analysis".
    virtual bool GetAnalyzeMethodBodies() = 0;
    virtual bool GetLibraryAnalysis() = 0;
    // The browser's hide options (bit 0 declarations, 1 library entities,
    // 2 C entities, 3 C++ operators).
    virtual unsigned GetHideOptions() = 0;
    // The Include Directories list, in order.
    virtual std::vector<std::string> GetIncludeDirectories() = 0;
    // The worker has ended: the running-analysis pointer is cleared.
    virtual void OnAnalysisEnded(CAnalysisThread* thread) = 0;
};
