// Editing the selection: alignment, centring, distribution, moves, the mouse
// drag with its undo snapshots, and deletion.

#include "quilma/diagrams/SymbolGeometry.h"
#include "quilma/diagrams/CGraficDoc.h"

#include "framework/gdi/CDC.h"
#include "quilma/diagrams/CDocSnapshot.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/commands/PropertiesLock.h"
#include "quilma/diagrams/CmdMoveDocument.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/graphics/CSimbol.h"
#include "quilma/kernel/GarbageCollector.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unordered_set>

namespace
{
bool IsSymbol(CObiectGrafic* object)
{
    return object->IsKindOf(RUNTIME_CLASS(CSimbol));
}

// Seeds the union with the first rectangle, so the starting value of bounds never enters the
// result. With drawing set it joins the bounding rectangles, which serve for repainting; otherwise
// the plain ones, which serve for placing.
CRect UnionOf(const std::vector<CObiectGrafic*>& objects, bool drawing)
{
    CRect bounds;
    bool first = true;
    for (CObiectGrafic* object : objects)
    {
        const CRect rect = Normalised(drawing ? object->GetBoundingRect() : object->GetRect());
        if (first)
            bounds = rect;
        else
        {
            CRect united;
            united.UnionRect(&bounds, &rect);
            bounds = united;
        }
        first = false;
    }
    return bounds;
}

BOOL LiveDrag()
{
    IDiagramShell* shell = GetDiagramShell();
    return shell != nullptr && shell->IsLiveDrag();
}
} // namespace

// Filters m_selection in its own order, leaving out lines and other objects that are not symbols.
// The alignment, centring and distribution below measure and move only these.
std::vector<CObiectGrafic*> CGraficDoc::SelectedSymbols() const
{
    std::vector<CObiectGrafic*> symbols;
    for (CObiectGrafic* object : m_selection)
        if (IsSymbol(object))
            symbols.push_back(object);
    return symbols;
}

// Runs after symbols were moved one by one, so that the lines at each selected node follow its new
// place.
void CGraficDoc::UpdateSelectedNodes()
{
    for (CObiectGrafic* object : m_selection)
        if (object->IsKindOf(RUNTIME_CLASS(CNod)))
            static_cast<CNod*>(object)->UpdateLines();
}

// Moves each symbol along one axis until one edge meets the same edge of the group's union. With
// mode 1 and bottoms at -10 and -40, the union's bottom is -10, so the first stays and the second
// moves by +30. Other modes move nothing.
void CGraficDoc::AlignSelection(IGraficView* view, CDC* dc, int mode)
{
    const std::vector<CObiectGrafic*> symbols = SelectedSymbols();
    if (symbols.empty())
        return;
    const CRect united = UnionOf(symbols, false);
    // Taken before the loop, because afterwards the old places can no longer be read from the
    // symbols.
    const CRect before = UnionOf(symbols, true);
    for (CObiectGrafic* symbol : symbols)
    {
        const CRect rect = Normalised(symbol->GetRect());
        switch (mode)
        {
        case 1:
            symbol->MoveBy(0, united.bottom - rect.bottom);
            break;
        case 2:
            symbol->MoveBy(united.right - rect.right, 0);
            break;
        case 3:
            symbol->MoveBy(0, united.top - rect.top);
            break;
        case 4:
            symbol->MoveBy(united.left - rect.left, 0);
            break;
        default:
            break;
        }
    }
    UpdateSelectedNodes();
    InvalidateLogical(view, dc, before);
}

// Brings the centres onto one line through the middle of the union: mode 1 moves vertically, mode
// 2 horizontally. In mode 2, a union from 0 to 100 has its centre at 50, so a symbol from 10 to 30
// moves by 30.
void CGraficDoc::CenterSelection(IGraficView* view, CDC* dc, int mode)
{
    const std::vector<CObiectGrafic*> symbols = SelectedSymbols();
    if (symbols.empty())
        return;
    const CRect united = UnionOf(symbols, false);
    const CRect before = UnionOf(symbols, true);
    const CPoint centre = united.CenterPoint();
    for (CObiectGrafic* symbol : symbols)
    {
        const CPoint own = Normalised(symbol->GetRect()).CenterPoint();
        if (mode == 1)
            symbol->MoveBy(0, centre.y - own.y);
        else if (mode == 2)
            symbol->MoveBy(centre.x - own.x, 0);
    }
    UpdateSelectedNodes();
    InvalidateLogical(view, dc, before);
}

