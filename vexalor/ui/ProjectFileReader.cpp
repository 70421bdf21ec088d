/*
 * Loads a project's tree into a fresh root and turns each failure into a sentence for the user,
 * and separately lists a project's include folders that are not directories here.
 */
#include "vexalor/ui/ProjectFileReader.h"

#include "browsefile/vxlpriv.h"

#include <filesystem>
#include <new>

std::unique_ptr<VxlNode> ReadProjectFile(const char* path, CString& reason)
{
    reason.Empty();
    auto root = std::make_unique<VxlNode>();
    try {
        root->ReadFile(path);
        return root;
    } catch (EVexalorException e) {
        switch (e) {
        case VXL_E_SIGNATURE: reason = "It cannot be read, or it is no Vexalor project (its header differs)."; break;
        case VXL_E_RECORD: reason = "The file is damaged: a record is malformed or cut short."; break;
        case VXL_E_CHECKSUM: reason = "The file is damaged: a record's checksum does not match."; break;
        case VXL_E_MEMORY: reason = "There was not enough memory to read it."; break;
        default: reason = "It cannot be read."; break;
        }
    } catch (const std::bad_alloc&) {
        reason = "There was not enough memory to read it.";
    } catch (...) {
        reason = "It cannot be read.";
    }
    // The root is freed here with whatever was read into it, so a caller does not get a partial
    // tree.
    return nullptr;
}

std::vector<std::string> MissingFolders(const VxlProject& project)
{
    std::vector<std::string> missing;
    for (int i = 0; i < project.GetDirectoryCount(); ++i) {
        const char* dir = project.GetDirectory(i);
        // The error code keeps is_directory from throwing; a folder that cannot be examined counts
        // as missing.
        std::error_code ec;
        if (!dir || !std::filesystem::is_directory(dir, ec)) missing.emplace_back(dir ? dir : "");
    }
    return missing;
}
