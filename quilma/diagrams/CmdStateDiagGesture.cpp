#include "quilma/diagrams/CmdStateDiagGesture.h"

#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/CStateDiagPicture.h"
#include "quilma/graphics/COMTState.h"
#include "quilma/graphics/COrtogonal.h"
#include "quilma/kernel/GarbageCollector.h"

#include <utility>
#include <vector>

CmdStateDiagGesture::CmdStateDiagGesture(CStateDiagDoc* document, CmdCommand* model, Maker make,
                                         const CString& description)
    : m_document(document), m_model(model), m_make(std::move(make)), m_description(description)
{
    // This command frees its part, not the reclaimer.
    if (model != nullptr)
        GarbageCollector::GetInstance()->Release(model);
    if (document == nullptr || model == nullptr)
        SetError("Internal Error");
    else if (model->HasFailed())
        SetError(model->GetErrorText());
}

CmdStateDiagGesture::CmdStateDiagGesture(CStateDiagDoc* document, std::unique_ptr<CStateDiagPicture> before,
                                         CmdCommand* model)
    : CmdStateDiagGesture(document, model, nullptr, model != nullptr ? model->GetDescription() : CString())
{
    m_before = std::move(before);
    if (model != nullptr && model->HasFailed())
        SetErrorCode(model->GetErrorCode());
}

namespace
{
// The symbols of one picture that the other does not hold: drawing-order
// objects (their regions go with them), then loose regions.
void FreeOnlyIn(const CStateDiagPicture& kept, const CStateDiagPicture& other)
{
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    // A region whose state goes too goes with its state: chosen before
    // anything is freed, while every owner can still be asked.
    std::vector<COrtogonal*> loose;
    for (COrtogonal* region : kept.GetRegions())
    {
        if (other.Holds(region))
            continue;
        auto* state = dynamic_cast<COMTState*>(region->GetOwner());
        if (state == nullptr || other.Holds(state))
            loose.push_back(region);
    }
    const auto& objects = kept.GetObjects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (!other.Holds(*it))
            reclaimer->Free(*it);
    for (COrtogonal* region : loose)
        reclaimer->Free(region);
}
} // namespace

CmdStateDiagGesture::~CmdStateDiagGesture()
{
    // The model's command may still name the symbols: it goes first.
    m_model.reset();
    if (m_before == nullptr || m_after == nullptr)
        return;
    if (IsExecuted())
        FreeOnlyIn(*m_before, *m_after);
    else
        FreeOnlyIn(*m_after, *m_before);
}

int CmdStateDiagGesture::Execute()
{
    if (HasFailed() || !m_model->Execute())
        return 0;
    if (m_after == nullptr)
    {
        if (m_make)
        {
            m_before = std::make_unique<CStateDiagPicture>(*m_document);
            m_main = m_make(*m_document, *m_model);
        }
        m_after = std::make_unique<CStateDiagPicture>(*m_document);
    }
    else
    {
        m_after->RestoreInto(*m_document);
        m_document->ShowRestored();
    }
    m_document->SetModifiedFlag(TRUE);
    return SetExecuted();
}

int CmdStateDiagGesture::Unexecute()
{
    if (HasFailed() || m_before == nullptr)
        return 0;
    // Redo gives back the chart as it stands now, with what the refreshes
    // after the gesture made of it (a label that took a longer text).
    if (m_after != nullptr)
        m_after->Retake(*m_document);
    m_model->Unexecute();
    const std::vector<CObiectGrafic*> selection = m_document->GetSelectionList();
    const BOOL modified = m_document->IsModified();
    m_before->RestoreInto(*m_document);
    if (m_make)
        m_document->SetModifiedFlag(TRUE);
    else
    {
        m_document->SetSelection(selection);
        m_document->SetModifiedFlag(modified);
    }
    m_document->ShowRestored();
    return ClearExecuted();
}
