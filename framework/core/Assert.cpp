/*
 * Routes failed checks and trace lines to replaceable handlers, falling back to stderr output when
 * none is installed. The two handlers are global and guarded by one mutex, which is held only to
 * swap or copy them, not while they run. CAssertCapture uses the same installation calls to divert
 * both streams into its own lists, then reinstalls what it found.
 */
#include "framework/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace
{

// Guards both handlers below. An empty handler stands for the default one.
std::mutex g_handlerMutex;
AssertHandler g_assertHandler;
TraceHandler g_traceHandler;

void DefaultAssert(const AssertReport& r)
{
    std::fprintf(stderr, "Assertion failed: %s(%d)%s%s\n", r.file.c_str(), r.line,
                 r.expression.empty() ? "" : ": ", r.expression.c_str());
}

void DefaultTrace(const char* text)
{
    // The environment is consulted for each line, so it is not fixed at startup.
    if (std::getenv("QLM_TRACE") != nullptr)
        std::fputs(text, stderr);
}

} // namespace

// The returned handler may be empty; passing it back later restores the default.
AssertHandler AfxSetAssertHandler(AssertHandler handler)
{
    std::lock_guard lock(g_handlerMutex);
    AssertHandler previous = std::move(g_assertHandler);
    g_assertHandler = std::move(handler);
    return previous;
}

TraceHandler AfxSetTraceHandler(TraceHandler handler)
{
    std::lock_guard lock(g_handlerMutex);
    TraceHandler previous = std::move(g_traceHandler);
    g_traceHandler = std::move(handler);
    return previous;
}

void AfxResetDiagnostics()
{
    std::lock_guard lock(g_handlerMutex);
    g_assertHandler = nullptr;
    g_traceHandler = nullptr;
}

// Null texts become empty strings, as std::string cannot take null.
BOOL AfxAssertFailedLine(const char* file, int line, const char* expression)
{
    AssertReport report{file ? file : "", line, expression ? expression : ""};
    AssertHandler handler;
    {
        std::lock_guard lock(g_handlerMutex);
        // Works on a copy, so replacing the handler from another thread does not disturb a call in
        // progress. The old handler can therefore still run shortly after its replacement.
        handler = g_assertHandler;
    }
    // Called outside the lock: a handler may itself check things.
    if (handler)
        handler(report);
    else
        DefaultAssert(report);
    return FALSE;
}

void AfxTraceV(const char* format, va_list args)
{
    if (format == nullptr)
        return;
    va_list copy;
    // The text is formatted twice, first to measure and then to write. The first pass uses up its
    // argument list, so it gets a copy.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0)
        return;
    std::string text(std::size_t(n), '\0');
    // For "%d" with 42, n is 2 and the size given is 3; the closing NUL lands on the string's own
    // terminator.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    TraceHandler handler;
    {
        std::lock_guard lock(g_handlerMutex);
        handler = g_traceHandler;
    }
    if (handler)
        handler(text.c_str());
    else
        DefaultTrace(text.c_str());
}

void AfxTrace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AfxTraceV(format, args);
    va_end(args);
}

CAssertCapture::CAssertCapture()
{
    // The handlers capture this pointer rather than the object, so a copy of a handler still
    // running elsewhere keeps the state alive.
    std::shared_ptr<State> state = m_state;
    m_previousAssert = AfxSetAssertHandler(
        [state](const AssertReport& r)
        {
            std::lock_guard lock(state->mutex);
            state->reports.push_back(r);
        });
    m_previousTrace = AfxSetTraceHandler(
        [state](const char* text)
        {
            std::lock_guard lock(state->mutex);
            state->traces.emplace_back(text);
        });
}

// Puts back what was installed at construction, whatever is installed now. Nested captures must
// therefore end in the reverse order of their creation.
CAssertCapture::~CAssertCapture()
{
    AfxSetAssertHandler(std::move(m_previousAssert));
    AfxSetTraceHandler(std::move(m_previousTrace));
}

// Returns a copy made under the lock, which later reports do not change.
std::vector<AssertReport> CAssertCapture::Reports() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->reports;
}

std::vector<std::string> CAssertCapture::Traces() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->traces;
}

std::size_t CAssertCapture::Count() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->reports.size();
}

bool CAssertCapture::HasReportFrom(const char* fileSuffix) const
{
    const std::string suffix = fileSuffix ? fileSuffix : "";
    std::lock_guard lock(m_state->mutex);
    for (const AssertReport& r : m_state->reports)
    {
        // The length test keeps the subtraction from wrapping below zero. For "a/b.cpp" and
        // "b.cpp" the comparison starts at 7 - 5 = 2. A null or empty suffix matches any report,
        // but the answer is still false when there are none.
        if (r.file.size() >= suffix.size() &&
            r.file.compare(r.file.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    }
    return false;
}

// Empties both lists while capturing goes on.
void CAssertCapture::Clear()
{
    std::lock_guard lock(m_state->mutex);
    m_state->reports.clear();
    m_state->traces.clear();
}
