// The edit commands every diagram kind shares: select all, delete, z-order,
// the undoable alignments, the symbol context commands and navigation.
#include "quilma/diagrams/ui/CGraficView.h"

#include "framework/gdi/CDC.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/WindowDC.h"
#include "quilma/diagrams/CDocSnapshot.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/CmdMoveDocument.h"
#include "quilma/diagrams/ui/IGraficViewHost.h"
#include "quilma/graphics/CBoxaText.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMModuleDiagram.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/resources/QuilmaCommands.h"

namespace
{
// The operation and mode of each alignment command.
struct Alignment
{
    UINT id;
    int operation; // 0 align, 1 centre, 2 distribute
    // What a mode means depends on the operation: mode 1 is top for align, centre for centre and
    // horizontal for distribute.
    int mode;
    size_t needed;
};
// The last number is the fewest selected symbols the command is enabled for: two can be lined up,
// but spacing them evenly needs a third between the outer ones.
constexpr Alignment kAlignments[] = {
    {ID_ALIGN_LEFT, 0, 4, 2},   {ID_ALIGN_RIGHT, 0, 2, 2},   {ID_ALIGN_TOP, 0, 1, 2},
    {ID_ALIGN_BOTTOM, 0, 3, 2}, {ID_ALIGN_CENTER, 1, 1, 2},  {ID_ALIGN_MIDDLE, 1, 2, 2},
    {ID_DISTRIBUTE_HORIZONTALLY, 2, 1, 3}, {ID_DISTRIBUTE_VERTICALLY, 2, 2, 3},
};

// Returns nullptr for an id outside the table; both callers test for it.
const Alignment* FindAlignment(UINT id)
{
    for (const Alignment& alignment : kAlignments)
        if (alignment.id == id)
            return &alignment;
    return nullptr;
}
} // namespace

void CGraficView::OnSelectAll()
{
    if (CGraficDoc* doc = GetGraficDoc())
    {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        doc->SelectAll(this, &dc);
    }
}

void CGraficView::OnUpdateSelectAll(CCmdUI* pCmdUI)
{
    CGraficDoc* doc = GetGraficDoc();
    pCmdUI->Enable(doc != nullptr && !doc->GetObjectArray().empty());
}

void CGraficView::OnUpdateNeedsSelection(CCmdUI* pCmdUI)
{
    CGraficDoc* doc = GetGraficDoc();
    pCmdUI->Enable(doc != nullptr && !doc->GetSelectionList().empty());
}

void CGraficView::OnEditDelete()
{
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr)
        return;
    if (doc->IsReadOnly())
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
        // Read only does not block deletion in a diagram whose element the project counts as a
        // library collector; without a project there is no such exception and the command is
        // refused.
        if (project == nullptr || !project->IsLibraryCollectorId(doc->GetElementId()))
        {
            Message("Read only diagram");
            return;
        }
    }
    if (doc->GetSelectionList().empty())
        return;
    CObiectGrafic* first = doc->GetSelectionList().front();
    // While the first selected symbol is being edited, Delete belongs to its text. The return
    // comes for a symbol of another class too, so the selection is not deleted during an edit.
    if (first->IsEditing())
    {
        if (auto* box = dynamic_cast<CBoxaText*>(first))
            box->ClearEditSelection();
        return;
    }
    CClientDC dc(this);
    OnPrepareDC(&dc);
    doc->DeleteSelection(this, &dc);
}

void CGraficView::OnBackToFront()
{
    if (CGraficDoc* doc = GetGraficDoc())
    {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        doc->BringSelectionToFront(this, &dc);
    }
}

void CGraficView::OnFrontToBack()
{
    if (CGraficDoc* doc = GetGraficDoc())
    {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        doc->SendSelectionToBack(this, &dc);
    }
}

void CGraficView::OnAlignCommand(UINT nID)
{
    if (const Alignment* alignment = FindAlignment(nID))
        AlignedChange(alignment->operation, alignment->mode);
}

void CGraficView::OnUpdateAlignCommand(CCmdUI* pCmdUI)
{
    CGraficDoc* doc = GetGraficDoc();
    const Alignment* alignment = FindAlignment(pCmdUI->m_nID);
    pCmdUI->Enable(doc != nullptr && alignment != nullptr && doc->GetSelectionList().size() >= alignment->needed);
}

// Makes the change first and turns it into a command afterwards: the two snapshots hold the
// document before and after, and the command carries both, so it needs to know nothing of which
// alignment was used.
void CGraficView::AlignedChange(int operation, int mode)
{
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr)
        return;
    CDocSnapshot* before = doc->TakeSnapshot();
    {
        // The block ends the client DC's life before the second snapshot is taken and the command
        // runs.
        CClientDC dc(this);
        OnPrepareDC(&dc);
        if (operation == 0)
            doc->AlignSelection(this, &dc, mode);
        else if (operation == 1)
            doc->CenterSelection(this, &dc, mode);
        else
            doc->DistributeSelection(this, &dc, mode);
    }
    CDocSnapshot* after = doc->TakeSnapshot();
    auto* command = new CmdMoveDocument(doc, this, before, after);
    IDiagramShell* shell = GetDiagramShell();
    // On success the command is left to the shell; with no shell, or when the shell turns it down,
    // it is still ours and is freed here.
    if (shell == nullptr || !shell->ExecuteCommand(command))
        GarbageCollector::GetInstance()->Free(command);
}

