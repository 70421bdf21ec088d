#pragma once
// The root of every object drawn on a diagram: symbols, relation labels and
// relation lines. It holds the bounds (logical units, y upward, normalised so
// that top <= bottom), visibility and selection, the owner symbol, the
// identifier of the entity shown (0: none), a name, optional drawing
// attributes and the document; and it fixes the protocol through which
// documents and views drive objects, with the defaults of plain objects.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"
#include "quilma/kernel/QLMKernelId.h"
#include "quilma/kernel/CObjectWithProperties.h"

class CDC;
class CGraphicalInfo;
class CSimbol;
class IGraficDoc;
class IGraficView;
class QLMProjectEntity;

class CObiectGrafic : public CObjectWithProperties
{
    DECLARE_SERIAL(CObiectGrafic)
public:
    CObiectGrafic();
    // Frees the drawing attributes through the reclaimer; owner, children and
    // link belong to the document.
    ~CObiectGrafic() override;

    // Bounds top, left, bottom, right; visible; owner; link; entity; the
    // drawing attributes (schema above 24); the name (schema 27 on).
    void Serialize(CArchive& ar) override;
    // The pages of the entity; null without one or when it no longer exists.
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;

    // ---- drawing and geometry
    // The shape with the current pen and brush (a rectangle on the bounds).
    virtual void DrawOutline(CDC* dc);
    // The geometry of an object of the same class, to undo a move; FALSE
    // when nothing was copied.
    virtual BOOL CopyGeometry(const CObiectGrafic* from);
    virtual void SetLink(CObiectGrafic* link) { m_link = link; }
    virtual CObiectGrafic* GetLink() { return m_link; }
    virtual BOOL IsSelected() { return m_selected; }
    // Selected, or an owner up the chain selected.
    virtual BOOL IsInSelection();
    virtual BOOL IsOwnerSelected();
    virtual void Deselect() { m_selected = FALSE; }
    virtual void Select() { m_selected = TRUE; }
    virtual BOOL CanDragWithSelection() { return TRUE; }
    virtual void SetOwner(CSimbol* owner) { m_owner = owner; }
    virtual CSimbol* GetOwner() { return m_owner; }
    // Whether outer is the owner or an owner of the owner.
    virtual BOOL IsInside(const CObiectGrafic* outer);
    virtual BOOL HitTestInner(int x, int y);
    virtual void Draw(CDC* dc, BOOL normal);
    virtual void DrawAlternate(CDC* dc, BOOL normal) { Draw(dc, normal); }
    // A blue outline of width 1 with the null brush.
    virtual void DrawSelection(CDC* dc);
    // Handles 1 (left, top) to 8, clockwise; another number is reported and
    // gives handle 1.
    virtual CPoint GetHandlePoint(int n);
    // Inverts the eight 4 x 4 squares, so drawing them twice removes them; a
    // symbol without size handles inverts a thin frame around its bounds
    // instead, which shows it selected.
    virtual void DrawHandles(CDC* dc);
    virtual int HitTestSizeHandle(int x, int y);
    // 1 to 8 where a square holds the point (the higher number wins), else 0
    // (always 0 without size handles).
    virtual int HitTestHandle(int x, int y);
    // Whether the point lies on the frame a symbol without size handles
    // shows when selected, or in the gap between it and the bounds.
    BOOL HitTestFrame(int x, int y);
    // Whether its handles resize it: a symbol that sizes itself around what
    // it shows (a state box, a pseudo-state) shows none, since a resize
    // would not hold.
    virtual BOOL HasSizeHandles() { return TRUE; }
    virtual void ResizeByHandle(int n, int dx, int dy);
    virtual void InvalidateHandles(IGraficView* view, CDC* dc);
    virtual void SetVisible(BOOL visible) { m_visible = visible; }
    virtual BOOL IsVisible() { return m_visible; }
    virtual void Show(BOOL visible, BOOL withLines);
    virtual void Place(int x, int y);
    virtual void SetTop(int top) { m_bounds.top = top; }
    virtual void SetBottom(int bottom) { m_bounds.bottom = bottom; }
    virtual void SetLeft(int left) { m_bounds.left = left; }
    virtual void SetRight(int right) { m_bounds.right = right; }
    virtual void SetRect(int l, int t, int r, int b);
    virtual void Grow(int dl, int dt, int dr, int db);
    virtual void MoveBy(int dx, int dy);
    // The contents follow a move of (-ndx, -ndy).
    virtual void FollowMove(int ndx, int ndy, BOOL moveLines);
    virtual CRect GetRect() { return m_bounds; }
    virtual CRect GetBoundingRect();
    virtual CRect GetExtent() { return m_bounds; }
    virtual BOOL HitTest(int x, int y);
    virtual int HitTestPart(int x, int y);
    virtual QLMKERNELID GetEntityAt(int x, int y);

