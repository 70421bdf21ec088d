#pragma once
// The document of an object or interaction diagram. Its file part holds the
// symbols of the representation not on show, the fonts and colours of both
// representations and the lifeline values; they are only stored here.

#include "quilma/diagrams/CGraficDoc.h"

class CObjectDiagGraphicalInfo;

class CObjectDiagDoc : public CGraficDoc
{
    DECLARE_DYNCREATE(CObjectDiagDoc)
public:
    CObjectDiagDoc();
    CObjectDiagGraphicalInfo* GetKindGraphicalInfo() const;
    ~CObjectDiagDoc() override;
    const std::vector<CObiectGrafic*>& GetOtherSymbols() const { return m_otherSymbols; }
    BOOL IsInteraction() const { return m_interaction; }
    void SetInteraction(BOOL interaction) { m_interaction = interaction; }
    void DeleteContents() override;
    // Objects keep their places: no automatic layout.
    void AutoPlace() override {}
protected:
    CDocGraphicalInfo* MakeGraphicalInfo() override;
    void StoreKindPart(CArchive& ar) override;
    CDocGraphicalInfo* LoadKindPart(CArchive& ar) override;
    std::vector<CObiectGrafic*> GetLoadedKindObjects() override { return m_loadedOther; }
    void CommitKindPart() override;
    void DiscardKindPart() override;

private:
    std::vector<CObiectGrafic*> m_otherSymbols;
    std::vector<CObiectGrafic*> m_loadedOther;
    WORD m_lifeline[4] = {0, 0, 0, 0};
    WORD m_loadedLifeline[4] = {0, 0, 0, 0};
    BOOL m_interaction = FALSE;
    BOOL m_loadedInteraction = FALSE;
};
