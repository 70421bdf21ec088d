#pragma once
// The module-diagram view: the diagram view with the tools that create simple
// and composed modules and use relations between two modules (each through an
// undoable command handed to the command manager), the empty diagram's context
// menu, and the commands of the module and use-relation context menus: the
// module's own class or module diagram, the parent diagram, and hiding.
//
// Tool codes: 4 simple module, 5 composed module, 6 use relation.

#include "quilma/diagrams/ui/CGraficView.h"

class CModuleDiagDoc;
class COMTModule;

class CModuleDiagView : public CGraficView
{
    DECLARE_DYNCREATE(CModuleDiagView)
public:
    CModuleDiagView();
    ~CModuleDiagView() override;

    // The document, which must be a module diagram.
    CModuleDiagDoc* GetModuleDiagDoc() const;
    // The module symbol drawn last (on top) under the point; null: none.
    COMTModule* ModuleAt(CPoint logical);

    void OnRButtonDown(UINT nFlags, CPoint point) override;

    // ---- commands
    void OnGoToClassDiagram();
    void OnGoToModuleDiagram();
    void OnGoToParent();
    void OnStereotypes();
    // A top-level diagram has no parent to go to.
    void OnUpdateGoToParent(CCmdUI* pCmdUI);
    void OnHide(UINT nID);

protected:
    void CreateAtRelease(CPoint logical) override;
    void ShowEmptyDiagramMenu(CPoint clientPoint) override;

    DECLARE_MESSAGE_MAP()
};
