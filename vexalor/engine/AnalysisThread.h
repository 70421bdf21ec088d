// One analysis of one module in a worker thread: the preprocessor and the
// front end, the result handed to the user-interface thread, the method
// bodies, the linking with the project's other modules, and the clean-up.
#pragma once

#include "vexalor/engine/AnalyserPorts.h"
#include "vexalor/engine/ToolBinding.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class VxlNode;

class CAnalysisThread {
public:
    // States; the status bar shows their texts.
    enum State : int {
        READY = 0, PREPROCESSING = 1, PARSING = 2, ATTACHING = 3, LINKING = 4, SUSPENDED = 5,
        LOADING = 6   // the result read back and shown in the browser
    };

    static constexpr const char* PREPROCESSOR = "cpp.so";
    static constexpr const char* FRONT_END = "cc1plus.so";

    CAnalysisThread(IAnalyserApplication& app, IAnalyserHost& host, const std::string& sourcePath,
                    const std::string& macros, const std::string& directories, uintptr_t moduleItem,
                    VxlNode* moduleNode);
    // A running worker is cancelled and joined (on the user-interface thread).
    ~CAnalysisThread();
    CAnalysisThread(const CAnalysisThread&) = delete;
    CAnalysisThread& operator=(const CAnalysisThread&) = delete;

    // Starts the worker one step below normal priority; false when no thread
    // can be made.
    bool Start();
    // Tests that bound the time of an analysis on a busy machine start workers
    // at normal priority; the program never calls this.
    static void SetLowerPriority(bool lower);
    // Asks the worker to stop: between steps and files, and inside the parse
    // at its next top-level declaration. Returns at once.
    void Cancel();
    // The user's Stop: the tools and the method-body finder leave their work
    // where they next look; the analysis then ends as a failed one does, its
    // module keeping what it had, and says so. Returns at once.
    void Stop();
    // The closing box's line for a Stop that came once the result was whole.
    static constexpr const char* kStopTooLate =
        "Stop came when the analysis had nothing left to stop: its whole result is kept.";
    bool IsStopping() const { return m_stop.load(); }
    // Whether the worker is showing its closing box ("Analysis ended."):
    // nothing is left to stop from then on.
    bool IsClosing() const { return m_closing.load(); }
    // True until the worker's sequence has ended.
    bool IsRunning() const { return m_running.load(); }
    // Waits for the worker; `service` runs the host's waiting calls meanwhile.
    void Join(bool service = true);
    // How many parses the user stopped still run to their end inside the
    // preprocessor of `programFolder` (0 when it was never loaded).
    static unsigned ParsesLeftRunning(const std::string& programFolder);

    // The status-bar text of the current state; nullopt for none. Never waits
    // for the worker: while it loads or releases a tool the plain text shows.
    std::optional<std::string> GetStatusText();
    int GetState() const { return m_state.load(); }
    // While the result is loaded: the entities read so far, then the entities
    // it holds, and how many the browser shows so far (published by the
    // browser's fill).
    size_t GetEntitiesRead() const { return m_entitiesRead.load(); }
    size_t GetResultEntities() const { return m_resultEntities.load(); }
    void SetEntitiesShown(size_t shown) { m_entitiesShown = shown; }
    // The items the load has removed so far: the module's old ones go first.
    void SetEntitiesRemoved(size_t removed) { m_entitiesRemoved = removed; }
    // Whether the browser already shows the project as it is: nothing of it
    // changed (no method body attached, nothing linked away) since the
    // browser last showed it, so a rebuild would find every item in place.
    // Read by the user-interface thread while the worker waits for its rebuild.
    bool IsShownTreeCurrent() const { return m_shownCurrent.load(); }

    // The analysis sequence; returns the exit code (0). Public for tests that
    // run it on their own thread.
    int Run();
    bool PreprocessAndParse();
    bool Preprocess();
    bool Parse();
    // The front end's run over the parsed unit, its result taken in memory
    // when it hands it over (m_handed), else left in the result file.
    void Compile();
    int BindTool(const char* library, ToolBinding* binding);

