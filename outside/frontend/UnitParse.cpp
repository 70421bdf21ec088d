// Parsing on a thread of its own, which the caller may leave.
#include "outside/frontend/UnitParse.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace frontend {

namespace {

std::atomic<unsigned> g_leftRunning{0};

// What the caller and the parse's thread share; the last of the two to let
// go of it frees it.
struct SharedParse {
    std::mutex lock;
    std::condition_variable ended;
    std::vector<std::string> arguments;
    unsigned options = 0;
    bool done = false;
    bool left = false;
    ParsedSource result;
};

ParsedSource Parse(const std::vector<std::string>& arguments, unsigned options)
{
    std::vector<const char*> argv;
    argv.reserve(arguments.size());
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());
    ParsedSource parsed;
    parsed.index = clang_createIndex(0, 0);
    parsed.code = clang_parseTranslationUnit2FullArgv(parsed.index, nullptr, argv.data(), int(argv.size()), nullptr,
                                                      0, options, &parsed.unit);
    return parsed;
}

void Dispose(const ParsedSource& parsed)
{
    if (parsed.unit != nullptr)
        clang_disposeTranslationUnit(parsed.unit);
    if (parsed.index != nullptr)
        clang_disposeIndex(parsed.index);
}

void RunParse(const std::shared_ptr<SharedParse>& shared)
{
    ParsedSource parsed = Parse(shared->arguments, shared->options);
    std::unique_lock<std::mutex> hold(shared->lock);
    if (shared->left) {
        hold.unlock();
        Dispose(parsed);
        // A large unit frees gigabytes at once: they go back to the system.
        malloc_trim(0);
        g_leftRunning.fetch_sub(1);
        return;
    }
    shared->result = parsed;
    shared->done = true;
    shared->ended.notify_all();
}

} // namespace

ParsedSource ParseSource(const std::vector<std::string>& arguments, unsigned options,
                         const std::function<bool()>& leave)
{
    auto shared = std::make_shared<SharedParse>();
    shared->arguments = arguments;
    shared->options = options;
    try {
        std::thread([shared] { RunParse(shared); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the parse runs here, and cannot be left.
        return Parse(arguments, options);
    }
    std::unique_lock<std::mutex> hold(shared->lock);
    while (!shared->done) {
        if (leave && leave()) {
            // Counted before the thread can see it left, so its count never goes below zero.
            g_leftRunning.fetch_add(1);
            shared->left = true;
            ParsedSource none;
            none.left = true;
            return none;
        }
        shared->ended.wait_for(hold, std::chrono::milliseconds(20));
    }
    return shared->result;
}

unsigned ParsesLeftRunning()
{
    return g_leftRunning.load();
}

} // namespace frontend
