#pragma once
// A use case on a use-case diagram: an ellipse with the use case's name,
// sized to the name while the diagram sizes use cases automatically.

#include "quilma/graphics/CNod.h"

class COMTUseCase : public CNod
{
    DECLARE_SERIAL(COMTUseCase)
public:
    COMTUseCase() = default;

    // The ellipse inscribed in the bounds.
    void DrawOutline(CDC* dc) override;
    void Draw(CDC* dc, BOOL normal) override;
    // The first placement gives the minimum size around the point; with
    // automatic sizing every placement fits the bounds to the name.
    void Place(int x, int y) override;
    // With the live-drag option on, the labels of the attached lines follow.
    void MoveBy(int dx, int dy) override;
    // No resizing while the diagram sizes use cases automatically.
    int HitTestSizeHandle(int x, int y) override;
    // Popup 21 ("Use Case") of menu 116.
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;

    // The name shown: the entity's, else the symbol's own.
    CString GetShownName();

private:
    // Neither is archived: a use case read back is placed as a new one.
    BOOL m_firstPlacement = TRUE;
    int m_minWidth = 90;
    int m_minHeight = 30;
};
