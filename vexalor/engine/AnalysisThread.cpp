// The analysis worker thread.
#include "vexalor/engine/AnalysisThread.h"

#include "vexalor/engine/CHidePredicate.h"

#include "browsefile/vxlhandoff.h"
#include "browsefile/vxliterator.h"
#include "vexalor/engine/AnalyserHeap.h"
#include "vexalor/engine/AnalysisResult.h"
#include "vexalor/engine/MethodBodyFinder.h"
#include "vexalor/engine/TempFileName.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <dlfcn.h>
#include <functional>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <strings.h>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

std::atomic<bool> g_lowerPriority{true};

const char* Text(const char* s)
{
    return s != nullptr ? s : "";
}

// Publishes how far the read of the result has come, and ends it at Stop.
class ResultReadWatch final : public VxlReadWatch
{
public:
    ResultReadWatch(std::atomic<size_t>& read, std::function<bool()> halted)
        : m_read(read), m_halted(std::move(halted))
    {
    }
    bool Continue(size_t records) override
    {
        m_read = records;
        return !m_halted();
    }

private:
    std::atomic<size_t>& m_read;
    std::function<bool()> m_halted;
};

} // namespace

CAnalysisThread::CAnalysisThread(IAnalyserApplication& app, IAnalyserHost& host, const std::string& sourcePath,
                                 const std::string& macros, const std::string& directories,
                                 uintptr_t moduleItem, VxlNode* moduleNode)
    : m_app(app), m_host(host), m_sourcePath(sourcePath), m_macros(macros), m_directories(directories),
      m_moduleItem(moduleItem), m_moduleNode(moduleNode)
{
}

CAnalysisThread::~CAnalysisThread()
{
    if (m_thread.joinable()) {
        Cancel();
        Join();
    }
    Release(&m_preprocessor);
    Release(&m_frontEnd);
}

bool CAnalysisThread::Start()
{
    if (m_thread.joinable())
        return false;
    m_cancel = false;
    m_running = true;
    try {
        m_thread = std::thread([this] {
            // One step below normal: the windows stay first, yet the
            // analysis a user waits for gets its share on a busy machine
            // (idle priority would leave it only time nobody else wants).
            if (g_lowerPriority) {
                errno = 0;
                const int nice = getpriority(PRIO_PROCESS, 0);
                if (errno == 0 && nice < 19)
                    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), nice + 1);
            }
            Run();
            std::lock_guard<std::mutex> hold(m_endLock);
            m_running = false;
            m_ended.notify_all();
        });
    } catch (...) {
        m_running = false;
        return false;
    }
    return true;
}

void CAnalysisThread::SetLowerPriority(bool lower)
{
    g_lowerPriority = lower;
}

void CAnalysisThread::Cancel()
{
    m_cancel = true;
    AbortWork();
    WakeJoin();
}

void CAnalysisThread::Stop()
{
    if (!m_running.load() || m_closing.load())
        return;
    m_stop = true;
    AbortWork();
    WakeJoin();
}

void CAnalysisThread::WakeJoin()
{
    std::lock_guard<std::mutex> hold(m_endLock);
    m_ended.notify_all();
}

void CAnalysisThread::AbortWork()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (ToolBinding* b : {&m_preprocessor, &m_frontEnd}) {
        if (auto abort = reinterpret_cast<ToolAbortFn>(FindToolEntry(*b, "abort_processing")))
            abort();
    }
    if (MethodBodyFinder* finder = m_app.GetMethodBodyFinder())
        finder->RequestStop();
}

void CAnalysisThread::Join(bool service)
{
    while (m_running.load()) {
        if (service)
            m_host.ServiceUiCalls();
        // A stop request may reach a library before it took back an older one.
        if (Halted())
            AbortWork();
        std::unique_lock<std::mutex> hold(m_endLock);
        if (service || Halted()) {
            m_ended.wait_for(hold, std::chrono::milliseconds(5), [this] { return !m_running.load(); });
        } else {
            // Nothing to do until the worker ends or is stopped: no waking
            // every few milliseconds for the length of a long analysis.
            m_ended.wait(hold, [this] { return !m_running.load() || Halted(); });
        }
    }
    if (m_thread.joinable())
        m_thread.join();
}

