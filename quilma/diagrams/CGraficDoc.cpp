/*
 * Keeps a diagram's objects in one array, drawn from first to last, together with what depends on
 * it: the selection, the active editor and the index of symbols by entity. Changes that shift
 * positions drop the index, while appending extends it. RemoveObject and RemoveObjects only
 * unlink, so ownership goes to the caller; FreeLine, FreeObjects and the destructor hand objects
 * to the GarbageCollector. Logical y grows more negative down the page, which is why sizes and
 * placements negate heights. Relayouts asked for by views run at once, or wait in a queue shared
 * by all diagrams while a RelayoutHold lives.
 */
#include "quilma/diagrams/CGraficDoc.h"

#include "framework/core/Assert.h"
#include "framework/gdi/CDC.h"
#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/diagrams/CDocSnapshot.h"
#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/graphics/CSimbol.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

#include <algorithm>
#include <unordered_set>
#include <climits>
#include <functional>

IMPLEMENT_DYNCREATE(CGraficDoc, CDocument)

namespace
{
// One count for all diagrams: a hold delays the view relayouts of every document, and nested holds
// add up.
int g_relayoutHolds = 0;
// The diagrams whose views asked for a relayout while held, in the order asked.
std::vector<CGraficDoc*>& PendingRelayouts()
{
    // A function static is built at the first call, so the list exists whichever document or hold
    // needs it first.
    static std::vector<CGraficDoc*> pending;
    return pending;
}
} // namespace

CGraficDoc::RelayoutHold::RelayoutHold()
{
    ++g_relayoutHolds;
}

CGraficDoc::RelayoutHold::~RelayoutHold()
{
    // Only the last hold goes on: with two alive, the first to end brings the count to 1 and
    // returns.
    if (--g_relayoutHolds != 0)
        return;
    std::vector<CGraficDoc*> pending;
    // Swapped out first, so a request made during a RelayoutAll cannot change the list being
    // walked.
    pending.swap(PendingRelayouts());
    for (CGraficDoc* document : pending)
        document->RelayoutAll();
}

void CGraficDoc::RelayoutForViews()
{
    if (g_relayoutHolds == 0)
    {
        RelayoutAll();
        return;
    }
    std::vector<CGraficDoc*>& pending = PendingRelayouts();
    if (std::find(pending.begin(), pending.end(), this) == pending.end())
        pending.push_back(this);
}

CGraficDoc::CGraficDoc() = default;

CGraficDoc::~CGraficDoc()
{
    // The queue holds plain pointers. A diagram destroyed during a hold must leave it, or the last
    // hold would call RelayoutAll on a dead document.
    std::vector<CGraficDoc*>& pending = PendingRelayouts();
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    delete m_beforeSnapshot;
    delete m_afterSnapshot;
    FreeObjects(m_objects);
    m_selection.clear();
    ReplaceSettings(nullptr);
}

void CGraficDoc::FreeObjects(std::vector<CObiectGrafic*>& objects)
{
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    // Goes from last to first and prefetches the entry of the object to be freed next; the array's
    // first object has no successor, hence the test against rend.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    {
        if (it + 1 != objects.rend())
            reclaimer->PrefetchEntry(*(it + 1));
        reclaimer->Free(*it);
    }
    objects.clear();
    // The index still lists the freed objects, so it must not be used again before a rebuild.
    ForgetSymbolIndex();
}

// Takes ownership of the new settings and frees the former ones. Null leaves the document without
// settings, and the getters then answer fixed defaults.
void CGraficDoc::ReplaceSettings(CDocGraphicalInfo* settings)
{
    // Passing the settings already kept must change nothing; going on would free them and then
    // keep the dead pointer.
    if (m_settings == settings)
        return;
    if (m_settings != nullptr)
        GarbageCollector::GetInstance()->Free(m_settings);
    m_settings = settings;
    if (m_settings != nullptr)
        m_settings->SetDocument(this);
}

void CGraficDoc::DeleteContents()
{
    // The selection and the active editor point at objects of the array, so both are dropped
    // before those are freed. The settings stay.
    m_selection.clear();
    m_activeEditor = nullptr;
    FreeObjects(m_objects);
}

