#pragma once
// The relation line drawn as one straight segment from the border of its
// source node to the border of its target node.

#include "quilma/graphics/CRelatieGrafica.h"

class CRelatieGraficaSimpla : public CRelatieGrafica
{
    DECLARE_SERIAL(CRelatieGraficaSimpla)
public:
    CRelatieGraficaSimpla() = default;
    // Aims at both node centres and clips the segment at their borders.
    CRelatieGraficaSimpla(CNod* source, CNod* target);

    // The line record, then x1, y1, x2, y2.
    void Serialize(CArchive& ar) override;
    BOOL CopyGeometry(const CObiectGrafic* from) override;
    void Draw(CDC* dc, BOOL normal) override;
    // The raised look draws the plain line.
    void DrawAlternate(CDC* dc, BOOL normal) override { Draw(dc, normal); }
    void DrawHandles(CDC* dc) override;
    void MoveBy(int dx, int dy) override;
    CRect GetRect() override;
    // Inside the band 3 units either side of the segment.
    BOOL HitTest(int x, int y) override;
    // The line drags on its own only with both end nodes selected.
    void OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnMouseMove(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void UpdateSourceEnd() override;
    void UpdateTargetEnd() override;
    void NodeMoved(CNod* node, int dx, int dy) override;
    void DrawStereotype(CDC* dc) override;

    // Moves each end onto its node's border by halving toward it.
    virtual void ClipToNodes();
    // Where the polyline normalises its ends; nothing here.
    virtual void NormalizeSourceEnd() {}
    virtual void NormalizeTargetEnd() {}

    // Stores both points and sets the bounds, without clipping.
    void SetEndPoints(int x1, int y1, int x2, int y2);
    CPoint GetStart() const { return m_start; }
    CPoint GetEnd() const { return m_end; }

private:
    CPoint m_start;
    CPoint m_end;
};
