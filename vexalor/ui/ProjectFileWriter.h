#pragma once
// Writing a project file safely: the tree goes to a temporary file beside the
// target, which then replaces the target in one rename. A failure leaves the
// old file as it was and no temporary behind.

#include <functional>

class VxlNode;

// Writes the root's marked tree to the path; false on any failure.
bool WriteProjectFile(VxlNode& root, const char* path);

// Tests: called with the temporary's path after it was written and before the
// rename; throwing from it makes the save fail there.
void SetProjectWriteSeam(std::function<void(const char* tempPath)> seam);
