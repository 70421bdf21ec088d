/*
 * Switches a document between two geometry snapshots. Execute and Unexecute both go through
 * Restore, which applies one snapshot and redraws the views.
 */
#include "quilma/diagrams/CmdMoveDocument.h"

#include "framework/core/Assert.h"
#include "quilma/diagrams/CDocSnapshot.h"
#include "quilma/diagrams/CGraficDoc.h"

CmdMoveDocument::CmdMoveDocument(CGraficDoc* document, IGraficView*, CDocSnapshot* before, CDocSnapshot* after)
    : m_document(document), m_before(before), m_after(after)
{
    ASSERT(m_before != nullptr);
    ASSERT(m_after != nullptr);
    ASSERT(m_document != nullptr);
}

CmdMoveDocument::~CmdMoveDocument()
{
    delete m_before;
    delete m_after;
}

int CmdMoveDocument::Restore(CDocSnapshot* snapshot)
{
    // The constructor's asserts may be compiled out, so null is tested again; the zero makes both
    // callers return before they change the executed state.
    if (m_document == nullptr || snapshot == nullptr)
        return 0;
    m_document->RestoreGeometry(*snapshot);
    m_document->UpdateAllViews(LPARAM(0));
    return 1;
}

int CmdMoveDocument::Execute()
{
    if (!Restore(m_after))
        return 0;
    return SetExecuted();
}

int CmdMoveDocument::Unexecute()
{
    if (!Restore(m_before))
        return 0;
    return ClearExecuted();
}
