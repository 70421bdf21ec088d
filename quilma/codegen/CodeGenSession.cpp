/*
 * Assembles generated files in memory, keyed by model path, and writes each when its last hold is
 * released. Create and Open hand out a text to append to, and Close gives the hold back. Write
 * then puts the text on disk, notes it in a record, reports it and refreshes a document showing
 * it. Sessions form a chain through the current-session pointer, while messages go through the
 * installed windows.
 */
#include "quilma/codegen/CodeGenSession.h"

#include "framework/core/PathUtil.h"
#include "quilma/codegen/CodeFileWriter.h"
#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/codegen/GeneratedFiles.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMStdioFile.h"

#include <filesystem>
#include <string>

namespace
{
CodeGenSession* g_current = nullptr;
// Not owned: whoever installs the windows must keep them alive until they are replaced or set to
// null.
ICodeGenWindows* g_windows = nullptr;
} // namespace

ICodeGenWindows* GetCodeGenWindows()
{
    return g_windows;
}

void SetCodeGenWindows(ICodeGenWindows* windows)
{
    g_windows = windows;
}

void CodeGenMessage(const CString& text, CodeGenIcon icon)
{
    if (g_windows != nullptr)
        g_windows->ShowMessage(text, icon);
}

void CodeGenReport(const CString& text, CodeGenIcon icon)
{
    if (g_windows != nullptr)
        g_windows->ReportLine(text, icon);
}

void RefreshOpenDocument(const CString& diskPath)
{
    if (g_windows == nullptr)
        return;
    for (const char* extension : {".cpp", ".h"})
    {
        CodeDocumentArray documents;
        g_windows->GetOpenDocuments(extension, documents);
        for (int i = 0; i < int(documents.GetSize()); ++i)
        {
            if (documents[i]->GetPathName() == diskPath)
            {
                // Only the first matching document is read again.
                documents[i]->Reopen(diskPath);
                return;
            }
        }
    }
}

void CloseOpenDocument(const CString& diskPath)
{
    if (g_windows == nullptr)
        return;
    // Compared as normalised text, so "/p/x/../a.h" matches "/p/a.h". The disk is not consulted,
    // which lets this work for a file already removed.
    const std::filesystem::path gone = std::filesystem::path(diskPath.str()).lexically_normal();
    for (const char* extension : {".cpp", ".h"})
    {
        CodeDocumentArray documents;
        g_windows->GetOpenDocuments(extension, documents);
        for (int i = 0; i < int(documents.GetSize()); ++i)
            if (std::filesystem::path(documents[i]->GetPathName().str()).lexically_normal() == gone)
                documents[i]->OnCloseDocument();
    }
}

CodeGenSession::CodeGenSession(QLMProject* project, const CString& baseFolder)
    : m_project(project), m_baseFolder(baseFolder), m_previous(g_current)
{
    // The earlier session is remembered and put back by the destructor, so nested sessions must
    // end in reverse order.
    g_current = this;
}

CodeGenSession::~CodeGenSession()
{
    // Files go out here whatever their hold count. Write leaves the map alone, so the loop stays
    // valid.
    if (!m_stopped)
        for (auto& [path, file] : m_files)
            Write(CString(path), *file);
    // Comes after the writes, because they add their notes to this record.
    if (m_ownRecord != nullptr)
        m_ownRecord->Save();
    g_current = m_previous;
}

CodeGenSession* CodeGenSession::GetCurrent()
{
    return g_current;
}

CString CodeGenSession::GetDiskPath(const CString& path) const
{
    return AfxPathJoin(m_baseFolder, path);
}

CString& CodeGenSession::Create(const CString& path, QLMProjectEntity* owner, bool header, bool report)
{
    auto& slot = m_files[path.str()];
    // Replaces a text already open under this path; references to the old one are then dead.
    slot = std::make_unique<OpenFile>();
    slot->holds = 1;
    if (report && owner != nullptr)
        QLMStdioFile(owner, header).Report(path);
    return slot->text;
}