    // ---- mouse hooks: the point is in logical units
    virtual void OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y);
    virtual void OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y);
    virtual void OnMouseMove(IGraficView* view, CDC* dc, UINT flags, int x, int y);
    virtual void OnDoubleClick(IGraficView* view, CDC* dc, UINT flags, int x, int y);
    virtual void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y);
    virtual void OnRightDoubleClick(IGraficView* view, CDC* dc, UINT flags, int x, int y);

    // ---- entity, text and state
    // Marks the own document and every open diagram showing the entity.
    virtual void EntityChanged();
    virtual CString GetToolTipText(CPoint point);
    virtual BOOL IsEditing() { return m_editing; }
    virtual void SetEditing(BOOL editing) { m_editing = editing; }
    virtual BOOL AcceptsKeys() { return TRUE; }
    virtual CString GetName() { return m_name; }
    // Detaches from the owner, which is placed again; FALSE refuses the deletion.
    virtual BOOL PrepareToDelete();
    virtual BOOL Shows(QLMKERNELID id) { return id == m_entityId; }
    virtual BOOL HasProperties();
    virtual UINT GetCursorId() { return 900; }
    virtual void SetName(CString name) { m_name = name; }
    virtual void SetMarker(int marker) { m_marker = marker; }
    virtual int GetMarker() { return m_marker; }
    virtual void SetDocument(IGraficDoc* document) { m_document = document; }
    virtual void ShowProperties();
    virtual QLMKERNELID GetEntityId() { return m_entityId; }
    // The document hears of it (it indexes its symbols by entity).
    virtual void SetEntityId(QLMKERNELID id);

    CPoint GetCenter();
    // Offsets the bounds alone (containers moving their contents).
    void OffsetBounds(int dx, int dy) { m_bounds.OffsetRect(dx, dy); }
    CGraphicalInfo* GetGraphicalInfo() const { return m_graphicalInfo; }
    // Takes the record; the one held before is freed through the reclaimer.
    void SetGraphicalInfo(CGraphicalInfo* info);
    IGraficDoc* GetDocument() const { return m_document; }
    CPoint GetAnchor() const { return m_anchor; }
    void SetAnchor(CPoint anchor) { m_anchor = anchor; }
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color) { m_color = color; }
    BOOL IsRestored() const { return m_restored; }
    // The entity shown, through the facade; null without one.
    QLMProjectEntity* GetEntity();

protected:
    // A rectangle of logical units converted through the context, normalised.
    static CRect ToDevice(CDC* dc, CRect rect);

    CObiectGrafic* m_link = nullptr;
    BOOL m_visible = TRUE;
    BOOL m_selected = FALSE;
    BOOL m_editing = FALSE;
    int m_marker = 0;
    COLORREF m_color = 0xFFFFFF;
    CString m_name;
    CPoint m_anchor;
    CSimbol* m_owner = nullptr;
    QLMKERNELID m_entityId = 0;
    CPoint m_grabOffset;
    CGraphicalInfo* m_graphicalInfo = nullptr;
    CRect m_bounds;
    IGraficDoc* m_document = nullptr;
    BOOL m_outlineDrawn = FALSE;
    BOOL m_restored = FALSE;
};
