#pragma once
// One relation kept both as a straight line and as a polyline, with a flag
// that chooses the one shown. Only diagram files hold such lines: they are
// read, drawn and written back. The contained lines are owned and keep their
// own ends; the combined line has none, so selection tests and deletion go
// through the shown line.

#include "quilma/graphics/CRelatieGrafica.h"

class CRelatieGraficaCompusa;
class CRelatieGraficaSimpla;

class CRelatieGraficaDubla : public CRelatieGrafica
{
    DECLARE_SERIAL(CRelatieGraficaDubla)
public:
    // Both lines, the straight one shown.
    CRelatieGraficaDubla();
    // Frees both lines through the reclaimer.
    ~CRelatieGraficaDubla() override;

    // The base record only, the flag (0 or 1; nonzero reads as shown), the
    // straight line, the polyline.
    void Serialize(CArchive& ar) override;
    // Each contained line copies the corresponding line of the other.
    BOOL CopyGeometry(const CObiectGrafic* from) override;
    void SetDocument(IGraficDoc* document) override;
    void SetVisible(BOOL visible) override;

    // The shown line's.
    void Draw(CDC* dc, BOOL normal) override;
    void DrawHandles(CDC* dc) override;
    BOOL HitTest(int x, int y) override;
    CRect GetRect() override;
    BOOL IsInSelection() override;
    BOOL CanDragWithSelection() override;
    // Detaches both lines from their nodes; the shown line decides.
    BOOL PrepareToDelete() override;

    // Both lines, the straight one first.
    void UpdateSourceEnd() override;
    void UpdateTargetEnd() override;
    void NodeMoved(CNod* node, int dx, int dy) override;
    void OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnMouseMove(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    // Ignores the offset: both lines are fitted to their nodes afresh.
    void MoveBy(int dx, int dy) override;

    // The straight line clipped, the polyline's ends refitted.
    virtual void FitEnds();
    virtual void NormalizeSourceEnd();
    virtual void NormalizeTargetEnd();
    virtual void SetPolylineShown(BOOL shown) { m_polylineShown = shown ? TRUE : FALSE; }

    BOOL IsPolylineShown() const { return m_polylineShown; }
    CRelatieGraficaSimpla* GetStraightLine() const { return m_straight; }
    CRelatieGraficaCompusa* GetPolyline() const { return m_polyline; }
    // The straight line's ends and the polyline's route between the two points.
    void SetEndPoints(int x1, int y1, int x2, int y2);

private:
    CRelatieGrafica* Shown() const;

    BOOL m_polylineShown = FALSE;
    CRelatieGraficaSimpla* m_straight = nullptr;
    CRelatieGraficaCompusa* m_polyline = nullptr;
};
