#pragma once
// The document of a module diagram: its file part holds the drawing
// attributes of the module symbols.

#include "quilma/diagrams/CGraficDoc.h"

class CModuleDiagGraphicalInfo;

class CModuleDiagDoc : public CGraficDoc
{
    DECLARE_DYNCREATE(CModuleDiagDoc)
public:
    CModuleDiagDoc();
    CModuleDiagGraphicalInfo* GetKindGraphicalInfo() const;
    // The composed module's module-diagram entity.
    QLMKERNELID GetDiagramEntity() override;
    // The module symbols' "Use Color".
    COLORREF GetUseColor() override;

protected:
    BOOL RecordsMoves() override { return TRUE; }
    CDocGraphicalInfo* MakeGraphicalInfo() override;
    void StoreKindPart(CArchive& ar) override;
    CDocGraphicalInfo* LoadKindPart(CArchive& ar) override;
};
