// A parse of a source by libclang on a thread of its own, so that the caller
// can leave it at any moment: a parse left behind runs on to its end and then
// disposes of its unit itself, touching nothing of the caller's.
#pragma once

#include <clang-c/Index.h>

#include <functional>
#include <string>
#include <vector>

namespace frontend {

struct ParsedSource {
    CXIndex index = nullptr;
    CXTranslationUnit unit = nullptr;
    CXErrorCode code = CXError_Failure;
    bool left = false;   // the caller left the parse before it ended
};

// Parses with `arguments` (the first names the program) and the unit
// `options`. `leave` is asked every few milliseconds while the parse runs;
// when it answers true the parse is left and the result is empty. Otherwise
// the caller owns the result's index and unit (both null when libclang made
// no unit).
ParsedSource ParseSource(const std::vector<std::string>& arguments, unsigned options,
                         const std::function<bool()>& leave);

// Parses left behind that have not ended yet.
unsigned ParsesLeftRunning();

} // namespace frontend
