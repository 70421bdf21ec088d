#pragma once
// An object in the object representation of an object diagram: a box with
// the object's name (underlined, followed by " :") over its class. Its twin
// lifeline in the interaction representation is its link (GetLink).

#include "quilma/graphics/CNod.h"

class COMTObject : public CNod
{
    DECLARE_SERIAL(COMTObject)
public:
    COMTObject();

    // The node record, then the name-line height (WORD).
    void Serialize(CArchive& ar) override;
    virtual void DrawShape(CDC* dc);
    void DrawOutline(CDC* dc) override { DrawShape(dc); }
    void Draw(CDC* dc, BOOL normal) override;
    // Sized to the name and the class in parentheses, at least 50 wide.
    void Place(int x, int y) override;
    // With the live-drag option on, the labels of the attached lines follow.
    void MoveBy(int dx, int dy) override;
    // 0 within 5 units of the border or outside, 2 on the name line, 1 below.
    int HitTestPart(int x, int y) override;
    // Popup 11 ("Object") of menu 116.
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    UINT GetCursorId() override { return 1318; }

    WORD GetNameLineHeight() const { return m_nameLineHeight; }

private:
    CString GetShownName();
    CString GetShownClass();

    WORD m_nameLineHeight = 0;
    CString m_classText = "Clasa";
};
