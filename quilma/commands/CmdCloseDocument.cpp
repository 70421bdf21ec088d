/*
 * Hides and shows a document's frame, and on hiding activates another window only when
 * ShowDocumentFrame reports true.
 */
#include "quilma/commands/CmdCloseDocument.h"

#include "quilma/commands/DeletionSupport.h"

int CmdCloseDocument::Execute()
{
    if (DeletionSupport::ShowDocumentFrame(m_document, FALSE))
        DeletionSupport::ActivateNextWindow();
    return SetExecuted();
}

int CmdCloseDocument::Unexecute()
{
    DeletionSupport::ShowDocumentFrame(m_document, TRUE);
    return ClearExecuted();
}
