// The system compiler's own search folders for C++ includes, which seed the
// include-directory list of a profile that never stored one.
#pragma once

#include <string>
#include <vector>

// The folders of the "#include <...>" list in the compiler's verbose output,
// in its order, each made absolute and tidy; `privateFolder` (the compiler's
// own built-in headers, which the front end replaces by libclang's; a line
// end after it is ignored) is left out.
std::vector<std::string> ParseCompilerFolders(const std::string& verbose, const std::string& privateFolder);

// Asks the system compiler ("c++") once per process; empty when it cannot be run.
const std::vector<std::string>& GetCompilerFolders();
