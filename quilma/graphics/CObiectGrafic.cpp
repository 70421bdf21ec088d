/*
 * Supplies the default behaviour of drawn objects: storage, drawing, hit tests, handles, resizing
 * and the link to the kernel entity. Most of it works on m_bounds, and Draw and DrawSelection set
 * up the context and leave the shape to the virtual DrawOutline. Handles and selection frame come
 * from shared helpers, so drawing, hit testing and invalidation agree on their place. Questions
 * about owners climb the owner chain, each step guarded by a SymbolWalk. The drawing attributes
 * are owned here and pass through TakePart and FreePart.
 */
#include "quilma/graphics/CObiectGrafic.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/graphics/Coordinates.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/CSimbol.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/SymbolWalk.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/kernel/CGraphicalInfo.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/PartOwnership.h"
#include "quilma/kernel/PropertiesPorts.h"

#include <vector>

IMPLEMENT_SERIAL(CObiectGrafic, CObjectWithProperties, VERSIONABLE_SCHEMA | 37)

namespace
{
// The 4 x 4 square of handle n at the handle point p, outside the bounds.
CRect HandleSquare(int n, CPoint p)
{
    // Offsets from the handle point to the square's corner; entry 0 is a filler, as handles count
    // from 1. Handle 1 at (10, 10) covers 6 to 10 both ways, while handle 5 starts at its point
    // and grows away from the bounds.
    static const int corners[9][2] = {{0, 0}, {-4, -4}, {-2, -4}, {0, -4}, {0, -2},
                                      {0, 0},  {-2, 0},  {-4, 0},  {-4, -2}};
    const int x = p.x + corners[n][0];
    const int y = p.y + corners[n][1];
    return CRect(x, y, x + 4, y + 4);
}

// The frame that marks a selected symbol without size handles: two units
// wide, one unit outside its bounds, as four strips that do not overlap.
constexpr int kFrameGap = 1;
constexpr int kFrameWidth = 2;
std::vector<CRect> SelectionFrame(CRect bounds)
{
    bounds.NormalizeRect();
    // Bounds of 10, 10, 50, 30 give an outer rectangle of 7, 7, 53, 33. The strips are inverted
    // when drawn, so a corner covered by two of them would cancel out; the side strips therefore
    // stop short of the top and bottom ones.
    const CRect r(bounds.left - kFrameGap - kFrameWidth, bounds.top - kFrameGap - kFrameWidth,
                  bounds.right + kFrameGap + kFrameWidth, bounds.bottom + kFrameGap + kFrameWidth);
    return {CRect(r.left, r.top, r.right, r.top + kFrameWidth),
            CRect(r.left, r.bottom - kFrameWidth, r.right, r.bottom),
            CRect(r.left, r.top + kFrameWidth, r.left + kFrameWidth, r.bottom - kFrameWidth),
            CRect(r.right - kFrameWidth, r.top + kFrameWidth, r.right, r.bottom - kFrameWidth)};
}
} // namespace

CObiectGrafic::CObiectGrafic() = default;

CObiectGrafic::~CObiectGrafic()
{
    FreePart(m_graphicalInfo);
}

void CObiectGrafic::Serialize(CArchive& ar)
{
    CObjectWithProperties::Serialize(ar);
    if (ar.IsStoring())
    {
        // The order is top, left, bottom, right, not that of the CRect constructor; the reading
        // below must keep to it.
        ar << LONG(m_bounds.top) << LONG(m_bounds.left) << LONG(m_bounds.bottom) << LONG(m_bounds.right);
        ar << LONG(m_visible);
        ar.WriteObject(m_owner);
        ar.WriteObject(m_link);
        ar << DWORD(m_entityId);
        ar.WriteObject(m_graphicalInfo);
        ar << m_name;
        return;
    }
    IDiagramShell* shell = GetDiagramShell();
    // The document is not stored with the symbol but found again through the archive being read.
    m_document = shell != nullptr ? shell->GetArchiveDocument(ar) : nullptr;
    LONG top = 0, left = 0, bottom = 0, right = 0, visible = 0;
    ar >> top >> left >> bottom >> right >> visible;
    // Coordinates from the file are limited before any arithmetic is done on them.
    m_bounds = CRect(ClampCoordinate(left), ClampCoordinate(top), ClampCoordinate(right), ClampCoordinate(bottom));
    m_visible = visible;
    m_owner = static_cast<CSimbol*>(ar.ReadObject(RUNTIME_CLASS(CSimbol)));
    m_link = static_cast<CObiectGrafic*>(ar.ReadObject(RUNTIME_CLASS(CObiectGrafic)));
    DWORD id = 0;
    ar >> id;
    m_entityId = id;
    if (SchemaAtLeast(GetSchema(), 25))
    {
        // A record another symbol of the file holds already is refused: the
        // two would free it twice, or one would free it under the other.
        SetGraphicalInfo(nullptr);
        // Assigned directly, which is why the record held before is released first: a constructor
        // such as COMTUse's has already made one by the time the archive is read.
        m_graphicalInfo = TakePart(static_cast<CGraphicalInfo*>(ar.ReadObject(RUNTIME_CLASS(CGraphicalInfo))), &ar);
    }
    if (SchemaAtLeast(GetSchema(), 27))
        ar >> m_name;
}