void CAnalysisThread::SetState(int state)
{
    m_state = state;
}

void CAnalysisThread::Message(const std::string& text, unsigned style)
{
    if (!Cancelled())
        m_host.MessageBox(text.c_str(), style);
}

void CAnalysisThread::Trace(const std::string& text)
{
    m_host.Trace(text.c_str());
}

void CAnalysisThread::Release(ToolBinding* binding)
{
    std::lock_guard<std::mutex> lock(m_lock);
    UnbindToolDll(binding);
}

void CAnalysisThread::DropParsedUnit()
{
    // The preprocessor keeps the unit it parsed for the front end; one that
    // the front end did not take (a stopped or failed analysis) goes now. A
    // preprocessor never loaded has nothing to drop, and stays unloaded.
    const std::string path = m_app.GetProgramFolder() + "/" + PREPROCESSOR;
    if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
        if (auto drop = reinterpret_cast<void (*)()>(dlsym(handle, "drop_parsed_unit")))
            drop();
        dlclose(handle);
    }
}

unsigned CAnalysisThread::ParsesLeftRunning(const std::string& programFolder)
{
    const std::string path = programFolder + "/" + PREPROCESSOR;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (handle == nullptr)
        return 0;
    unsigned left = 0;
    if (auto count = reinterpret_cast<unsigned (*)()>(dlsym(handle, "parses_left_running")))
        left = count();
    dlclose(handle);
    return left;
}

void CAnalysisThread::Remove(const std::string& path)
{
    if (!path.empty())
        std::remove(path.c_str());
}

void CAnalysisThread::Refresh()
{
    // The browser's refill counts the entities it shows meanwhile.
    m_entitiesShown = 0;
    m_refreshing = true;
    try {
        m_host.RefreshTree();
    } catch (...) {
        m_refreshing = false;
        throw;
    }
    m_refreshing = false;
    m_shownCurrent = true;
}