// Keeps the first symbol in place and sets the others after it with equal gaps, in the order of
// their positions and not of their selection. Mode 1 works from left to right, mode 2 from the
// greatest bottom downwards.
void CGraficDoc::DistributeSelection(IGraficView* view, CDC* dc, int mode)
{
    std::vector<CObiectGrafic*> ordered;
    for (CObiectGrafic* symbol : SelectedSymbols())
    {
        const CRect rect = Normalised(symbol->GetRect());
        // An insertion sort: the symbol goes before the first listed one that must follow it, or
        // at the end when find_if finds none. On equal edges the later symbol comes first.
        auto at = std::find_if(ordered.begin(), ordered.end(), [&](CObiectGrafic* listed) {
            const CRect other = Normalised(listed->GetRect());
            return mode == 1 ? other.left >= rect.left : other.bottom <= rect.bottom;
        });
        ordered.insert(at, symbol);
    }
    const int n = int(ordered.size());
    // A single symbol has no gap to share out, and n - 1 would be a division by zero below.
    if (n < 2 || (mode != 1 && mode != 2))
        return;
    const CRect united = UnionOf(ordered, false);
    const CRect before = UnionOf(ordered, true);
    long long widths = 0;
    long long heights = 0;
    for (CObiectGrafic* symbol : ordered)
    {
        const CRect rect = Normalised(symbol->GetRect());
        widths += rect.Width();
        heights += rect.Height();
    }
    // The free space left by the symbols, shared among the n - 1 gaps. Widths 10, 20 and 30 in a
    // union 100 wide give (100 - 60) / 2 = 20. When the symbols need more than the union, the gap
    // is negative and they overlap evenly. The division drops any remainder.
    const long long gap = mode == 1 ? (united.Width() - widths) / (n - 1) : (united.Height() - heights) / (n - 1);
    for (int k = 1; k < n; ++k)
    {
        // Read again on each pass, since the previous symbol has just been moved and its new edge
        // is the one to measure from.
        const CRect previous = Normalised(ordered[std::size_t(k - 1)]->GetRect());
        const CRect rect = Normalised(ordered[std::size_t(k)]->GetRect());
        if (mode == 1)
            ordered[std::size_t(k)]->MoveBy(int(previous.right + gap - rect.left), 0);
        else
            ordered[std::size_t(k)]->MoveBy(0, int(previous.top - gap - rect.bottom));
    }
    UpdateSelectedNodes();
    InvalidateLogical(view, dc, before);
}

// Moves the whole selection by one common step, cut short so that its bounds stay at left >= 0 and
// bottom <= 0. A line selected alone is not moved here; the drag methods pass it the mouse events
// instead.
void CGraficDoc::MoveSelection(IGraficView* view, CDC* dc, int dx, int dy)
{
    if (m_selection.empty() || (m_selection.size() == 1 && IsLine(m_selection.front())))
        return;
    CRect area = UnionOf(m_selection, true);
    m_selectionBounds.OffsetRect(dx, dy);
    if (m_selectionBounds.left < 0)
    {
        // The excess is taken back from both the bounds and the step, which keeps the two in
        // agreement. With left at 5 and dx -12, the bounds reach -7, so shift is 7 and the objects
        // move by -5.
        const int shift = -m_selectionBounds.left;
        m_selectionBounds.OffsetRect(shift, 0);
        dx += shift;
    }
    if (m_selectionBounds.bottom > 0)
    {
        const int shift = m_selectionBounds.bottom;
        m_selectionBounds.OffsetRect(0, -shift);
        dy -= shift;
    }
    for (CObiectGrafic* object : m_selection)
        object->MoveBy(dx, dy);
    const CRect after = UnionOf(m_selection, true);
    CRect united;
    united.UnionRect(&area, &after);
    area = united;
    // The repainted area covers the old and the new places, with a margin of the step plus 6 units
    // on each side.
    area.InflateRect(std::abs(dx) + 6, std::abs(dy) + 6);
    InvalidateLogical(view, dc, area, 0);
}

// In an outline drag the objects get the button events themselves. In a live drag only a line
// selected alone does, and the rest is moved by MoveSelection from m_lastPoint.
void CGraficDoc::BeginDrag(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    if (!LiveDrag())
    {
        if (m_selection.size() == 1)
            m_selection.front()->OnButtonDown(view, dc, flags, x, y);
        else if (!m_selection.empty())
        {
            // Several objects share one reference point, the left bottom corner of the selection,
            // and m_dragOffset keeps its distance from the pointer. A corner at (100, -50) and a
            // pointer at (130, -70) give (-30, 20).
            const CPoint anchor(m_selectionBounds.left, m_selectionBounds.bottom);
            m_dragOffset = CPoint(anchor.x - x, anchor.y - y);
            for (CObiectGrafic* object : m_selection)
                object->OnButtonDown(view, dc, flags, anchor.x, anchor.y);
        }
    }
    else if (m_selection.size() == 1 && IsLine(m_selection.front()))
    {
        m_selection.front()->OnButtonDown(view, dc, flags, x, y);
    }
    m_lastPoint = CPoint(x, y);
    m_outlineDrag = FALSE;
}

