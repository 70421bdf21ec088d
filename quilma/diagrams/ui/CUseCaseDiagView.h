#pragma once
// The use-case-diagram view: the diagram view with the tools that place
// actors and use cases and draw the four relations between them (each
// gesture one undoable step: the model's creation command and the symbols),
// the empty diagram's context menu, the way back to the module's diagram,
// and the commands of the use-case and communication popups: the object
// diagram of a use case's scenario, a new scenario, and the interface
// object of a communication.
//
// Tool codes: 25 actor, 30 use case, 10 actor inheritance, 31 include,
// 32 extends, 33 communicates.

#include "quilma/diagrams/ui/CGraficView.h"

class CNod;
class CUseCaseDiagDoc;
class QLMUseCaseModule;

class CUseCaseDiagView : public CGraficView
{
    DECLARE_DYNCREATE(CUseCaseDiagView)
public:
    CUseCaseDiagView();
    ~CUseCaseDiagView() override;

    // The document, which must be a use-case diagram.
    CUseCaseDiagDoc* GetUseCaseDiagDoc() const;

    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void ShowEmptyDiagramMenu(CPoint clientPoint) override;

    // ---- commands
    void OnGoToParent();
    void OnGoToObjectDiagram();
    void OnNewScenario();
    void OnGoToInterfaceObject();
    void OnNewInterfaceObject();
    // The popup commands are offered only where they can act: a use case
    // with a scenario, a communication with an interface object, one whose
    // use case has a scenario.
    void OnUpdateGoToObjectDiagram(CCmdUI* pCmdUI);
    void OnUpdateGoToInterfaceObject(CCmdUI* pCmdUI);
    void OnUpdateNewInterfaceObject(CCmdUI* pCmdUI);
    // Extension points and actor interfaces have no behaviour here.
    void OnUpdateDisabled(CCmdUI* pCmdUI);

protected:
    void CreateAtRelease(CPoint logical) override;
    // The symbol of the kind drawn last (on top) under the point; null: none.
    CNod* SymbolAt(CPoint logical, CRuntimeClass* kind);
    // The use-case module the diagram shows; null when it is gone.
    QLMUseCaseModule* GetShownModule();
    // Hands the gesture on and selects its main symbol.
    void RunGesture(class CmdUseCaseDiagGesture* gesture);

    DECLARE_MESSAGE_MAP()
};
