#pragma once
// The rule every placement the program makes itself ends with (the layouts,
// the arranging, the symbols an attach, a reload, the Class Wizard or an
// import add): every symbol inside the diagram (x >= 0, y <= 0), no symbol
// over another, and no relation line passing under a symbol it does not
// join. Only the symbols at the top of the diagram count as symbols here:
// what a symbol contains (sub-states, a mock-up's controls) lies inside it by
// design, and relation labels follow their lines.

#include "framework/core/WinTypes.h"

#include <string>
#include <vector>

class CObiectGrafic;

// What breaks the rule, one text per fault ("CMyDlg over CMyApp", "CMyApp ->
// CWinApp under CDialog", "CMyApp outside the diagram"); empty when nothing.
std::vector<std::string> FindPlacementFaults(const std::vector<CObiectGrafic*>& objects);

// Mends what breaks the rule and leaves the rest where it is: a symbol over
// another moves right or down (whichever is the shorter way) until it has
// room, symbols placed earlier on screen (higher, then further left) keeping
// their place, so a box that grew pushes the ones below it; a polyline under
// a symbol takes the shortest route with one or two corners that passes
// none; and when something lies outside, the whole drawing moves in. Answers
// whether anything moved.
bool RepairPlacement(const std::vector<CObiectGrafic*>& objects);

// The offset that puts the area (a group about to be added) inside the
// diagram and over none of the symbols there (but the one ignored: the
// symbol being placed), moving it right or down the shorter way each time it
// meets one: what is there stays where it is.
CPoint FindRoom(const std::vector<CObiectGrafic*>& objects, CRect area, const CObiectGrafic* ignored = nullptr);

// Moves a symbol of the diagram (one just added) by FindRoom's offset.
void PlaceWhereItHasRoom(const std::vector<CObiectGrafic*>& objects, CObiectGrafic* symbol);

// Lays the symbols (new ones of the diagram) side by side from the left, in
// the order given, a gap below every other symbol (at the top of an empty
// diagram): what each draws around it (a mock-up's caption and controls)
// inside the diagram.
void PlaceInRow(const std::vector<CObiectGrafic*>& objects, const std::vector<CObiectGrafic*>& row);
