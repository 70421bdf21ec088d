#pragma once
// Internal checks. A failed check is reported with its source file and line to
// the installed handler, and the code that made it goes on: a failed check is a
// diagnostic, never a stop. Tests capture the reports with CAssertCapture.

#include "framework/core/WinTypes.h"

#include <cstdarg>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One failed check.
struct AssertReport
{
    std::string file;
    int line = 0;
    std::string expression; // the checked text; may be empty
};

using AssertHandler = std::function<void(const AssertReport&)>;
using TraceHandler = std::function<void(const char* text)>;

// Installs the handler for failed checks and returns the one it replaces. An
// empty handler restores the default, which writes one line to stderr.
AssertHandler AfxSetAssertHandler(AssertHandler handler);
// Installs the handler for trace lines and returns the one it replaces. The
// default writes to stderr only when the environment variable QLM_TRACE is set.
TraceHandler AfxSetTraceHandler(TraceHandler handler);
// Puts both default handlers back (tests).
void AfxResetDiagnostics();

// Reports a failed check. Always answers FALSE, so it can end an expression.
BOOL AfxAssertFailedLine(const char* file, int line, const char* expression = nullptr);

void AfxTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void AfxTraceV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Checks that stand for the platform's pointer tests: a pointer is valid when it is not null.
inline BOOL AfxIsValidString(const char* text, int /*length*/ = -1)
{
    return text != nullptr;
}
inline BOOL AfxIsValidAddress(const void* p, std::size_t /*bytes*/ = 1, BOOL /*writable*/ = TRUE)
{
    return p != nullptr;
}

// ASSERT_VALID: the object must exist and pass its own AssertValid (when it has one).
template <class T> void AfxAssertValidObject(const T* object, const char* file, int line)
{
    if (object == nullptr)
    {
        AfxAssertFailedLine(file, line, "object is not null");
        return;
    }
    if constexpr (requires { object->AssertValid(); })
        object->AssertValid();
}

#define ASSERT(f)                                                                                            \
    do                                                                                                       \
    {                                                                                                        \
        if (!(f))                                                                                            \
            AfxAssertFailedLine(__FILE__, __LINE__, #f);                                                     \
    } while (0)
// VERIFY always evaluates its expression (also where ASSERT would not).
#define VERIFY(f) ASSERT(f)
#define ASSERT_VALID(p) AfxAssertValidObject((p), __FILE__, __LINE__)
#define ASSERT_POINTER(p, type) ASSERT(AfxIsValidAddress((p), sizeof(type)))
#define ASSERT_NULL_OR_POINTER(p, type) ASSERT((p) == nullptr || AfxIsValidAddress((p), sizeof(type)))
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
#define TRACE(...) AfxTrace(__VA_ARGS__)
#define TRACE0(s) AfxTrace("%s", s)
#define TRACE1(s, a) AfxTrace(s, a)
#define TRACE2(s, a, b) AfxTrace(s, a, b)
#define TRACE3(s, a, b, c) AfxTrace(s, a, b, c)

// Records every failed check and trace line while it lives (from any thread),
// instead of passing them to the handlers it replaced; puts those back when it ends.
class CAssertCapture
{
public:
    CAssertCapture();
    ~CAssertCapture();
    CAssertCapture(const CAssertCapture&) = delete;
    CAssertCapture& operator=(const CAssertCapture&) = delete;

    std::vector<AssertReport> Reports() const;
    std::vector<std::string> Traces() const;
    std::size_t Count() const;
    // Whether a report came from a source file whose name ends with the given text.
    bool HasReportFrom(const char* fileSuffix) const;
    void Clear();

private:
    // Shared with the installed handlers, so a report that another thread is
    // delivering while the capture ends still has somewhere to go.
    struct State
    {
        std::mutex mutex;
        std::vector<AssertReport> reports;
        std::vector<std::string> traces;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    AssertHandler m_previousAssert;
    TraceHandler m_previousTrace;
};
