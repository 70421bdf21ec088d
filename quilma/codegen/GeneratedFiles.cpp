/*
 * Remembers which files the generator wrote, so that a later whole generation can delete those it
 * no longer produces and spare those the user edited. A GenerationRun reads the record, makes
 * itself the current run and collects notes until Finish or Stop. Finish removes stale files
 * before it saves, so that the saved record already reflects the removals. m_recorded holds what
 * was read from disk and m_noted what this run wrote; Save merges the two.
 */
#include "quilma/codegen/GeneratedFiles.h"

#include "framework/core/Fnv1a.h"
#include "framework/core/PathUtil.h"
#include "quilma/codegen/CodeFileWriter.h"
#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/codegen/CodeGenSession.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

namespace fs = std::filesystem;

const char* const GeneratedFiles::kRecordName = ".generated-files";

namespace
{
// Points into a living GenerationRun, which sets it and puts the previous value back; it owns
// nothing.
GeneratedFiles* g_currentRun = nullptr;
std::function<bool(const std::string&, std::error_code&)> g_removalHook;

// Removes the file: false with why when the system refuses.
bool RemoveFile(const fs::path& file, std::error_code& error)
{
    error.clear();
    if (g_removalHook && g_removalHook(file.string(), error))
        return false;
    // For a file that is already gone this gives false with no error set; callers must look at the
    // error to tell that from a refusal.
    return fs::remove(file, error);
}

// A recorded path the removal may act on: relative, below the folder, no
// step out of it.
bool IsInside(const std::string& path)
{
    if (path.empty())
        return false;
    const fs::path relative(path);
    if (relative.is_absolute() || relative.has_root_name())
        return false;
    for (const fs::path& part : relative)
        if (part == ".." || part == ".")
            return false;
    return true;
}

// The file's folder, links followed, is the base folder or below it.
bool LiesBelow(const fs::path& base, const fs::path& file)
{
    std::error_code error;
    const fs::path root = fs::canonical(base, error);
    if (error)
        return false;
    // The weak form accepts a folder that no longer exists; the strict one would fail on it.
    const fs::path folder = fs::weakly_canonical(file.parent_path(), error);
    if (error)
        return false;
    // Compares whole path components, so "/work/app2" does not pass as lying below "/work/app",
    // which a comparison of characters would allow.
    const auto mismatch = std::mismatch(root.begin(), root.end(), folder.begin(), folder.end());
    return mismatch.first == root.end();
}

// Removes the folders of the path that its removal left empty, up to the
// path's first folder, which stays.
void RemoveEmptyFolders(const fs::path& base, const fs::path& relative)
{
    fs::path folder = relative.parent_path();
    // For "Mod/Sub/A.h" this tries "Mod/Sub", then ends at "Mod", which has no parent path. The
    // first folder that is not empty or cannot be removed ends the climb.
    while (!folder.empty() && folder.has_parent_path())
    {
        std::error_code error;
        if (!fs::is_empty(base / folder, error) || error || !fs::remove(base / folder, error))
            return;
        folder = folder.parent_path();
    }
}
} // namespace

GeneratedFiles::GeneratedFiles(const CString& baseFolder) : m_baseFolder(baseFolder)
{
    if (m_baseFolder.IsEmpty())
        return;
    std::ifstream in(AfxPathJoin(m_baseFolder, kRecordName).str(), std::ios::binary);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // 16 digits, a blank and at least one character of path make 18; a shorter line or one
        // without the blank is ignored.
        if (line.size() < 18 || line[16] != ' ')
            continue;
        m_recorded[line.substr(17)] = line.substr(0, 16);
    }
}

GeneratedFiles* GeneratedFiles::GetCurrentRun()
{
    return g_currentRun;
}

std::string GeneratedFiles::Checksum(const std::string& bytes)
{
    // 64 bits: enough to tell a file the user edited from the one written.
    return Fnv1aHex(bytes);
}

void GeneratedFiles::Note(const CString& path, const std::string& bytes)
{
    m_noted[path.str()] = Checksum(bytes);
    ++m_written;
}

void GeneratedFiles::NoteUnwritten(const CString& path)
{
    // Copying the old checksum marks the path as noted, so RemoveStale does not take the file for
    // a stale one. A path without a record gets no entry, and the count of written files stays as
    // it is.
    const auto recorded = m_recorded.find(path.str());
    if (recorded != m_recorded.end())
        m_noted[path.str()] = recorded->second;
}

