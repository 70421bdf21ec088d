#pragma once
// The document of a module diagram: its file part holds the drawing
// attributes of the module symbols.

#include "quilma/diagrams/CGraficDoc.h"

class CCmdUI;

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
    // Adds a symbol for each sub-module and each use between two shown
    // modules that the diagram lacks; use lines whose use is gone are dropped.
    void UpdateFromModel() override;
    void UpdateFromModel(const OwnedEntities& owned) override;
    // A diagram opened with use lines whose use is gone drops them.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // "Show/Hide entities...": the dialog over this document.
    void OnShowHideEntities();
    // "&Add object diagram": a new scenario of the shown module and its diagram.
    void OnAddObjectDiagram();
    // Not on a read-only diagram: its module takes no new scenario.
    void OnUpdateAddObjectDiagram(CCmdUI* pCmdUI);

protected:
    // Drops use lines whose use no longer exists (the model deleted it while
    // the diagram was closed) and marks the diagram modified; a read-only
    // diagram keeps them.
    void DropStaleUses();
    // After the automatic layout: every use line moved where it runs along
    // no other line and ends where no other does (the shortest such route).
    void KeepUseLinesApart();

    BOOL RecordsMoves() override { return TRUE; }
    BOOL DeletesByCommand() override { return TRUE; }
    CDocGraphicalInfo* MakeGraphicalInfo() override;
    void StoreKindPart(CArchive& ar) override;
    CDocGraphicalInfo* LoadKindPart(CArchive& ar) override;

    DECLARE_MESSAGE_MAP()
};