void CGraficView::OnSymbolProperties()
{
    if (CObiectGrafic* object = ObjectAtLastPoint())
        object->ShowProperties();
}

void CGraficView::OnTextFont()
{
    if (auto* box = dynamic_cast<CBoxaText*>(ObjectAtLastPoint()))
        box->ChooseFont();
}

// Back follows the window order, not a list of visited diagrams: GW_HWNDNEXT is the window just
// below this frame, which is shown and raised.
void CGraficView::OnNavigateBack()
{
    CFrameWnd* frame = GetParentFrame();
    CWnd* next = frame != nullptr ? frame->GetWindow(GW_HWNDNEXT) : nullptr;
    if (next == nullptr)
        return;
    next->ShowWindow(SW_SHOW);
    next->BringWindowToTop();
}

void CGraficView::OnUpdateNavigateBack(CCmdUI* pCmdUI)
{
    CFrameWnd* frame = GetParentFrame();
    pCmdUI->Enable(frame != nullptr && frame->GetWindow(GW_HWNDNEXT) != nullptr);
}

void CGraficView::OnEditCopy()
{
    CopySelection();
}

void CGraficView::GoToParentDiagram()
{
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr)
        return;
    QLMKERNELID parent = doc->GetParentElementId();
    // A diagram opened from a symbol names the diagram it was opened from (a
    // module diagram, or the class diagram of a class's state diagram); that
    // diagram shows the module owning it.
    QLMKernelInterface* kernel = GetKernelInterface();
    // Any missing link, or a parent id of 0, leaves the entity null; both casts below then give
    // null and parent keeps its value.
    QLMProjectEntity* entity = kernel != nullptr && kernel->GetProject() != nullptr && parent != 0
                                   ? kernel->GetEntity(parent)
                                   : nullptr;
    const bool standsForADiagram =
        dynamic_cast<QLMModuleDiagram*>(entity) != nullptr || dynamic_cast<QLMClassDiagram*>(entity) != nullptr;
    if (standsForADiagram && entity->GetOwner() != nullptr)
        parent = entity->GetOwner()->GetId();
    IDiagramShell* shell = GetDiagramShell();
    // A diagram already open is brought forward; the disk file is looked up just when no view
    // shows it, so the same diagram is not opened twice.
    if (IGraficView* view = shell != nullptr ? shell->FindDiagramView(parent) : nullptr)
    {
        view->ActivateFrame();
        return;
    }
    const CString file = shell != nullptr ? shell->GetDiskFileName(parent) : CString();
    IGraficViewHost* host = GetGraficViewHost();
    if (!file.IsEmpty() && host != nullptr && host->OpenModuleDiagram(file))
        return;
    if (file.IsEmpty())
        Message("Nu este gasita diagrama de module");
}

void CGraficView::HideObjectAtLastPoint()
{
    CObiectGrafic* symbol = ObjectAtLastPoint();
    if (symbol == nullptr)
        return;
    symbol->Show(FALSE, TRUE);
    if (CGraficDoc* doc = GetGraficDoc())
        doc->SetModifiedFlag(TRUE);
    // No erase is asked for, since painting fills the background itself. UpdateWindow then paints
    // at once rather than when the message queue next runs empty.
    Invalidate(FALSE);
    CWnd::UpdateWindow();
}

bool CGraficView::LabelUseCaseItem(CMenu* popup)
{
    // "Go to" without a module or when the module has its use-case module.
    CGraficDoc* doc = GetGraficDoc();
    QLMKernelInterface* kernel = GetKernelInterface();
    // The cast of a null entity gives null, so a missing kernel, project or document counts the
    // same as an element that is not a module: the item reads "Go to".
    auto* module = dynamic_cast<QLMModule*>(kernel != nullptr && kernel->GetProject() != nullptr && doc != nullptr
                                                ? kernel->GetEntity(doc->GetElementId())
                                                : nullptr);
    const bool goTo = module == nullptr || module->GetUseCaseModule() != nullptr;
    // Items are changed by position and keep their command id, so only the text differs. The
    // result tells the caller which of the two texts applies.
    for (UINT i = 0; i < popup->GetMenuItemCount(); ++i)
        if (popup->GetMenuItemID(int(i)) == ID_GO_TO_USECASE_DIAGRAM)
            popup->ModifyMenu(i, MF_BYPOSITION | MF_STRING, ID_GO_TO_USECASE_DIAGRAM,
                              goTo ? "Go to Use Case diagram" : "Create Use Case diagram");
    return goTo;
}
