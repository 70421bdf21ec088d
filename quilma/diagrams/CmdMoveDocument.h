#pragma once
// The undoable change of a diagram's geometry (moves, resizes, alignments):
// the geometry before and after, restored by undo and redo. The command owns
// both snapshots.

#include "quilma/commands/CmdCommand.h"

class CDocSnapshot;
class CGraficDoc;
class IGraficView;

class CmdMoveDocument : public CmdCommand
{
public:
    // Both snapshots are required (a missing one is reported, and the
    // command then refuses to run). The view the change was made in needs
    // nothing of its own: undo and redo update every view of the document.
    CmdMoveDocument(CGraficDoc* document, IGraficView* view, CDocSnapshot* before, CDocSnapshot* after);
    ~CmdMoveDocument() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "move"; }

private:
    int Restore(CDocSnapshot* snapshot);

    CGraficDoc* m_document;
    CDocSnapshot* m_before;
    CDocSnapshot* m_after;
};
