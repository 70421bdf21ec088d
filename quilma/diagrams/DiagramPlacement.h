#pragma once
// The rule every placement the program makes itself ends with (the layouts,
// the arranging, the symbols an attach, a reload, the Class Wizard or an
// import add): every symbol inside the diagram (x >= 0, y <= 0), the lines
// and their texts a margin in from its left and upper edges (x >= 10,
// y <= -10), no symbol over another, and no relation line passing under a
// symbol it does not join or along its border (within half a gap of it: a
// line on a symbol's border reads as part of the symbol). Only the symbols
// at the top of the diagram count as symbols here: what a symbol contains
// (sub-states, a mock-up's controls) lies inside it by design. The texts of
// the lines follow the rule too: a name label the program placed stands at
// its own line, and neither such a label nor a role name or multiplicity
// lies over a symbol or over another of them. Labels the user placed stay
// where the user put them.

#include "framework/core/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class CObiectGrafic;
class CRelatieGraficaCompusa;

// What breaks the rule, one text per fault ("CMyDlg over CMyApp", "CMyApp ->
// CWinApp under CDialog", "CMyApp -> CWinApp along CDialog", "CMyApp
// outside the diagram", "the label owns of A -> B over C", "the
// multiplicity 0..n of A -> B over the role items of A -> B", "the label
// owns of A -> B far from its line"); empty when nothing.
std::vector<std::string> FindPlacementFaults(const std::vector<CObiectGrafic*>& objects);

// Mends what breaks the rule and leaves the rest where it is: a symbol over
// another moves right or down (whichever is the shorter way) until it has
// room, symbols placed earlier on screen (higher, then further left) keeping
// their place, so a box that grew pushes the ones below it; a polyline under
// or along a symbol takes the shortest route with one or two corners that
// keeps clear of every symbol, and where there is none (many lines meeting
// at one box, dense rows of boxes) the shortest route with more corners (by
// its length and a cost per corner), searched over a grid of the lines
// beside the symbols around its two ends, in a window round them grown a few
// times and of a bounded size; a line that finds neither keeps the route it
// had, and a line clear already keeps its own; a line too short for the
// texts at its ends grows (the symbol later on screen moves away); a name
// label the program placed moves along or beside its line to the nearest
// free place (next to the line when the line has none); and when something
// lies outside (a line or its text within the margin), the whole drawing
// moves in. A symbol that just grew (grown) keeps the layout's gap to the
// symbols around it, not only clear of them. Answers whether anything moved.
bool RepairPlacement(const std::vector<CObiectGrafic*>& objects, CObiectGrafic* grown = nullptr);

// Gives a line just drawn, when it runs along another line for a stretch,
// starts or ends where another line does, or passes under or along a
// symbol, the shortest route with one or two corners, its ends moved along
// the sides of its symbols where needed, that does none of these (a new
// use line of a module diagram, beside the others); answers whether it
// moved. A line that
// finds no such route keeps the one it had.
bool RouteApart(const std::vector<CObiectGrafic*>& objects, CRelatieGraficaCompusa* line);

// Keeps each of the lines apart as RouteApart does, finding through indexes
// made once which of them meet another line, share an end or pass under a
// symbol: only those are routed again; answers whether any moved.
bool RouteLinesApart(const std::vector<CObiectGrafic*>& objects, const std::vector<CRelatieGraficaCompusa*>& lines);

// The offset that puts the area (a group about to be added) inside the
// diagram and over none of the symbols there (but the one ignored: the
// symbol being placed), moving it right or down the shorter way each time it
// meets one: what is there stays where it is.
CPoint FindRoom(const std::vector<CObiectGrafic*>& objects, CRect area, const CObiectGrafic* ignored = nullptr);

// Moves a symbol of the diagram (one just added) by FindRoom's offset.
void PlaceWhereItHasRoom(const std::vector<CObiectGrafic*>& objects, CObiectGrafic* symbol);

// Room for symbols added one after another (a batch): the diagram's symbols
// are indexed once, and each symbol placed joins the index where it lands,
// so the batch costs what its symbols meet, not the whole diagram each time.
class PlacementRoom
{
public:
    explicit PlacementRoom(const std::vector<CObiectGrafic*>& objects);
    ~PlacementRoom();
    PlacementRoom(const PlacementRoom&) = delete;
    PlacementRoom& operator=(const PlacementRoom&) = delete;

    // FindRoom's offset against the symbols indexed.
    CPoint FindRoom(CRect area, const CObiectGrafic* ignored = nullptr);
    // PlaceWhereItHasRoom against the symbols indexed; the symbol joins them.
    void Place(CObiectGrafic* symbol);

private:
    struct Index;
    std::unique_ptr<Index> m_index;
};

// Lays the symbols (new ones of the diagram) side by side from the left, in
// the order given, a gap below every other symbol (at the top of an empty
// diagram): what each draws around it (a mock-up's caption and controls)
// inside the diagram.
void PlaceInRow(const std::vector<CObiectGrafic*>& objects, const std::vector<CObiectGrafic*>& row);
