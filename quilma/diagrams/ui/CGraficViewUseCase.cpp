// The way from a class or module diagram to its module's use-case diagram.
#include "quilma/diagrams/ui/CGraficView.h"

#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMUseCaseModule.h"

namespace
{
// Resolves the diagram's element to its module. The result is null for a missing document, kernel
// or project, for element id 0, and for an entity that is not a module. A non-null result
// therefore tells callers that the document, kernel and project all exist, and they use them
// without further checks.
QLMModule* ModuleOf(CGraficDoc* doc)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (doc == nullptr || kernel == nullptr || kernel->GetProject() == nullptr || doc->GetElementId() == 0)
        return nullptr;
    return dynamic_cast<QLMModule*>(kernel->GetEntity(doc->GetElementId()));
}
} // namespace

void CGraficView::OnGoToUseCaseDiagram()
{
    CGraficDoc* doc = GetGraficDoc();
    QLMModule* module = ModuleOf(doc);
    IDiagramShell* shell = GetDiagramShell();
    if (module == nullptr || shell == nullptr)
        return;
    // From here the steps run in a fixed order: get or create the module's use-case model, raise
    // an open diagram, open one from disk, and only then start a new one. Asking for a new one
    // earlier could give the same model two diagrams.
    QLMUseCaseModule* model = module->GetUseCaseModule();
    if (model == nullptr)
    {
        // Creating the model changes the project, so a read-only diagram stops here. If the model
        // already exists, this test is not reached and navigation goes on.
        if (doc->IsReadOnly())
            return;
        model = new QLMUseCaseModule("UseCaseModule", "", module);
        module->SetUseCaseModule(model);
        GetKernelInterface()->GetProject()->RegisterEntity(model);
    }
    if (IGraficView* view = shell->FindDiagramView(model->GetId()))
    {
        view->ActivateFrame();
        return;
    }
    const CString file = shell->GetDiskFileName(model->GetId());
    if (!file.IsEmpty())
    {
        shell->OpenUseCaseDiagram(file);
        return;
    }
    IGraficDoc* diagram = shell->NewUseCaseDiagram();
    if (diagram == nullptr)
        return;
    diagram->SetDiagramEntity(model->GetId());
    diagram->SetParentDiagram(module->GetId());
    diagram->UpdateFrameTitle();
    doc->UpdateFrameTitle();
}

void CGraficView::OnUpdateGoToUseCaseDiagram(CCmdUI* pCmdUI)
{
    CGraficDoc* doc = GetGraficDoc();
    QLMModule* module = ModuleOf(doc);
    // Mirrors the handler's conditions: a read-only diagram can follow an existing model but
    // cannot cause one to be made. The null test on module must come first, because it also covers
    // doc.
    pCmdUI->Enable(module != nullptr && (module->GetUseCaseModule() != nullptr || !doc->IsReadOnly()));
}
