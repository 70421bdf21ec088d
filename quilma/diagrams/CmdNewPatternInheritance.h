#pragma once
// The inheritance of a copied pattern whose two classes stand far apart
// side by side: after each run its line leaves the subclass upward, runs
// across at mid-height and enters the superclass from below, so undo and
// redo give the same route.

#include "quilma/commands/CmdNewInheritance.h"

class CmdNewPatternInheritance : public CmdNewInheritance
{
public:
    CmdNewPatternInheritance(IGraficDoc* document, CNod* subclassSymbol, CNod* superclassSymbol,
                             QLMInheritableType* client, QLMInheritableType* supplier);
    int Execute() override;
};
