/*
 * Keeps the process-wide pointers through which diagram symbols reach the shell and the use-case
 * model, and supplies default looks and fonts for documents that give none. The setters only store
 * the pointer and delete nothing, so an installed object must stay alive until it is replaced.
 * Setting null uninstalls it: GetDiagramShell then answers null, while GetUseCaseModel falls back
 * to its own static model.
 */
#include "quilma/graphics/GraphicsPorts.h"

#include "quilma/graphics/KernelUseCaseModel.h"

#include "quilma/kernel/CGraphicalInfo.h"

namespace
{
IDiagramShell* g_shell = nullptr;
IUseCaseModel* g_useCaseModel = nullptr;
} // namespace

IUseCaseModel* GetUseCaseModel()
{
    static KernelUseCaseModel model;
    return g_useCaseModel != nullptr ? g_useCaseModel : &model;
}

void SetUseCaseModel(IUseCaseModel* model)
{
    g_useCaseModel = model;
}

UseCaseDiagramLook LookOfUseCaseDiagram(IGraficDoc* document)
{
    UseCaseDiagramLook look;
    if (document == nullptr || !document->GetUseCaseDiagramLook(look))
    {
        // The document may have filled part of the look before answering FALSE, so everything is
        // reset; the fonts follow because the struct leaves them zeroed.
        look = UseCaseDiagramLook();
        look.useCaseFont = MakeRecordFont(-12);
        look.actorFont = MakeRecordFont(-12);
    }
    return look;
}

IDiagramShell* GetDiagramShell()
{
    return g_shell;
}

void SetDiagramShell(IDiagramShell* shell)
{
    g_shell = shell;
}

LOGFONT IGraficDoc::GetStateFont()
{
    return MakeRecordFont(-12);
}

LOGFONT IGraficDoc::GetStateInfoFont()
{
    return MakeRecordFont(-10);
}

LOGFONT IGraficDoc::GetTransitionFont()
{
    return MakeRecordFont(-10);
}

LOGFONT IGraficDoc::GetRelationLabelFont()
{
    return MakeRecordFont(-10);
}

LOGFONT IGraficDoc::GetDerivationLabelFont()
{
    return MakeRecordFont(-10);
}

const std::vector<CObiectGrafic*>& IGraficDoc::GetObjectArray() const
{
    // Static because a reference is returned: a local vector would be destroyed before the caller
    // could read it.
    static const std::vector<CObiectGrafic*> none;
    return none;
}

ObjectDiagramLook LookOfObjectDiagram(IGraficDoc* document, BOOL interaction)
{
    ObjectDiagramLook look;
    if (document == nullptr || !document->GetObjectDiagramLook(interaction, look))
    {
        look = ObjectDiagramLook();
        look.objectFont = MakeRecordFont(-12);
        look.classFont = MakeRecordFont(-12);
        look.messageFont = MakeRecordFont(-10);
        look.actorFont = MakeRecordFont(-10);
    }
    return look;
}
