#pragma once
// The module-diagram view: the diagram view with the tools that create simple
// and composed modules and use relations between two modules (each through an
// undoable command handed to the command manager), the empty diagram's context
// menu, and the commands of the module and use-relation context menus: the
// module's own class or module diagram, the parent diagram, and hiding.
//
// Tool codes: 4 simple module, 5 composed module, 6 use relation.

#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"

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
    // The rubber line of the use tool (never in a document).
    CRelatieGraficaCompusa& GetRubberLine() { return m_rubberLine; }
    // The module symbol drawn last (on top) under the point; null: none.
    COMTModule* ModuleAt(CPoint logical);
    // Draws the rubber line in XOR on a context the view prepared; a second
    // call erases it.
    void XorRubberLine(CDC* pDC);

    void DrawRubberBand(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

    // ---- commands
    void OnToolCommand(UINT nID);
    void OnUpdateToolCommand(CCmdUI* pCmdUI);
    void OnGoToClassDiagram();
    void OnGoToModuleDiagram();
    void OnGoToParent();
    void OnStereotypes();
    // A top-level diagram has no parent to go to.
    void OnUpdateGoToParent(CCmdUI* pCmdUI);
    void OnHide(UINT nID);

protected:
    void CreateAtRelease(CPoint logical);
    void ShowEmptyDiagramMenu(CPoint clientPoint);

    CRelatieGraficaCompusa m_rubberLine;

    DECLARE_MESSAGE_MAP()
};
