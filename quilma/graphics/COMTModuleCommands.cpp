// The module symbol's commands: showing and hiding with its use lines, its
// popup menu, opening the module's own diagram, and the deletion that keeps
// an open diagram of the module in step.

#include "quilma/graphics/COMTModule.h"

#include "framework/core/Assert.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMModuleUse.h"

#include <vector>

namespace
{
// The symbol showing the entity in the open diagrams (the symbol's own
// document without a shell).
CObiectGrafic* FindSymbolInOpenDiagrams(QLMKERNELID id, IGraficDoc* own)
{
    // The first open document that shows the entity decides, in the shell's order; with a shell,
    // own is not consulted separately. The result is null when no diagram shows the entity.
    IDiagramShell* shell = GetDiagramShell();
    if (shell == nullptr)
        return own != nullptr ? own->FindSymbolOf(id) : nullptr;
    for (IGraficDoc* document : shell->GetOpenDocuments())
    {
        CObiectGrafic* symbol = document != nullptr ? document->FindSymbolOf(id) : nullptr;
        if (symbol != nullptr)
            return symbol;
    }
    return nullptr;
}
} // namespace

// The use lines follow the symbol whatever the second argument says. A symbol whose entity is no
// QLMModule changes only itself.
void COMTModule::Show(BOOL visible, BOOL)
{
    CNod::Show(visible, FALSE);
    auto* module = dynamic_cast<QLMModule*>(GetEntity());
    if (module == nullptr)
        return;
    // Copied: showing a line can change nothing of the model, but the list
    // is the model's.
    const QLMRelationArray& list = module->GetRelations();
    std::vector<QLMRelation*> relations;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        relations.push_back(list[i]);
    for (QLMRelation* relation : relations)
    {
        auto* use = dynamic_cast<QLMModuleUse*>(relation);
        // Hiding takes the uses in both directions, showing only those that start here. With A
        // using B, showing B leaves that line as it is, and showing A brings it back.
        if (use == nullptr || (visible && use->GetSource() != module))
            continue;
        if (CObiectGrafic* line = FindSymbolInOpenDiagrams(use->GetId(), m_document))
            line->Show(visible, TRUE);
    }
}

void COMTModule::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    if (view == nullptr || dc == nullptr)
        return;
    CPoint point(x, y);
    // The menu wants screen coordinates, so the logical point goes to device units and then from
    // the view to the screen.
    dc->LPtoDP(&point);
    view->ClientToScreen(point);
    view->TrackPopupMenu(m_composed ? 16 : 14, point, {}, {});
}

// OpenOwnDiagram gets the shell's functions for making and opening a class diagram as member
// pointers, and 0 as the diagram entity when the symbol has no document. A null result leaves
// nothing to title.
void COMTModule::OpenClassDiagram()
{
    static const OwnDiagramKind classDiagram{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true,
                                             true};
    IGraficDoc* document =
        OpenOwnDiagram(m_entityId, m_document != nullptr ? m_document->GetDiagramEntity() : 0, classDiagram);
    if (document == nullptr)
        return;
    document->UpdateFrameTitle();
    document->GetDiagramEntity();
}

// Differs from OpenClassDiagram in the shell functions and one flag, and leaves the frame title
// alone.
void COMTModule::OpenModuleDiagram()
{
    static const OwnDiagramKind moduleDiagram{&IDiagramShell::NewModuleDiagram, &IDiagramShell::OpenModuleDiagram,
                                              false, true};
    IGraficDoc* document =
        OpenOwnDiagram(m_entityId, m_document != nullptr ? m_document->GetDiagramEntity() : 0, moduleDiagram);
    if (document != nullptr)
        document->GetDiagramEntity();
}

// Settles the module's open diagram before the symbol's own deletion. A No ends the method before
// anything has changed; after a Yes the view is emptied first and closed only if that worked.
// Without a shell or an entity id no question is asked.
BOOL COMTModule::PrepareToDelete()
{
    IDiagramShell* shell = GetDiagramShell();
    QLMProjectEntity* entity = GetEntity();
    IGraficView* view = shell != nullptr && m_entityId != 0 ? shell->FindDiagramView(m_entityId) : nullptr;
    BOOL emptied = TRUE;
    if (view != nullptr)
    {
        const CString name = entity != nullptr ? entity->GetName() : m_name;
        const CString question = CString(m_composed ? "WARNING! Composed module " : "WARNING! Module ") + name +
                                 (m_composed ? " has module diagram!" : " has class diagram!") +
                                 "\n     Do you want to delete this module?";
        if (!shell->AskYesNo(question))
            return FALSE;
        // Emptying the diagram is recorded in the deletion's macro, so undo
        // gives its symbols back.
        if (!shell->IsRecording())
            AfxAssertFailedLine("Omtob1", __LINE__, "the module is deleted inside a recorded macro");
        emptied = shell->EmptyDiagram(view);
        if (emptied)
        {
            // The diagrams found under a simple module's entity are emptied and closed while its
            // own view is still open.
            if (!m_composed)
            {
                for (IGraficView* child : shell->GetChildDiagramViews(m_entityId))
                {
                    shell->EmptyDiagram(child);
                    shell->CloseDiagram(child);
                }
            }
            shell->CloseDiagram(view);
        }
    }
    // The flag is cleared ahead of CNod::PrepareToDelete and set to TRUE again if that refuses.
    // After a failed emptying the short circuit skips the CNod call.
    if (entity != nullptr)
        entity->SetHasDiagramRepresentation(FALSE);
    if (!emptied || !CNod::PrepareToDelete())
    {
        if (entity != nullptr)
            entity->SetHasDiagramRepresentation(TRUE);
        return FALSE;
    }
    return TRUE;
}
