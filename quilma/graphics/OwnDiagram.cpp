/*
 * Brings an element's own diagram forward, opens it or makes it, using the member pointers in the
 * kind to vary the open and make steps.
 */
#include "quilma/graphics/OwnDiagram.h"

IGraficDoc* OpenOwnDiagram(QLMKERNELID element, QLMKERNELID parentDiagram, const OwnDiagramKind& kind)
{
    IDiagramShell* shell = GetDiagramShell();
    if (shell == nullptr || element == 0)
        return nullptr;
    // The open view is looked for before the file, so a diagram already on screen is not opened
    // again from disk.
    if (IGraficView* view = shell->FindDiagramView(element))
    {
        if (kind.restore)
            view->ActivateFrame();
        else
            view->ActivateFrameAsIs();
        return nullptr;
    }
    const CString file = shell->GetDiskFileName(element);
    if (!file.IsEmpty())
    {
        (shell->*kind.open)(file);
        return nullptr;
    }
    if (kind.namesOwner)
        shell->SetNextDiagramOwner(element);
    IGraficDoc* document = (shell->*kind.make)();
    if (document == nullptr)
        return nullptr;
    document->SetDiagramEntity(element);
    document->SetParentDiagram(parentDiagram);
    shell->SetDiskFile(element, document);
    return document;
}