    // Merges the analysed module with the other modules of its project. The
    // entities it takes out of the analysed module go below `removed` when
    // given, for the caller to delete later and elsewhere; else they are
    // deleted at once.
    static void LinkModules(VxlNode* module, VxlNode* removed = nullptr);
    static void MergeModuleInto(VxlNode* analysed, VxlNode* other, VxlNode* removed = nullptr);
    // The status text while method bodies are attached, from the finder's status and line.
    static std::optional<std::string> FinderStatusText(const std::string& status, int line);
    // Tidies a path for the status bar: runs of separators become one "/".
    static std::string TidyPath(const std::string& path);

    // The first error the front end reported in one file.
    struct FileError {
        std::string file;
        unsigned line = 0;   // 0 when the error names no line
        std::string text;
    };
    // Appends the first error (not warning) of each file of an error file that
    // `errors` does not hold yet; errors of no file belong to `source`.
    static void KeepFirstErrors(const std::string& text, const std::string& source, std::vector<FileError>* errors);
    // "Analysis ended." and a line for each file's error, or, when there is
    // none and `emptySource` is given, a line saying that nothing was found.
    static std::string ClosingText(const std::vector<FileError>& errors, const std::string& emptySource);
    // When the hide options hide entities of the module: how many are shown
    // of those found (as the status bar says while they are shown), then a
    // line for each option that hides some (HiddenLine); empty when none is hidden.
    static std::string HiddenNote(VxlNode* module, unsigned hideOptions);
    // How many entities found the option (bit 0 to 3) hides, and the menu
    // item that shows them again.
    static std::string HiddenLine(size_t count, int option);
    static constexpr size_t MAX_ERROR_LINES = 20;
    static constexpr size_t MAX_ERROR_TEXT = 1u << 20;

    // Paths of the last run (tests).
    const std::string& GetErrorPath() const { return m_errorPath; }

private:
    void SetState(int state);
    // Asks the browser to show the project anew (WM_APP+1).
    void Refresh();
    bool Cancelled() const { return m_cancel.load(); }
    // Cancelled, or stopped by the user: no further step starts.
    bool Halted() const { return m_cancel.load() || m_stop.load(); }
    // Asks the tools and the finder to leave their work.
    void AbortWork();
    // Wakes a Join that waits for the end or a stop.
    void WakeJoin();
    void Message(const std::string& text, unsigned style);
    void Trace(const std::string& text);
    void Release(ToolBinding* binding);
    static void Remove(const std::string& path);
    void DropParsedUnit();
    static std::string ReadText(const std::string& path);

    IAnalyserApplication& m_app;
    IAnalyserHost& m_host;

    // Guards the bindings, their release and the calls GetStatusText makes.
    std::mutex m_lock;
    ToolBinding m_preprocessor;
    ToolBinding m_frontEnd;

    std::string m_sourcePath;
    std::string m_inputPath;
    std::string m_outputPath;
    std::string m_errorPath;
    std::string m_resultPath;
    std::string m_macroDumpPath;
    std::string m_macros;
    std::string m_directories;
    std::vector<FileError> m_errors;
    // The result as the front end handed it over in memory, when it did:
    // the records (null when damaged), taken by the read's step.
    struct HandedResult {
        bool handed = false;
        bool damaged = false;
        std::unique_ptr<VxlNode> records;
    } m_handed;
    uintptr_t m_moduleItem;
    VxlNode* m_moduleNode;

    std::atomic<int> m_state{READY};
    std::atomic<size_t> m_resultEntities{0};
    std::atomic<size_t> m_entitiesRead{0};
    std::atomic<size_t> m_entitiesShown{0};
    std::atomic<size_t> m_entitiesRemoved{0};
    std::atomic<bool> m_refreshing{false};
    std::atomic<bool> m_shownCurrent{true};
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_running{false};
    // Signalled when the worker's sequence ends and at Cancel or Stop, for Join.
    std::mutex m_endLock;
    std::condition_variable m_ended;
    std::thread m_thread;
};
