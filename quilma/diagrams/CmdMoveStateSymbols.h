#pragma once
// A drag of symbols on a state diagram as one undoable step. Moving a nested
// state lays out the regions and boxes around it, which a geometry snapshot
// of the drawing order alone does not hold: the pictures before and after
// the drag, regions included, are put back by undo and redo.

#include "quilma/commands/CmdCommand.h"

#include <memory>

class CGraficDoc;
class CStateDiagPicture;

class CmdMoveStateSymbols : public CmdCommand
{
public:
    // Takes both pictures; the drag has already been made.
    CmdMoveStateSymbols(CGraficDoc* document, std::unique_ptr<CStateDiagPicture> before,
                        std::unique_ptr<CStateDiagPicture> after);
    ~CmdMoveStateSymbols() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "move"; }

private:
    void Restore(const CStateDiagPicture& picture);

    CGraficDoc* m_document;
    std::unique_ptr<CStateDiagPicture> m_before;
    std::unique_ptr<CStateDiagPicture> m_after;
    bool m_ran = false;
};
