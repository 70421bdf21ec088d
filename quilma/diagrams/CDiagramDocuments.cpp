/*
 * Carries out the kernel's requests on diagram documents. Most calls pass straight to the document
 * and treat a null one as nothing to do, answering with zero, false, null or an empty string where
 * a result is due. The rest keep the symbol list consistent: a symbol receives its entity id
 * before it is added, and a removed node takes its lines along before it is freed. Two calls take
 * no document and search the open ones instead, stopping at the first that answers.
 */
#include "quilma/diagrams/CDiagramDocuments.h"

#include "framework/core/Assert.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/kernel/GarbageCollector.h"

#include <algorithm>
#include <vector>

void CDiagramDocuments::SetReadOnly(CGraficDoc* document)
{
    if (document != nullptr)
        document->SetReadOnly(TRUE);
}

BOOL CDiagramDocuments::IsModified(CGraficDoc* document)
{
    return document != nullptr ? document->IsModified() : FALSE;
}

CString CDiagramDocuments::GetPathName(CGraficDoc* document)
{
    return document != nullptr ? document->GetPathName() : CString();
}

QLMKERNELID CDiagramDocuments::GetKey(CGraficDoc* document)
{
    return document != nullptr ? document->GetElementId() : 0;
}

void CDiagramDocuments::SetKeys(CGraficDoc* document, QLMKERNELID key, QLMKERNELID parent)
{
    if (document == nullptr)
        return;
    document->SetElementId(key);
    document->SetParentElementId(parent);
}

void CDiagramDocuments::SetLibraryNumber(CGraficDoc* document, WORD number)
{
    if (document == nullptr)
        return;
    // Takes the id by value, changes that copy and returns it. An id of 0 stays 0, since it means
    // that there is no entity. The leading :: is needed because the member function of the same
    // name would hide the global one.
    auto renumber = [number](QLMKERNELID id) {
        if (id != 0)
            ::SetLibraryNumber(id, number);
        return id;
    };
    document->SetElementId(renumber(document->GetElementId()));
    document->SetParentElementId(renumber(document->GetParentElementId()));
    for (CObiectGrafic* object : document->GetObjectArray())
        object->SetEntityId(renumber(object->GetEntityId()));
}

void CDiagramDocuments::SetTitles(CGraficDoc* document, const CString& kindText)
{
    if (document == nullptr)
        return;
    // The title is cleared and the kind code set before UpdateFrameTitle, which therefore works
    // with the new values.
    document->SetTitle("");
    if (!kindText.IsEmpty())
        document->SetKindCode(kindText);
    document->UpdateFrameTitle();
    // Called for its effect, with the result unused: for a class diagram it registers the diagram
    // entity of the module.
    document->GetDiagramEntity();
}

void CDiagramDocuments::AddSymbolAtOrigin(CGraficDoc* document, int kind, QLMKERNELID id)
{
    if (document == nullptr)
        return;
    CObiectGrafic* symbol = nullptr;
    switch (kind)
    {
    case composedModuleSymbol:
    case basicModuleSymbol:
        // Both module kinds share one class; the flag is true for a composed module and false for
        // a basic one.
        symbol = new COMTModule(kind == composedModuleSymbol);
        break;
    case classSymbol:
        symbol = new COMTClass;
        break;
    case templateClassSymbol:
        symbol = new COMTTemplateClass(FALSE);
        break;
    case instantiatedClassSymbol:
        symbol = new COMTInstantiatedClass;
        break;
    default:
        // Returns before the document is touched, so an unknown kind adds nothing and updates no
        // view.
        ASSERT(FALSE); // no symbol of this kind yet
        return;
    }
    symbol->SetEntityId(id);
    document->AddSymbolAtOrigin(symbol);
    document->UpdateAllViews(0);
}

