/*
 * Keeps the one dialogs pointer all callers share, null until set.
 */
#include "quilma/diagrams/DiagramFileDialogs.h"

namespace
{
IDiagramFileDialogs* installed = nullptr;
}

IDiagramFileDialogs* GetDiagramFileDialogs()
{
    return installed;
}

// Takes no ownership: the previous object is not deleted.
void SetDiagramFileDialogs(IDiagramFileDialogs* dialogs)
{
    installed = dialogs;
}
