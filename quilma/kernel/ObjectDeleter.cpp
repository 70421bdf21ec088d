/*
 * Keeps the uses between modules in step with the deletion of types and relations. For a relation,
 * or a user and a type, it takes the owning modules, lets GetCommonOwner bring them to the pair to
 * compare, and releases one reference of the client module to the server module. Only when that
 * release returns true does RemoveUseOf take away the use itself, with its shapes or its project
 * entry. The diagram found last is held in m_document, which the shape deletion and the redraw
 * rely on.
 */
#include "quilma/kernel/ObjectDeleter.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/kernel/QLMTypeRelation.h"

namespace
{
IKernelDocuments* Documents()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetDocuments() : nullptr;
}

bool IsModule(QLMProjectEntity* entity)
{
    return entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMModule));
}
} // namespace

CObiectGrafic* ObjectDeleter::FindModuleView(QLMKERNELID composedModule, QLMKERNELID use)
{
    // Reset first, so a failed lookup cannot leave the diagram of an earlier call for DeleteShapes
    // to work on. It stays set when the diagram exists but holds no symbol for the use.
    m_document = nullptr;
    IKernelDocuments* documents = Documents();
    if (documents == nullptr)
        return nullptr;
    m_document = documents->FindModuleDiagram(composedModule);
    if (m_document == nullptr)
        return nullptr;
    return documents->FindUseSymbol(m_document, use);
}

void ObjectDeleter::DeleteShapes(QLMKERNELID id)
{
    IKernelDocuments* documents = Documents();
    if (documents != nullptr && m_document != nullptr)
        documents->DeleteShapes(m_document, id);
}

void ObjectDeleter::RemoveTypeRelations(QLMKERNELID id)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProjectEntity* entity = kernel != nullptr ? kernel->GetEntity(id) : nullptr;
    if (entity == nullptr)
        return;
    // The id may name a relation itself or a type; for a type, each of its relations is released
    // in turn.
    ReleaseRelationUse(entity);
    if (!entity->IsKindOf(RUNTIME_CLASS(QLMType)))
        return;
    // A copy: releasing may detach relations from the list.
    QLMRelationArray relations;
    relations.Copy(static_cast<QLMType*>(entity)->GetRelations());
    for (int i = 0; i < int(relations.GetSize()); ++i)
        ReleaseRelationUse(relations[i]);
}

void ObjectDeleter::ReleaseRelationUse(QLMProjectEntity* entity)
{
    if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMTypeRelation)))
        return;
    auto* relation = static_cast<QLMTypeRelation*>(entity);
    int handled = 0;
    // A relation can be reached from both of its end types, or by its own id as well. Noting the
    // id before anything else makes this object release its reference at most once, even if a test
    // below returns early.
    if (m_handled.Lookup(relation->GetId(), handled))
        return;
    m_handled.SetAt(relation->GetId(), 1);
    QLMProjectEntity* client = relation->GetSource() != nullptr ? relation->GetSource()->GetOwner() : nullptr;
    QLMProjectEntity* server = relation->GetTarget() != nullptr ? relation->GetTarget()->GetOwner() : nullptr;
    if (!IsModule(client) || !IsModule(server))
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "both ends in modules");
        return;
    }
    if (client == server)
        return;
    // This call may change both pointers, so equality and kind are tested again on what it leaves.
    GetCommonOwner(client, server);
    if (client == server || !IsModule(client) || !IsModule(server))
        return;
    auto* clientModule = static_cast<QLMModule*>(client);
    auto* serverModule = static_cast<QLMModule*>(server);
    if (!clientModule->ReleaseReference(serverModule->GetId()))
        return;
    RemoveUseOf(clientModule, serverModule);
}

// Unlike ReleaseRelationUse, this keeps no record of what was handled: each call releases one more
// reference, so call it once per use that goes away. Ends outside modules are passed over without
// an assertion.
void ObjectDeleter::RemoveModuleUse(QLMProjectEntity* user, QLMProjectEntity* type)
{
    QLMProjectEntity* userSide = user != nullptr ? user->GetOwner() : nullptr;
    QLMProjectEntity* typeSide = type != nullptr ? type->GetOwner() : nullptr;
    if (userSide == nullptr || typeSide == nullptr || userSide == typeSide)
        return;
    GetCommonOwner(userSide, typeSide);
    if (userSide == nullptr || typeSide == nullptr || userSide == typeSide)
        return;
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    // Compared after GetCommonOwner, so it is the resulting type side that counts; a type there
    // releases no reference.
    if (project != nullptr && typeSide == project->GetGarbageModule())
        return;
    if (!IsModule(userSide) || !IsModule(typeSide))
        return;
    auto* client = static_cast<QLMModule*>(userSide);
    auto* server = static_cast<QLMModule*>(typeSide);
    if (!client->ReleaseReference(server->GetId()))
        return;
    RemoveUseOf(client, server);
}

void ObjectDeleter::RemoveUseOf(QLMModule* client, QLMModule* server)
{
    QLMRelation* use = client->FindUseOf(server);
    if (use == nullptr)
        return;
    QLMProjectEntity* composed = client->GetOwner();
    // Taken now because the use may no longer exist after RemoveModuleUseTo, while its id is still
    // needed for the shapes or the project entry.
    const QLMKERNELID useId = use->GetId();
    // Also sets m_document, which DeleteShapes and the redraw at the end depend on, so it must
    // come before both.
    CObiectGrafic* symbol = FindModuleView(composed != nullptr ? composed->GetId() : 0, useId);
    IKernelDocuments* documents = Documents();
    if (symbol != nullptr && documents != nullptr && documents->IsMarkedDeleted(symbol))
    {
        // The use is part of the deletion in progress, which removes it.
        documents->ClearDeletedMark(symbol);
    }
    else
    {
        client->RemoveModuleUseTo(server);
        if (symbol != nullptr)
            DeleteShapes(useId);
        else
        {
            // No diagram shows the use: it leaves the project (and the browser).
            QLMKernelInterface* kernel = GetKernelInterface();
            if (kernel != nullptr && kernel->GetProject() != nullptr && useId != 0)
            {
                kernel->GetProject()->UnregisterEntity(useId);
            }
        }
    }
    // Reached in every case above, also when the diagram showed no symbol for the use.
    if (documents != nullptr && m_document != nullptr)
        documents->InvalidateViews(m_document);
}

void ObjectDeleter::ShowPendingMessage(QLMProject* project)
{
    if (project == nullptr || project->GetPendingMessage().IsEmpty())
        return;
    QLMKernelInterface* kernel = GetKernelInterface();
    if (IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr)
        application->ShowStopMessage(project->GetPendingMessage());
    // Cleared even when there was no application to show it, so a later call does not bring up the
    // same message again.
    project->SetPendingMessage(CString());
}