CString* CodeGenSession::Open(const CString& path)
{
    // A text in memory wins over the disk, so sections appended but not yet written are seen.
    auto found = m_files.find(path.str());
    if (found != m_files.end())
    {
        ++found->second->holds;
        return &found->second->text;
    }
    std::string bytes;
    if (!CodeFileWriter::Read(GetDiskPath(path).str(), bytes))
        return nullptr;
    // The entry is made only after a successful read; otherwise a missing file would later be
    // written out empty.
    auto& slot = m_files[path.str()];
    slot = std::make_unique<OpenFile>();
    slot->text = CString(bytes);
    slot->holds = 1;
    return &slot->text;
}

void CodeGenSession::Close(const CString& path)
{
    auto found = m_files.find(path.str());
    // Create gives 1 hold and an Open makes it 2: the first Close leaves 1 and returns, the second
    // reaches 0 and writes. An unknown path is ignored.
    if (found == m_files.end() || --found->second->holds > 0)
        return;
    if (!m_stopped)
        Write(path, *found->second);
    // Dropped even when writing failed or the session was stopped; the text is then gone from
    // memory.
    m_files.erase(found);
}

void CodeGenSession::Write(const CString& path, OpenFile& file)
{
    const CString diskPath = GetDiskPath(path);
    std::string why;
    if (!CodeFileWriter::Write(diskPath.str(), file.text.str(), why))
    {
        if (g_windows != nullptr)
            g_windows->MessageBox("The file: " + AfxGetFileName(path) + " could not be opened");
        // A class's name may run to thousands of characters: the path keeps its
        // start and end so the reason written after it stays in sight.
        CodeGenReport("Not written: " + AfxShortenPathForMessage(path) + " (" + CString(why) + ")", CodeGenIcon::Stop);
        Record().NoteUnwritten(path);
        Fail();
        return;
    }
    Record().Note(path, file.text.str());
    CodeGenReport("Written: " + path);
    // Last, so that the document reads the new bytes.
    RefreshOpenDocument(diskPath);
}

GeneratedFiles& CodeGenSession::Record()
{
    // A record of the whole run takes precedence; the session's own is made only when first
    // needed.
    if (GeneratedFiles* run = GeneratedFiles::GetCurrentRun())
        return *run;
    if (m_ownRecord == nullptr)
        m_ownRecord = std::make_unique<GeneratedFiles>(m_baseFolder);
    return *m_ownRecord;
}

void CodeGenSession::ReportOpenFailure(const CString& fileName)
{
    const CString text = "The file: " + fileName + " could not be opened";
    if (g_windows != nullptr)
        g_windows->MessageBox(text);
    CodeGenReport(text, CodeGenIcon::Stop);
    Fail();
}

void CodeGenSession::ReportError(CString& log, const CString& line)
{
    log += line + "\r\n";
    CodeGenReport(line, CodeGenIcon::Stop);
    Fail();
}

void CodeGenSession::ReportWarning(CString& log, const CString& line)
{
    log += line + "\r\n";
    CodeGenReport(line, CodeGenIcon::Exclamation);
}

void CodeGenSession::Fail()
{
    if (m_project != nullptr)
        m_project->SetValue1(0);
}

CodeGenScope::CodeGenScope(QLMProjectEntity* entity) : m_session(CodeGenSession::GetCurrent())
{
    // Inside a running session the scope borrows it and m_own stays empty, so ending the scope
    // writes nothing.
    if (m_session != nullptr)
        return;
    QLMKernelInterface* kernel = GetKernelInterface();
    m_own = std::make_unique<CodeGenSession>(entity != nullptr ? entity->GetProject() : nullptr,
                                             kernel != nullptr ? kernel->GetProjectDir() : CString());
    m_session = m_own.get();
}

// Destroying m_own, if there is one, writes the files still open and restores the earlier session.
CodeGenScope::~CodeGenScope() = default;