CDocGraphicalInfo* CGraficDoc::MakeGraphicalInfo()
{
    auto* settings = new CDocGraphicalInfo(this);
    settings->ResetToDefaults();
    return settings;
}

void CGraficDoc::CreateGraphicalInfo()
{
    ReplaceSettings(MakeGraphicalInfo());
}

BOOL CGraficDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    CreateGraphicalInfo();
    return TRUE;
}

BOOL CGraficDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    // The diagrams of the libraries module and of its library collectors
    // belong to the open project and are saved with it.
    if (m_readOnly)
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
        QLMComposedModule* libraries = project != nullptr ? project->GetLibrariesModule() : nullptr;
        // Element id 0 never lifts the read-only state. Once lifted, it stays lifted after this
        // save, until SetReadOnly sets it again.
        if (project != nullptr && m_elementId != 0 &&
            (project->IsLibraryCollectorId(m_elementId) ||
             (libraries != nullptr && libraries->GetId() == m_elementId)))
            m_readOnly = FALSE;
    }
    if (m_readOnly)
    {
        SetModifiedFlag(FALSE);
        return FALSE;
    }
    return CDocument::OnSaveDocument(lpszPathName);
}

int CGraficDoc::GetPageWidth() const
{
    return m_settings != nullptr ? m_settings->GetPageWidth() : 826;
}

int CGraficDoc::GetPageHeight() const
{
    return m_settings != nullptr ? m_settings->GetPageHeight() : 1169;
}

void CGraficDoc::InvalidateLogical(IGraficView* view, CDC* dc, CRect rect, int margin)
{
    if (view == nullptr || dc == nullptr)
        return;
    // Inflating needs ordered edges, or the margin would shrink the rectangle. The mapping to
    // device units can flip the y axis, so the edges are ordered again before the view gets them.
    rect.NormalizeRect();
    rect.InflateRect(margin, margin);
    dc->LPtoDP(&rect);
    rect.NormalizeRect();
    view->InvalidateRect(rect);
}

void CGraficDoc::Draw(CDC* dc, const CRect& clip)
{
    if (dc == nullptr)
        return;
    const BOOL raised = m_settings != nullptr && m_settings->m_raisedLook != 0;
    for (CObiectGrafic* object : m_objects)
    {
        CRect rect = object->GetRect();
        CRect meet;
        if (!meet.IntersectRect(&rect, &clip))
            continue;
        if (raised)
            object->DrawAlternate(dc, TRUE);
        else
            object->Draw(dc, TRUE);
        if (object->IsSelected() && !dc->IsPrinting())
            object->DrawHandles(dc);
    }
    if (!m_selection.empty() && m_outlineDrag)
    {
        // R2_NOT inverts the pixels, so drawing the same outline a second time wipes it out, and
        // the null brush leaves the inside untouched. The copy mode is put back afterwards for
        // whatever draws next.
        dc->SetROP2(R2_NOT);
        dc->SelectStockObject(NULL_BRUSH);
        for (CObiectGrafic* object : m_selection)
            object->DrawOutline(dc);
        dc->SetROP2(R2_COPYPEN);
    }
}

void CGraficDoc::MoveAbove(CObiectGrafic* object, CObiectGrafic* target)
{
    int from = 0;
    int to = 0;
    for (int i = 0; i < int(m_objects.size()); ++i)
    {
        if (m_objects[std::size_t(i)] == object)
            from = i;
        if (m_objects[std::size_t(i)] == target)
            to = i;
    }
    MoveObjectIndex(from, to);
}

void CGraficDoc::MoveObjectIndex(int from, int to)
{
    const int count = int(m_objects.size());
    if (from < 0 || from >= count || to < 0 || to >= count)
    {
        ASSERT(from >= 0 && from < count && to >= 0 && to < count);
        return;
    }
    if (from == to)
        return;
    CObiectGrafic* object = m_objects[std::size_t(from)];
    ForgetSymbolIndex();
    m_objects.erase(m_objects.begin() + from);
    // Erasing shifts the later objects down by one. In A B C D, moving 0 to 2 leaves B C D and
    // inserts at 2, giving B C A D; moving 3 to 0 inserts at 1, giving A D B C.
    const int at = from < to ? to : to + 1;
    m_objects.insert(m_objects.begin() + at, object);
}

