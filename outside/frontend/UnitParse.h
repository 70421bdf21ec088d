// A parse of a source by clang on a thread of its own, so that the caller
// can leave it at any moment: a parse left behind gives up at its next
// declaration of the outermost level (or runs on, while it waits for a
// file) and then disposes of its unit itself, touching nothing of the caller's.
#pragma once

#include "outside/frontend/ParsedUnit.h"

#include <functional>

namespace frontend {

struct LeavableOutcome {
    std::unique_ptr<ParsedUnit> unit;   // null when clang made none, or the parse was left
    bool crashed = false;
    bool left = false;   // the caller left the parse before it ended
};

// Parses with `arguments` (the first names the program), publishing the
// files read to `filesRead` and, when a reader wants it, the position of the
// parse to `position`. `leave` is asked every few milliseconds while
// the parse runs; when it answers true the parse is left and the result is
// empty.
LeavableOutcome ParseSource(const std::vector<std::string>& arguments, std::atomic<unsigned>* filesRead,
                            const std::function<bool()>& leave, FrontEndState* position = nullptr);

// Parses left behind that have not ended yet.
unsigned ParsesLeftRunning();

} // namespace frontend
