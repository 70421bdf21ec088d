/*
 * Adds a group of dialog symbols to an object diagram and takes them out again. The first Execute
 * fixes the representation they belong to and stacks them; later runs only add the same objects
 * back.
 */
#include "quilma/diagrams/CmdInsertDialogs.h"

#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/ResourceScriptDialogs.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/kernel/GarbageCollector.h"

#include <utility>

CmdInsertDialogs::CmdInsertDialogs(CObjectDiagDoc* document, std::vector<CDialogObject*> dialogs)
    : m_document(document), m_dialogs(std::move(dialogs))
{
    if (document == nullptr)
        SetError("Internal Error");
}

CmdInsertDialogs::~CmdInsertDialogs()
{
    // While executed the symbols are in the document; an undone or never executed command still
    // holds them and frees them, last one first.
    if (IsExecuted())
        return;
    for (auto it = m_dialogs.rbegin(); it != m_dialogs.rend(); ++it)
        GarbageCollector::GetInstance()->Free(*it);
}

int CmdInsertDialogs::Execute()
{
    if (HasFailed())
        return 0;
    // Read on the first run only, so that a redo still finds the right side after the user has
    // switched representations.
    if (!m_made)
        m_interaction = m_document->IsInteractionDiagram();
    // Into the representation they were first shown in, whichever shows now.
    const bool onShow = (m_document->IsInteractionDiagram() != FALSE) == (m_interaction != FALSE);
    for (CDialogObject* dialog : m_dialogs)
    {
        if (onShow)
            m_document->AddObject(dialog);
        else
            m_document->AddToOtherRepresentation(dialog);
    }
    // Stacking again on a redo would overwrite the positions the dialogs had when they were taken
    // out.
    if (!m_made)
        StackDialogMockups(m_dialogs);
    m_made = true;
    m_document->UpdateAllViews(0);
    return SetExecuted();
}

int CmdInsertDialogs::Unexecute()
{
    if (HasFailed())
        return 0;
    for (auto it = m_dialogs.rbegin(); it != m_dialogs.rend(); ++it)
        m_document->RemoveFromItsRepresentation(*it);
    m_document->SetModifiedFlag(TRUE);
    m_document->UpdateAllViews(0);
    return ClearExecuted();
}