BOOL CDiagramDocuments::RemoveSymbolOf(CGraficDoc* document, QLMKERNELID id)
{
    CObiectGrafic* symbol = document != nullptr ? document->FindSymbolOf(id) : nullptr;
    if (symbol == nullptr)
        return FALSE;
    // Its lines go with it, so that no line keeps a freed end.
    if (auto* node = dynamic_cast<CNod*>(symbol))
    {
        // A local copy, so the loop does not depend on the node's own list while the lines are
        // being freed.
        std::vector<CRelatieGrafica*> lines = node->GetLines();
        std::sort(lines.begin(), lines.end());
        // Duplicates must go, or a line listed twice would be freed twice. unique drops only
        // neighbours, hence the sort: A, B, A becomes A, A, B and then A, B.
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        for (CRelatieGrafica* line : lines)
            document->FreeLine(line);
    }
    // Taken out of the document first, so that the document never holds a pointer to a freed
    // symbol.
    document->RemoveObject(symbol);
    GarbageCollector::GetInstance()->Free(symbol);
    document->UpdateAllViews(0);
    return TRUE;
}

void CDiagramDocuments::BeginPlacementBatch(CGraficDoc* document)
{
    if (document != nullptr)
        document->BeginPlacementBatch();
}

void CDiagramDocuments::EndPlacementBatch(CGraficDoc* document)
{
    if (document != nullptr)
        document->EndPlacementBatch();
}

void CDiagramDocuments::ArrangeDiagram(CGraficDoc* document)
{
    if (document != nullptr)
        document->ArrangeDiagram();
}

CObiectGrafic* CDiagramDocuments::FindUseSymbol(CGraficDoc* document, QLMKERNELID use)
{
    CObiectGrafic* symbol = document != nullptr && use != 0 ? document->FindSymbolOf(use) : nullptr;
    // Null as well when the entity is drawn by something other than a use line.
    return dynamic_cast<COMTUse*>(symbol);
}

BOOL CDiagramDocuments::IsMarkedDeleted(CObiectGrafic* symbol)
{
    // Only lines carry the mark; for any other symbol, and for null, the answer is false.
    auto* line = dynamic_cast<CRelatieGrafica*>(symbol);
    return line != nullptr && line->IsDeletePending();
}

void CDiagramDocuments::ClearDeletedMark(CObiectGrafic* symbol)
{
    if (auto* line = dynamic_cast<CRelatieGrafica*>(symbol))
        line->SetDeletePending(FALSE);
}

void CDiagramDocuments::DeleteShapes(CGraficDoc* document, QLMKERNELID id)
{
    if (document == nullptr || id == 0)
        return;
    // A copy, because the deletion works on the selection. Some of these pointers may be gone
    // afterwards, so they are only looked up in the document and not followed. If A, B and C were
    // selected and B showed the entity, A and C are selected again.
    const std::vector<CObiectGrafic*> kept = document->GetSelectionList();
    document->DeleteSymbolsOf(id);
    std::vector<CObiectGrafic*> present;
    for (CObiectGrafic* object : kept)
        if (document->IndexOf(object) >= 0)
            present.push_back(object);
    document->SetSelection(present);
}

void CDiagramDocuments::InvalidateViews(CGraficDoc* document)
{
    // A redraw (hint 1) does not bring the diagram forward.
    if (document != nullptr)
        document->UpdateAllViews(1);
}

BOOL CDiagramDocuments::DeleteRelationLine(QLMKERNELID relation, QLMKERNELID keptEnd)
{
    CArray<CGraficDoc*, CGraficDoc*> open;
    GetOpenDocuments(open);
    // Stops at the first document that deletes the line, so at most one diagram is changed by a
    // call.
    for (int i = 0; i < int(open.GetSize()); ++i)
        if (open[i] != nullptr && open[i]->DeleteRelationLineOf(relation, keptEnd))
            return TRUE;
    return FALSE;
}

BOOL CDiagramDocuments::GetOpenClassDiagramEntities(QLMKERNELID module, CArray<QLMKERNELID, QLMKERNELID>& ids)
{
    CArray<CGraficDoc*, CGraficDoc*> open;
    GetOpenDocuments(open);
    for (int i = 0; i < int(open.GetSize()); ++i)
    {
        CGraficDoc* diagram = open[i];
        if (dynamic_cast<CClassDiagDoc*>(diagram) == nullptr || diagram->GetElementId() != module)
            continue;
        // The ids are appended without clearing the array first. They follow the drawing order,
        // and symbols without an entity contribute 0.
        for (CObiectGrafic* object : diagram->GetObjectArray())
            ids.Add(object->GetEntityId());
        // True even if the diagram is empty; false means that no class diagram of this module is
        // open, which an empty array alone would not tell.
        return TRUE;
    }
    return FALSE;
}