void CGraficDoc::DragSelection(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    // The snapshot is taken at the first move and before anything shifts, so a click without a
    // move records nothing. Until EndDrag hands it on, the document owns it, hence the delete of
    // one left over.
    if (RecordsMoves() && m_snapshotPending)
    {
        delete m_beforeSnapshot;
        m_beforeSnapshot = TakeSnapshot();
        m_snapshotPending = FALSE;
    }
    if (LiveDrag())
    {
        if (m_selection.size() == 1 && IsLine(m_selection.front()))
            m_selection.front()->OnMouseMove(view, dc, flags, x, y);
        else
            MoveSelection(view, dc, x - m_lastPoint.x, y - m_lastPoint.y);
    }
    else
    {
        m_outlineDrag = TRUE;
        if (m_selection.size() == 1)
            m_selection.front()->OnMouseMove(view, dc, flags, x, y);
        else if (!m_selection.empty())
        {
            CRect outline(0, 0, m_selectionBounds.Width(), m_selectionBounds.Height());
            // Subtracting the height puts the bottom edge, not the top, at the pointer plus the
            // offset. With an offset of (-30, 20) and the pointer at (150, -80), the left bottom
            // corner comes to (120, -60).
            outline.OffsetRect(x + m_dragOffset.x, y + m_dragOffset.y - outline.Height());
            if (outline.bottom >= 0)
                outline.OffsetRect(0, -outline.bottom);
            if (outline.left < 1)
                outline.OffsetRect(-outline.left, 0);
            // The bounds keep the limited position, which EndDrag later passes to the objects in
            // place of the raw pointer.
            m_selectionBounds = outline;
            for (CObiectGrafic* object : m_selection)
                object->OnMouseMove(view, dc, flags, outline.left, outline.bottom);
        }
    }
    m_lastPoint = CPoint(x, y);
}

void CGraficDoc::EndDrag(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    if (!LiveDrag())
    {
        if (m_selection.size() == 1)
        {
            m_selection.front()->OnButtonUp(view, dc, flags, x, y);
            // The object has handled the drag itself, so the bounds are read back from it.
            m_selectionBounds = Normalised(m_selection.front()->GetRect());
        }
        else
        {
            for (CObiectGrafic* object : m_selection)
                object->OnButtonUp(view, dc, flags, m_selectionBounds.left, m_selectionBounds.bottom);
        }
    }
    else if (m_selection.size() == 1)
    {
        if (IsLine(m_selection.front()))
            m_selection.front()->OnButtonUp(view, dc, flags, x, y);
        else
            MoveSelection(view, dc, x - m_lastPoint.x, y - m_lastPoint.y);
    }
    m_outlineDrag = FALSE;
    // True only when DragSelection took a snapshot during this drag. Setting m_snapshotPending
    // again arms the next one.
    if (RecordsMoves() && m_beforeSnapshot != nullptr && !m_snapshotPending)
    {
        m_snapshotPending = TRUE;
        CDocSnapshot* before = m_beforeSnapshot;
        // Cleared because the command now holds the snapshot; otherwise the delete in
        // DragSelection would free it under the command.
        m_beforeSnapshot = nullptr;
        auto* command = new CmdMoveDocument(this, view, before, TakeSnapshot());
        IDiagramShell* shell = GetDiagramShell();
        // A command that no shell accepted is left to the reclaimer.
        if (shell == nullptr || !shell->ExecuteCommand(command))
            GarbageCollector::GetInstance()->Free(command);
    }
}

// The caller owns the result: DragSelection keeps it in m_beforeSnapshot, and EndDrag passes it to
// the move command.
CDocSnapshot* CGraficDoc::TakeSnapshot()
{
    return new CDocSnapshot(*this);
}

void CGraficDoc::RestoreGeometry(const CDocSnapshot& snapshot)
{
    snapshot.RestoreInto(*this);
}

// Takes the marked objects out of m_objects without deleting them, and returns the union of their
// bounding rectangles for the caller to repaint. Empty entries are kept.
CRect CGraficDoc::RemoveMarkedSelection()
{
    m_selection.clear();
    CRect area;
    bool first = true;
    // Every object marked selected goes, not only the list's: the lines a
    // node's preparation selected, a line's label and control vertex. They
    // stay with the reclaimer, since a command may still hold them.
    std::vector<CObiectGrafic*> kept;
    kept.reserve(m_objects.size());
    for (CObiectGrafic* object : m_objects)
    {
        if (object == nullptr || !object->IsSelected())
        {
            kept.push_back(object);
            continue;
        }
        const CRect rect = Normalised(object->GetBoundingRect());
        if (first)
            area = rect;
        else
        {
            CRect united;
            united.UnionRect(&area, &rect);
            area = united;
        }
        first = false;
        // The editor must not go on pointing to an object that has left the diagram.
        if (m_activeEditor == object)
            m_activeEditor = nullptr;
    }
    // The symbol index is dropped only when the list really changes.
    if (kept.size() != m_objects.size())
    {
        ForgetSymbolIndex();
        m_objects.swap(kept);
    }
    return area;
}

