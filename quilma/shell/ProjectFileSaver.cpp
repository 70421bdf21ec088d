#include "quilma/shell/ProjectFileSaver.h"

#include "quilma/shell/BusyWork.h"

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "framework/core/FileReplace.h"
#include "framework/core/PathUtil.h"
#include "framework/ui/CDocument.h"
#include "quilma/kernel/CDiskFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

const char kJournalSuffix[] = ".~commit";
const char kTemporarySuffix[] = ".~new";
const char kJournalMagic[] = "Quilma save journal 1";

// The file a save of the path replaces: through the links the path ends in.
fs::path ReplacedFile(const fs::path& path)
{
    const CString replaced = AfxReplacedFilePath(path.c_str());
    return replaced.IsEmpty() ? path : fs::path(replaced.GetString());
}

// The save's own file of the suffix beside the file in the folder: a long
// name gets a short one (AfxSideFilePath).
fs::path SideFile(const CString& folder, const CString& name, const char* suffix)
{
    return fs::path(AfxSideFilePath(AfxPathJoin(folder, name), suffix).GetString());
}

// The new content of a file the journal moves into place.
fs::path TemporaryOf(const fs::path& replaced)
{
    return fs::path(AfxSideFilePath(replaced.c_str(), kTemporarySuffix).GetString());
}

bool Exists(const CString& path)
{
    std::error_code ec;
    return fs::exists(fs::path(path.GetString()), ec);
}

