#pragma once
// Detaches a relation line from the two nodes it joins (a step of a diagram
// selection's deletion); undo attaches it again.

#include "quilma/commands/CmdDelete.h"

class CRelatieGrafica;

class CmdDelRelatieGrafica : public CmdDelete
{
public:
    // Marks the line as being deleted, so that node preparation skips it.
    explicit CmdDelRelatieGrafica(CRelatieGrafica* line);
    int Execute() override;
    int Unexecute() override;

private:
    // Where the nodes held the line when Execute detached it (-1: not held);
    // undo puts it back at that place, so the nodes keep their line order.
    int m_sourceIndex = -1;
    int m_targetIndex = -1;
};
