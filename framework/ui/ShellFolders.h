#pragma once
// The desktop's view of the file system for folder trees: the folders shown
// below a folder, the desktop's small folder icons, and the desktop's own
// action on a folder (opening it in the file manager).

#include "framework/ui/CImageList.h"

#include <string>
#include <vector>

// The visible subfolders of a folder (hidden ones, starting with ".", left
// out), sorted by name; a folder that cannot be read has none.
std::vector<std::string> AfxListSubfolders(const std::string& path);
// Whether the folder has at least one visible subfolder; stops at the first.
bool AfxHasSubfolders(const std::string& path);
// The user's home folder ($HOME, else the account's), "/" when neither is a folder.
std::string AfxGetHomeFolder();
// A path as a user types it into a dialog, as the dialog's own lists take
// it: a leading "~" is the home folder; a relative path is taken in the base
// folder (stays relative without one); "." and ".." go by name, not through
// links; no trailing "/" except the root. Empty stays empty.
std::string AfxExpandTypedPath(const std::string& typed, const std::string& base = std::string());

// The small-icon list of folder trees, from the desktop's icon theme (the
// style's own pictures where the theme has none): images 16 by 16.
constexpr int AFX_SHELL_ICON_FOLDER = 0;
constexpr int AFX_SHELL_ICON_OPEN_FOLDER = 1;
constexpr int AFX_SHELL_ICON_HOME = 2;
BOOL AfxGetShellSmallIcons(CImageList& list);
