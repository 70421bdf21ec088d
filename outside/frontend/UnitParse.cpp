// Parsing on a thread of its own, which the caller may leave.
#include "outside/frontend/UnitParse.h"

#include <llvm/Support/CrashRecoveryContext.h>

#include <chrono>
#include <condition_variable>
#include <malloc.h>
#include <mutex>
#include <system_error>
#include <thread>

namespace frontend {

namespace {

std::atomic<unsigned> g_leftRunning{0};

// A parse needs a deep stack for deeply nested sources, whatever the
// system gives a thread by default.
constexpr unsigned PARSE_STACK = 8u << 20;

// What the caller and the parse's thread share; the last of the two to let
// go of it frees it.
struct SharedParse {
    std::mutex lock;
    std::condition_variable ended;
    ParseRequest request;
    bool done = false;
    LeavableOutcome result;
};

// A crash inside clang ends the parse, not the program.
LeavableOutcome ParseSafely(const ParseRequest& request)
{
    static const bool enabled = [] {
        llvm::CrashRecoveryContext::Enable();
        return true;
    }();
    (void)enabled;
    LeavableOutcome outcome;
    llvm::CrashRecoveryContext recovery;
    ParseOutcome parsed;
    if (!recovery.RunSafelyOnThread([&] { parsed = Parse(request); }, PARSE_STACK)) {
        // What a crashed parse built is not safe to free.
        (void)parsed.unit.release();
        outcome.crashed = true;
        return outcome;
    }
    outcome.unit = std::move(parsed.unit);
    return outcome;
}

void RunParse(const std::shared_ptr<SharedParse>& shared)
{
    LeavableOutcome parsed = ParseSafely(shared->request);
    std::unique_lock<std::mutex> hold(shared->lock);
    if (shared->request.left->load()) {
        hold.unlock();
        parsed.unit.reset();
        // A large unit frees gigabytes at once: they go back to the system.
        malloc_trim(0);
        g_leftRunning.fetch_sub(1);
        return;
    }
    shared->result = std::move(parsed);
    shared->done = true;
    shared->ended.notify_all();
}

} // namespace

LeavableOutcome ParseSource(const std::vector<std::string>& arguments, std::atomic<unsigned>* filesRead,
                            const std::function<bool()>& leave, FrontEndState* position)
{
    auto shared = std::make_shared<SharedParse>();
    shared->request.arguments = arguments;
    shared->request.filesRead = filesRead;
    shared->request.position = position;
    shared->request.left = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread([shared] { RunParse(shared); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the parse runs here, and cannot be left.
        return ParseSafely(shared->request);
    }
    std::unique_lock<std::mutex> hold(shared->lock);
    while (!shared->done) {
        if (leave && leave()) {
            // Counted before the thread can see it left, so its count never goes below zero.
            g_leftRunning.fetch_add(1);
            shared->request.left->store(true);
            LeavableOutcome none;
            none.left = true;
            return none;
        }
        shared->ended.wait_for(hold, std::chrono::milliseconds(20));
    }
    return std::move(shared->result);
}

unsigned ParsesLeftRunning()
{
    return g_leftRunning.load();
}

} // namespace frontend