int CAnalysisThread::Run()
{
    // A parse of a large source frees gigabytes at once: kept until its
    // result is read, that memory serves the read, then the next analysis
    // (GiveBackFreedMemory).
    KeepFreedMemory();
    bool ok = false;
    try {
        ok = PreprocessAndParse();
    } catch (...) {
        Trace("Error in analysis\n");
        ok = false;
    }
    DropParsedUnit();
    bool nothingFound = false;
    std::string hiddenNote;
    // Whether Stop ended a step before its end: the tools, the read, the
    // result's load (which then puts the module's entities back) or the
    // method bodies. A Stop that comes once the result is kept and its
    // bodies attached ends nothing: the refreshes and the linking go on and
    // the analysis ends as a whole one.
    bool cut = m_stop.load();
    bool resultKept = false;
    bool bodiesLooked = false;
    if (ok && !Halted()) {
        // The result is read here, off the windows' thread, which then only
        // links it into the module and shows it.
        m_entitiesShown = 0;
        m_entitiesRemoved = 0;
        m_entitiesRead = 0;
        SetState(LOADING);
        ResultReadWatch watch(m_entitiesRead, [this] { return Halted(); });
        if (m_handed.handed)
            m_resultEntities = PrepareHandedResult(m_resultPath.c_str(), std::move(m_handed.records),
                                                   m_handed.damaged);
        else
            m_resultEntities = PrepareAnalysisResult(m_resultPath.c_str(), &watch);
        m_handed = HandedResult();
        if (!Halted()) {
            m_host.NotifyResult(m_resultPath.c_str(), m_moduleItem);
            resultKept = PreparedResultLoaded(m_resultPath.c_str());
            cut = m_stop.load() && !resultKept;
            // The load ran on the user-interface thread and is over; asked before
            // linking, which may hand the module's entities to other modules.
            nothingFound = !cut && m_moduleNode != nullptr && m_moduleNode->GetFirstChild() == nullptr;
        } else {
            cut = m_stop.load();
        }
        // What the load replaced (or, when it did not run, the result read) goes here.
        DiscardPreparedResult(m_resultPath.c_str());
        m_resultEntities = 0;
        SetState(PARSING);
    }
    GiveBackFreedMemory();

    if (ok && !cut && !Cancelled() && m_app.GetAnalyzeMethodBodies()) {
        if (!m_stop.load()) {
            SetState(ATTACHING);
            // The bodies found show ("{...}") once the browser is rebuilt.
            m_shownCurrent = false;
            bodiesLooked = true;
            try {
                if (MethodBodyFinder* finder = m_app.GetMethodBodyFinder()) {
                    finder->SetHost(&m_host, m_app.GetLibraryAnalysis(), m_app.GetIncludeDirectories());
                    m_host.RunOnUiThread([&] { finder->LoadTypedefs(m_moduleNode); });
                    finder->LoadMacros(m_macroDumpPath.c_str());
                    finder->FindBodies(m_moduleNode);
                }
            } catch (...) {
                Trace("BUG in MethodBodyFinder!!\n");
            }
        }
        // Stopped before the finder was done (or began): the bodies are partial.
        cut = m_stop.load();
    }
    // What linking takes out of the module: its items go with the refresh
    // that follows, the entities themselves on this thread after it.
    VxlNode linkedAway;
    if (!Cancelled()) {
        try {
            Refresh();
        } catch (...) {
            Trace("Did not manage to send message!\n");
        }
        SetState(LINKING);
        m_host.RunOnUiThread([&] {
            // What the hide options keep out of sight, counted before linking
            // may hand the module's entities to other modules.
            if (ok && !cut)
                hiddenNote = HiddenNote(m_moduleNode, m_app.GetHideOptions());
            LinkModules(m_moduleNode, &linkedAway);
            // Entities taken out of the module lose their items with the
            // rebuild, and other modules' methods show the bodies handed to them.
            if (linkedAway.GetFirstChild() != nullptr || bodiesLooked)
                m_shownCurrent = false;
        });
        try {
            Refresh();
        } catch (...) {
            Trace("Did not manage to send message!\n");
        }
    }
    while (VxlNode* entity = linkedAway.GetFirstChild())
        delete linkedAway.RemoveChild(entity);
    SetState(READY);
    Remove(m_macroDumpPath);
    Remove(m_resultPath);
    // A stopped analysis says so; what its tools found wrong up to then is
    // partial. Its result kept, only the method bodies are left partial.
    if (cut)
        m_errors = {FileError{m_sourcePath, 0,
                              resultKept ? "analysis stopped before every method body was attached"
                                         : "analysis stopped"}};
    m_closing = true;
    // A Stop that came when nothing was left to end is told too: the user
    // asked for it and sees a whole result.
    const std::string late = m_stop.load() && !cut ? "\n" + std::string(kStopTooLate) : std::string();
    Message(ClosingText(m_errors, nothingFound && !cut ? m_sourcePath : std::string()) + late +
                (cut ? std::string() : hiddenNote),
            ANALYSER_MB_OK);
    Release(&m_preprocessor);
    Release(&m_frontEnd);
    if (!Cancelled())
        m_host.RunOnUiThread([&] { m_app.OnAnalysisEnded(this); });
    return 0;
}

