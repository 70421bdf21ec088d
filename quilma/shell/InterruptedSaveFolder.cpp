#include "quilma/shell/InterruptedSaveFolder.h"

#include "framework/core/PathUtil.h"
#include "quilma/shell/MainFrameCalls.h"
#include "quilma/shell/ProjectFileSaver.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The suffixes of the files a save writes before it puts them in place.
bool IsSaveTemporaryName(const std::string& name)
{
    for (const std::string tail : {".~new", ".~writing"})
        if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
            return true;
    return false;
}

// A regular file or a folder of our own, not a link.
bool IsOwn(const fs::path& path, bool folder)
{
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || st.st_uid != ::geteuid())
        return false;
    return folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

bool IsEmptyFolder(const fs::path& path)
{
    std::error_code ec;
    return IsOwn(path, true) && fs::is_empty(path, ec) && !ec;
}

// Whether the folder holds what a save writes before its commit or the empty
// code-generation folder a Save As makes, and nothing else. An empty folder
// is no save's: it stays refused.
bool HoldsOnlyLeftovers(const fs::path& folder)
{
    std::error_code ec;
    bool any = false;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (name == "CodeGen" ? !IsEmptyFolder(it->path()) : !(IsSaveTemporaryName(name) && IsOwn(it->path(), false)))
            return false;
        any = true;
    }
    return any && !ec;
}
} // namespace

InterruptedSaveFolder ClearInterruptedSaveFolder(const CString& folder, const CString& projectFileName)
{
    const fs::path path(folder.GetString());
    std::error_code ec;
    if (!IsOwn(path, true) || fs::exists(fs::symlink_status(path / projectFileName.GetString(), ec)))
        return InterruptedSaveFolder::None;
    if (ProjectFileSaver::HasCommitted(folder, projectFileName))
    {
        if (!ProjectFileSaver::FinishCommitted(folder, projectFileName))
            return InterruptedSaveFolder::NotFinished;
        // The list of the names it was writing is all that is left of it.
        ProjectFileSaver::RemoveLeftovers(folder, projectFileName, {});
        return InterruptedSaveFolder::Finished;
    }
    if (!HoldsOnlyLeftovers(path))
        return InterruptedSaveFolder::None;
    ProjectFileSaver::RemoveLeftovers(folder, projectFileName, {});
    fs::remove(path / "CodeGen", ec);
    // A temporary that the save's own list did not name keeps the folder.
    return fs::remove(path, ec) && !ec ? InterruptedSaveFolder::Undone : InterruptedSaveFolder::None;
}

void QlmClearInterruptedSaveFolder(CWnd* mainWnd, const CString& folder, const CString& projectFileName)
{
    const InterruptedSaveFolder what = ClearInterruptedSaveFolder(folder, projectFileName);
    if (what == InterruptedSaveFolder::None)
        return;
    const CString shown = AfxShortenPathForMessage(AfxPathJoin(folder, projectFileName));
    CString text;
    switch (what)
    {
    case InterruptedSaveFolder::Finished:
        text.Format("The last save of project %s was interrupted after all of it was written: this Save As "
                    "finished it, and the folder holds the project as that save wrote it.",
                    shown.GetString());
        QlmAddOutputInformation(mainWnd, text, 0, 0);
        break;
    case InterruptedSaveFolder::NotFinished:
        text.Format("The last save of project %s was interrupted after all of it was written, and this Save As "
                    "could not finish it: some of its files could not be put in place. The next open or save "
                    "tries again.",
                    shown.GetString());
        QlmAddOutputError(mainWnd, text, 0, 0);
        break;
    default:
        text.Format("The last save of project %s was interrupted before all of it was written: this Save As "
                    "removed the temporary files it left and its folder, and saves the project there anew.",
                    shown.GetString());
        QlmAddOutputError(mainWnd, text, 0, 0);
        break;
    }
    QlmShowOutput(mainWnd);
}
