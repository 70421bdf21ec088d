#pragma once
// The document of a class diagram: its file part holds the drawing attributes
// of the class symbols and of the association, inheritance and derivation
// lines; older files are read by their version.

#include "quilma/diagrams/CGraficDoc.h"

class CCmdUI;

class CClassDiagGraphicalInfo;
class CClassGraphicalInfo;
class COMTClass;
class QLMProjectEntity;

class CClassDiagDoc : public CGraficDoc
{
    DECLARE_DYNCREATE(CClassDiagDoc)
public:
    CClassDiagDoc();
    CClassDiagGraphicalInfo* GetKindGraphicalInfo() const;
    CClassGraphicalInfo* GetClassGraphicalInfo() const override;
    CRelationGraphicalInfo* GetInheritanceInfo() const override;
    CRelationGraphicalInfo* GetDerivationInfo() const override;
    BOOL IsAssociationToolOn() const { return m_associationTool; }
    BOOL IsGeneralizationToolOn() const { return m_generalizationTool; }
    void CreateGraphicalInfo() override;
    // Adds boxes for the module's classes, then lines for its associations,
    // inheritances and derivations; lays out when anything was added.
    void UpdateFromModel() override;
    void UpdateFromModel(const OwnedEntities& owned) override;
    // A class shown several times is found through its principal box.
    CObiectGrafic* FindSymbolOf(QLMKERNELID id) override;
    // The module's class-diagram entity (none for the predefined types).
    QLMKERNELID GetDiagramEntity() override;
    LOGFONT GetRelationLabelFont() override;
    LOGFONT GetDerivationLabelFont() override;
    COLORREF GetAssociationColor() override;
    // One class box selected with one of its attributes or methods chosen
    // (the current entity, the member under the last click): a command
    // deletes that member and the box stays. Otherwise the symbols go, and
    // the instantiated boxes are laid out again.
    BOOL DeleteSelection(IGraficView* view, CDC* dc) override;
    // The attribute or method of the box that is the current entity; null
    // when the current entity is none of them.
    QLMProjectEntity* GetChosenMember(COMTClass* box);

    // ---- commands, acting on a single selected association
    // "Represent as attribute": the association becomes an attribute.
    void OnRepresentAsAttribute();
    // "&Vertical role name": the end chosen last turns its role name.
    void OnVerticalRoleName();
    // "Show/Hide entities...": the dialog over this document.
    void OnShowHideEntities();
    // "&Add object diagram": a new scenario of the shown module and its diagram.
    void OnAddObjectDiagram();
    // Not on a read-only diagram: its module takes no new scenario.
    void OnUpdateAddObjectDiagram(CCmdUI* pCmdUI);

    // ---- Tools > "V&C++": attaching is offered until a project is
    // attached, the other four from then on.
    void OnAttachVcProject();
    void OnUpdateCodeFromModel();
    void OnReloadVcProject();
    void OnClassWizard();
    void OnChangeVcProjectPath();
    void OnUpdateAttachVcProject(CCmdUI* pCmdUI);
    void OnUpdateAttachedVcProject(CCmdUI* pCmdUI);

protected:
    BOOL RecordsMoves() override { return TRUE; }
    BOOL DeletesByCommand() override { return TRUE; }
    CDocGraphicalInfo* MakeGraphicalInfo() override;
    void StoreKindPart(CArchive& ar) override;
    CDocGraphicalInfo* LoadKindPart(CArchive& ar) override;

private:
    BOOL m_associationTool = FALSE;
    BOOL m_generalizationTool = FALSE;

    DECLARE_MESSAGE_MAP()
};