bool CAnalysisThread::PreprocessAndParse()
{
    const bool keep = m_sourcePath.size() >= 4 &&
                      strcasecmp(m_sourcePath.c_str() + m_sourcePath.size() - 4, ".xyz") == 0;
    m_inputPath = m_sourcePath;
    m_outputPath = MakeTempFileName("vxl");
    m_errorPath = MakeTempFileName("vxl");
    m_macroDumpPath = MakeTempFileName("vxl");

    m_errors.clear();
    bool ok = Preprocess();
    KeepFirstErrors(ReadText(m_errorPath), m_sourcePath, &m_errors);
    if (!keep)
        Remove(m_errorPath);
    if (!ok) {
        if (!keep) {
            Remove(m_outputPath);
            Remove(m_macroDumpPath);
        }
        return false;
    }

    m_inputPath = m_outputPath;
    m_outputPath = MakeTempFileName("vxl");
    m_resultPath = MakeTempFileName("vxl");
    ok = Parse();
    KeepFirstErrors(ReadText(m_errorPath), m_sourcePath, &m_errors);
    if (!keep) {
        Remove(m_inputPath);
        Remove(m_outputPath);
    }
    if (!ok) {
        if (!keep) {
            Remove(m_macroDumpPath);
            Remove(m_resultPath);
        }
        return false;
    }
    return true;
}

std::string CAnalysisThread::ReadText(const std::string& path)
{
    std::string text;
    FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return text;
    char buffer[4096];
    size_t n = 0;
    // The first errors come first: a bounded read is enough and keeps a flood of messages cheap.
    while (text.size() < MAX_ERROR_TEXT && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

void CAnalysisThread::KeepFirstErrors(const std::string& text, const std::string& source, std::vector<FileError>* errors)
{
    std::unordered_set<std::string> seen;
    for (const FileError& have : *errors)
        seen.insert(have.file);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        FileError e;
        size_t mark = std::string::npos, skip = 0;
        if (line.rfind("fatal: ", 0) == 0) {
            mark = 0;
            skip = 7;
        } else {
            for (const char* kind : {": fatal error: ", ": error: "}) {
                size_t at = line.find(kind);
                if (at != std::string::npos && at < mark) {
                    mark = at;
                    skip = std::strlen(kind);
                }
            }
            if (mark == std::string::npos) {
                for (const char* kind : {"fatal error: ", "error: "}) {
                    if (line.rfind(kind, 0) == 0) {
                        mark = 0;
                        skip = std::strlen(kind);
                        break;
                    }
                }
            }
        }
        if (mark == std::string::npos)
            continue;   // warnings and notes stay quiet
        e.text = line.substr(mark + skip);
        // "file:line:column" before the kind; a message of no file belongs to the source.
        std::string where = line.substr(0, mark);
        e.file = source;
        size_t colon2 = where.rfind(':');
        size_t colon1 = colon2 == std::string::npos || colon2 == 0 ? std::string::npos : where.rfind(':', colon2 - 1);
        if (colon1 != std::string::npos) {
            e.file = where.substr(0, colon1);
            e.line = unsigned(std::strtoul(where.c_str() + colon1 + 1, nullptr, 10));
        } else if (!where.empty()) {
            e.file = where;
        }
        if (seen.insert(e.file).second)
            errors->push_back(e);
    }
}

std::string CAnalysisThread::ClosingText(const std::vector<FileError>& errors, const std::string& emptySource)
{
    std::string text = "Analysis ended.";
    size_t shown = 0;
    for (const FileError& e : errors) {
        if (shown == MAX_ERROR_LINES) {
            text += "\n(" + std::to_string(errors.size() - shown) + " more files with errors)";
            break;
        }
        text += "\n" + e.file + (e.line != 0 ? ", line " + std::to_string(e.line) : std::string()) + ": " +
                e.text.substr(0, 300);
        ++shown;
    }
    if (errors.empty() && !emptySource.empty())
        text += "\nNo entity was found in " + emptySource + ".";
    return text;
}

std::string CAnalysisThread::HiddenNote(VxlNode* module, unsigned hideOptions)
{
    // Counted as the browser's fill and the status bar count: each entity
    // once, those inside a hidden one under its option.
    const CHidePredicate::EntityCounts counts = CHidePredicate::CountEntities(module, hideOptions);
    if (counts.shown == counts.found)
        return std::string();
    std::string text = "\nEntities shown: " + std::to_string(counts.shown) + " of " + std::to_string(counts.found) + ".";
    for (size_t i = 0; i < counts.hiddenBy.size(); ++i)
        if (counts.hiddenBy[i] != 0)
            text += "\n" + HiddenLine(counts.hiddenBy[i], int(i));
    return text;
}

std::string CAnalysisThread::HiddenLine(size_t count, int option)
{
    static const char* const kOptions[4] = {"Declarations", "Library Entities", "C Entities", "C++ Operators"};
    return std::to_string(count) + (count == 1 ? " entity found is" : " entities found are") +
           " hidden by Project > Hide > " + kOptions[option] + "; choose it to show " + (count == 1 ? "it." : "them.");
}

int CAnalysisThread::BindTool(const char* library, ToolBinding* binding)
{
    std::string path = m_app.GetProgramFolder() + "/" + library;
    int bound = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        bound = BindToolDll(path.c_str(), binding);
        if (!bound)
            UnbindToolDll(binding);
    }
    if (!bound) {
        std::string text = std::string("This program requires the file ") + library +
                           ", which was not found on this system.";
        Message(text, ANALYSER_MB_ICONERROR);
        Trace(text + "\n");
    }
    return bound;
}

