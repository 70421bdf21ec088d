#pragma once
// A message line between two lifelines of an interaction diagram: the route
// drawn by its synchronisation kind, an arrowhead at the receiver's lifeline
// and a label with the message's number and call.

#include "quilma/graphics/CRelatieGraficaCompusa.h"

class CInteractionMessage : public CRelatieGraficaCompusa
{
    DECLARE_SERIAL(CInteractionMessage)
public:
    CInteractionMessage() = default;
    CInteractionMessage(CNod* source, CNod* target);

    // The polyline record only.
    void Serialize(CArchive& ar) override;
    // Simple: solid with an open head; synchronous: a filled head;
    // asynchronous: a half head; call return: dotted with an open head.
    virtual void DrawShape(CDC* dc);
    void DrawOutline(CDC* dc) override { DrawShape(dc); }
    // Dragging: with both lifelines selected the selection move carries the
    // line and the release moves the label up or down by the drag; else the
    // segment under the press moves across its direction (as feedback, or
    // the line itself with live drag), and the release moves the label
    // vertically by the drag. A press beside every segment does nothing.
    void OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnMouseMove(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    // Popup 12 ("Message") of menu 116.
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    // Hands the line's own deletion on; the message goes through the
    // diagram deletion's commands, never freed here.
    BOOL PrepareToDelete() override;
    UINT GetCursorId() override { return 1321; }
    // The label above the first segment; no control vertex.
    void CreateDecorations() override;
    void GetLabelFont(LOGFONT& font) override;
    COLORREF GetLabelColor() override;
    // Equal points make an 80 x 10 loop to the right of and below the point.
    void SetRouteAndBounds(CPoint a, CPoint b) override;

    // Where the arrowhead's tip is and the point before it; FALSE when the
    // route is too short.
    BOOL GetArrowTip(CPoint& tip, CPoint& neighbour);

private:
    // Where the last drag began (not archived) and whether it armed a segment.
    CPoint m_dragStart;
    BOOL m_dragArmed = FALSE;
};
