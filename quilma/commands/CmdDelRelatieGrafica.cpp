#include "quilma/commands/CmdDelRelatieGrafica.h"

#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelatieGrafica.h"

#include <algorithm>

namespace
{
// Takes the line off the node's lines: whether the node held it.
bool Detach(CNod* node, CRelatieGrafica* line)
{
    if (node == nullptr)
        return false;
    const std::vector<CRelatieGrafica*>& lines = node->GetLines();
    if (std::find(lines.begin(), lines.end(), line) == lines.end())
        return false;
    node->RemoveLine(line);
    return true;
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
    m_fromSource = Detach(line->GetSource(), line);
    m_fromTarget = Detach(line->GetTarget(), line);
    return SetExecuted();
}

int CmdDelRelatieGrafica::Unexecute()
{
    auto* line = static_cast<CRelatieGrafica*>(GetGraphicObject());
    if (m_fromSource)
        line->GetSource()->AddLine(line);
    if (m_fromTarget)
        line->GetTarget()->AddLine(line);
    m_fromSource = m_fromTarget = false;
    line->SetDeletePending(FALSE);
    return ClearExecuted();
}
