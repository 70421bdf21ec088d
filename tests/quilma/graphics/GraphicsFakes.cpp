/*
 * Records each line handed over for deletion and, when detach is set, marks it and unhooks it from
 * its end nodes.
 */
#include "GraphicsFakes.h"

#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelatieGrafica.h"

void FakeShell::CmdDelRelatieGrafica(CRelatieGrafica* line)
{
    deletedLines.push_back(line);
    if (!detach)
        return;
    line->SetDeletePending(TRUE);
    if (line->GetSource() != nullptr)
        line->GetSource()->RemoveLine(line);
    if (line->GetTarget() != nullptr)
        line->GetTarget()->RemoveLine(line);
}