_QLMPropertiesPage* CObiectGrafic::FillProperties(_QLMProperties* properties)
{
    if (m_entityId == 0)
        return nullptr;
    QLMProjectEntity* entity = GetEntity();
    return entity != nullptr ? entity->FillProperties(properties) : nullptr;
}

QLMProjectEntity* CObiectGrafic::GetEntity()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    // The project is checked first, so the kernel is not asked for an entity while none is open.
    if (m_entityId == 0 || kernel == nullptr || kernel->GetProject() == nullptr)
        return nullptr;
    return kernel->GetEntity(m_entityId);
}

void CObiectGrafic::SetGraphicalInfo(CGraphicalInfo* info)
{
    // Without this test, setting the same record again would free it and then keep the dead
    // pointer.
    if (m_graphicalInfo == info)
        return;
    FreePart(m_graphicalInfo);
    m_graphicalInfo = TakePart(info);
}

void CObiectGrafic::DrawOutline(CDC* dc)
{
    dc->Rectangle(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
}

BOOL CObiectGrafic::CopyGeometry(const CObiectGrafic* from)
{
    if (from == nullptr)
        return FALSE;
    m_grabOffset = from->m_grabOffset;
    m_bounds = from->m_bounds;
    m_anchor = from->m_anchor;
    // Marks the object as having taken its geometry from another one; a null source leaves the
    // mark and the bounds alone.
    m_restored = TRUE;
    return TRUE;
}

BOOL CObiectGrafic::IsInSelection()
{
    return m_selected || IsOwnerSelected();
}

BOOL CObiectGrafic::IsOwnerSelected()
{
    // The walk object lives as long as this call, so nested calls up the chain each hold one. When
    // it refuses a further step the answer is FALSE, as at the top of the chain.
    SymbolWalk walk;
    if (m_owner == nullptr || !walk.Allowed())
        return FALSE;
    return m_owner->IsSelected() || m_owner->IsOwnerSelected();
}

BOOL CObiectGrafic::IsInside(const CObiectGrafic* outer)
{
    SymbolWalk walk;
    if (m_owner == nullptr || !walk.Allowed())
        return FALSE;
    // The comparison starts at the owner, so an object does not count as inside itself.
    if (m_owner == outer)
        return TRUE;
    return m_owner->IsInside(outer);
}

BOOL CObiectGrafic::HitTestInner(int x, int y)
{
    // All four edges count as inside. The test relies on normalised bounds; with left and right
    // swapped nothing would be hit.
    return x >= m_bounds.left && x <= m_bounds.right && y >= m_bounds.top && y <= m_bounds.bottom;
}

void CObiectGrafic::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    CBrush brush;
    if (!brush.CreateSolidBrush(m_color))
        return;
    CGdiObject* old = nullptr;
    if (normal)
    {
        old = dc->SelectObject(&brush);
    }
    else
    {
        // Inverting the outline lets a second identical call erase it, and the null brush keeps
        // the interior untouched.
        dc->SetROP2(R2_NOT);
        old = dc->SelectStockObject(NULL_BRUSH);
    }
    DrawOutline(dc);
    // The mode is set back to plain copying in both cases, whatever it was before the call.
    dc->SetROP2(R2_COPYPEN);
    if (old != nullptr)
        dc->SelectObject(old);
    // Deleted only after the old brush is back, since GDI objects must not be deleted while
    // selected.
    brush.DeleteObject();
}

void CObiectGrafic::DrawSelection(CDC* dc)
{
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 255)))
        return;
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    // Being virtual, this gives the blue line the shape of the derived class, not just a
    // rectangle.
    DrawOutline(dc);
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    pen.DeleteObject();
}

CPoint CObiectGrafic::GetHandlePoint(int n)
{
    const CPoint c = GetCenter();
    switch (n)
    {
    case 1: return CPoint(m_bounds.left, m_bounds.top);
    case 2: return CPoint(c.x, m_bounds.top);
    case 3: return CPoint(m_bounds.right, m_bounds.top);
    case 4: return CPoint(m_bounds.right, c.y);
    case 5: return CPoint(m_bounds.right, m_bounds.bottom);
    case 6: return CPoint(c.x, m_bounds.bottom);
    case 7: return CPoint(m_bounds.left, m_bounds.bottom);
    case 8: return CPoint(m_bounds.left, c.y);
    default:
        AfxAssertFailedLine("Obiecte", __LINE__, "handle number 1 to 8");
        return CPoint(m_bounds.left, m_bounds.top);
    }
}

