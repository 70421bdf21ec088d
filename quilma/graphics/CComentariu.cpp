/*
 * Draws a comment as a sheet with a folded corner around editable text, optionally with a vertex
 * for a link. Two rectangles describe it: m_bounds holds the text and m_noteRect the sheet, 10
 * units larger on each side. Place derives the sheet from the text, while the end of a drag
 * derives the text from the sheet. The link vertex is given the sheet's rectangle whenever either
 * happens. While an edit is open, the document knows this note as its active editor.
 */
#include "quilma/graphics/CComentariu.h"

#include "framework/core/CArchive.h"
#include "quilma/graphics/Coordinates.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/SymbolWalk.h"
#include "quilma/kernel/GarbageCollector.h"

IMPLEMENT_SERIAL(CComentariu, CBoxaText, VERSIONABLE_SCHEMA | 37)

CComentariu::CComentariu(BOOL withLink)
{
    m_text = "Comment...";
    if (withLink)
    {
        // The note owns this vertex and releases it in the destructor. A note may also have none,
        // so the other methods test the pointer before calling it.
        m_linkVertex = new CVarf;
        m_linkVertex->SetParent(this);
    }
}

CComentariu::~CComentariu()
{
    // This has to run before the vertex is freed, because ending an edit calls Place, which uses
    // it. The base destructor would no longer reach this class's EndEdit.
    EndEdit();
    if (m_linkVertex != nullptr)
        GarbageCollector::GetInstance()->Free(m_linkVertex);
    m_linkVertex = nullptr;
}

void CComentariu::Serialize(CArchive& ar)
{
    CBoxaText::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_noteRect.left) << LONG(m_noteRect.top) << LONG(m_noteRect.right) << LONG(m_noteRect.bottom);
        ar.WriteObject(m_linkVertex);
        return;
    }
    LONG l = 0, t = 0, r = 0, b = 0;
    ar >> l >> t >> r >> b;
    // Coordinates from the file pass through ClampCoordinate before they are used in arithmetic.
    m_noteRect = CRect(ClampCoordinate(l), ClampCoordinate(t), ClampCoordinate(r), ClampCoordinate(b));
    // Records that fail this schema test end after the four coordinates, so reading an object
    // would run into the data that follows.
    if (SchemaAtLeast(GetSchema(), 2))
        m_linkVertex = static_cast<CVarf*>(ar.ReadObject(RUNTIME_CLASS(CVarf)));
}

void CComentariu::Place(int x, int y)
{
    const LOGFONT font = m_document != nullptr ? m_document->GetCommentFont() : m_font;
    CRect bounds;
    // When the font cannot be made, the text bounds, sheet and vertex all keep their old positions
    // together.
    if (!MeasureText(m_text, font, x, y, bounds))
        return;
    m_bounds = bounds;
    m_noteRect = bounds;
    // Text from 100 to 160 gives a sheet from 90 to 170.
    m_noteRect.InflateRect(10, 10);
    m_noteRect.NormalizeRect();
    if (m_linkVertex != nullptr)
        m_linkVertex->SetRect(m_noteRect.left, m_noteRect.top, m_noteRect.right, m_noteRect.bottom);
}

void CComentariu::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    if (!normal)
    {
        // DrawOutline reads m_noteRect, so the drag rectangle is put there for the drawing and the
        // real one is restored afterwards.
        const CRect note = m_noteRect;
        m_noteRect = m_dragRect;
        dc->SetROP2(R2_NOT);
        dc->SelectStockObject(NULL_BRUSH);
        DrawOutline(dc);
        dc->SetROP2(R2_COPYPEN);
        dc->SelectStockObject(WHITE_BRUSH);
        m_noteRect = note;
        return;
    }
    const COLORREF textColor = m_document != nullptr ? m_document->GetCommentTextColor() : m_textColor;
    const COLORREF fillColor = m_document != nullptr ? m_document->GetCommentFillColor() : m_color;
    CPen pen;
    CBrush brush;
    if (!pen.CreatePen(PS_SOLID, 0, textColor) || !brush.CreateSolidBrush(fillColor))
        return;
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    DrawOutline(dc);
    // Pen and brush are taken out of the context before their destructors delete them.
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    // While an edit is open the editor window shows the text, so it is not drawn beneath.
    if (m_editor == nullptr)
        DrawTextIn(dc, m_document != nullptr ? m_document->GetCommentFont() : m_font, textColor, m_bounds);
}

