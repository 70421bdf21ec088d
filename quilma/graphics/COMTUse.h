#pragma once
// A module use on a module diagram: a dotted polyline from the client module
// to the used module with a filled arrow head at the used one, green when
// the user drew it and red while class relations between the two modules
// imply it (the colours of its drawing attributes).

#include "quilma/graphics/CRelatieGraficaCompusa.h"

class CModuleUseGraphicalInfo;

class COMTUse : public CRelatieGraficaCompusa
{
    DECLARE_SERIAL(COMTUse)
public:
    // The archive's: user-created.
    COMTUse();
    COMTUse(CNod* source, CNod* target, BOOL userCreated);

    // The polyline record, then implied and user-created (0 or 1); a record
    // stored below schema 34 has neither (not implied, user-created).
    void Serialize(CArchive& ar) override;
    // The dotted route in the use's colour, the arrow head at the last point,
    // then the stereotype caption.
    void DrawOutline(CDC* dc) override;
    // Refused, with the project's pending message set, while classes of the
    // client module still use classes of the supplier.
    BOOL PrepareToDelete() override;
    UINT GetCursorId() override { return 1329; }
    // Popup 15 ("Use relation") of menu 116.
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    // The module diagram's "Use Color"; the base's without document.
    COLORREF GetLabelColor() override;

    BOOL IsImplied() const { return m_implied; }
    void SetImplied(BOOL implied) { m_implied = implied ? TRUE : FALSE; }
    BOOL IsUserCreated() const { return m_userCreated; }
    void SetUserCreated(BOOL userCreated) { m_userCreated = userCreated ? TRUE : FALSE; }
    // The drawing attributes, made when the symbol has none of this kind.
    CModuleUseGraphicalInfo* GetUseInfo();
    // The colour the line is drawn in now.
    COLORREF GetLineColor();

private:
    BYTE m_implied = FALSE;
    BYTE m_userCreated = TRUE;
};
