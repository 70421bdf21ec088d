#pragma once
// Reading a project file before anything open is touched: the file's tree
// comes back whole, or the reason it could not be read. The folders the file
// names that do not exist on this machine are left out of the project and
// named, so that they never reach the include list or the profile.

#include "framework/core/CString.h"

#include <memory>
#include <string>
#include <vector>

class VxlNode;
class VxlProject;

// The file's tree below a new root; null with the reason (a sentence) set
// when it cannot be read.
std::unique_ptr<VxlNode> ReadProjectFile(const char* path, CString& reason);

// Removes the project's include folders that are not folders here; answers
// them in their order.
std::vector<std::string> DropMissingFolders(VxlProject& project);