bool CAnalysisThread::Preprocess()
{
    SetState(PREPROCESSING);
    if (Halted())
        return false;
    m_preprocessor.size = ToolBinding::FULL_SIZE;
    if (!BindTool(PREPROCESSOR, &m_preprocessor))
        return false;
    if (m_preprocessor.preprocess == nullptr) {
        Trace("preprocess(...) == NULL\n");
        Message("Could not find \"preprocess\" in cpp.so\n(Incorrect version of cpp.so ?)", ANALYSER_MB_ICONERROR);
        Release(&m_preprocessor);
        return false;
    }
    try {
        m_preprocessor.preprocess(m_inputPath.c_str(), m_outputPath.c_str(), m_errorPath.c_str(),
                                  m_macroDumpPath.c_str(), m_macros.c_str(), m_directories.c_str(), 1, 1, 1, 0, 1,
                                  0);
    } catch (...) {
        Trace("Exception in cpp.so\n");
    }
    Release(&m_preprocessor);
    return !Halted();
}

bool CAnalysisThread::Parse()
{
    SetState(PARSING);
    if (Halted())
        return false;
    m_frontEnd.size = ToolBinding::FULL_SIZE;
    if (!BindTool(FRONT_END, &m_frontEnd))
        return false;
    const char* missing = nullptr;
    try {
        if (m_frontEnd.set_output_file == nullptr)
            missing = "set_output_file";
        else
            m_frontEnd.set_output_file(m_outputPath.c_str());
        if (missing == nullptr && m_frontEnd.set_error_file == nullptr)
            missing = "set_error_file";
        else if (missing == nullptr)
            m_frontEnd.set_error_file(m_errorPath.c_str());
        if (missing == nullptr && m_frontEnd.execl == nullptr)
            missing = "execl_compiler";
        else if (missing == nullptr)
            Compile();
    } catch (...) {
        Trace("Exception in cc1plus.so\n");
    }
    Release(&m_frontEnd);
    if (missing != nullptr) {
        Trace(std::string(missing) + "(...) == NULL\n");
        Message(std::string("Could not find \"") + missing + "\" in cc1plus.so\n(Incorrect version of cc1plus.so ?)",
                ANALYSER_MB_ICONERROR);
        return false;
    }
    return !Halted();
}

