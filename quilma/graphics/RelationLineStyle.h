#pragma once
// What the class-diagram relation lines share: the line colour of their
// relation record (a fresh record, black and visible, when they have none),
// the "Use relation" popup, and the arrow heads computed from an end
// segment.

#include "framework/core/WinTypes.h"

#include <array>

class CDC;
class CObiectGrafic;
class IGraficView;

// The record's line colour; gives the object a fresh record when it has none
// of the relation kind.
COLORREF RelationLineColor(CObiectGrafic* line);
void EnsureRelationRecord(CObiectGrafic* line);
// Submenu 15 of menu 116, nothing grayed, centred on the click point.
void TrackUseRelationMenu(IGraficView* view, CDC* dc, int x, int y);
// The filled triangle of a derivation at p1, whose next point is p2.
std::array<CPoint, 4> DerivationHead(CPoint p1, CPoint p2);
// The hollow triangle of a generalisation at p1, whose previous point is p2.
std::array<CPoint, 4> GeneralizationHead(CPoint p1, CPoint p2);
// The two wing points of a constraint's open arrowhead at p2 coming from p1.
std::array<CPoint, 2> ConstraintWings(CPoint p1, CPoint p2);
