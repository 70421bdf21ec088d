#pragma once
// What the file dialogs add to the toolkit's dialog, as a desktop user
// expects of them: a typed path to an existing file of any of the dialog's
// types is taken whatever type is selected, a typed path with "~", "." or
// ".." goes where it leads, and a drag in their lists moves nothing (no file
// or folder is moved by a slip of the mouse).

#include "framework/core/CString.h"

#include <QFileDialog>

#include <vector>

// The toolkit's dialog taking a typed path as typed: typing a path through
// folders of its list selects each in a dialog of several files, and the
// dialog would take the first of them for the answer.
class CTypedPathFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;
    void accept() override;
};

// patterns: every pattern of the dialog's types ("*.vxl", "*.*" ...).
void AfxGuardFileDialog(QFileDialog& dialog, const std::vector<CString>& patterns);
