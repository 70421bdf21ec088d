#pragma once
// Reading a project file before anything open is touched: the file's tree
// comes back whole, or the reason it could not be read; and the folders it
// names that do not exist on this machine, which the project keeps (it may
// be shared between machines) and each analysis leaves out.

#include "framework/core/CString.h"

#include <memory>
#include <string>
#include <vector>

class VxlNode;
class VxlProject;

// The file's tree below a new root; null with the reason set when it cannot
// be read (a sentence naming the file).
std::unique_ptr<VxlNode> ReadProjectFile(const char* path, CString& reason);

// The project's include folders that are not folders here, in their order.
std::vector<std::string> MissingFolders(const VxlProject& project);

// The paths of the project's modules whose file is not there, in their order:
// such a module stays in the project and cannot be analysed until the user
// locates its file.
std::vector<std::string> MissingModuleFiles(const VxlProject& project);

// Whether a module's path names a file that is there (stat follows links).
bool ModuleFileIsThere(const char* path);
