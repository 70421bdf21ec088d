/*
 * Stores a zero-size node with a link to its parent, and refits the attached lines each time the
 * point is placed.
 */
#include "quilma/graphics/CVarf.h"

#include "framework/core/CArchive.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/graphics/SymbolWalk.h"

IMPLEMENT_SERIAL(CVarf, CNod, VERSIONABLE_SCHEMA | 37)

void CVarf::Serialize(CArchive& ar)
{
    CNod::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteObject(m_parent);
        return;
    }
    m_parent = static_cast<CObiectGrafic*>(ar.ReadObject(RUNTIME_CLASS(CObiectGrafic)));
}

void CVarf::Place(int x, int y)
{
    m_bounds = CRect(x, y, x, y);
    SymbolWalk walk;
    if (!walk.Allowed())
        return;
    // Iterating over a copy keeps the loop valid should a refit alter the list.
    const std::vector<CRelatieGrafica*> lines = GetLines();
    for (CRelatieGrafica* line : lines)
        line->UpdateEnds();
}
