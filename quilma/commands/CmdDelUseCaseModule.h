#pragma once
// Takes a module's use-case model away in one step: its relations, actors
// and use cases each go by their own deletion (run inside this command, so
// the actor instances of the scenarios forget their actors), then the model
// leaves its module and the registry. The model is never freed here: it
// stays with this command for Undo, which puts everything back in place
// under the same identifiers.

#include "quilma/commands/CmdDelete.h"

#include <memory>
#include <vector>

class QLMModule;
class QLMUseCaseModule;

class CmdDelUseCaseModule : public CmdDelete
{
public:
    // Refused (an internal error) for a model that no module holds.
    explicit CmdDelUseCaseModule(QLMUseCaseModule* model);
    ~CmdDelUseCaseModule() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete use case model"; }

private:
    // The browser lists the model's elements in their list order again.
    void RebuildTreeItems();

    QLMModule* m_module = nullptr;
    std::vector<std::unique_ptr<CmdCommand>> m_parts;
    bool m_partsMade = false;
};