void CGraficDoc::AddObject(CObiectGrafic* object)
{
    if (object == nullptr)
        return;
    // At the end of the list: an index made already takes it at its place
    // (an import adds symbols by the ten thousand, each then looked for).
    if (m_symbolIndexValid)
        m_symbolIndex[object->GetEntityId()].emplace_back(int(m_objects.size()), object);
    // Comes after the index entry, which takes the size before the append as the object's
    // position.
    m_objects.push_back(object);
    object->SetDocument(this);
    SetModifiedFlag(TRUE);
}

void CGraficDoc::AddObjectsInRows(const std::vector<CObiectGrafic*>& symbols)
{
    int column = 10;
    int row = 100;
    int rowHeight = 0;
    for (std::size_t i = 0; i < symbols.size(); ++i)
    {
        CObiectGrafic* symbol = symbols[i];
        if (symbol == nullptr)
            continue;
        AddObject(symbol);
        // Placed here only to be measured: the size must be known before the centre can be worked
        // out.
        symbol->Place(0, 0);
        const CRect rect = symbol->GetRect();
        const int w = rect.Width();
        const int h = rect.Height();
        // Puts the left and upper edges on column and row. A first symbol 80 wide and 40 high is
        // centred at (50, -120), with its edges at x 10 and y -100, and the next one starts at x
        // 105.
        symbol->Place(column + w / 2, -row - h / 2);
        rowHeight = std::max(rowHeight, h);
        if (i > 0 && i % 6 == 0)
        {
            row += rowHeight + 15;
            column = 0;
            rowHeight = 0;
        }
        else
        {
            column += w + 15;
        }
    }
    UpdateAllViews(LPARAM(0));
}

void CGraficDoc::InsertObjectAt(CObiectGrafic* object, int index)
{
    // An index equal to the size is allowed and appends.
    if (object == nullptr || index < 0 || index > int(m_objects.size()))
    {
        ASSERT(object != nullptr && index >= 0 && index <= int(m_objects.size()));
        return;
    }
    ForgetSymbolIndex();
    // Only the list changes: unlike AddObject, this neither sets the object's document nor raises
    // the modified flag.
    m_objects.insert(m_objects.begin() + index, object);
}

// Unlinks the object without freeing it, so the caller must keep or free it. An object that is not
// in the list is left untouched.
void CGraficDoc::RemoveObject(CObiectGrafic* object)
{
    auto it = std::find(m_objects.begin(), m_objects.end(), object);
    if (it == m_objects.end())
        return;
    ForgetSymbolIndex();
    m_objects.erase(it);
    if (object->IsSelected())
    {
        object->Deselect();
        m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), object), m_selection.end());
    }
    if (m_activeEditor == object)
        m_activeEditor = nullptr;
}

void CGraficDoc::RemoveObjects(const std::vector<CObiectGrafic*>& objects)
{
    if (objects.empty())
        return;
    // A sorted copy answers membership without a node per object.
    std::vector<const CObiectGrafic*> going(objects.begin(), objects.end());
    // std::less gives a total order even for pointers to unrelated objects, which plain < does not
    // promise. The sort and the search must use the same order.
    std::sort(going.begin(), going.end(), std::less<>());
    auto goes = [&going](const CObiectGrafic* object)
    { return std::binary_search(going.begin(), going.end(), object, std::less<>()); };
    std::vector<const CObiectGrafic*> deselected;
    // The predicate also does the clean-up, which works because remove_if calls it exactly once
    // for each element. Deselected objects are noted on the way, since the tail that remove_if
    // leaves has unspecified contents.
    const auto kept = std::remove_if(m_objects.begin(), m_objects.end(),
                                     [&](CObiectGrafic* object)
                                     {
                                         if (!goes(object))
                                             return false;
                                         if (object->IsSelected())
                                         {
                                             object->Deselect();
                                             deselected.push_back(object);
                                         }
                                         if (m_activeEditor == object)
                                             m_activeEditor = nullptr;
                                         return true;
                                     });
    // Nothing in the array matched, so the symbol index is still right and is kept.
    if (kept == m_objects.end())
        return;
    ForgetSymbolIndex();
    m_objects.erase(kept, m_objects.end());
    if (deselected.empty())
        return;
    std::sort(deselected.begin(), deselected.end(), std::less<>());
    auto wasSelected = [&deselected](const CObiectGrafic* object)
    { return std::binary_search(deselected.begin(), deselected.end(), object, std::less<>()); };
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(), wasSelected), m_selection.end());
}

