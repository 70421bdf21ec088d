#pragma once
// The state-diagram view: the diagram view with the tools that place states
// (normal, initial, final, history), draw transitions and nest a state into
// another, the empty diagram's popup, the state box's regions ("&Ortogonal+",
// "O&rtogonal-"), Go to parent and "Verify state diagram". Each gesture is
// one undoable command (the model's step and the symbols together).
//
// Tool codes: 15 normal, 16 initial, 17 final, 18 history state,
// 19 transition, 20 nest.

#include "quilma/diagrams/ui/CGraficView.h"

class CStateDiagDoc;
class CNod;
class COMTState;
class QLMClass;

class CStateDiagView : public CGraficView
{
    DECLARE_DYNCREATE(CStateDiagView)
public:
    CStateDiagView();
    ~CStateDiagView() override;

    // The document, which must be a state diagram.
    CStateDiagDoc* GetStateDiagDoc() const;

    // A press on the diagram takes the keyboard focus.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void ShowEmptyDiagramMenu(CPoint clientPoint) override;
    // The drag timer: while the view holds the capture and the pointer is
    // outside the window, a mouse move at the pointer.
    void OnTimer(UINT_PTR nIDEvent) override;

    // ---- commands
    void OnAddRegion();
    void OnRemoveRegion();
    void OnGoToParent();
    void OnVerifyStateDiagram();
    void OnUpdateVerifyStateDiagram(CCmdUI* pCmdUI);

protected:
    // The history tool shows where it may go: inside a state other than the top one.
    UINT ToolCursor(const CreationTool& tool) override;
    // Picking the nest tool clears the selection.
    void OnToolPicked() override;
    void StartOwnGesture(CDC* pDC, CPoint logical) override;
    void DragOwnGesture(CDC* pDC, CPoint logical) override;
    void XorOwnGesture(CDC* pDC) override;
    void CreateAtRelease(CPoint logical) override;
    void PlaceState(CPoint logical, int kind, COMTState* container);
    void DrawTransition(CPoint logical);
    void Nest(CPoint logical);
    void XorNestLine(CDC* pDC);
    // The class whose chart the diagram shows (null: none).
    QLMClass* GetShownClass() const;
    // The last node symbol in drawing order whose hit test holds the point.
    CNod* NodeAt(CPoint logical);
    // The last state box whose inner area holds the point.
    COMTState* StateInnerAt(CPoint logical);
    // Whether the symbol shows the class's top state.
    bool ShowsTopState(CObiectGrafic* symbol);

    DECLARE_MESSAGE_MAP()
};
