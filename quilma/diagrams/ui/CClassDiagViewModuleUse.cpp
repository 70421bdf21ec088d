// A module use implied by class relations, shown on the module diagram of its
// composed module.
#include "quilma/diagrams/ui/CClassDiagView.h"

#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/diagrams/ui/CModuleDiagView.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"

// Goes from the use to its owning module, and from there to that module's open diagram view. Each
// missing link ends the method quietly. After that, either the existing line is switched to
// implied or a new one is built between the two module symbols.
void CClassDiagView::ShowModuleUseOnDiagram(QLMKERNELID useId)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || kernel->GetProject() == nullptr)
        return;
    QLMProjectEntity* use = kernel->GetEntity(useId);
    auto* owner = dynamic_cast<QLMModule*>(use != nullptr ? use->GetOwner() : nullptr);
    IDiagramShell* shell = GetDiagramShell();
    if (owner == nullptr || shell == nullptr)
        return;
    // The composed module's diagram may simply be closed: it takes the use
    // from the model when it opens.
    auto* view = dynamic_cast<CModuleDiagView*>(shell->FindDiagramView(owner->GetId()));
    CGraficDoc* doc = view != nullptr ? view->GetGraficDoc() : nullptr;
    if (doc == nullptr)
        return;
    CObiectGrafic* shown = doc->FindSymbolOf(useId);
    if (auto* line = dynamic_cast<COMTUse*>(shown))
    {
        // A line that is already implied returns early, so the document is not marked modified
        // without a change.
        if (line->IsImplied())
            return;
        line->SetImplied(TRUE);
        doc->SetModifiedFlag(TRUE);
        view->Invalidate(FALSE);
        return;
    }
    // The use is already shown by a symbol that is not a COMTUse, so no second one is added.
    if (shown != nullptr)
        return;
    auto* source = dynamic_cast<CNod*>(doc->FindSymbolOf(kernel->GetRelationSource(useId)));
    auto* target = dynamic_cast<CNod*>(doc->FindSymbolOf(kernel->GetRelationTarget(useId)));
    if (source == nullptr || target == nullptr)
        return;
    auto* line = new COMTUse(source, target, FALSE);
    line->SetImplied(TRUE);
    line->SetEntityId(useId);
    source->AddLine(line);
    // When a module uses itself, both ends are the same node, and the line must be registered
    // there only once.
    if (target != source)
        target->AddLine(line);
    doc->AddObject(line);
    line->CreateDecorations();
    if (line->GetLabel() != nullptr)
        doc->AddObject(line->GetLabel());
    // Routing comes after the line has joined the document's objects and both nodes, and before
    // the views are updated, so they draw the final route.
    RouteApart(doc->GetObjectArray(), line);
    doc->SetModifiedFlag(TRUE);
    doc->UpdateAllViews(1);
}
