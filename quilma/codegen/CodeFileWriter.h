#pragma once
// Reads a whole file; writes a whole file atomically: the bytes go to a temporary file beside it
// (beside the file a path ending in links leads to), which is renamed over the
// file once everything is written. A failure keeps the old file's bytes and
// leaves no temporary behind.

#include <functional>
#include <string>

class CodeFileWriter
{
public:
    // Creates the missing folders of the path first. False on any failure.
    static bool Write(const std::string& path, const std::string& bytes);
    // The same, saying why a write failed (the system's words).
    static bool Write(const std::string& path, const std::string& bytes, std::string& why);

    // The whole file's bytes; false when it cannot be read.
    static bool Read(const std::string& path, std::string& bytes);

    // Test seam: a hook answering true makes the write of that path fail as
    // a full disk would, after the temporary file was begun.
    static void SetFailureHook(std::function<bool(const std::string& path)> hook);
};
