/*
 * Makes an inheritance through the base command, then replaces its line's points with two at
 * mid-height between the boxes.
 */
#include "quilma/diagrams/CmdNewPatternInheritance.h"

#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"

CmdNewPatternInheritance::CmdNewPatternInheritance(IGraficDoc* document, CNod* subclassSymbol,
                                                   CNod* superclassSymbol, QLMInheritableType* client,
                                                   QLMInheritableType* supplier)
    : CmdNewInheritance(document, subclassSymbol, superclassSymbol, client, supplier, 1)
{
}

int CmdNewPatternInheritance::Execute()
{
    if (!CmdNewInheritance::Execute())
        return 0;
    auto* line = dynamic_cast<CRelatieGraficaCompusa*>(GetGraphicObject());
    // The inheritance itself already exists here, so a missing line or symbol costs only the
    // special route, not the run.
    if (line == nullptr || m_clientSymbol == nullptr || m_supplierSymbol == nullptr)
        return 1;
    CRect source = m_clientSymbol->GetRect();
    CRect target = m_supplierSymbol->GetRect();
    // Normalizing makes top the smaller value, which is the lower edge with y upward. A superclass
    // top of 100 and a subclass bottom of 40 give y = 70.
    source.NormalizeRect();
    target.NormalizeRect();
    // Between the superclass's lower edge and the subclass's upper edge (y upward).
    const int y = (target.top + source.bottom) / 2;
    line->DeleteAllPoints();
    line->AddPoint((source.left + source.right) / 2, y);
    line->AddPoint((target.left + target.right) / 2, y);
    return 1;
}
