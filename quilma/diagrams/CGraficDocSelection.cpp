// Selection of the diagram document: clicks, the rubber band, everything,
// the symbols of an entity, hit tests and the drawing order of the selection.

#include "quilma/diagrams/SymbolGeometry.h"
#include "quilma/diagrams/CGraficDoc.h"

#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CSimbol.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/PropertiesPorts.h"

#include <algorithm>
#include <unordered_set>

namespace
{
// A symbol refuses to join while the selection is exactly one relation line.
bool CanJoin(const std::vector<CObiectGrafic*>& selection, CObiectGrafic* object)
{
    if (IsLine(object))
        return true;
    return !(selection.size() == 1 && IsLine(selection.front()));
}

CRect Unite(CRect a, const CRect& b)
{
    CRect united;
    united.UnionRect(&a, &b);
    return united;
}
} // namespace

CRect CGraficDoc::UnionOfSelection() const
{
    CRect bounds;
    bool first = true;
    for (CObiectGrafic* object : m_selection)
    {
        const CRect rect = Normalised(object->GetRect());
        // The first rectangle is copied, so the blank start value never takes part. From then on
        // the bounds grow: (0,0,10,10) and (20,5,30,15) give (0,0,30,15).
        bounds = first ? rect : Unite(bounds, rect);
        first = false;
    }
    return bounds;
}

// An exclusive call replaces the selection by the object, a non-exclusive one toggles the object
// in or out. Each path past the null test ends in UpdateProperties, so the properties window
// follows the click.
void CGraficDoc::SelectObject(IGraficView* view, CDC* dc, CObiectGrafic* object, BOOL exclusive)
{
    if (object == nullptr)
        return;
    if (exclusive)
    {
        // An object that is already selected leaves the whole selection as it is, so clicking one
        // of several selected symbols does not break up the group.
        if (object->IsSelected())
        {
            UpdateProperties();
            return;
        }
        for (CObiectGrafic* other : m_selection)
        {
            other->Deselect();
            InvalidateLogical(view, dc, other->GetRect());
        }
        m_selection.clear();
    }
    else if (std::find(m_selection.begin(), m_selection.end(), object) != m_selection.end())
    {
        object->Deselect();
        InvalidateLogical(view, dc, object->GetRect());
        m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), object), m_selection.end());
        if (!m_selection.empty())
            m_selectionBounds = UnionOfSelection();
        UpdateProperties();
        return;
    }
    // The exclusive branch has emptied the list by now, so there CanJoin passes and only
    // visibility can refuse the object.
    if (!CanJoin(m_selection, object) || !object->IsVisible())
    {
        UpdateProperties();
        return;
    }
    m_selection.push_back(object);
    object->Select();
    InvalidateLogical(view, dc, object->GetRect());
    m_selectionBounds = UnionOfSelection();
    UpdateProperties();
}

void CGraficDoc::SelectInRect(CRect rect, IGraficView* view, CDC* dc)
{
    rect.NormalizeRect();
    // A lone selected line stays the selection unless the rubber band covers its end nodes.
    // Uniting the band with a node leaves the band unchanged only if the node lies inside: band
    // (0,0,50,50) with node (40,40,60,60) grows to (0,0,60,60), so the method returns.
    if (m_selection.size() == 1 && IsLine(m_selection.front()))
    {
        auto* line = static_cast<CRelatieGrafica*>(m_selection.front());
        CRect ends = rect;
        for (CNod* node : {line->GetSource(), line->GetTarget()})
            if (node != nullptr)
                ends = Unite(ends, Normalised(node->GetRect()));
        if (!ends.EqualRect(&rect))
            return;
    }
    // Only objects wholly inside count: own (10,10,30,30) against a band (0,0,20,20) meets in
    // (10,10,20,20), which differs from own.
    auto inside = [&rect](CObiectGrafic* object) {
        const CRect own = Normalised(object->GetRect());
        CRect meet;
        meet.IntersectRect(&own, &rect);
        return meet.EqualRect(&own) != FALSE;
    };
    // Symbols go in before lines, topmost first. Objects selected earlier stay, so the band adds
    // to the selection, and testing IsSelected keeps an object from being listed twice.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
    {
        CObiectGrafic* object = *it;
        if (object->IsKindOf(RUNTIME_CLASS(CSimbol)) && inside(object) && object->IsVisible() &&
            !object->IsSelected())
        {
            object->Select();
            m_selection.push_back(object);
        }
    }
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
    {
        CObiectGrafic* object = *it;
        if (IsLine(object) && inside(object) && !object->IsSelected() && CanJoin(m_selection, object))
        {
            object->Select();
            m_selection.push_back(object);
        }
    }
    if (!m_selection.empty())
        m_selectionBounds = UnionOfSelection();
    InvalidateLogical(view, dc, m_selectionBounds);
    UpdateProperties();
}

