#pragma once
// The relation line drawn as an orthogonal polyline: break points from the
// source end to the target end, every two consecutive points sharing x or y.
// Its routing (the initial route, the self-loop, refitting the ends to the
// nodes, simplifying, dragging one segment) is in CRelatieGraficaCompusaRouting.cpp.

#include "quilma/graphics/CRelatieGrafica.h"

#include <list>

class CPunct;

class CRelatieGraficaCompusa : public CRelatieGrafica
{
    DECLARE_SERIAL(CRelatieGraficaCompusa)
public:
    using PointList = std::list<CPunct*>;

    CRelatieGraficaCompusa() = default;
    // Builds the initial route between the nodes.
    CRelatieGraficaCompusa(CNod* source, CNod* target);
    // Frees the points through the reclaimer.
    ~CRelatieGraficaCompusa() override;

    // The line record, then the points as an object list.
    void Serialize(CArchive& ar) override;
    // The other line's points, vertex and bounds; nothing (FALSE) when it has no points.
    BOOL CopyGeometry(const CObiectGrafic* from) override;
    // Refits the ends when both nodes are set, then the route with the current pen.
    void DrawOutline(CDC* dc) override;
    void Draw(CDC* dc, BOOL normal) override;
    // The raised look: a black and a white edge under a grey line.
    void DrawAlternate(CDC* dc, BOOL normal) override;
    // A 5 x 5 inverted square at the middle of each segment.
    void DrawHandles(CDC* dc) override;
    void InvalidateHandles(IGraficView* view, CDC* dc) override;
    void MoveBy(int dx, int dy) override;
    CRect GetRect() override;
    CRect GetBoundingRect() override;
    // Within 4 units of a segment; remembers that segment.
    BOOL HitTest(int x, int y) override;
    void OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnMouseMove(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void UpdateSourceEnd() override;
    void UpdateTargetEnd() override;
    // The point at half the route's length.
    CPoint GetMidPoint() override;
    // The vertex; a line without entity shows its own name as label.
    void CreateDecorations() override;
    void NodeMoved(CNod* node, int dx, int dy) override;
    void DrawStereotype(CDC* dc) override;

    // A vertical leg from a, then a horizontal leg to b.
    virtual void SetRoute(CPoint a, CPoint b);
    virtual void NormalizeSourceEnd();
    virtual void NormalizeTargetEnd();
    virtual void ShiftSegmentX(int dx);
    virtual void ShiftSegmentY(int dy);
    // Removes tiny inner segments, rebuilds a collapsed loop, refits the ends.
    virtual void SimplifyRoute();
    virtual BOOL IsInsideNode(CNod* node, int x, int y);
    virtual CPoint GetFirstPoint();
    virtual void PlaceLabelAtCentre();
    virtual void RecomputeEnds();
    virtual void BuildInitialRoute();
    virtual void SetRouteAndBounds(CPoint a, CPoint b);
    virtual void DeleteAllPoints();
    virtual void AddPoint(int x, int y);
    virtual BOOL HasNoPoints() { return m_points.empty(); }
    virtual void PlaceLabelOnRoute();
    // The index of the first segment the point hits, or -1.
    virtual int SegmentIndexAt(int x, int y);

    // The anchor of the label and the stereotype caption; TRUE when its
    // segment is vertical. A route of fewer than two points gives (0, 0).
    BOOL GetLabelAnchor(CPoint& anchor);
    // The label shows the entity's text beside the middle segment, on the side
    // away from the stereotype caption.
    void PlaceLabelBesideRoute();
    // Where the label goes once a drag of the line ends (with live dragging):
    // beside the route.
    virtual void PlaceLabelAfterDrag() { PlaceLabelBesideRoute(); }

    const PointList& GetPoints() const { return m_points; }
    BOOL IsSegmentDragging() const { return m_segmentDragging; }

private:
    using Position = PointList::iterator;
    // Removes a point, forgetting it as an end of the dragged segment.
    void RemovePoint(Position position);
    // The bounds around every point.
    void BoundAllPoints();
    BOOL TargetNestedInSource();
    BOOL SourceNestedInTarget();
    BOOL DraggedSegmentValid() const { return m_segmentStartValid && m_segmentEndValid; }
    BOOL DraggedSegmentVertical();
    void Invalidate(IGraficView* view, CDC* dc, CRect rect, int inflate);

    PointList m_points;
    Position m_segmentStart;
    Position m_segmentEnd;
    BOOL m_segmentStartValid = FALSE;
    BOOL m_segmentEndValid = FALSE;
    BOOL m_segmentArmed = FALSE;
    BOOL m_segmentDragging = FALSE;
};
