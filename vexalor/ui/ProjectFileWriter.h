#pragma once
// Writing a project file safely: the tree goes to a temporary file beside the
// target (its side file of ".~new", AfxSideFilePath), which then replaces the target in
// one rename and takes over its mode, group and extended attributes. A path
// ending in symbolic links has the file they lead to as its target. A
// failure leaves the old file as it was and no temporary behind; what a save
// that was killed left is removed by the next open or save of the project.

#include <functional>
#include <string>

class VxlNode;

// Writes the root's marked tree to the path; false on any failure, with why
// (naming the path) in *reason. A file the user marked read-only, or may not
// write, is refused before anything is written.
bool WriteProjectFile(VxlNode& root, const char* path, std::string* reason = nullptr);

// The temporary that a save of the project file at path writes (beside the file it leads to).
std::string ProjectSaveTemporary(const char* path);

// Removes what an interrupted save of the project at path left beside it;
// true when it removed something, so that the save was undone.
bool RemoveProjectSaveLeftovers(const char* path);

// The sentence that tells the user so, naming the project file; duringSave:
// said by a save into that place rather than by an open.
std::string InterruptedSaveText(const char* path, bool duringSave);

// Tests: called with the temporary's path after it was written and before the
// rename; throwing from it makes the save fail there.
void SetProjectWriteSeam(std::function<void(const char* tempPath)> seam);
