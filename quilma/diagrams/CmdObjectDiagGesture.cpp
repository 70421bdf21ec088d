/*
 * Joins a model command with the diagram symbols that show its result. Execute runs the model
 * first, then lets the maker build the symbols once; later runs attach those same objects again.
 * Unexecute works backwards: lines off their nodes, symbols out of the document, counters
 * restored, and the model last. MakeLinkMessage prepares such a gesture for a message between two
 * lifelines.
 */
#include "quilma/diagrams/CmdObjectDiagGesture.h"

#include "quilma/commands/CmdNewMessage.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/graphics/CInteractionMessage.h"
#include "quilma/graphics/COMTInteractionInstance.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMObject.h"

#include <utility>

CmdObjectDiagGesture::CmdObjectDiagGesture(CObjectDiagDoc* document, CmdCommand* model, Maker make,
                                           const CString& description)
    : m_document(document), m_model(model), m_make(std::move(make)), m_description(description)
{
    // This command frees its part, not the reclaimer.
    if (model != nullptr)
        GarbageCollector::GetInstance()->Release(model);
    // A model command that failed while it was built fails the whole gesture, so Execute and
    // Unexecute return before they use a null pointer.
    if (document == nullptr || model == nullptr)
        SetError("Internal Error");
    else if (model->HasFailed())
        SetError(model->GetErrorText());
}

namespace
{
// The instance's lifeline: its symbol in the document or that symbol's twin.
COMTInteractionInstance* LifelineOf(CObjectDiagDoc* document, QLMDiagramEntity* instance)
{
    CObiectGrafic* symbol = instance != nullptr ? document->FindSymbolOf(instance->GetId()) : nullptr;
    if (auto* lifeline = dynamic_cast<COMTInteractionInstance*>(symbol))
        return lifeline;
    auto* node = dynamic_cast<CNod*>(symbol);
    return node != nullptr ? dynamic_cast<COMTInteractionInstance*>(node->GetLink()) : nullptr;
}
} // namespace

CmdObjectDiagGesture* CmdObjectDiagGesture::MakeLinkMessage(CObjectDiagDoc* document, QLMInstanceLink* link,
                                                           QLMObject* receiver, QLMMethod* operation)
{
    if (document == nullptr || link == nullptr || receiver == nullptr)
        return nullptr;
    // The receiver may be either end of the link, and the sender is the opposite one. On a self
    // link both are the same object, so the message starts and ends on one lifeline.
    QLMDiagramEntity* senderEnd = receiver == link->GetSource() ? link->GetTarget() : link->GetSource();
    if (link->IsSelfLink())
        senderEnd = receiver;
    COMTInteractionInstance* from = LifelineOf(document, senderEnd);
    COMTInteractionInstance* to = LifelineOf(document, receiver);
    if (from == nullptr || to == nullptr)
        return nullptr;
    // The maker keeps the two lifeline pointers until the first Execute, so both symbols must
    // still exist then.
    return new CmdObjectDiagGesture(
        document, new CmdNewMessage(link, receiver, operation),
        [from, to](CObjectDiagDoc& doc, CmdCommand& model, Symbols& symbols) {
            // Smaller y is lower on the diagram: a GetTopMessageY of -100 puts the new line at
            // -120.
            const int y = doc.GetTopMessageY() - 20;
            CInteractionMessage* line = doc.AddInteractionMessage(model.GetEntity()->GetId(), from, to,
                                                                  from->GetCenter().x, y, to->GetCenter().x, y);
            // The line goes first because GetMainSymbol answers the front entry. Its label is
            // listed as well, so that undo and redo move it along with the line.
            symbols.added = {line};
            if (line->GetLabel() != nullptr)
                symbols.added.push_back(line->GetLabel());
            symbols.lines = {line};
        },
        "add message");
}

CmdObjectDiagGesture::~CmdObjectDiagGesture()
{
    if (IsExecuted())
        return;
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    for (auto it = m_symbols.added.rbegin(); it != m_symbols.added.rend(); ++it)
        reclaimer->Free(*it);
}

int CmdObjectDiagGesture::Execute()
{
    // The maker reads the model's entity, so the model runs first; if it fails, no symbol is
    // touched.
    if (HasFailed() || !m_model->Execute())
        return 0;
    if (!m_made)
    {
        // The count and the offset are taken on both sides of the maker, whatever it does to them,
        // so undo and redo set stored values instead of working out a difference.
        m_countBefore = m_document->GetLifelineCount();
        m_offsetBefore = m_document->GetObjectRowOffset();
        m_make(*m_document, *m_model, m_symbols);
        m_countAfter = m_document->GetLifelineCount();
        m_offsetAfter = m_document->GetObjectRowOffset();
        m_made = true;
    }
    else
    {
        for (CObiectGrafic* symbol : m_symbols.added)
            m_document->AddToItsRepresentation(symbol);
        for (CRelatieGrafica* line : m_symbols.lines)
        {
            if (CNod* source = line->GetSource())
                source->AddLine(line);
            // A line from a node to itself is attached once, not twice; Unexecute makes the same
            // test.
            if (CNod* target = line->GetTarget(); target != nullptr && target != line->GetSource())
                target->AddLine(line);
        }
        m_document->SetLifelineCount(m_countAfter);
        m_document->SetObjectRowOffset(m_offsetAfter);
    }
    m_document->SetModifiedFlag(TRUE);
    return SetExecuted();
}

int CmdObjectDiagGesture::Unexecute()
{
    if (HasFailed())
        return 0;
    // Lines leave their nodes before the symbols leave the document, so no node that stays keeps a
    // line that is gone.
    for (auto it = m_symbols.lines.rbegin(); it != m_symbols.lines.rend(); ++it)
    {
        CRelatieGrafica* line = *it;
        if (CNod* target = line->GetTarget(); target != nullptr && target != line->GetSource())
            target->RemoveLine(line);
        if (CNod* source = line->GetSource())
            source->RemoveLine(line);
    }
    for (auto it = m_symbols.added.rbegin(); it != m_symbols.added.rend(); ++it)
        m_document->RemoveFromItsRepresentation(*it);
    m_document->SetLifelineCount(m_countBefore);
    m_document->SetObjectRowOffset(m_offsetBefore);
    m_model->Unexecute();
    m_document->SetModifiedFlag(TRUE);
    return ClearExecuted();
}
