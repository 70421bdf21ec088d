/*
 * Pairs a model command with the symbols a gesture draws for it. The first Execute runs the model
 * and has the maker fill m_symbols; a redo runs the model and puts the listed objects back.
 * Unexecute reverses this, with the model last.
 */
#include "quilma/diagrams/CmdUseCaseDiagGesture.h"

#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/kernel/GarbageCollector.h"

#include <utility>

CmdUseCaseDiagGesture::CmdUseCaseDiagGesture(CGraficDoc* document, CmdCommand* model, Maker make,
                                             const CString& description)
    : m_document(document), m_model(model), m_make(std::move(make)), m_description(description)
{
    // This command frees its part, not the reclaimer.
    if (model != nullptr)
        GarbageCollector::GetInstance()->Release(model);
    // Any error here makes Execute and Unexecute return early, so neither meets a null document or
    // model.
    if (document == nullptr || model == nullptr)
        SetError("Internal Error");
    else if (model->HasFailed())
        SetError(model->GetErrorText());
}

CmdUseCaseDiagGesture::~CmdUseCaseDiagGesture()
{
    // Once executed, the symbols are in the document and must not be freed here.
    if (IsExecuted())
        return;
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    for (auto it = m_symbols.added.rbegin(); it != m_symbols.added.rend(); ++it)
        reclaimer->Free(*it);
}

int CmdUseCaseDiagGesture::Execute()
{
    if (HasFailed() || !m_model->Execute())
        return 0;
    if (!m_made)
    {
        m_make(*m_document, *m_model, m_symbols);
        m_made = true;
    }
    else
    {
        for (CObiectGrafic* symbol : m_symbols.added)
            m_document->AddObject(symbol);
        // Undo detached the lines from their nodes, so adding the symbols to the document is not
        // enough. A line whose two ends are one node is attached once.
        for (CRelatieGrafica* line : m_symbols.lines)
        {
            if (CNod* source = line->GetSource())
                source->AddLine(line);
            if (CNod* target = line->GetTarget(); target != nullptr && target != line->GetSource())
                target->AddLine(line);
        }
    }
    m_document->SetModifiedFlag(TRUE);
    return SetExecuted();
}

int CmdUseCaseDiagGesture::Unexecute()
{
    if (HasFailed())
        return 0;
    // Detached first, so that nodes staying in the diagram do not keep lines that have been taken
    // out.
    for (auto it = m_symbols.lines.rbegin(); it != m_symbols.lines.rend(); ++it)
    {
        CRelatieGrafica* line = *it;
        if (CNod* target = line->GetTarget(); target != nullptr && target != line->GetSource())
            target->RemoveLine(line);
        if (CNod* source = line->GetSource())
            source->RemoveLine(line);
    }
    for (auto it = m_symbols.added.rbegin(); it != m_symbols.added.rend(); ++it)
        m_document->RemoveObject(*it);
    m_model->Unexecute();
    m_document->SetModifiedFlag(TRUE);
    return ClearExecuted();
}
