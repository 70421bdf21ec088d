/*
 * Copies a folder of headers from the program's data folder into the generated folder, keeping its
 * subfolders. ListFiles gathers the relative paths, and Copy reads each file and hands its bytes
 * to the session under the same path below "include". With nothing to copy it reports and returns
 * without failing the session; a file that cannot be read does fail it, but the remaining files
 * are still tried.
 */
#include "quilma/codegen/SupportHeaders.h"

#include "quilma/codegen/CodeFileWriter.h"
#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/codegen/CodeGenSession.h"
#include "quilma/codegen/QLMComponent.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The regular files below the folder, by path relative to it, in name order.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    // These calls report through the error code instead of throwing: a missing folder ends the
    // loop at once and leaves the list empty, which Copy takes as nothing found.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        if (it->is_regular_file(error))
            files.push_back(fs::relative(it->path(), folder, error));
    }
    // Directory order is unspecified; sorting makes the files come in the same order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

namespace SupportHeaders
{
void Copy(CodeGenSession& session, const CString& folder)
{
    const CString data = QLMComponent::GetDataFolder();
    const std::filesystem::path source = std::filesystem::path(data.str()) / "include";
    const CString target = folder + "/include";
    const std::vector<std::filesystem::path> files =
        data.IsEmpty() ? std::vector<std::filesystem::path>() : ListFiles(source);
    if (files.empty())
    {
        const CString where = data.IsEmpty() ? CString("the program's data folder is unknown")
                                             : "they were not found in " + CString(source.string());
        CodeGenReport("Not written: " + target + " (the support headers <ocl> and codegen.h: " + where + ")",
                      CodeGenIcon::Exclamation);
        return;
    }
    for (const std::filesystem::path& file : files)
    {
        const CString path = target + "/" + CString(file.generic_string());
        std::string bytes;
        if (!CodeFileWriter::Read((source / file).string(), bytes))
        {
            CodeGenReport("Not written: " + path + " (" + CString((source / file).string()) + " cannot be read)",
                          CodeGenIcon::Stop);
            session.Fail();
            continue;
        }
        session.Create(path, nullptr, false, false) = CString(bytes);
        session.Close(path);
    }
}
} // namespace SupportHeaders
