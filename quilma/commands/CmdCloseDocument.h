#pragma once
// Hides the window of a diagram whose module is being deleted; undo shows
// it again. The document stays open throughout.

#include "quilma/commands/CmdDelete.h"

class CDocument;

class CmdCloseDocument : public CmdDelete
{
public:
    explicit CmdCloseDocument(CDocument* document) : m_document(document) {}
    int Execute() override;
    int Unexecute() override;

private:
    CDocument* m_document;
};
