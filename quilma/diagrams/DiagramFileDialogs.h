#pragma once
// What a diagram document asks of the windows when it reads a file of the
// user's: the open-file dialog and a stop message. The shell installs the
// implementation; without one the dialog is cancelled and nothing is shown.

#include "framework/core/CString.h"

class IDiagramFileDialogs
{
public:
    virtual ~IDiagramFileDialogs() = default;
    // The open-file dialog (read-only box hidden) starting at the file name
    // with the filter; the chosen path, empty on Cancel.
    virtual CString AskOpenFileName(const CString& fileName, const CString& filter) = 0;
    // A message box with the stop icon.
    virtual void ShowStopMessage(const CString& text) = 0;
};

IDiagramFileDialogs* GetDiagramFileDialogs();
void SetDiagramFileDialogs(IDiagramFileDialogs* dialogs);