void CGraficDoc::FreeLine(CRelatieGrafica* line)
{
    if (line == nullptr)
        return;
    // The nodes keep their own lists of lines, so the line must leave them before it is freed.
    // Either end may be null.
    for (CNod* end : {line->GetSource(), line->GetTarget()})
        if (end != nullptr)
            end->RemoveLine(line);
    if (CRelText* label = line->GetLabel())
    {
        RemoveObject(label);
        GarbageCollector::GetInstance()->Free(label);
    }
    // Unlinking comes before freeing, because RemoveObject still reads the object and may deselect
    // it.
    RemoveObject(line);
    GarbageCollector::GetInstance()->Free(line);
}

int CGraficDoc::IndexOf(const CObiectGrafic* object) const
{
    // Compares addresses only and never reads the object, so even a pointer to a freed object can
    // be looked up; CDocSnapshot::RestoreInto relies on this.
    auto it = std::find(m_objects.begin(), m_objects.end(), object);
    return it == m_objects.end() ? -1 : int(it - m_objects.begin());
}

CObiectGrafic* CGraficDoc::GetObjectAt(int index) const
{
    if (index < 0 || index >= int(m_objects.size()))
        return nullptr;
    return m_objects[std::size_t(index)];
}

CSize CGraficDoc::GetDiagramSize()
{
    // At least 1, so the divisions below are never by zero; the wide type keeps the sums from
    // overflowing.
    const LONGLONG pageWidth = std::max(1, GetPageWidth());
    const LONGLONG pageHeight = std::max(1, GetPageHeight());
    LONGLONG right = 0;
    LONGLONG top = 0;
    for (CObiectGrafic* object : m_objects)
    {
        const CRect rect = object->GetRect();
        right = std::max<LONGLONG>(right, rect.right);
        // The lowest edge on the page is the smallest top value, as y is negative below the
        // origin.
        top = std::min<LONGLONG>(top, rect.top);
    }
    // Whole pages: at least one, enough to reach the rightmost and lowest edge.
    const LONGLONG columns = std::max<LONGLONG>(1, (right + pageWidth - 1) / pageWidth);
    // Adding the page size less one rounds up. With pages 1169 high, a lowest edge at -1169 gives
    // 2337 / 1169 = 1 row, and one at -1170 gives 2338 / 1169 = 2 rows.
    const LONGLONG rows = std::max<LONGLONG>(1, (-top + pageHeight - 1) / pageHeight);
    m_documentSize = CSize(int(std::min<LONGLONG>(INT_MAX, columns * pageWidth)),
                           int(std::min<LONGLONG>(INT_MAX, rows * pageHeight)));
    return m_documentSize;
}

CObiectGrafic* CGraficDoc::FindSymbolOf(QLMKERNELID id)
{
    // The candidates only may show the entity; Shows decides, and the first match in drawing order
    // wins.
    for (CObiectGrafic* object : SymbolCandidates(id))
        if (object->Shows(id))
            return object;
    return nullptr;
}

void CGraficDoc::RelayoutAll()
{
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if ((*it)->IsKindOf(RUNTIME_CLASS(CSimbol)))
        {
            const CPoint centre = (*it)->GetCenter();
            (*it)->Place(centre.x, centre.y);
        }
    // A second pass, so the ends are worked out after every symbol has been placed, whatever the
    // order in the array.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if ((*it)->IsKindOf(RUNTIME_CLASS(CRelatieGrafica)))
            static_cast<CRelatieGrafica*>(*it)->UpdateEnds();
}

