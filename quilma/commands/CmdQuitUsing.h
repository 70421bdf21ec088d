#pragma once
// Takes back one counted use of a server module by a client module. The
// construction already takes the use back (the model goes on from the
// lowered count at once); the first Execute only confirms it, a later one
// (redo) sets the count that first run left. Undo gives the count back.

#include "quilma/commands/CmdCommand.h"
#include "quilma/kernel/QLMKernelId.h"

class QLMModule;

class CmdQuitUsing : public CmdCommand
{
public:
    // The client module keeps a count per server identifier (the key).
    CmdQuitUsing(QLMModule* client, QLMKERNELID server);
    int Execute() override;
    int Unexecute() override;

    int GetSavedCount() const { return m_savedCount; }

private:
    // Looks the count up (a missing key or a count of 0 is an internal
    // error, 0) and lowers it: a count of 1 removes the key. The count
    // before, or 0.
    int TakeBack();
    // The client's count of the server becomes the count (0: no entry).
    void SetCount(int count);

    int m_firstRun = 1;
    QLMKERNELID m_key = 0;
    int m_savedCount = 0;
};
