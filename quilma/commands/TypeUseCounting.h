#pragma once
// The type uses a creation counts for the entity it links in (a member's
// type and parameters, a new class's default constructor), as a loaded
// model counts them, so that deleting the entity later withdraws what was
// counted. The first run counts through the model (which may make a module
// use); undo gives back the module uses and counts of before, redo those the
// first run left: the same use objects, no new identifiers.

#include "quilma/commands/ModuleUseState.h"

#include <functional>

class TypeUseCounting
{
public:
    // Runs count on the first call; afterwards restores what it left.
    void Count(const std::function<void()>& count);
    // The state before the first count (nothing when it never ran).
    void Withdraw() const;

private:
    bool m_counted = false;
    ModuleUseState m_before;
    ModuleUseState m_after;
};
