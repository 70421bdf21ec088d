/*
 * Records how the symbols of a diagram are ordered, nested and placed, and puts that back on
 * request. The constructor walks the drawing order and calls Take for each symbol and for each
 * region of a state, next to a geometry snapshot of the document. RestoreInto rebuilds in layers:
 * the object array, then the links between symbols, then the geometry. The picture holds plain
 * pointers and frees none of them, so the symbols must live as long as it may be restored.
 */
#include "quilma/diagrams/CStateDiagPicture.h"

#include "quilma/diagrams/CDocSnapshot.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTState.h"
#include "quilma/graphics/COrtogonal.h"

#include <algorithm>
#include <utility>

CStateDiagPicture::CStateDiagPicture(CGraficDoc& document)
    : m_order(document.GetObjectArray()), m_geometry(std::make_unique<CDocSnapshot>(document))
{
    for (CObiectGrafic* object : m_order)
    {
        Take(object);
        // Regions are reached through their states and kept in a list of their own, which
        // RestoreInto does not insert into the document's array.
        if (auto* state = dynamic_cast<COMTState*>(object))
            for (COrtogonal* region : state->GetRegions())
            {
                m_allRegions.push_back(region);
                Take(region);
            }
    }
}

CStateDiagPicture::~CStateDiagPicture() = default;

void CStateDiagPicture::Take(CObiectGrafic* object)
{
    // The lists are copied, so later nesting does not alter the picture. For a symbol that is no
    // container, node or state, the matching lists stay empty.
    Held held{object, object->GetOwner(), {}, {}, {}, nullptr, object->GetRect()};
    if (auto* symbol = dynamic_cast<CSimbol*>(object))
        held.children = symbol->GetChildren();
    if (auto* node = dynamic_cast<CNod*>(object))
        held.lines = node->GetLines();
    if (auto* state = dynamic_cast<COMTState*>(object))
    {
        held.regions = state->GetRegions();
        held.currentRegion = state->GetCurrentRegion();
    }
    m_held.push_back(std::move(held));
}

// Takes a complete second picture and adopts it if order, regions, owners, children and lines
// agree. The current region is not compared: a switch of it does not prevent the retake, and the
// new one is adopted.
void CStateDiagPicture::Retake(CGraficDoc& document)
{
    CStateDiagPicture now(document);
    // Equal sizes are needed before the loop below may index both lists with the same i.
    if (now.m_order != m_order || now.m_allRegions != m_allRegions || now.m_held.size() != m_held.size())
        return;
    for (std::size_t i = 0; i < m_held.size(); ++i)
    {
        const Held& a = m_held[i];
        const Held& b = now.m_held[i];
        if (a.object != b.object || a.owner != b.owner || a.children != b.children || a.lines != b.lines ||
            a.regions != b.regions)
            return;
    }
    m_held = std::move(now.m_held);
    m_geometry = std::move(now.m_geometry);
}

bool CStateDiagPicture::Holds(const CObiectGrafic* object) const
{
    return std::find(m_order.begin(), m_order.end(), object) != m_order.end() ||
           std::find(m_allRegions.begin(), m_allRegions.end(), object) != m_allRegions.end();
}

void CStateDiagPicture::RestoreInto(CGraficDoc& document) const
{
    document.DeselectAll(nullptr, nullptr);
    // A copy, so the list given to RemoveObjects is not the very array being emptied.
    const std::vector<CObiectGrafic*> now = document.GetObjectArray();
    document.RemoveObjects(now);
    for (int i = 0; i < int(m_order.size()); ++i)
    {
        // The array is empty at this point, so inserting at 0, 1, 2 and so on reproduces the
        // recorded drawing order.
        document.InsertObjectAt(m_order[std::size_t(i)], i);
        m_order[std::size_t(i)]->SetDocument(&document);
    }
    for (const Held& held : m_held)
    {
        if (auto* state = dynamic_cast<COMTState*>(held.object))
        {
            state->SetRegions(held.regions);
            state->SetCurrentRegion(held.currentRegion);
        }
        if (auto* symbol = dynamic_cast<CSimbol*>(held.object))
            symbol->SetChildren(held.children);
        if (auto* node = dynamic_cast<CNod*>(held.object))
            node->SetLines(held.lines);
        held.object->SetOwner(held.owner);
        held.object->SetRect(held.bounds.left, held.bounds.top, held.bounds.right, held.bounds.bottom);
    }
    // Last, so the snapshot's geometry prevails over whatever setting links and rectangles above
    // has moved.
    m_geometry->RestoreInto(document);
}
