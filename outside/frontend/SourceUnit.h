// The two jobs of the front end: `Preprocess` parses a source once and saves
// the unit with a dump of its macro definitions; `Compile` loads a saved unit
// and writes its entities as a browse file. Both return 0 on success; on a
// fatal failure they write no result and put the reason first in the error file.
#pragma once

#include <string>
#include <vector>

namespace frontend {

// A main file larger than this is refused.
constexpr unsigned long long MAX_SOURCE_SIZE = 64ull << 20;

struct PreprocessRequest {
    std::string input, output, error, macroDump;
    std::string macros;        // "symbol=definition" items, each ended by 0x01
    std::string directories;   // folders, each ended by 0x01
};

int Preprocess(const PreprocessRequest& request);
int Compile(const std::string& savedUnit, const std::string& result);

class ParsedUnit;

// The unit Preprocess parsed stays in the process, and the file at its output
// path only says so: the front end, in the same process, takes the unit from
// here instead of saving it and reading it back. Null when the path was not
// the last one parsed (or it was taken); the caller deletes it.
ParsedUnit* TakeParsedUnit(const std::string& path);
// Disposes a unit that no front end took.
void DropParsedUnit();
// The first line of the file that stands for a unit kept in the process.
extern const char* const KEPT_UNIT_MARK;

// The compiler arguments for the macro and directory strings; symbols the
// compiler predefines itself are dropped.
std::vector<std::string> CompilerArguments(const std::string& macros, const std::string& directories);
// Writes `reason` first in the error file, keeping what the file held.
void WriteFatal(const std::string& errorFile, const std::string& reason);

} // namespace frontend