void CAnalysisThread::Compile()
{
    m_handed = HandedResult();
    // A front end that can hand its result over in memory does, on this
    // thread: the result's records are built here as its file's read would
    // build them, without the file. The count shows as the read's would.
    using ReceiverFn = void (*)(const VxlEntityReceiver*);
    const auto receive = reinterpret_cast<ReceiverFn>(FindToolEntry(m_frontEnd, "set_result_receiver"));
    std::unique_ptr<VxlHandedTree> handed;
    ResultReadWatch counted(m_entitiesRead, [] { return false; });
    if (receive != nullptr) {
        m_entitiesRead = 0;
        handed = std::make_unique<VxlHandedTree>(&counted);
        const VxlEntityReceiver receiver = handed->Receiver();
        receive(&receiver);
    }
    struct Unset {
        ReceiverFn receive;
        ~Unset()
        {
            if (receive != nullptr)
                receive(nullptr);
        }
    } unset{receive};
    const int code = m_frontEnd.execl("cc1plus", m_inputPath.c_str(), "-o", "-", "-vexalor", m_resultPath.c_str(),
                                      "-fsyntax-only", "-fexceptions", "-fdollars-in-identifiers",
                                      "-fenum-int-equiv", "-quiet", nullptr);
    if (!handed)
        return;
    // A result the front end could not hand over whole shows as a damaged
    // file would; a stopped or failed one as no file.
    if (handed->Damaged()) {
        m_handed.handed = m_handed.damaged = true;
    } else if (code == 0 && !handed->Stopped()) {
        m_handed.handed = true;
        m_handed.records = handed->TakeRoot();
    }
}

std::string CAnalysisThread::TidyPath(const std::string& path)
{
    std::string out;
    for (char c : path) {
        // The front end names files as this file system has them: only "/"
        // separates, a "\" belongs to a name.
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out += c;
    }
    return out;
}

std::optional<std::string> CAnalysisThread::GetStatusText()
{
    if (m_refreshing.load() && m_entitiesShown.load() != 0)
        return "Entities shown: " + std::to_string(m_entitiesShown.load());
    switch (m_state.load()) {
    case READY:
        return std::string("Ready");
    case PREPROCESSING: {
        std::string text = "Preprocessing...";
        // The user-interface thread never waits for the worker, which holds the
        // lock while it loads or releases a library.
        std::unique_lock<std::mutex> lock(m_lock, std::try_to_lock);
        if (!lock.owns_lock())
            return text;
        // The preprocessor library runs clang's parse: once that has a place,
        // the status is the position of the parse as the front end's is.
        if (m_preprocessor.handle != nullptr && m_preprocessor.get_input_filename != nullptr &&
            m_preprocessor.get_lineno != nullptr) {
            const unsigned line = m_preprocessor.get_lineno();
            char buffer[231] = {};
            m_preprocessor.get_input_filename(buffer, 230);
            if (line != 0 && buffer[0] != 0)
                text = "File: " + TidyPath(buffer) + "  Line: " + std::to_string(line);
        }
        unsigned files = 0;
        if (auto progress = reinterpret_cast<ToolProgressFn>(FindToolEntry(m_preprocessor, "get_progress"))) {
            progress(&files, nullptr);
            if (files != 0)
                text += "  Files read: " + std::to_string(files);
        }
        return text;
    }
    case PARSING: {
        std::unique_lock<std::mutex> lock(m_lock, std::try_to_lock);
        if (!lock.owns_lock() || m_frontEnd.handle == nullptr || m_frontEnd.get_input_filename == nullptr ||
            m_frontEnd.get_lineno == nullptr)
            return std::string("Please wait...");
        char buffer[231] = {};
        m_frontEnd.get_input_filename(buffer, 230);
        if (buffer[0] == 0)
            return std::nullopt;
        std::string text = "File: " + TidyPath(buffer);
        if (unsigned line = m_frontEnd.get_lineno())
            text += "  Line: " + std::to_string(line);
        unsigned entities = 0;
        if (auto progress = reinterpret_cast<ToolProgressFn>(FindToolEntry(m_frontEnd, "get_progress"))) {
            progress(nullptr, &entities);
            text += "  Entities found: " + std::to_string(entities);
        }
        return text;
    }
    case ATTACHING: {
        MethodBodyFinder* finder = m_app.GetMethodBodyFinder();
        if (finder == nullptr)
            return std::string("Please wait...");
        return FinderStatusText(finder->GetStatus(), finder->GetLineNo());
    }
    case LOADING: {
        const size_t total = m_resultEntities.load();
        if (total == 0) {
            std::string text = "Reading the result...";
            if (const size_t read = m_entitiesRead.load())
                text += "  Entities read: " + std::to_string(read);
            return text;
        }
        const size_t shown = m_entitiesShown.load();
        if (shown == 0 && m_entitiesRemoved.load() != 0)
            return "Entities removed: " + std::to_string(m_entitiesRemoved.load());
        return "Entities shown: " + std::to_string(shown) + " of " + std::to_string(total);
    }
    case LINKING:
        return std::string("Linking...");
    case SUSPENDED:
        return std::string("Suspended");
    default:
        return std::string();
    }
}

