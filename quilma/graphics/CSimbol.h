#pragma once
// A symbol: a graphic object that can contain other symbols (held by the
// document, not by the container) and that is dragged with an inverted
// outline of where it would go.

#include "quilma/graphics/CObiectGrafic.h"

#include <vector>

class CRgn;

class CSimbol : public CObiectGrafic
{
    DECLARE_SERIAL(CSimbol)
public:
    CSimbol() = default;

    // The base record, then the children as an object array.
    void Serialize(CArchive& ar) override;
    BOOL CopyGeometry(const CObiectGrafic* from) override;

    // Selected, an owner selected, or a descendant selected.
    BOOL IsInSelection() override;
    // FALSE while the document's selection is exactly one relation line.
    BOOL CanDragWithSelection() override;
    void Draw(CDC* dc, BOOL normal) override;
    // Without children a 22 x 22 square centred on the point; with children
    // the union of their rectangles.
    void Place(int x, int y) override;
    void MoveBy(int dx, int dy) override;
    void FollowMove(int ndx, int ndy, BOOL moveLines) override;
    CRect GetBoundingRect() override;
    CRect GetExtent() override;
    void OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnMouseMove(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;

    // A child or any descendant is selected.
    virtual BOOL AnyChildSelected();
    // Inserts the child first and becomes its owner (no duplicate test).
    virtual void AddChild(CObiectGrafic* child);
    // Removes every entry equal to the child and clears its owner.
    virtual void RemoveChild(CObiectGrafic* child);
    virtual BOOL HasNoChildren() { return m_children.empty(); }
    virtual int GetRightEdge(int) { return m_bounds.right; }
    virtual int GetLeftEdge(int) { return m_bounds.left; }
    virtual int GetBottomEdge(int) { return m_bounds.bottom; }
    virtual int GetTopEdge(int) { return m_bounds.top; }
    // A new region on the bounds (left and top inside); the caller deletes it.
    virtual CRgn* CreateRegion();

    const std::vector<CObiectGrafic*>& GetChildren() const { return m_children; }
    // Undo puts a container's contents back as they were (owners untouched).
    void SetChildren(const std::vector<CObiectGrafic*>& children) { m_children = children; }
    CRect GetDragRect() const { return m_dragRect; }

protected:
    // Draws the outline at the drag rectangle instead of the bounds.
    void DrawOutlineAt(CDC* dc, const CRect& rect);
    // The drag part of a button-up: erase the outline, commit the drag rectangle.
    void EndOutlineDrag(IGraficView* view, CDC* dc);

    CPoint m_lastPoint;
    CRect m_dragRect;
    CPoint m_savedPosition;
    std::vector<CObiectGrafic*> m_children;
};
