#pragma once
// The symbol of the association-class link line of an association, found in
// the owner module of the association's class and among the symbols of the
// open diagrams.

#include "quilma/kernel/QLMKernelId.h"

class CObiectGrafic;
class QLMAssociation;

// Null when the association has no association class, no link, or the link
// has no symbol.
CObiectGrafic* FindAssociationClassLinkSymbol(QLMAssociation* association);