bool GeneratedFiles::RemoveStale()
{
    if (m_baseFolder.IsEmpty())
        return true;
    bool allRemoved = true;
    const fs::path base(m_baseFolder.str());
    for (auto it = m_recorded.begin(); it != m_recorded.end();)
    {
        const std::string& path = it->first;
        const fs::path file = base / path;
        // Entries skipped here stay in the record, and their files are not touched.
        if (m_noted.count(path) != 0 || !IsInside(path) || !LiesBelow(base, file))
        {
            ++it;
            continue;
        }
        std::error_code error;
        // The link itself is examined, not its target: a link in the file's place is not a regular
        // file, so it is left alone and only its entry goes.
        const fs::file_status status = fs::symlink_status(file, error);
        std::string bytes;
        if (fs::is_regular_file(status) && CodeFileWriter::Read(file.string(), bytes))
        {
            if (Checksum(bytes) != it->second)
                CodeGenReport("Kept: " + CString(path) + " (no longer generated, but changed since it was written)",
                              CodeGenIcon::Exclamation);
            else if (RemoveFile(file, error))
            {
                // No window keeps the file to write it back later.
                CloseOpenDocument(CString(file.string()));
                CodeGenReport("Removed: " + CString(path) + " (no longer generated)");
                RemoveEmptyFolders(base, fs::path(path));
            }
            else if (error)
            {
                // Still there as it was written: the next generation tries again.
                CodeGenReport("Not removed: " + CString(path) + " (no longer generated; " + CString(error.message()) +
                                  ")",
                              CodeGenIcon::Stop);
                allRemoved = false;
                ++it;
                continue;
            }
        }
        // Reached when the file was removed, was changed by the user, is missing or could not be
        // read; a refused removal has already moved on above.
        it = m_recorded.erase(it);
    }
    return allRemoved;
}

void GeneratedFiles::SetRemovalHook(std::function<bool(const std::string& path, std::error_code& error)> hook)
{
    g_removalHook = std::move(hook);
}

bool GeneratedFiles::Save() const
{
    if (m_baseFolder.IsEmpty())
        return false;
    std::map<std::string, std::string> all = m_recorded;
    // Noted checksums overwrite recorded ones, since they belong to the newer bytes.
    for (const auto& [path, checksum] : m_noted)
        all[path] = checksum;
    std::string text;
    for (const auto& [path, checksum] : all)
        text += checksum + " " + path + "\n";
    return CodeFileWriter::Write(AfxPathJoin(m_baseFolder, kRecordName).str(), text);
}

bool GeneratedFiles::Rewritten(const std::string& path, const std::string& before, const std::string& after)
{
    const std::string was = Checksum(before);
    bool known = false;
    // An entry whose checksum differs from the bytes before is left alone: the file had been
    // changed by then, and adopting the new bytes would hide that from RemoveStale.
    for (auto* map : {&m_recorded, &m_noted})
        if (auto found = map->find(path); found != map->end() && found->second == was)
        {
            found->second = Checksum(after);
            known = true;
        }
    return known;
}

void GeneratedFiles::NoteOwnWrite(const CString& baseFolder, const CString& path, const std::string& before,
                                  const std::string& after)
{
    if (baseFolder.IsEmpty() || before == after)
        return;
    const fs::path file(path.str());
    // Works on the text of the paths alone. With the base "/p", "/p/Mod/A.h" becomes "Mod/A.h",
    // while "/q/A.h" becomes "../q/A.h" and is refused below.
    const std::string relative =
        file.is_absolute() ? file.lexically_normal().lexically_relative(fs::path(baseFolder.str()).lexically_normal())
                                 .string()
                           : file.lexically_normal().string();
    if (!IsInside(relative))
        return;
    // The run holds its record in memory and saves it at its end, which would overwrite a change
    // made on disk now.
    if (g_currentRun != nullptr && g_currentRun->m_baseFolder == baseFolder)
    {
        g_currentRun->Rewritten(relative, before, after);
        return;
    }
    GeneratedFiles record(baseFolder);
    if (record.Rewritten(relative, before, after))
        record.Save();
}

// m_previous takes the old pointer before the body replaces it, so that runs can nest and must end
// in reverse order.
GenerationRun::GenerationRun(const CString& baseFolder) : m_files(baseFolder), m_previous(g_currentRun)
{
    g_currentRun = &m_files;
}

bool GenerationRun::Finish()
{
    if (m_finished)
        return true;
    // Set before the work, so that the destructor's Finish does nothing after an explicit Finish
    // or Stop; after Stop, this is what keeps the removal from running.
    m_finished = true;
    g_currentRun = m_previous;
    const bool removed = m_files.RemoveStale();
    m_files.Save();
    return removed;
}

void GenerationRun::Stop()
{
    if (m_finished)
        return;
    m_finished = true;
    g_currentRun = m_previous;
    m_files.Save();
}

GenerationRun::~GenerationRun()
{
    Finish();
}