void CObiectGrafic::DrawHandles(CDC* dc)
{
    if (!HasSizeHandles())
    {
        // Inversion is its own undo, so each drawing must be matched by another at unchanged
        // bounds to remove the frame.
        for (const CRect& strip : SelectionFrame(m_bounds))
            dc->PatBlt(strip.left, strip.top, strip.Width(), strip.Height(), DSTINVERT);
        return;
    }
    for (int n = 1; n <= 8; ++n)
    {
        const CRect square = HandleSquare(n, GetHandlePoint(n));
        dc->PatBlt(square.left, square.top, 4, 4, DSTINVERT);
    }
}

int CObiectGrafic::HitTestSizeHandle(int, int)
{
    return 0;
}

BOOL CObiectGrafic::HitTestFrame(int x, int y)
{
    if (HasSizeHandles())
        return FALSE;
    CRect inner = m_bounds;
    inner.NormalizeRect();
    CRect outer = inner;
    outer.InflateRect(kFrameGap + kFrameWidth, kFrameGap + kFrameWidth);
    // The outer edges count and the inner ones are strict, so the bounds' own border belongs to
    // the frame. With bounds from 10 to 50, x = 7 and x = 10 hit, while x = 11 misses if y is well
    // inside.
    const bool inOuter = x >= outer.left && x <= outer.right && y >= outer.top && y <= outer.bottom;
    const bool inInner = x > inner.left && x < inner.right && y > inner.top && y < inner.bottom;
    return inOuter && !inInner ? TRUE : FALSE;
}

int CObiectGrafic::HitTestHandle(int x, int y)
{
    if (!HasSizeHandles())
        return 0;
    int found = 0;
    for (int n = 1; n <= 8; ++n)
    {
        const CRect square = HandleSquare(n, GetHandlePoint(n));
        // The loop goes on after a hit because squares overlap on small symbols. With left 0 and
        // right 3, handle 1 covers x from -4 to -1 and handle 2 from -1 to 2, so x = -1 on the top
        // row gives 2.
        if (square.left <= x && x < square.right && square.top <= y && y < square.bottom)
            found = n;
    }
    return found;
}

void CObiectGrafic::ResizeByHandle(int n, int dx, int dy)
{
    // The deltas are subtracted, so a negative dx moves an edge right. Each edge moves only while
    // it stays strictly on its side: with left 10 and right 50, dx = -5 gives left 15, but dx =
    // -40 is dropped whole, not shortened. At a corner the two directions are judged apart, so one
    // may move while the other stays.
    auto left = [&] { if (m_bounds.left - dx < m_bounds.right) m_bounds.left -= dx; };
    auto right = [&] { if (m_bounds.left < m_bounds.right - dx) m_bounds.right -= dx; };
    auto top = [&] { if (m_bounds.top - dy < m_bounds.bottom) m_bounds.top -= dy; };
    auto bottom = [&] { if (m_bounds.top < m_bounds.bottom - dy) m_bounds.bottom -= dy; };
    switch (n)
    {
    case 1: left(); top(); break;
    case 2: top(); break;
    case 3: top(); right(); break;
    case 4: right(); break;
    case 5: right(); bottom(); break;
    case 6: bottom(); break;
    case 7: left(); bottom(); break;
    case 8: left(); break;
    default: break;
    }
}

CRect CObiectGrafic::ToDevice(CDC* dc, CRect rect)
{
    // Logical y runs upward, so the conversion can swap top and bottom; normalising puts them back
    // in order.
    dc->LPtoDP(&rect);
    rect.NormalizeRect();
    return rect;
}

void CObiectGrafic::InvalidateHandles(IGraficView* view, CDC* dc)
{
    if (view == nullptr || dc == nullptr)
        return;
    if (!HasSizeHandles())
    {
        for (const CRect& strip : SelectionFrame(m_bounds))
            view->InvalidateRect(ToDevice(dc, strip));
    }
    else
    {
        for (int n = 1; n <= 8; ++n)
            view->InvalidateRect(ToDevice(dc, HandleSquare(n, GetHandlePoint(n))));
    }
    // Repaints at once instead of waiting for the next paint message.
    view->UpdateWindow();
}

void CObiectGrafic::Show(BOOL visible, BOOL)
{
    m_visible = visible;
    // The selection is dropped when showing as well as when hiding.
    m_selected = FALSE;
}

