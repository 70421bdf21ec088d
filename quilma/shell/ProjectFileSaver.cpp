#include "quilma/shell/ProjectFileSaver.h"

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "framework/core/PathUtil.h"
#include "framework/ui/CDocument.h"
#include "quilma/kernel/CDiskFile.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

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

void ProjectFileSaver::ChooseNames(std::vector<Diagram>& diagrams)
{
    std::vector<CString> chosen;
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

BOOL ProjectFileSaver::WriteTemporary(const CString& target, const std::function<void(CArchive&)>& write,
                                      CString& temporary)
{
    temporary = target + ".~new";
    if (FailWriteSeam() && FailWriteSeam()(target))
        return FALSE;
    CFile file;
    if (!file.Open(temporary, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary))
    {
        temporary.Empty(); // nothing was made
        return FALSE;
    }
    try
    {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        write(ar);
        ar.Close();
        file.Flush();
        file.Close();
    }
    catch (CException&)
    {
        file.Abort();
        return FALSE;
    }
    catch (std::exception&)
    {
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

BOOL ProjectFileSaver::Save(std::vector<Diagram>& diagrams, const CString& projectFileName,
                            const std::function<void(CArchive&)>& writeProject)
{
    std::vector<std::pair<CString, CString>> written; // temporary, target
    auto dropWritten = [&written]()
    {
        std::error_code ec;
        for (const auto& [temporary, target] : written)
            fs::remove(fs::path(temporary.GetString()), ec);
    };
    for (const Diagram& diagram : diagrams)
    {
        const CString target = AfxPathJoin(m_folder, diagram.fileName);
        CString temporary;
        CDocument* document = diagram.document;
        const BOOL ok = WriteTemporary(target, [document](CArchive& ar) { document->Serialize(ar); }, temporary);
        if (!temporary.IsEmpty())
            written.emplace_back(temporary, target);
        if (!ok)
        {
            dropWritten();
            return FALSE;
        }
    }
    const CString projectPath = AfxPathJoin(m_folder, projectFileName);
    CString temporary;
    const BOOL ok = WriteTemporary(projectPath, writeProject, temporary);
    if (!temporary.IsEmpty())
        written.emplace_back(temporary, projectPath);
    if (!ok)
    {
        dropWritten();
        return FALSE;
    }
    // Everything new is on the disk: into place, the project file last.
    std::error_code ec;
    for (const auto& [temporaryName, target] : written)
    {
        fs::rename(fs::path(temporaryName.GetString()), fs::path(target.GetString()), ec);
        if (ec)
        {
            dropWritten();
            return FALSE;
        }
    }
    SyncFolder(m_folder);
    for (const auto& [key, previous] : m_previous)
    {
        if (!CDiskFile::IsPlainFileName(previous))
            continue; // only names inside the project folder are ever touched
        const bool stillUsed = std::any_of(diagrams.begin(), diagrams.end(),
                                           [&previous](const Diagram& d) { return d.fileName == previous; });
        if (!stillUsed)
            fs::remove(fs::path(AfxPathJoin(m_folder, previous).GetString()), ec);
    }
    return TRUE;
}
