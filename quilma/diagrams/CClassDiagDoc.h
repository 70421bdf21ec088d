#pragma once
// The document of a class diagram: its file part holds the drawing attributes
// of the class symbols and of the association, inheritance and derivation
// lines; older files are read by their version.

#include "quilma/diagrams/CGraficDoc.h"

class CClassDiagGraphicalInfo;
class CClassGraphicalInfo;

class CClassDiagDoc : public CGraficDoc
{
    DECLARE_DYNCREATE(CClassDiagDoc)
public:
    CClassDiagDoc();
    CClassDiagGraphicalInfo* GetKindGraphicalInfo() const;
    CClassGraphicalInfo* GetClassGraphicalInfo() const;
    BOOL IsAssociationToolOn() const { return m_associationTool; }
    BOOL IsGeneralizationToolOn() const { return m_generalizationTool; }
    void CreateGraphicalInfo() override;
    // Adds boxes for the module's classes, then lines for its associations,
    // inheritances and derivations; lays out when anything was added.
    void UpdateFromModel() override;
    // A class shown several times is found through its principal box.
    CObiectGrafic* FindSymbolOf(QLMKERNELID id) override;
    // The module's class-diagram entity (none for the predefined types).
    QLMKERNELID GetDiagramEntity() override;
    LOGFONT GetRelationLabelFont() override;
    LOGFONT GetDerivationLabelFont() override;
    COLORREF GetAssociationColor() override;

protected:
    BOOL RecordsMoves() override { return TRUE; }
    CDocGraphicalInfo* MakeGraphicalInfo() override;
    void StoreKindPart(CArchive& ar) override;
    CDocGraphicalInfo* LoadKindPart(CArchive& ar) override;

private:
    BOOL m_associationTool = FALSE;
    BOOL m_generalizationTool = FALSE;
};
