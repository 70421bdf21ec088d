#pragma once
// The document of a use-case diagram: its file part is the version alone.

#include "quilma/diagrams/CGraficDoc.h"

class CUseCaseDiagGraphicalInfo;

class CUseCaseDiagDoc : public CGraficDoc
{
    DECLARE_DYNCREATE(CUseCaseDiagDoc)
public:
    CUseCaseDiagDoc();
    CUseCaseDiagGraphicalInfo* GetKindGraphicalInfo() const;
    BOOL GetUseCaseDiagramLook(UseCaseDiagramLook& look) override;
    // Delete takes the elements of the chosen symbols out of the model too,
    // as one undoable step.
    BOOL DeletesByCommand() override { return TRUE; }

protected:
    CDocGraphicalInfo* MakeGraphicalInfo() override;
    void StoreKindPart(CArchive& ar) override;
    CDocGraphicalInfo* LoadKindPart(CArchive& ar) override;
};
