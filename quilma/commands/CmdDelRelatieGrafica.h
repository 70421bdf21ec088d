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
    // Which nodes held the line when Execute detached it.
    bool m_fromSource = false;
    bool m_fromTarget = false;
};