void CGraficDoc::DeselectAll(IGraficView* view, CDC* dc)
{
    if (m_selection.empty())
        return;
    if (m_selection.size() == 1)
    {
        CObiectGrafic* object = m_selection.front();
        // The rectangle is taken both before and after Deselect and the two are united, so the
        // repaint covers the object in either state.
        const CRect before = object->GetRect();
        object->Deselect();
        InvalidateLogical(view, dc, Unite(Normalised(before), Normalised(object->GetRect())));
    }
    else
    {
        for (CObiectGrafic* object : m_selection)
            object->Deselect();
        InvalidateLogical(view, dc, m_selectionBounds);
    }
    m_selection.clear();
}

void CGraficDoc::SelectAll(IGraficView* view, CDC* dc)
{
    // Clearing first keeps objects from being listed twice, as the loop below does not test
    // IsSelected.
    DeselectAll(view, dc);
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if ((*it)->IsVisible())
        {
            (*it)->Select();
            m_selection.push_back(*it);
        }
    m_selectionBounds = m_selection.empty() ? CRect(0, 0, 0, 0) : UnionOfSelection();
    InvalidateLogical(view, dc, m_selectionBounds);
}

void CGraficDoc::SetSelection(const std::vector<CObiectGrafic*>& objects)
{
    m_selection.clear();
    // The diagram's objects looked up once for the whole list (undo gives
    // back selections of every object).
    const std::unordered_set<const CObiectGrafic*> present(m_objects.begin(), m_objects.end());
    for (CObiectGrafic* object : objects)
    {
        // The pointer is looked up before it is used, so an entry whose object has left the
        // diagram is dropped without being dereferenced.
        if (object == nullptr || present.count(object) == 0)
            continue;
        object->Select();
        m_selection.push_back(object);
    }
    if (!m_selection.empty())
        m_selectionBounds = UnionOfSelection();
}

void CGraficDoc::SelectSymbolsOf(QLMKERNELID id)
{
    // Id 0 keeps the selection and only refreshes the properties.
    if (id != 0)
    {
        DeselectAll(nullptr, nullptr);
        // Through the index: a deletion asks every open diagram once per
        // entity, and most diagrams show none of them.
        for (CObiectGrafic* object : SymbolCandidates(id))
            if (object->IsVisible() && object->Shows(id))
            {
                object->Select();
                m_selection.push_back(object);
            }
        // Set before UpdateProperties, which falls back to the symbol's own entity only when this
        // is 0. With one class box selected for the sake of a member inside it, the window thus
        // shows the member and not the class.
        if (!m_objects.empty())
            m_currentEntity = id;
    }
    UpdateProperties();
}

// Unlike SelectSymbolsOf, this takes hidden symbols too and touches neither m_currentEntity nor
// the properties window. Id 0 leaves the selection alone.
void CGraficDoc::MarkSymbolsOf(QLMKERNELID id)
{
    if (id == 0)
        return;
    DeselectAll(nullptr, nullptr);
    for (CObiectGrafic* object : SymbolCandidates(id))
        if (object->Shows(id))
        {
            object->Select();
            m_selection.push_back(object);
        }
}

