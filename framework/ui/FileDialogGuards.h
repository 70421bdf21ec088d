#pragma once
// What the file dialogs add to the toolkit's dialog, as a desktop user
// expects of them: a typed path to an existing file of any of the dialog's
// types is taken whatever type is selected, and a drag in their lists moves
// nothing (no file or folder is moved by a slip of the mouse).

#include "framework/core/CString.h"

#include <vector>

class QFileDialog;

// patterns: every pattern of the dialog's types ("*.vxl", "*.*" ...).
void AfxGuardFileDialog(QFileDialog& dialog, const std::vector<CString>& patterns);
