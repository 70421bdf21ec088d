/*
 * Loads a project file into a new node tree, turning each failure into a sentence for the user,
 * and checks which folders and module files named by a loaded project are absent from this
 * machine. ReadProjectFile probes the file with a plain open before it parses, so system errors
 * and format errors are reported separately. The checks only read the project and return the
 * absent paths.
 */
#include "vexalor/engine/ProjectFileReader.h"

#include "browsefile/vxlpriv.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"

#include <filesystem>
#include <new>
#include <sys/stat.h>

std::unique_ptr<VxlNode> ReadProjectFile(const char* path, CString& reason)
{
    reason.Empty();
    const CString name = path ? path : "";
    {
        // What keeps the file from being opened (a folder, a permission, a
        // device) is said in the system's words, as Quilma's open says it.
        CFile file;
        CFileException error;
        if (!file.Open(name, CFile::modeRead, &error)) {
            reason = error.GetErrorMessage();
            return nullptr;
        }
    }
    // Owned by the smart pointer while it is filled, so a tree read halfway is destroyed when
    // ReadFile throws.
    auto root = std::make_unique<VxlNode>();
    try {
        root->ReadFile(path);
        return root;
    } catch (EVexalorException e) {
        switch (e) {
        case VXL_E_SIGNATURE: reason.Format("%s is no Vexalor project: its header differs.", name.GetString()); break;
        case VXL_E_RECORD: reason.Format("%s is damaged: a record is malformed or cut short.", name.GetString()); break;
        case VXL_E_CHECKSUM:
            reason.Format("%s is damaged: a record's checksum does not match.", name.GetString());
            break;
        case VXL_E_MEMORY: reason.Format("There was not enough memory to read %s.", name.GetString()); break;
        default: reason.Format("%s could not be read.", name.GetString()); break;
        }
    } catch (const std::bad_alloc&) {
        reason.Format("There was not enough memory to read %s.", name.GetString());
    } catch (...) {
        reason.Format("%s could not be read.", name.GetString());
    }
    return nullptr;
}

std::vector<std::string> MissingFolders(const VxlProject& project)
{
    std::vector<std::string> missing;
    for (int i = 0; i < project.GetDirectoryCount(); ++i) {
        const char* dir = project.GetDirectory(i);
        // The error code overload does not throw; a folder that cannot be examined counts as
        // missing. A null entry is listed as an empty string.
        std::error_code ec;
        if (!dir || !std::filesystem::is_directory(dir, ec)) missing.emplace_back(dir ? dir : "");
    }
    return missing;
}

bool ModuleFileIsThere(const char* path)
{
    struct stat st{};
    return path && *path && ::stat(path, &st) == 0;
}

std::vector<std::string> MissingModuleFiles(const VxlProject& project)
{
    std::vector<std::string> missing;
    // Only the direct children of the project are visited, not modules nested deeper.
    for (const VxlNode* node = project.GetFirstChild(); node; node = node->GetNextSibling())
        if (node->GetKind() == VXL_K_MODULE && !ModuleFileIsThere(node->GetName()))
            missing.emplace_back(node->GetName() ? node->GetName() : "");
    return missing;
}
