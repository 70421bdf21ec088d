/*
 * Brings an element into view for the dialogs and bars. ShowMember and ShowEntity work out which
 * element stands for the one asked for, and both end in ShowSymbol when it has a symbol.
 * ShowSymbol then activates the diagram, selects the symbol and centres on it. Ids that lead to
 * nothing are ignored without a message.
 */
#include "quilma/shell/ShellDialogsApplication.h"

#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CQuilmaApp.h"

#include <cstdlib>

void ShellDialogsApplication::ShowSymbol(QLMKERNELID id)
{
    auto* frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
    if (frame == nullptr || !frame->GetSafeHwnd() || id == 0)
        return;
    auto* view = dynamic_cast<CGraficView*>(frame->FindSymbolView(id));
    // Must follow FindSymbolView: it takes no id and answers for the search just made.
    CObiectGrafic* symbol = frame->GetFoundSymbol();
    CGraficDoc* document = view != nullptr ? view->GetGraficDoc() : nullptr;
    if (document == nullptr || symbol == nullptr)
        return;
    view->ActivateFrame();
    // The old selection is dropped first, so that the symbol ends up as the only one selected.
    document->DeselectAll(view, nullptr);
    document->SetSelection({symbol});
    const CPoint centre = symbol->GetCenter();
    view->CenterOn(centre.x, centre.y);
    view->Invalidate(FALSE);
}

void ShellDialogsApplication::RefreshProperties(CObjectWithProperties* object)
{
    m_app.GetPropertiesObject().Refresh(object);
}

void ShellDialogsApplication::ShowEntity(QLMKERNELID id)
{
    auto* frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProjectEntity* entity =
        id != 0 && kernel != nullptr && kernel->GetProject() != nullptr ? kernel->GetEntity(id) : nullptr;
    if (frame == nullptr || !frame->GetSafeHwnd() || entity == nullptr)
        return;
    // A member has no symbol of its own to look for, so its owner takes its place from here on.
    if (dynamic_cast<QLMMember*>(entity) != nullptr && entity->GetOwner() != nullptr)
        entity = entity->GetOwner();
    if (frame->FindSymbolView(entity->GetId()) != nullptr && frame->GetFoundSymbol() != nullptr)
    {
        ShowSymbol(entity->GetId());
        return;
    }
    CView* view = frame->FindDiagramView(entity->GetId());
    // The entity's own diagram comes first; the owner's is tried only when there is none.
    if (view == nullptr && entity->GetOwner() != nullptr)
        view = frame->FindDiagramView(entity->GetOwner()->GetId());
    if (view == nullptr)
        return;
    // A minimised frame has to be restored, as SW_SHOW would leave it an icon.
    if (CFrameWnd* child = view->GetParentFrame())
        child->ActivateFrame(child->IsIconic() ? SW_RESTORE : SW_SHOW);
}

void ShellDialogsApplication::ShowMember(QLMKERNELID member)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProjectEntity* entity =
        member != 0 && kernel != nullptr && kernel->GetProject() != nullptr ? kernel->GetEntity(member) : nullptr;
    QLMProjectEntity* owner = entity != nullptr ? entity->GetOwner() : nullptr;
    auto* box = owner != nullptr ? dynamic_cast<COMTClass*>(m_app.FindSymbol(owner->GetId())) : nullptr;
    if (box == nullptr)
        return;
    // Set before ShowSymbol, whose final Invalidate repaints the view with the member highlighted.
    box->SetHighlightedMember(member);
    ShowSymbol(owner->GetId());
}
