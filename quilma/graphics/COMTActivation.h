#pragma once
// An activation bar of an interaction diagram: a narrow box hung under the
// point where a message meets a lifeline. Files keep only its class.

#include "quilma/graphics/CNod.h"

class CRelatieGrafica;

class COMTActivation : public CNod
{
    DECLARE_SERIAL(COMTActivation)
public:
    COMTActivation() = default;
    COMTActivation(CObiectGrafic* owner, CRelatieGrafica* message);

    // Nothing: not even the bases' records.
    void Serialize(CArchive& ar) override;
    // Visible or not, normal or not: the box in its colours.
    void Draw(CDC* dc, BOOL normal) override;
    void DrawOutline(CDC* dc) override;
    // Under the message's first point, else centred on the point.
    void Place(int x, int y) override;
    // A bar is not dragged.
    void MoveBy(int, int) override {}
    void OnButtonDown(IGraficView*, CDC*, UINT, int, int) override {}
    QLMKERNELID GetEntityAt(int, int) override { return m_entityId; }

    virtual void SetMessage(CRelatieGrafica* message) { m_message = message; }
    virtual CRelatieGrafica* GetMessage() { return m_message; }
    void SetHeight(int height) { m_height = height; }
    int GetHeight() const { return m_height; }

private:
    CRelatieGrafica* m_message = nullptr;
    COLORREF m_lineColor = 0;
    COLORREF m_fillColor = 0xFFFFFF;
    int m_width = 8;
    // No editing sets it: a bar as high as a message's label and gap.
    int m_height = 30;
};
