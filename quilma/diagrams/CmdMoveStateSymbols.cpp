#include "quilma/diagrams/CmdMoveStateSymbols.h"

#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/CStateDiagPicture.h"

#include <utility>

CmdMoveStateSymbols::CmdMoveStateSymbols(CGraficDoc* document, std::unique_ptr<CStateDiagPicture> before,
                                         std::unique_ptr<CStateDiagPicture> after)
    : m_document(document), m_before(std::move(before)), m_after(std::move(after))
{
    if (m_document == nullptr || m_before == nullptr || m_after == nullptr)
        SetError("Internal Error");
}

CmdMoveStateSymbols::~CmdMoveStateSymbols() = default;

void CmdMoveStateSymbols::Restore(const CStateDiagPicture& picture)
{
    picture.RestoreInto(*m_document);
    m_document->SetModifiedFlag(TRUE);
    if (auto* states = dynamic_cast<CStateDiagDoc*>(m_document))
        states->ShowRestored();
    else
        m_document->UpdateAllViews(LPARAM(1));
}

int CmdMoveStateSymbols::Execute()
{
    if (HasFailed())
        return 0;
    // The first run finds the drag made; later runs are redos.
    if (m_ran)
        Restore(*m_after);
    m_ran = true;
    return SetExecuted();
}

int CmdMoveStateSymbols::Unexecute()
{
    if (HasFailed())
        return 0;
    // Redo gives back the chart as it stands now, with what the refreshes
    // after the drag made of it (a label that took a longer text).
    m_after->Retake(*m_document);
    Restore(*m_before);
    return ClearExecuted();
}
