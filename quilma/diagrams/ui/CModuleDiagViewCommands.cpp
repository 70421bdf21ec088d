// The module-diagram view's context menus and their commands.
#include "quilma/diagrams/ui/CModuleDiagView.h"

#include "framework/ui/CMenu.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/resources/QuilmaCommands.h"

namespace
{
// The module diagram's popup of the context menus (the fourteenth).
constexpr int kModuleDiagPopup = 13;
} // namespace

void CModuleDiagView::OnRButtonDown(UINT nFlags, CPoint point)
{
    CGraficView::OnRButtonDown(nFlags, point);
    CGraficDoc* doc = GetGraficDoc();
    // The menu is for empty ground, so it stays away while a tool is active (m_tool not 0) or when
    // an object lies under the last point. The null test here also covers ShowEmptyDiagramMenu,
    // which uses the document unchecked.
    if (doc == nullptr || m_tool != 0 || doc->ObjectAt(m_last.x, m_last.y) != nullptr)
        return;
    ShowEmptyDiagramMenu(point);
}

void CModuleDiagView::ShowEmptyDiagramMenu(CPoint clientPoint)
{
    CGraficDoc* doc = GetGraficDoc();
    CMenu menu;
    if (!menu.LoadMenu(IDR_CONTEXT_POPUPS))
        return;
    // The popup belongs to the local menu, which must stay in scope until TrackPopupMenu returns.
    CMenu* popup = menu.GetSubMenu(kModuleDiagPopup);
    if (popup == nullptr)
        return;
    if (doc->GetParentElementId() == 0)
        popup->EnableMenuItem(ID_MODULE_GO_TO_PARENT, MF_BYCOMMAND | MF_GRAYED);
    LabelUseCaseItem(popup);
    CPoint screen = clientPoint;
    // TrackPopupMenu expects screen coordinates, while the mouse handler passes client ones.
    CWnd::ClientToScreen(&screen);
    popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

void CModuleDiagView::OnGoToClassDiagram()
{
    // The cast gives null for empty ground and for symbols other than modules, and the command
    // then does nothing.
    if (auto* module = dynamic_cast<COMTModule*>(ObjectAtLastPoint()))
        module->OpenClassDiagram();
}

void CModuleDiagView::OnGoToModuleDiagram()
{
    if (auto* module = dynamic_cast<COMTModule*>(ObjectAtLastPoint()))
        module->OpenModuleDiagram();
}

void CModuleDiagView::OnGoToParent()
{
    GoToParentDiagram();
}

// The command id is ignored: whichever hide command was chosen, the object at the last point is
// the one hidden.
void CModuleDiagView::OnHide(UINT)
{
    HideObjectAtLastPoint();
}
