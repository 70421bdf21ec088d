#pragma once
// "Insert dialogs..." as one undoable step: the dialog mock-ups of a
// resource script join the representation on show, stacked from the origin;
// undo takes them out, redo puts the very same ones back where they were.

#include "quilma/commands/CmdCommand.h"

#include <vector>

class CDialogObject;
class CObjectDiagDoc;

class CmdInsertDialogs : public CmdCommand
{
public:
    // Takes the mock-ups (freed with this command while undone).
    CmdInsertDialogs(CObjectDiagDoc* document, std::vector<CDialogObject*> dialogs);
    ~CmdInsertDialogs() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "insert dialogs"; }

private:
    CObjectDiagDoc* m_document;
    std::vector<CDialogObject*> m_dialogs;
    bool m_made = false;
    BOOL m_interaction = FALSE;
};