void CGraficDoc::RelayoutSymbolsOf(const std::vector<QLMKERNELID>& ids)
{
    // What RelayoutAll does, in its order, for these symbols alone: each
    // shape placed at its centre (the labels of the lines at a node too),
    // then the ends of those lines. The whole diagram is laid out through
    // its views, so a diagram without one is left as it is, as then.
    if (GetFirstViewPosition() == nullptr)
        return;
    // Sets, because several ids can lead to the same object and a line can be reached from both
    // its nodes; each is then handled once.
    std::unordered_set<CObiectGrafic*> shapes;
    std::unordered_set<CRelatieGrafica*> lines;
    for (QLMKERNELID id : ids)
        for (CObiectGrafic* object : SymbolCandidates(id))
        {
            if (auto* line = dynamic_cast<CRelatieGrafica*>(object))
                lines.insert(line);
            else if (object->IsKindOf(RUNTIME_CLASS(CSimbol)))
                shapes.insert(object);
            if (auto* node = dynamic_cast<CNod*>(object))
                for (CRelatieGrafica* line : node->GetLines())
                    lines.insert(line);
        }
    for (CRelatieGrafica* line : lines)
        if (line->GetLabel() != nullptr)
            shapes.insert(line->GetLabel());
    // The sets have no order of their own, so the array is walked and they only answer membership.
    // This also leaves out anything that is not in the diagram.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if (shapes.count(*it) != 0)
        {
            const CPoint centre = (*it)->GetCenter();
            (*it)->Place(centre.x, centre.y);
        }
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if (auto* line = dynamic_cast<CRelatieGrafica*>(*it); line != nullptr && lines.count(line) != 0)
            line->UpdateEnds();
    UpdateAllViews(kLaidOutHint);
}

void CGraficDoc::AddSymbolAtOrigin(CObiectGrafic* symbol)
{
    if (symbol == nullptr)
        return;
    AddObject(symbol);
    symbol->Place(0, 0);
    const CRect rect = symbol->GetRect();
    // Brings the left and upper edges to the origin: a symbol 80 wide and 40 high, centred on (0,
    // 0), moves by (40, -20) and then covers x 0 to 80 and y 0 to -40.
    symbol->MoveBy(rect.Width() / 2, -rect.Height() / 2);
    // At the origin unless a symbol is there already: then where it has room.
    if (m_placementBatches == 0)
    {
        PlaceWhereItHasRoom(m_objects, symbol);
        return;
    }
    // Made at the first symbol of the batch, so a batch that adds none costs nothing. The object
    // array already holds this symbol by now.
    if (m_placementRoom == nullptr)
        m_placementRoom = std::make_unique<PlacementRoom>(m_objects);
    m_placementRoom->Place(symbol);
}

void CGraficDoc::BeginPlacementBatch()
{
    ++m_placementBatches;
}

void CGraficDoc::EndPlacementBatch()
{
    // An end without a begin leaves the count at 0. Dropping the room with the outermost pair
    // makes the next batch start from the objects as they are then.
    if (m_placementBatches > 0 && --m_placementBatches == 0)
        m_placementRoom.reset();
}

// Without settings, this and the getters below answer fixed values: a zeroed LOGFONT, black for
// text boxes, and red on yellow for comments.
LOGFONT CGraficDoc::GetTextBoxFont()
{
    return m_settings != nullptr ? m_settings->m_textBoxFont : LOGFONT{};
}

COLORREF CGraficDoc::GetTextBoxColor()
{
    return m_settings != nullptr ? m_settings->m_textBoxColor : 0;
}

LOGFONT CGraficDoc::GetCommentFont()
{
    return m_settings != nullptr ? m_settings->m_commentFont : LOGFONT{};
}

COLORREF CGraficDoc::GetCommentTextColor()
{
    return m_settings != nullptr ? m_settings->m_commentTextColor : RGB(255, 0, 0);
}

COLORREF CGraficDoc::GetCommentFillColor()
{
    return m_settings != nullptr ? m_settings->m_commentColor : RGB(255, 255, 0);
}

CGraficDoc* CGraficDoc::FromArchive(CArchive& ar)
{
    // Null when the archive has no document or one that is not a diagram, so callers must test the
    // answer.
    return dynamic_cast<CGraficDoc*>(ar.m_pDocument);
}