// Whether the name is the stem followed by nothing or by digits, then the extension.
bool IsOwnName(const CString& name, const CString& stem, const CString& extension)
{
    const std::string text = name.GetString();
    const std::string head = stem.GetString();
    const std::string tail = extension.GetString();
    if (text.size() < head.size() + tail.size() || text.compare(0, head.size(), head) != 0 ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string middle = text.substr(head.size(), text.size() - head.size() - tail.size());
    return std::all_of(middle.begin(), middle.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The bytes of the file at the path, or FALSE and why, naming the file.
BOOL ReadWhole(const CString& path, std::string& bytes, CString& why)
{
    CFile file;
    CFileException error;
    try
    {
        if (file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error))
        {
            bytes.resize(std::size_t(file.GetLength()));
            if (file.Read(bytes.data(), UINT(bytes.size())) == bytes.size())
                return TRUE;
            error.m_cause = CFileException::endOfFile;
        }
    }
    catch (CFileException& e)
    {
        error.m_cause = e.m_cause;
        error.m_lOsError = e.m_lOsError;
    }
    catch (CException&)
    {
        error.m_cause = CFileException::genericException;
    }
    error.m_strFileName = AfxShortenPathForMessage(path);
    why = error.GetErrorMessage();
    if (why.IsEmpty())
        why.Format("%s could not be read.", error.m_strFileName.GetString());
    return FALSE;
}

void SyncFolder(const CString& folder)
{
    const int fd = ::open(folder.GetString(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::function<bool(const CString&)>& ProjectFileSaver::FailWriteSeam()
{
    static std::function<bool(const CString&)> seam;
    return seam;
}

ProjectFileSaver::ProjectFileSaver(const CString& folder, std::vector<std::pair<QLMKERNELID, CString>> previousNames)
    : m_folder(folder), m_previous(std::move(previousNames))
{
}

CString ProjectFileSaver::MakePlainName(const CString& elementName)
{
    std::string text(elementName.GetString(), std::size_t(elementName.GetLength()));
    for (char& c : text)
        if (c == '/' || c == '\0')
            c = '_';
    return CString(text.c_str());
}

bool ProjectFileSaver::IsTaken(const CString& name, const std::vector<CString>& chosen) const
{
    if (std::find(chosen.begin(), chosen.end(), name) != chosen.end())
        return true;
    for (const auto& [key, previous] : m_previous)
        if (previous == name)
            return false; // the previous save's file is counted as free
    return Exists(AfxPathJoin(m_folder, name));
}

CString ProjectFileSaver::FreeName(const CString& name) const
{
    const int dot = name.ReverseFind('.');
    const CString stem = dot > 0 ? name.Left(dot) : name;
    const CString extension = dot > 0 ? name.Mid(dot) : CString();
    CString free = name;
    for (int suffix = 0; IsTaken(free, m_kept); ++suffix)
        free.Format("%s%d%s", stem.GetString(), suffix, extension.GetString());
    return free;
}

void ProjectFileSaver::ChooseNames(std::vector<Diagram>& diagrams)
{
    // A file the open could not read keeps its name: no diagram writes over it.
    std::vector<CString> chosen = m_kept;
    for (Diagram& diagram : diagrams)
    {
        const CString stem = MakePlainName(diagram.elementName);
        CString name;
        for (const auto& [key, previous] : m_previous)
            if (key == diagram.key && CDiskFile::IsPlainFileName(previous) &&
                IsOwnName(previous, stem, diagram.extension) && !IsTaken(previous, chosen))
                name = previous;
        if (name.IsEmpty())
        {
            name = stem + diagram.extension;
            for (int suffix = 0; IsTaken(name, chosen); ++suffix)
                name.Format("%s%d%s", stem.GetString(), suffix, diagram.extension.GetString());
        }
        diagram.fileName = name;
        chosen.push_back(name);
    }
}

// The user saves the target, not its temporary: the reason names the target.
void ProjectFileSaver::NoteFailure(const CException& error, const CString& target)
{
    const CString shown = AfxShortenPathForMessage(target);
    CString text;
    if (const auto* fileError = dynamic_cast<const CFileException*>(&error))
    {
        CFileException named(*fileError);
        named.m_strFileName = shown;
        text = named.GetErrorMessage();
    }
    else
        text = error.GetErrorMessage();
    if (text.IsEmpty())
        text.Format("%s could not be written.", shown.GetString());
    m_failure = text;
}

BOOL ProjectFileSaver::WriteTemporary(const CString& target, const std::function<void(CArchive&)>& write,
                                      CString& temporary)
{
    temporary.Empty();
    if (FailWriteSeam() && FailWriteSeam()(target))
    {
        m_failure.Format("%s could not be written.", AfxShortenPathForMessage(target).GetString());
        return FALSE;
    }
    // Beside the file the target leads to, as its side file of ".~new", with
    // what the user set on it; the journal's rename puts it in place.
    CFileReplacement replacement(target, kTemporarySuffix);
    CString why;
    if (!replacement.Create(why))
    {
        m_failure = why;
        return FALSE;
    }
    try
    {
        // The file object only borrows the replacement's descriptor.
        CFile file(replacement.GetHandle());
        file.SetFilePath(target);
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        write(ar);
        ar.Close();
        file.Flush();
    }
    catch (CException& e)
    {
        NoteFailure(e, target);
        return FALSE;
    }
    catch (std::exception&)
    {
        m_failure.Format("%s could not be written.", AfxShortenPathForMessage(target).GetString());
        return FALSE;
    }
    temporary = replacement.GetTemporary();
    replacement.Release();
    return TRUE;
}

namespace
{

bool IsRegularNotLink(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

std::function<bool()>& ProjectFileSaver::StopSeam()
{
    static std::function<bool()> seam;
    return seam;
}

// The journal names every file the committed save still has to move into
// place ("+" and the target name, its new content being the target's side
// file of ".~new") and every file it removes after that ("-" and the name); entries
// end in NUL, which no file name holds.
BOOL ProjectFileSaver::WriteJournal(const CString& projectFileName, const std::vector<CString>& moves,
                                    const std::vector<CString>& removals)
{
    std::string text = std::string(kJournalMagic) + '\0';
    for (const CString& name : moves)
        text += "+" + std::string(name.GetString()) + '\0';
    for (const CString& name : removals)
        text += "-" + std::string(name.GetString()) + '\0';
    const CString journal = SideFile(m_folder, projectFileName, kJournalSuffix).c_str();
    CString temporary;
    if (!WriteTemporary(
            journal, [&text](CArchive& ar) { ar.Write(text.data(), UINT(text.size())); }, temporary))
    {
        if (!temporary.IsEmpty())
        {
            std::error_code ec;
            fs::remove(fs::path(temporary.GetString()), ec);
        }
        return FALSE;
    }
    // The save is committed once the whole journal carries its own name.
    std::error_code ec;
    fs::rename(fs::path(temporary.GetString()), fs::path(journal.GetString()), ec);
    if (ec)
    {
        m_failure.Format("%s could not be written (%s).", AfxShortenPathForMessage(journal).GetString(),
                         ec.message().c_str());
        fs::remove(fs::path(temporary.GetString()), ec);
        return FALSE;
    }
    SyncFolder(m_folder);
    return TRUE;
}

BOOL ProjectFileSaver::HasCommitted(const CString& folder, const CString& projectFileName)
{
    return IsRegularNotLink(SideFile(folder, projectFileName, kJournalSuffix)) ? TRUE : FALSE;
}

BOOL ProjectFileSaver::FinishCommitted(const CString& folder, const CString& projectFileName)
{
    const fs::path journal = SideFile(folder, projectFileName, kJournalSuffix);
    if (!IsRegularNotLink(journal))
        return FALSE;
    std::string text;
    {
        CFile file;
        if (!file.Open(CString(journal.string().c_str()), CFile::modeRead | CFile::typeBinary))
            return FALSE;
        try
        {
            const ULONGLONG length = file.GetLength();
            // A journal names the files of one project folder: a few per diagram.
            if (length > (ULONGLONG(64) << 20))
                return FALSE;
            text.resize(std::size_t(length));
            if (file.Read(text.data(), UINT(text.size())) != text.size())
                return FALSE;
        }
        catch (CException&)
        {
            return FALSE;
        }
    }
    std::vector<std::string> entries;
    for (std::size_t start = 0; start < text.size();)
    {
        const std::size_t end = text.find('\0', start);
        if (end == std::string::npos)
            return FALSE; // not whole: not one of ours
        entries.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (entries.empty() || entries.front() != kJournalMagic)
        return FALSE;
    bool complete = true;
    for (std::size_t i = 1; i < entries.size(); ++i)
    {
        const std::string& entry = entries[i];
        const CString name(entry.size() > 1 ? entry.c_str() + 1 : "");
        // Only plain names: nothing outside the project folder is touched.
        if (entry.empty() || !CDiskFile::IsPlainFileName(name))
            continue;
        const fs::path target = fs::path(AfxPathJoin(folder, name).GetString());
        std::error_code ec;
        if (entry[0] == '+')
        {
            // The new file waits beside the file the name leads to, which it replaces.
            const fs::path replaced = ReplacedFile(target);
            const fs::path temporary = TemporaryOf(replaced);
            if (IsRegularNotLink(temporary))
                fs::rename(temporary, replaced, ec);
            complete = complete && !ec;
        }
        else if (entry[0] == '-' && IsRegularNotLink(target))
        {
            fs::remove(target, ec);
        }
        if (StopSeam() && StopSeam()())
            return FALSE;
    }
    SyncFolder(folder);
    // A move that failed keeps the journal for the next try.
    if (!complete)
        return FALSE;
    std::error_code ec;
    fs::remove(journal, ec);
    return TRUE;
}

bool ProjectFileSaver::IsOwnTemporary(const CString& folder, const std::string& name, const CString& projectFileName,
                                      const std::vector<CString>& diagramFiles)
{
    if (!EndsWith(name, kTemporarySuffix))
        return false;
    auto isTemporaryOf = [&](const CString& target)
    { return TemporaryOf(fs::path(AfxPathJoin(folder, target).GetString())).filename() == name; };
    const CString journal = SideFile(folder, projectFileName, kJournalSuffix).filename().c_str();
    if (isTemporaryOf(projectFileName) || isTemporaryOf(journal))
        return true;
    // Only this project's diagram files: another project saved into the
    // same folder keeps its own.
    return std::any_of(diagramFiles.begin(), diagramFiles.end(), isTemporaryOf);
}

BOOL ProjectFileSaver::RemoveLeftovers(const CString& folder, const CString& projectFileName,
                                       const std::vector<CString>& diagramFiles)
{
    const fs::path journal = SideFile(folder, projectFileName, kJournalSuffix);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(journal, ec)))
        return FALSE;
    return RemoveTemporaries(folder, projectFileName, diagramFiles);
}

namespace
{

// The list of the diagram files a save is about to write, beside the
// project file: names a save that is cut short wrote temporaries for, which
// the project file of the last save does not know yet (a diagram renamed).
const char kWritingSuffix[] = ".~writing";

fs::path WritingList(const CString& folder, const CString& projectFileName)
{
    return SideFile(folder, projectFileName, kWritingSuffix);
}

// Its names, NUL after each; only plain names count.
std::vector<CString> ReadWritingList(const fs::path& list)
{
    std::vector<CString> names;
    if (!IsRegularNotLink(list))
        return names;
    std::error_code ec;
    if (fs::file_size(list, ec) > (std::uintmax_t(16) << 20) || ec)
        return names;
    std::ifstream in(list, std::ios::binary);
    std::string name;
    while (std::getline(in, name, '\0'))
        if (CDiskFile::IsPlainFileName(CString(name.c_str())))
            names.emplace_back(name.c_str());
    return names;
}

// 0, or the system's error number of the failure.
int WriteWritingList(const fs::path& list, const std::vector<CString>& names)
{
    std::string text;
    for (const CString& name : names)
        text += std::string(name.GetString()) + '\0';
    CFile file;
    CFileException error;
    if (!file.Open(list.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &error))
        return error.m_lOsError != 0 ? int(error.m_lOsError) : EIO;
    try
    {
        file.Write(text.data(), UINT(text.size()));
        file.Flush();
        file.Close();
    }
    catch (CFileException& e)
    {
        file.Abort();
        std::error_code ec;
        fs::remove(list, ec);
        return e.m_lOsError != 0 ? int(e.m_lOsError) : EIO;
    }
    catch (CException&)
    {
        file.Abort();
        std::error_code ec;
        fs::remove(list, ec);
        return EIO;
    }
    return 0;
}

} // namespace

BOOL ProjectFileSaver::RemoveTemporaries(const CString& folder, const CString& projectFileName,
                                         const std::vector<CString>& diagramFiles)
{
    BOOL removed = FALSE;
    const fs::path list = WritingList(folder, projectFileName);
    std::vector<CString> own = diagramFiles;
    for (const CString& name : ReadWritingList(list))
        own.push_back(name);
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder.GetString()), ec), end; !ec && it != end; it.increment(ec))
        if (IsOwnTemporary(folder, it->path().filename().string(), projectFileName, own) &&
            IsRegularNotLink(it->path()))
        {
            std::error_code removeError;
            removed = fs::remove(it->path(), removeError) || removed;
        }
    // A file that is a link had its temporary beside the file it leads to.
    own.push_back(projectFileName);
    for (const CString& name : own)
    {
        const fs::path file = fs::path(AfxPathJoin(folder, name).GetString());
        if (!CDiskFile::IsPlainFileName(name) || !fs::is_symlink(fs::symlink_status(file, ec)))
            continue;
        const fs::path temporary = TemporaryOf(ReplacedFile(file));
        if (IsRegularNotLink(temporary))
            removed = fs::remove(temporary, ec) || removed;
    }
    if (IsRegularNotLink(list))
        removed = fs::remove(list, ec) || removed;
    return removed;
}

BOOL ProjectFileSaver::Save(std::vector<Diagram>& diagrams, const CString& projectFileName,
                            const std::function<void(CArchive&)>& writeProject)
{
    // A save that was committed but not finished goes first; what an
    // interrupted save left uncommitted is only in the way.
    FinishCommitted(m_folder, projectFileName);
    std::vector<CString> ownFiles;
    for (const auto& entry : m_previous)
        ownFiles.push_back(entry.second);
    for (const Diagram& diagram : diagrams)
        ownFiles.push_back(diagram.fileName);
    for (const auto& carried : m_carried)
        ownFiles.push_back(carried.second);
    RemoveTemporaries(m_folder, projectFileName, ownFiles);
    m_failure.Empty();

    // A file the user marked read-only, or may not write, stops the save
    // before anything is written.
    std::vector<CString> targets;
    for (const Diagram& diagram : diagrams)
        targets.push_back(AfxPathJoin(m_folder, diagram.fileName));
    for (const auto& carried : m_carried)
        targets.push_back(AfxPathJoin(m_folder, carried.second));
    targets.push_back(AfxPathJoin(m_folder, projectFileName));
    for (const CString& target : targets)
    {
        m_failure = AfxWhyNotReplaceable(target);
        if (!m_failure.IsEmpty())
            return FALSE;
    }
    if (::faccessat(AT_FDCWD, m_folder.GetString(), W_OK | X_OK, AT_EACCESS) != 0)
    {
        m_failure.Format(errno == EROFS ? "The folder %s is on a read-only file system."
                                        : "You have no permission to write in the folder %s.",
                         AfxShortenPathForMessage(m_folder).GetString());
        return FALSE;
    }

    // The names about to be written go first, so that whatever a cut-short
    // save leaves is known as this project's.
    const fs::path writingList = WritingList(m_folder, projectFileName);
    std::vector<CString> writing;
    for (const Diagram& diagram : diagrams)
        writing.push_back(diagram.fileName);
    for (const auto& carried : m_carried)
        writing.push_back(carried.second);
    if (const int error = WriteWritingList(writingList, writing); error != 0)
    {
        // The list is the save's own: the user knows the project file, whose
        // name is the list's first part (a name too long fails here first).
        NoteFailure(CFileException(CFileException::OsErrorToException(error), error), AfxPathJoin(m_folder, projectFileName));
        return FALSE;
    }
    std::vector<std::pair<CString, CString>> written; // temporary, target
    auto dropWritten = [&written, &writingList]()
    {
        std::error_code ec;
        for (const auto& [temporary, target] : written)
            fs::remove(fs::path(temporary.GetString()), ec);
        fs::remove(writingList, ec);
    };
    for (const Diagram& diagram : diagrams)
    {
        const CString target = AfxPathJoin(m_folder, diagram.fileName);
        CString temporary;
        CDocument* document = diagram.document;
        // Between two files the windows answer.
        BusyWork::Breathe();
        const BOOL ok = WriteTemporary(target, [document](CArchive& ar) { document->Serialize(ar); }, temporary);
        if (!temporary.IsEmpty())
            written.emplace_back(temporary, target);
        if (!ok)
        {
            dropWritten();
            return FALSE;
        }
    }
    // The files the open could not read, as they are: what is read now is
    // what the new folder gets.
    for (const auto& [source, name] : m_carried)
    {
        std::string bytes;
        CString why;
        if (!ReadWhole(source, bytes, why))
        {
            m_failure = why;
            dropWritten();
            return FALSE;
        }
        CString temporary;
        const BOOL ok = WriteTemporary(
            AfxPathJoin(m_folder, name), [&bytes](CArchive& ar) { ar.Write(bytes.data(), UINT(bytes.size())); },
            temporary);
        if (!temporary.IsEmpty())
            written.emplace_back(temporary, AfxPathJoin(m_folder, name));
        if (!ok)
        {
            dropWritten();
            return FALSE;
        }
    }
    const CString projectPath = AfxPathJoin(m_folder, projectFileName);
    CString temporary;
    BusyWork::Breathe();
    const BOOL ok = WriteTemporary(projectPath, writeProject, temporary);
    if (!temporary.IsEmpty())
        written.emplace_back(temporary, projectPath);
    if (!ok)
    {
        dropWritten();
        return FALSE;
    }
    SyncFolder(m_folder);
    if (StopSeam() && StopSeam()())
        return FALSE;

    // Everything new is on the disk. The journal commits the save: from it,
    // the next open (or save) finishes what a crash interrupts, so the
    // folder holds either the old project or the new one. Into place with
    // the project file last, then the files no diagram uses now go.
    std::vector<CString> moves;
    for (const Diagram& diagram : diagrams)
        moves.push_back(diagram.fileName);
    for (const auto& carried : m_carried)
        moves.push_back(carried.second);
    moves.push_back(projectFileName);
    std::vector<CString> removals;
    for (const auto& entry : m_previous)
    {
        const CString& previous = entry.second;
        const bool stillUsed = std::any_of(diagrams.begin(), diagrams.end(),
                                           [&previous](const Diagram& d) { return d.fileName == previous; });
        const bool kept = std::find(m_kept.begin(), m_kept.end(), previous) != m_kept.end();
        if (!stillUsed && !kept && previous != projectFileName &&
            std::find(removals.begin(), removals.end(), previous) == removals.end())
            removals.push_back(previous);
    }
    if (!WriteJournal(projectFileName, moves, removals))
    {
        dropWritten();
        return FALSE;
    }
    if (StopSeam() && StopSeam()())
        return FALSE;
    if (FinishCommitted(m_folder, projectFileName))
    {
        std::error_code ec;
        fs::remove(writingList, ec);
        return TRUE;
    }
    m_failure.Format("The new files could not all be put in place in %s; the next save or open finishes it.",
                     AfxShortenPathForMessage(m_folder).GetString());
    return FALSE;
}
