#pragma once
// The object-diagram view: the diagram view with the tools that place
// objects and draw links (object representation) and messages (interaction
// representation), the object command of the interaction side, the empty
// diagram's context menus, Go to parent and, in the interaction
// representation, Ctrl+arrows that change the lifeline layout. Each gesture
// is one undoable command (the model's creation and the symbols together).
//
// Tool codes: 21 object, 22 link, 24 message, 26 actor instance (either
// representation).

#include "quilma/diagrams/ui/CGraficView.h"

class CObjectDiagDoc;
class COMTInteractionInstance;
class CNod;

class CObjectDiagView : public CGraficView
{
    DECLARE_DYNCREATE(CObjectDiagView)
public:
    CObjectDiagView();
    ~CObjectDiagView() override;

    // The document, which must be an object diagram.
    CObjectDiagDoc* GetObjectDiagDoc() const;

    // A press on the diagram takes the keyboard focus.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void ShowEmptyDiagramMenu(CPoint clientPoint) override;
    // The drag timer: while the view holds the capture, a mouse move at the
    // pointer, inside the window or not, so the rubber line and the
    // scrolling follow a pointer that stands still.
    void OnTimer(UINT_PTR nIDEvent) override;
    void NudgeUp() override;
    void NudgeLeft() override;
    void NudgeRight() override;
    void NudgeDown() override;

    // ---- commands
    // 31106: an object added at once from the interaction side.
    void OnInteractionObject();
    void OnUpdateInteractionObject(CCmdUI* pCmdUI);
    void OnGoToParent();

protected:
    // The link and object tools belong to the object representation, the
    // message tool to the interaction one.
    BOOL IsToolEnabled(const CreationTool& tool) override;
    void CreateAtRelease(CPoint logical) override;
    // The last link end (an object box, an actor-instance figure or a
    // dialog's control mock-up) in drawing order under the point.
    CNod* LinkEndAt(CPoint logical);
    // The last lifeline in drawing order under the point.
    COMTInteractionInstance* LifelineAt(CPoint logical);

    DECLARE_MESSAGE_MAP()
};
