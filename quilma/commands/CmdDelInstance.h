#pragma once
// Takes an object (any instance) out of its scenario and the registry, with
// its links and their messages (one link deletion each, run inside this
// command); a dialog object goes with its controls (one object deletion
// each, first), a control leaves its dialog's list. Undo puts everything
// back at its place under the same identifiers.

#include "quilma/commands/CmdDelInstanceLink.h"
#include "quilma/commands/CmdDelete.h"

#include <memory>
#include <vector>

class QLMInstance;
class QLMUseCaseCommunicates;

class CmdDelInstance : public CmdDelete
{
public:
    explicit CmdDelInstance(QLMInstance* instance);
    ~CmdDelInstance() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete object"; }

private:
    int m_scenarioIndex = -1;
    // Made on the first run from the links the instance has then; a redo
    // runs the same ones.
    std::vector<std::unique_ptr<CmdDelInstanceLink>> m_links;
    // A dialog's controls, made on the first run like the links.
    std::vector<std::unique_ptr<CmdDelInstance>> m_controls;
    bool m_linksMade = false;
    // A control's place in its dialog's list (-1: none).
    int m_dialogIndex = -1;
    // The communications whose object it was, which lose it until undo.
    std::vector<QLMUseCaseCommunicates*> m_communications;
};
