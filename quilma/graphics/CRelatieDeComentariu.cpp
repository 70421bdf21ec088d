/*
 * Draws the link as one dotted stroke from start to end, with the second colour filling the gaps
 * between the dots. Without a document it falls back to white on red.
 */
#include "quilma/graphics/CRelatieDeComentariu.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/GraphicsPorts.h"

IMPLEMENT_SERIAL(CRelatieDeComentariu, CRelatieGraficaSimpla, VERSIONABLE_SCHEMA | 37)

void CRelatieDeComentariu::Draw(CDC* dc, BOOL)
{
    if (!m_visible)
        return;
    const COLORREF color = m_document != nullptr ? m_document->GetCommentFillColor() : RGB(255, 255, 255);
    const COLORREF background = m_document != nullptr ? m_document->GetCommentTextColor() : RGB(255, 0, 0);
    CPen pen;
    // Leaving here is harmless to the device context, since nothing has been selected yet.
    if (!pen.CreatePen(PS_DOT, 1, color))
        return;
    CPen* old = dc->SelectObject(&pen);
    dc->SetBkColor(background);
    dc->MoveTo(GetStart());
    dc->LineTo(GetEnd());
    dc->SetBkColor(RGB(255, 255, 255));
    if (old != nullptr)
        dc->SelectObject(old);
}