void CComentariu::DrawOutline(CDC* dc)
{
    const CRect& r = m_noteRect;
    // The corner at right and top is cut by 11 units. With right 200 and top 50 the cut runs from
    // (200, 61) to (189, 50), and the fold meets at (189, 61).
    const POINT sheet[] = {{r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top + 11},
                           {r.right - 11, r.top}, {r.left, r.top}, {r.left, r.bottom}};
    dc->Polygon(sheet, 6);
    const POINT fold[] = {{r.right, r.top + 11}, {r.right - 11, r.top + 11}, {r.right - 11, r.top}};
    dc->Polyline(fold, 3);
}

CPoint CComentariu::GetHandlePoint(int n)
{
    // The base class works out handles from m_bounds, so the sheet stands in for it during the
    // call.
    const CRect bounds = m_bounds;
    m_bounds = m_noteRect;
    const CPoint point = CBoxaText::GetHandlePoint(n);
    m_bounds = bounds;
    return point;
}

CRect CComentariu::GetBoundingRect()
{
    // The sheet alone is the answer when there is no vertex or the walk does not allow going
    // further.
    CRect united = m_noteRect;
    SymbolWalk walk;
    if (m_linkVertex != nullptr && walk.Allowed())
    {
        const CRect vertex = m_linkVertex->GetBoundingRect();
        united.UnionRect(&m_noteRect, &vertex);
    }
    united.NormalizeRect();
    return united;
}

BOOL CComentariu::HitTest(int x, int y)
{
    // Edges count as hits. The test relies on a normalised rectangle, with left and top the
    // smaller values.
    return x >= m_noteRect.left && x <= m_noteRect.right && y >= m_noteRect.top && y <= m_noteRect.bottom;
}

int CComentariu::HitTestPart(int x, int y)
{
    return HitTestInner(x, y);
}

void CComentariu::OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    // Ending the edit may resize the sheet, so it comes before the grab offset is measured.
    if (m_editor != nullptr)
        Deselect();
    CBoxaText::OnButtonDown(view, dc, flags, x, y);
    m_grabOffset = CPoint(m_noteRect.left - x, m_noteRect.bottom - y);
}

void CComentariu::OnButtonUp(IGraficView* view, CDC* dc, UINT, int, int)
{
    dc->SetROP2(R2_NOT);
    // Drawing the inverted outline once more erases it.
    if (m_outlineDrawn)
        Draw(dc, FALSE);
    dc->SetROP2(R2_COPYPEN);
    if (!m_dragRect.EqualRect(&m_noteRect))
    {
        const CRect old = m_noteRect;
        m_noteRect = m_dragRect;
        CRect united;
        // Covers the old and the new place, so the sheet is both erased and redrawn.
        united.UnionRect(&old, &m_noteRect);
        united.InflateRect(4, 4);
        if (view != nullptr)
            view->InvalidateRect(ToDevice(dc, united));
        if (m_linkVertex != nullptr)
        {
            m_linkVertex->SetRect(m_noteRect.left, m_noteRect.top, m_noteRect.right, m_noteRect.bottom);
            // The offsets are old minus new: a move from left 90 to 120 passes -30. FollowMove
            // below expects the same sign and subtracts it.
            m_linkVertex->FollowMove(old.left - m_noteRect.left, old.bottom - m_noteRect.bottom, TRUE);
        }
    }
    m_bounds = m_noteRect;
    // Reverses the margin that Place adds, keeping the text centred in the moved sheet.
    m_bounds.DeflateRect(10, 10);
    m_bounds.NormalizeRect();
    m_outlineDrawn = FALSE;
}

void CComentariu::OnDoubleClick(IGraficView* view, CDC* dc, UINT, int, int)
{
    const LOGFONT font = m_document != nullptr ? m_document->GetCommentFont() : m_font;
    // FALSE leaves the note's own font height alone, since the document's comment font may be the
    // one in use.
    if (StartEdit(view, dc, font, FALSE) && m_document != nullptr)
        m_document->SetActiveEditor(this);
}

void CComentariu::EndEdit()
{
    // Returning early also keeps the document's active editor, which may belong to another symbol.
    if (m_editor == nullptr)
        return;
    CBoxaText::EndEdit();
    if (m_document != nullptr)
        m_document->SetActiveEditor(nullptr);
}

void CComentariu::FollowMove(int ndx, int ndy, BOOL moveLines)
{
    m_noteRect.OffsetRect(-ndx, -ndy);
    if (m_linkVertex != nullptr)
        m_linkVertex->MoveBy(-ndx, -ndy);
    CBoxaText::FollowMove(ndx, ndy, moveLines);
}

BOOL CComentariu::PrepareToDelete()
{
    // The vertex is prepared as well, but only the base class's result is returned.
    if (m_linkVertex != nullptr)
        m_linkVertex->PrepareToDelete();
    return CBoxaText::PrepareToDelete();
}
