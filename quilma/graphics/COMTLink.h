#pragma once
// An instance link in the object representation of an object diagram: a
// polyline between two instances with a label of the link's lines.

#include "quilma/graphics/CRelatieGraficaCompusa.h"

class COMTLink : public CRelatieGraficaCompusa
{
    DECLARE_SERIAL(COMTLink)
public:
    COMTLink() = default;
    COMTLink(CNod* source, CNod* target);

    // The polyline record only.
    void Serialize(CArchive& ar) override;
    void Draw(CDC* dc, BOOL normal) override;
    // Popup 12 ("Message") of menu 116.
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    // Hands the line's own deletion on; the link itself goes through the
    // diagram deletion's commands, never freed here.
    BOOL PrepareToDelete() override;
    UINT GetCursorId() override { return 1321; }
    // Then the document brings the link's message lines in step.
    void ShowProperties() override;
    // The label shows the link's display text beside the middle segment.
    void CreateDecorations() override;
    void GetLabelFont(LOGFONT& font) override;
    COLORREF GetLabelColor() override;
};
