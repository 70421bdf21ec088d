/*
 * Selects the entity of the symbol at the last point in the project tree: it climbs the owners,
 * collects a signature for each, switches the shell to page 0 and hands the kernel the path.
 */
#include "quilma/diagrams/ui/CGraficView.h"

#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

void CGraficView::OnSelectInBrowser()
{
    CObiectGrafic* symbol = ObjectAtLastPoint();
    QLMKernelInterface* kernel = GetKernelInterface();
    if (symbol == nullptr || kernel == nullptr || kernel->GetProject() == nullptr)
        return;
    QLMProjectEntity* entity = kernel->GetEntity(symbol->GetEntityId());
    // The texts the tree shows, the element's first, up to the project's.
    CStringArray path;
    // The cap ends the climb even if owner links form a loop.
    constexpr int kMaxDepth = 256;
    for (int depth = 0; entity != nullptr && depth < kMaxDepth; ++depth, entity = entity->GetOwner())
        path.Add(kernel->GetSignature(entity->GetId()));
    if (path.GetSize() == 0)
        return;
    if (IDiagramShell* shell = GetDiagramShell())
        shell->SelectPage(0);
    kernel->SelectTreePath(path);
}