std::optional<std::string> CAnalysisThread::FinderStatusText(const std::string& status, int line)
{
    if (status.compare(0, 6, std::string("Attaching...").substr(0, 6)) == 0)
        return std::string("Preparing to attach method bodies...");
    if (status.compare(0, 6, "class:") == 0)
        return "Attaching method bodies to " + status;
    if (status.empty())
        return std::nullopt;
    std::string text = "Parsing file: " + TidyPath(status.substr(0, 230));
    if (line != 0)
        text += "  Line: " + std::to_string(line);
    return text;
}

void CAnalysisThread::LinkModules(VxlNode* module, VxlNode* removed)
{
    VxlNode* project = module;
    while (project != nullptr && project->GetKind() != VXL_K_PROJECT)
        project = project->GetParent();
    if (project == nullptr)
        return;
    for (VxlNode* other = project->GetFirstChild(); other != nullptr; other = other->GetNextSibling()) {
        if (other->GetKind() == VXL_K_MODULE && other != module)
            MergeModuleInto(module, other, removed);
    }
}

void CAnalysisThread::MergeModuleInto(VxlNode* analysed, VxlNode* other, VxlNode* removed)
{
    auto takeOut = [&](VxlNode* entity) {
        analysed->RemoveChild(entity);
        if (removed != nullptr)
            removed->AppendChild(entity);
        else
            delete entity;
    };
    // Each entity of the analysed module meets the first of the other's with its full name.
    std::unordered_map<std::string_view, VxlNode*> held;
    for (VxlNode* b = other->GetFirstChild(); b != nullptr; b = b->GetNextSibling())
        held.emplace(Text(b->GetFullName()), b);
    for (VxlNode* a = analysed->GetFirstChild(); a != nullptr;) {
        VxlNode* next = a->GetNextSibling();
        auto found = held.find(Text(a->GetFullName()));
        if (found == held.end()) {
            a = next;
            continue;
        }
        VxlNode* b = found->second;
        // A namespace is open to every header: the other module holding one of
        // the same name says nothing of what this one holds in it. Only the
        // entities in it that the other module holds go.
        if (a->GetKind() == VXL_K_NAMESPACE && b->GetKind() == VXL_K_NAMESPACE) {
            MergeModuleInto(a, b, removed);
            if (a->GetFirstChild() == nullptr)
                takeOut(a);
            a = next;
            continue;
        }
        VxlNode* x = a->GetFirstChild();
        VxlNode* y = b->GetFirstChild();
        for (; x != nullptr && y != nullptr; x = x->GetNextSibling(), y = y->GetNextSibling()) {
            auto* from = dynamic_cast<VxlPrivMethod*>(x);
            auto* to = dynamic_cast<VxlPrivMethod*>(y);
            if (from == nullptr || to == nullptr || x->GetKind() != VXL_K_METHOD || y->GetKind() != VXL_K_METHOD ||
                from->GetBodyEnd() == 0)
                continue;
            to->SetBodyEnd(from->GetBodyEnd());
            to->SetBodyStart(from->GetBodyStart());
            to->SetBodyFile(from->GetBodyFile());
            to->SetBodyLine(from->GetBodyLine());
        }
        takeOut(a);
        a = next;
    }
}
