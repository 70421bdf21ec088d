#pragma once
// Gives a module new lists of requested header files (those its generated
// header includes with angle brackets and with quotes); undo gives the
// previous lists back.

#include "framework/core/CArray.h"
#include "quilma/commands/CmdCommand.h"

class QLMModule;

class CmdChgRequestedFiles : public CmdCommand
{
public:
    // The module's lists as they are now are the ones undo gives back.
    CmdChgRequestedFiles(QLMModule* module, const CStringArray& angleBracket, const CStringArray& quoted);

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    QLMModule* m_module;
    CStringArray m_oldAngleBracket;
    CStringArray m_oldQuoted;
    CStringArray m_newAngleBracket;
    CStringArray m_newQuoted;
};
