#pragma once
// What the generator wrote below a project's folder, with a checksum of the
// bytes of each file, kept in the file ".generated-files" there: one line per
// file, the checksum in 16 hexadecimal digits, a blank and the path relative
// to the folder. A whole generation removes what it wrote before and no
// longer writes (a class or module renamed or deleted), so that the folder
// holds only what compiles together; a file changed since it was written is
// the user's: it stays and the output window names it. A file whose removal
// fails is named with the system's reason and stays in the record, so that
// the next generation tries again.
//
// Sessions note each file they write: in the whole generation running now,
// else in the record directly.

#include "framework/core/CString.h"

#include <functional>
#include <map>
#include <string>
#include <system_error>

class GeneratedFiles
{
public:
    // The record below the folder, as it was saved (empty without one).
    explicit GeneratedFiles(const CString& baseFolder);
    GeneratedFiles(const GeneratedFiles&) = delete;
    GeneratedFiles& operator=(const GeneratedFiles&) = delete;

    // The whole generation running now, or null.
    static GeneratedFiles* GetCurrentRun();

    // The file was written with these bytes.
    void Note(const CString& path, const std::string& bytes);
    // The file was to be written but could not be: what it holds stays recorded.
    void NoteUnwritten(const CString& path);
    // Every file of the record that was not noted since the record was read
    // is removed when its bytes are still those written, and its emptied
    // folders with it; else it stays, is named in the output window, and
    // leaves the record. One that cannot be removed is named with why and
    // stays in the record. FALSE when some removal failed.
    bool RemoveStale();
    // Writes the record (nothing without a folder); FALSE when it fails.
    bool Save() const;
    // The program itself wrote the file again (a method's body window): when
    // it held the bytes recorded, its new bytes are the recorded ones, so that
    // the program's own write never counts as the user's change. path: below
    // the folder or absolute; in the running generation's record when one
    // runs, else in the record on disk.
    static void NoteOwnWrite(const CString& baseFolder, const CString& path, const std::string& before,
                             const std::string& after);
    // How many files were written since the record was read.
    int WrittenCount() const { return m_written; }

    static std::string Checksum(const std::string& bytes);
    // Test seam: a hook answering true makes the removal of that path fail
    // with the error it sets.
    static void SetRemovalHook(std::function<bool(const std::string& path, std::error_code& error)> hook);
    // The record's file name in the folder.
    static const char* const kRecordName;

private:
    // FALSE when the file was not recorded with the bytes before.
    bool Rewritten(const std::string& path, const std::string& before, const std::string& after);

    CString m_baseFolder;
    std::map<std::string, std::string> m_recorded;
    std::map<std::string, std::string> m_noted;
    int m_written = 0;
};

// A whole generation: while it lives, the sessions note their files in its
// record; when it finishes (at the latest when it ends), what it no longer
// wrote goes and the record is saved.
class GenerationRun
{
public:
    explicit GenerationRun(const CString& baseFolder);
    ~GenerationRun();
    // FALSE when a file no longer generated could not be removed.
    bool Finish();
    // A generation the user stopped: what it wrote is recorded beside what
    // the record held, and nothing is removed (what it did not reach is
    // still the last generation's).
    void Stop();
    // How many files it wrote.
    int WrittenCount() const { return m_files.WrittenCount(); }
    GenerationRun(const GenerationRun&) = delete;
    GenerationRun& operator=(const GenerationRun&) = delete;

private:
    GeneratedFiles m_files;
    GeneratedFiles* m_previous;
    bool m_finished = false;
};
