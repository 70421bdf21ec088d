#pragma once
// Room on a state diagram, kept where the program places symbols and texts
// itself: a symbol that joins a region stands beside what the region holds,
// a box that grew moves the symbols of its region that it now lies over out
// of its way (and so on outward to the top box), and a transition's label
// stands clear of the boxes of its region and of the other labels there. A
// region wraps the labels of the transitions inside it, so a label placed
// beside the boxes makes the box around them grow.

class CObiectGrafic;
class COMTState;
class COMTTransition;
class COrtogonal;
class CRect;

namespace StateChartRoom
{
// The gap kept between symbols, and between a label and a box.
constexpr int kGap = 10;

// Moves the symbol right past each symbol of the state's region (index -1:
// the last region) that it would lie over, before it joins that region.
void MoveBesideContents(COMTState* state, int index, CObiectGrafic* symbol);

// The symbol's region lays itself out again; the symbols there that the
// symbol now lies over move right or down (the shorter way), and those they
// meet in turn; then the same one level out, for the box of that region, up
// to the top box. A top box that grew over the sheet's upper or left edge
// moves back inside it, with all it holds.
void MakeRoomAround(CObiectGrafic* symbol);

// A symbol dragged inside its region: the region wraps it where it now
// stands and makes room around it as for a box that grew.
void SettleMoved(CObiectGrafic* symbol);

// A label the program placed moves to the nearest place beside its route
// that lies over no box of the transition's region and no other label
// there; the region then wraps it and the boxes around make room.
void PlaceLabelClear(COMTTransition* line);

// The rectangle the labels of the transitions inside the region cover,
// united with `area` (the region's own contents).
void UniteInnerLabels(COrtogonal* region, CRect& area);
} // namespace StateChartRoom