CObiectGrafic* CGraficDoc::ObjectAt(int x, int y)
{
    // The end of m_objects is the front of the drawing, so walking backwards finds the topmost
    // visible object at the point.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if ((*it)->HitTest(x, y) && (*it)->IsVisible())
            return *it;
    return nullptr;
}

CObiectGrafic* CGraficDoc::ObjectWithHandleAt(int x, int y)
{
    // Only selected objects are asked about handles, so an unselected object lying above does not
    // hide a handle beneath it.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if ((*it)->IsVisible() && (*it)->IsSelected() && (*it)->HitTestSizeHandle(x, y) != 0)
            return *it;
    return nullptr;
}

int CGraficDoc::HandleAt(int x, int y)
{
    CObiectGrafic* object = ObjectWithHandleAt(x, y);
    return object != nullptr ? object->HitTestSizeHandle(x, y) : 0;
}

void CGraficDoc::BringSelectionToFront(IGraficView* view, CDC* dc)
{
    // The symbol index holds positions in m_objects, so it has to be dropped whenever that list is
    // reordered.
    ForgetSymbolIndex();
    // The selected objects move to the end of the list and both groups keep their own order: A, B,
    // C, D with B and D selected becomes A, C, B, D.
    std::stable_partition(m_objects.begin(), m_objects.end(),
                          [](CObiectGrafic* object) { return !object->IsSelected(); });
    for (CObiectGrafic* object : m_selection)
        InvalidateLogical(view, dc, object->GetRect());
}

void CGraficDoc::SendSelectionToBack(IGraficView* view, CDC* dc)
{
    ForgetSymbolIndex();
    // The opposite test puts the selected objects first: A, B, C, D with B and D selected becomes
    // B, D, A, C, so they are drawn under the rest and hit last.
    std::stable_partition(m_objects.begin(), m_objects.end(),
                          [](CObiectGrafic* object) { return object->IsSelected(); });
    for (CObiectGrafic* object : m_selection)
        InvalidateLogical(view, dc, object->GetRect());
}

// One selected symbol shows its entity (or the member chosen inside it) in
// the properties window; no or several selected show the diagram's settings.
// An object already shown is not asked for again, so the grid keeps its place.
void CGraficDoc::UpdateProperties()
{
    IPropertiesApplication* application = CPropertiesObject::GetApplication();
    CPropertiesObject* properties = application != nullptr ? application->GetPropertiesObject() : nullptr;
    if (m_selection.size() == 1)
    {
        if (m_currentEntity == 0)
            m_currentEntity = m_selection.front()->GetEntityId();
        QLMKernelInterface* kernel = GetKernelInterface();
        // Without an entity, a kernel or a project the window keeps what it shows.
        if (properties == nullptr || kernel == nullptr || kernel->GetProject() == nullptr || m_currentEntity == 0)
            return;
        QLMProjectEntity* entity = kernel->GetEntity(m_currentEntity);
        if (entity != nullptr && properties->GetShownObject() != entity)
            properties->Refresh(entity);
        return;
    }
    if (properties != nullptr && m_settings != nullptr && properties->GetShownObject() != m_settings)
        properties->Refresh(m_settings);
}

void CGraficDoc::OnDoubleClick(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    // A lone selected object handles the double click itself. With none or several selected the
    // properties page is opened, which UpdateProperties fills with the diagram's settings.
    if (m_selection.size() == 1)
    {
        m_selection.front()->OnDoubleClick(view, dc, flags, x, y);
        return;
    }
    // Page 3 of the project bar is the properties window.
    if (IDiagramShell* shell = GetDiagramShell())
        shell->SelectPage(3);
}

void CGraficDoc::ShowSymbolMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    if (m_selection.size() == 1)
        m_selection.front()->OnContextMenu(view, dc, flags, x, y);
}

void CGraficDoc::OnRightDoubleClick(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    if (m_selection.size() == 1)
        m_selection.front()->OnRightDoubleClick(view, dc, flags, x, y);
}
