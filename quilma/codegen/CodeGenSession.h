#pragma once
// One run of the code generator: the texts of the files being assembled in
// memory, each written whole (atomically) when its last holder closes it.
// A module header stays open while its classes append their sections.
//
// Paths are the model's relative form ("CodeGen/Shapes/Shapes.h"), taken
// below the base folder (the project folder). Each file written is listed in
// the output window ("Written: CodeGen/Shapes/Shapes.h"). A file that cannot
// be written is reported "The file: NAME could not be opened" and listed with
// why, keeps its old bytes and sets the project's generation result flag to
// 0; generation goes on.

#include "framework/core/CString.h"

#include <map>
#include <memory>
#include <string>

class GeneratedFiles;
class QLMProject;
class QLMProjectEntity;

class CodeGenSession
{
public:
    CodeGenSession(QLMProject* project, const CString& baseFolder);
    // Writes every file still open, then stops being the current session.
    ~CodeGenSession();
    CodeGenSession(const CodeGenSession&) = delete;
    CodeGenSession& operator=(const CodeGenSession&) = delete;

    // The session of the generation running now, or null.
    static CodeGenSession* GetCurrent();

    QLMProject* GetProject() const { return m_project; }
    const CString& GetBaseFolder() const { return m_baseFolder; }
    // The path on disk of a model path.
    CString GetDiskPath(const CString& path) const;

    // A new empty text for the path (held once), announced to the files tree
    // as a header or a source when asked.
    CString& Create(const CString& path, QLMProjectEntity* owner, bool header, bool report);
    // The text of a file being assembled (held once more), else the file's
    // bytes read from disk; null when there is neither.
    CString* Open(const CString& path);
    // Releases one hold; the last writes the file and re-reads its open document.
    void Close(const CString& path);

    // The open-failure message for a file name, also in the output window;
    // the result flag becomes 0.
    void ReportOpenFailure(const CString& fileName);
    // A line in the log and the output window, and the result flag 0.
    void ReportError(CString& log, const CString& line);
    // A line in the log and the output window with a warning's icon; the
    // result flag stays.
    void ReportWarning(CString& log, const CString& line);
    // The result flag becomes 0.
    void Fail();
    // The generation stops: the files still being assembled are not written
    // (they keep what they hold on disk); those written stay.
    void Stop() { m_stopped = true; }

private:
    struct OpenFile
    {
        CString text;
        int holds = 0;
    };
    void Write(const CString& path, OpenFile& file);
    // Where the files written are noted: the whole generation's record, else
    // this session's own.
    GeneratedFiles& Record();

    QLMProject* m_project;
    CString m_baseFolder;
    std::map<std::string, std::unique_ptr<OpenFile>> m_files;
    CodeGenSession* m_previous;
    std::unique_ptr<GeneratedFiles> m_ownRecord;
    bool m_stopped = false;
};

// The current session, or a session of its own for the entity's project
// (written under the facade's project folder) while this scope lives.
class CodeGenScope
{
public:
    explicit CodeGenScope(QLMProjectEntity* entity);
    ~CodeGenScope();
    CodeGenScope(const CodeGenScope&) = delete;
    CodeGenScope& operator=(const CodeGenScope&) = delete;
    CodeGenSession& operator*() const { return *m_session; }
    CodeGenSession* operator->() const { return m_session; }

private:
    CodeGenSession* m_session;
    std::unique_ptr<CodeGenSession> m_own;
};

// Re-reads the open document that shows the file, if any (exact path comparison).
void RefreshOpenDocument(const CString& diskPath);
// Closes every open document that shows the file (a file the generation removed).
void CloseOpenDocument(const CString& diskPath);