// Returns TRUE when all that was chosen is gone, or when nothing was chosen. Depending on
// DeletesByCommand, the work goes through the command manager or is done directly here.
BOOL CGraficDoc::DeleteSelection(IGraficView* view, CDC* dc)
{
    if (DeletesByCommand())
    {
        // One undoable step through the command manager: the clients dialog
        // for each entity, the model deletions recorded in one macro.
        CommandManager* manager = CommandManager::GetCurrent();
        if (manager == nullptr)
            return FALSE;
        // A copy, because the deletion changes m_selection while the outcome is still judged by
        // what was chosen at the start.
        const std::vector<CObiectGrafic*> chosen = m_selection;
        std::optional<PropertiesLock> lock;
        // Taken only for several objects, and held until the method returns.
        if (chosen.size() > 1)
            lock.emplace();
        if (!DeletionCommands::RunDeletion(*manager, DeletionCommands::MakeDeleteSelection(this, view, 0, *manager)))
            return chosen.empty() ? TRUE : FALSE;
        // Done only when every chosen object went: one the user kept (the
        // clients question cancelled) or that refused stays in the diagram.
        const std::unordered_set<CObiectGrafic*> present(m_objects.begin(), m_objects.end());
        return std::none_of(chosen.begin(), chosen.end(),
                            [&present](CObiectGrafic* object) { return present.count(object) != 0; })
                   ? TRUE
                   : FALSE;
    }
    if (m_selection.empty())
        return TRUE;
    BOOL result = TRUE;
    const std::vector<CObiectGrafic*> chosen = m_selection;
    for (CObiectGrafic* object : chosen)
        if (!object->PrepareToDelete())
        {
            // Removal goes by the selected mark, so clearing it is what keeps a refusing object in
            // the diagram.
            object->Deselect();
            result = FALSE;
        }
    const CRect area = RemoveMarkedSelection();
    InvalidateLogical(view, dc, area);
    SetModifiedFlag(TRUE);
    m_currentEntity = 0;
    UpdateProperties();
    return result;
}

// Replaces the user's selection with the symbols of the entity, then deletes that selection by
// command. The view is null when the document has none or the first is of another type.
void CGraficDoc::DeleteSymbolsOf(QLMKERNELID id)
{
    SelectSymbolsOf(id);
    CommandManager* manager = CommandManager::GetCurrent();
    if (m_selection.empty() || manager == nullptr)
        return;
    auto* view = m_views.empty() ? nullptr : dynamic_cast<IGraficView*>(m_views.front());
    DeletionCommands::RunDeletion(*manager, DeletionCommands::MakeDeleteSelection(this, view, 1, *manager));
}

// Deletes the line that shows the relation while sparing the end that shows keptEnd. FALSE means
// that there was no such line or no command manager; TRUE does not tell whether the deletion went
// through, as its result is not read.
BOOL CGraficDoc::DeleteRelationLineOf(QLMKERNELID relation, QLMKERNELID keptEnd)
{
    auto* line = dynamic_cast<CRelatieGrafica*>(relation != 0 ? FindSymbolOf(relation) : nullptr);
    CommandManager* manager = CommandManager::GetCurrent();
    if (line == nullptr || manager == nullptr)
        return FALSE;
    DeselectAll(nullptr, nullptr);
    SetSelection({line});
    // Done after SetSelection, so that a mark on the kept end does not outlast the selecting.
    for (CNod* end : {line->GetSource(), line->GetTarget()})
        if (end != nullptr && end->GetEntityId() == keptEnd)
            end->Deselect();
    auto* view = m_views.empty() ? nullptr : dynamic_cast<IGraficView*>(m_views.front());
    DeletionCommands::RunDeletion(*manager, DeletionCommands::MakeDeleteSelection(this, view, 1, *manager));
    return TRUE;
}

// The direct deletion without a view: nothing is repainted here. Unlike DeleteSelection it does
// not stop at an empty selection, so marked objects still go and the document is still set as
// modified.
BOOL CGraficDoc::DeleteSelectedSymbols()
{
    BOOL result = TRUE;
    const std::vector<CObiectGrafic*> chosen = m_selection;
    for (CObiectGrafic* object : chosen)
        if (!object->PrepareToDelete())
        {
            object->Deselect();
            result = FALSE;
        }
    RemoveMarkedSelection();
    SetModifiedFlag(TRUE);
    m_currentEntity = 0;
    UpdateProperties();
    return result;
}
