#pragma once
// A comment note: a text box inside a sheet with a folded corner, optionally
// with a link vertex to which a comment line attaches. The inherited bounds
// are the text area; the note rectangle is the sheet, 10 units larger.

#include "quilma/graphics/CBoxaText.h"

class CVarf;

class CComentariu : public CBoxaText
{
    DECLARE_SERIAL(CComentariu)
public:
    // "Comment..."; withLink makes a link vertex whose parent is the note.
    explicit CComentariu(BOOL withLink = FALSE);
    // Frees the link vertex through the reclaimer.
    ~CComentariu() override;

    // The text-box record, the note rectangle left, top, right, bottom, then
    // the link vertex (read from schema 2 on).
    void Serialize(CArchive& ar) override;
    // Measures in the comment font; the sheet and the vertex follow the text.
    void Place(int x, int y) override;
    void Draw(CDC* dc, BOOL normal) override;
    // The sheet with its folded corner at (right, top).
    void DrawOutline(CDC* dc) override;
    CPoint GetHandlePoint(int n) override;
    CRect GetRect() override { return m_noteRect; }
    CRect GetBoundingRect() override;
    BOOL HitTest(int x, int y) override;
    int HitTestPart(int x, int y) override;
    void OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnDoubleClick(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnContextMenu(IGraficView*, CDC*, UINT, int, int) override {}
    void FollowMove(int ndx, int ndy, BOOL moveLines) override;
    BOOL PrepareToDelete() override;
    BOOL AcceptsKeys() override { return m_editor == nullptr; }
    void EndEdit() override;

    CRect GetNoteRect() const { return m_noteRect; }
    CVarf* GetLinkVertex() const { return m_linkVertex; }

private:
    CRect m_noteRect;
    CVarf* m_linkVertex = nullptr;
};
