/*
 * Deletes a use case by removing its relations first, then its entry in the model and its
 * registration. Undo restores the entry and the registration before the relations, so they are
 * reattached to a use case that is already in place.
 */
#include "quilma/commands/CmdDelUseCase.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseModule.h"

using namespace DeletionSupport;

CmdDelUseCase::CmdDelUseCase(QLMUseCase* useCase)
{
    SetEntity(useCase);
}

CmdDelUseCase::~CmdDelUseCase() = default;

int CmdDelUseCase::Execute()
{
    auto* useCase = static_cast<QLMUseCase*>(GetEntity());
    m_relations.Delete(useCase, GetUpdateViews() != 0);
    QLMUseCaseModule* model = useCase->GetUseCaseModule();
    // Without a model the index is -1, and undo skips the list step too.
    m_modelIndex = model != nullptr ? TakeOut(model->GetUseCases(), useCase) : -1;
    if (model != nullptr)
        model->ListsEdited();
    Unregister(useCase);
    // Redrawn last, and only when views are to be updated; a batch deletion turns this off.
    if (GetUpdateViews())
        RedrawDiagramsShowing(useCase->GetId());
    return SetExecuted();
}

int CmdDelUseCase::Unexecute()
{
    auto* useCase = static_cast<QLMUseCase*>(GetEntity());
    if (QLMUseCaseModule* model = useCase->GetUseCaseModule())
    {
        PutBack(model->GetUseCases(), m_modelIndex, useCase);
        model->ListsEdited();
    }
    Register(useCase);
    m_relations.Restore(useCase);
    if (GetUpdateViews())
        RedrawDiagramsShowing(useCase->GetId());
    return ClearExecuted();
}
