#include "quilma/commands/CmdDelRelatieGrafica.h"

#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelatieGrafica.h"

#include <algorithm>

namespace
{
// Takes the line off the node's lines: where the node held it, or -1.
int Detach(CNod* node, CRelatieGrafica* line)
{
    if (node == nullptr)
        return -1;
    const std::vector<CRelatieGrafica*>& lines = node->GetLines();
    auto found = std::find(lines.begin(), lines.end(), line);
    if (found == lines.end())
        return -1;
    const int index = int(found - lines.begin());
    node->RemoveLine(line);
    return index;
}

// Gives the node the line back at its old place.
void Attach(CNod* node, CRelatieGrafica* line, int index)
{
    if (node == nullptr || index < 0)
        return;
    const std::vector<CRelatieGrafica*>& lines = node->GetLines();
    const std::vector<CRelatieGrafica*> after(lines.begin() + std::min<std::ptrdiff_t>(index, lines.size()),
                                              lines.end());
    for (CRelatieGrafica* other : after)
        node->RemoveLine(other);
    node->AddLine(line);
    for (CRelatieGrafica* other : after)
        node->AddLine(other);
}
} // namespace

CmdDelRelatieGrafica::CmdDelRelatieGrafica(CRelatieGrafica* line)
{
    SetGraphicObject(line);
    line->SetDeletePending(TRUE);
}

int CmdDelRelatieGrafica::Execute()
{
    auto* line = static_cast<CRelatieGrafica*>(GetGraphicObject());
    m_sourceIndex = Detach(line->GetSource(), line);
    m_targetIndex = Detach(line->GetTarget(), line);
    return SetExecuted();
}

int CmdDelRelatieGrafica::Unexecute()
{
    auto* line = static_cast<CRelatieGrafica*>(GetGraphicObject());
    // The opposite order of Execute, so that each place is right again.
    Attach(line->GetTarget(), line, m_targetIndex);
    Attach(line->GetSource(), line, m_sourceIndex);
    m_sourceIndex = m_targetIndex = -1;
    line->SetDeletePending(FALSE);
    return ClearExecuted();
}
