#pragma once
// The lifeline of an instance in the interaction representation of an
// object diagram: a thin vertical strip (the bounds) under a box with the
// instance's name and class. Its twin in the object representation is its
// link (GetLink); both show the same instance.

#include "quilma/graphics/CNod.h"

class COMTInteractionInstance : public CNod
{
    DECLARE_SERIAL(COMTInteractionInstance)
public:
    COMTInteractionInstance();

    // The node record, the text height (WORD) and the name box as four
    // LONGs; a record of schema 34 or lower holds four WORDs, read and
    // dropped: the symbol is laid out again when next drawn.
    void Serialize(CArchive& ar) override;
    // The strip as a rectangle with the current pen and brush.
    virtual void DrawShape(CDC* dc);
    void DrawOutline(CDC* dc) override { DrawShape(dc); }
    void Draw(CDC* dc, BOOL normal) override;
    // The point becomes the centre of the strip; the name box sits on top.
    void Place(int x, int y) override;
    void MoveBy(int dx, int dy) override;
    CRect GetRect() override;
    CRect GetBoundingRect() override;
    BOOL HitTest(int x, int y) override;
    // 1 in the name box, else 0.
    int HitTestPart(int x, int y) override;
    // The drag outline is the strip alone.
    void OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    // Popup 11 ("Object") of menu 116.
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    UINT GetCursorId() override { return 1318; }

    CRect GetNameBox() const { return m_nameBox; }
    WORD GetTextHeight() const { return m_textHeight; }
    CString GetClassText() const { return m_classText; }

private:
    // The two text lines: the entity's name and ":" with its class, or the
    // own name and ":Undefined".
    void LayoutLines(CString& first, CString& second);

    WORD m_textHeight = 0;
    CString m_classText = "Clasa";
    CRect m_nameBox;
};
