#pragma once
// Registers (or unregisters) component libraries in the component registry
// through their own entry points: the step that `cmake --install` and
// `./build.sh run` take, so that programs never register anything at start-up.

#include <iosfwd>
#include <string>
#include <vector>

// Each library by its absolute path; a relative path is made absolute from the
// current folder. Reports one line per library on `out`, failures on `err`,
// and answers the number of libraries that failed.
int RegisterComponents(const std::vector<std::string>& libraries, bool unregister, std::ostream& out,
                       std::ostream& err);