void CObiectGrafic::Place(int x, int y)
{
    SymbolWalk walk;
    // The object does not move itself; the request climbs to the owner, which decides the layout.
    if (m_owner != nullptr && walk.Allowed())
        m_owner->Place(x, y);
}

void CObiectGrafic::SetRect(int l, int t, int r, int b)
{
    m_bounds = CRect(l, t, r, b);
    m_bounds.NormalizeRect();
}

void CObiectGrafic::Grow(int dl, int dt, int dr, int db)
{
    // Positive amounts push each edge outward. Unlike SetRect this does not normalise, so a caller
    // that shrinks must not take away more than the size.
    m_bounds.left -= dl;
    m_bounds.top -= dt;
    m_bounds.right += dr;
    m_bounds.bottom += db;
}

void CObiectGrafic::MoveBy(int, int) {}

void CObiectGrafic::FollowMove(int, int, BOOL)
{
    SymbolWalk walk;
    // The owner is laid out again when this object is selected and its direct owner is not.
    if (m_selected && m_owner != nullptr && !m_owner->IsSelected() && walk.Allowed())
        m_owner->Place(0, 0);
}

CRect CObiectGrafic::GetBoundingRect()
{
    SymbolWalk walk;
    if (m_owner == nullptr || !walk.Allowed())
        return m_bounds;
    CRect owner = m_owner->GetBoundingRect();
    CRect united;
    // The owner's answer already includes its own owners, so the result covers the whole chain,
    // not the children.
    united.UnionRect(&m_bounds, &owner);
    return united;
}

// The whole bounds, whatever a kind counts as its inner area (a state box's
// regions): a click on a nested state's name hits that state, not the one
// around it.
BOOL CObiectGrafic::HitTest(int x, int y)
{
    return CObiectGrafic::HitTestInner(x, y);
}

int CObiectGrafic::HitTestPart(int, int)
{
    return 0;
}

QLMKERNELID CObiectGrafic::GetEntityAt(int, int)
{
    return m_entityId;
}

void CObiectGrafic::OnButtonUp(IGraficView*, CDC*, UINT, int, int) {}
void CObiectGrafic::OnButtonDown(IGraficView*, CDC*, UINT, int, int) {}
void CObiectGrafic::OnMouseMove(IGraficView*, CDC*, UINT, int, int) {}
void CObiectGrafic::OnDoubleClick(IGraficView*, CDC*, UINT, int, int) {}
void CObiectGrafic::OnContextMenu(IGraficView*, CDC*, UINT, int, int) {}
void CObiectGrafic::OnRightDoubleClick(IGraficView*, CDC*, UINT, int, int) {}

void CObiectGrafic::EntityChanged()
{
    if (m_entityId == 0)
        return;
    // The own document is marked directly, so this works even without an application to list the
    // open diagrams.
    if (m_document != nullptr)
    {
        m_document->SetModifiedFlag(TRUE);
        m_document->UpdateAllViews(0);
    }
    IPropertiesApplication* application = CPropertiesObject::GetApplication();
    if (application == nullptr)
        return;
    for (IPropertiesDiagramDocument* document : application->GetDiagramDocuments())
    {
        if (document != nullptr && document->FindSymbolOf(m_entityId))
        {
            document->SetModifiedFlag(TRUE);
            document->UpdateAllViews(0);
        }
    }
}

CString CObiectGrafic::GetToolTipText(CPoint)
{
    return CString();
}

BOOL CObiectGrafic::PrepareToDelete()
{
    CSimbol* owner = m_owner;
    if (owner != nullptr)
    {
        // The owner is kept in a local for the calls after the removal. Detaching comes first, so
        // that the owner is laid out without this child, around its centre as it is then.
        owner->RemoveChild(this);
        const CPoint centre = owner->GetCenter();
        owner->Place(centre.x, centre.y);
    }
    return TRUE;
}

BOOL CObiectGrafic::HasProperties()
{
    if (m_entityId == 0)
        return FALSE;
    QLMProjectEntity* entity = GetEntity();
    return entity != nullptr && entity->HasProperties();
}

void CObiectGrafic::ShowProperties()
{
    IDiagramShell* shell = GetDiagramShell();
    if (m_entityId != 0 && shell != nullptr)
        shell->SelectPage(3);
}

CPoint CObiectGrafic::GetCenter()
{
    // Half the extent is added to the near edge, rounding toward it: 10 to 15 gives 12.
    return CPoint(m_bounds.left + (m_bounds.right - m_bounds.left) / 2,
                  m_bounds.top + (m_bounds.bottom - m_bounds.top) / 2);
}

void CObiectGrafic::SetEntityId(QLMKERNELID id)
{
    // Set before the document is told, so that a lookup made during the notice finds the new
    // identifier.
    m_entityId = id;
    if (m_document != nullptr)
        m_document->SymbolEntityChanged();
}
