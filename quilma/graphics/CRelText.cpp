/*
 * Lets a text box act for the line it names: style, properties and clicks come from or go to that
 * line, and without a line the plain text box behaviour remains. The anchor is remembered until
 * the document is set, when the label is first placed. The program-placed flag starts TRUE for a
 * label made with its line and drops once the user moves it.
 */
#include "quilma/graphics/CRelText.h"

#include "framework/core/CArchive.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/graphics/GraphicsPorts.h"

IMPLEMENT_SERIAL(CRelText, CBoxaText, VERSIONABLE_SCHEMA | 37)

CRelText::CRelText(CRelatieGrafica* line, CString text, int x, int y) : m_line(line), m_programPlaced(TRUE)
{
    m_text = text;
    m_anchor = CPoint(x, y);
}

void CRelText::Serialize(CArchive& ar)
{
    CBoxaText::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteObject(m_line);
        return;
    }
    // The line is read after the text-box record, matching the order of writing.
    m_line = static_cast<CRelatieGrafica*>(ar.ReadObject(RUNTIME_CLASS(CRelatieGrafica)));
    // A label read from a file returns to where the file put it.
    m_anchor = m_bounds.CenterPoint();
}

void CRelText::TakeLineStyle()
{
    if (m_line == nullptr)
        return;
    m_line->GetLabelFont(m_font);
    m_textColor = m_line->GetLabelColor();
}

void CRelText::Place(int x, int y)
{
    TakeLineStyle();
    CBoxaText::Place(x, y);
}

void CRelText::Draw(CDC* dc, BOOL normal)
{
    // The style is fetched again on normal drawing, so a change in the line's font or colour shows
    // without a new placing.
    if (normal)
        TakeLineStyle();
    CBoxaText::Draw(dc, normal);
}

void CRelText::SetDocument(IGraficDoc* document)
{
    CBoxaText::SetDocument(document);
    Place(m_anchor.x, m_anchor.y);
}

BOOL CRelText::HasProperties()
{
    return m_line != nullptr && m_line->HasProperties();
}

void CRelText::ShowProperties()
{
    if (m_line != nullptr)
        m_line->ShowProperties();
}

void CRelText::OnDoubleClick(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    if (m_line != nullptr)
        m_line->OnDoubleClick(view, dc, flags, x, y);
}

void CRelText::OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    if (m_line != nullptr)
        m_line->OnContextMenu(view, dc, flags, x, y);
}

BOOL CRelText::HitTest(int x, int y)
{
    // An empty label still has bounds, so the text is tested first.
    return !m_text.IsEmpty() && CBoxaText::HitTest(x, y);
}

void CRelText::Deselect()
{
    // The editor's text is taken before the base deselects, while m_editor is still set.
    if (m_editor != nullptr && m_line != nullptr)
        m_line->SetName(m_editor->GetWindowText());
    CBoxaText::Deselect();
}

BOOL CRelText::PrepareToDelete()
{
    // A label without a line, or whose line is selected as well, may go.
    if (m_line == nullptr || m_line->IsSelected())
        return CBoxaText::PrepareToDelete();
    Deselect();
    return FALSE;
}

void CRelText::MoveBy(int dx, int dy)
{
    // Its line moves it only while it is not selected.
    if (IsSelected() && (dx != 0 || dy != 0))
        m_programPlaced = FALSE;
    CBoxaText::MoveBy(dx, dy);
}

void CRelText::OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    // The bounds are compared across the base call, so a plain click that moves nothing leaves the
    // flag as it was.
    const CRect before = m_bounds;
    CBoxaText::OnButtonUp(view, dc, flags, x, y);
    if (m_bounds != before)
        m_programPlaced = FALSE;
}
