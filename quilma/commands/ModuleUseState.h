#pragma once
// The module uses of the whole project (every composed module's use list, each
// use's place in its client's and server's relation lists) and every module's
// use counts, taken before or after a model operation. The model deletes a use
// whose count falls to 0 and makes a new one (a new identifier) when a type is
// used again, so a command that lets go of type uses and takes them again
// gives back the very use objects at their places through this state instead.
#include <utility>
#include <vector>

#include "framework/core/WinTypes.h"

class QLMComposedModule;
class QLMModule;
class QLMModuleUse;

class ModuleUseState
{
public:
    // The state of the current project (empty without one).
    static ModuleUseState Capture();

    // Puts back the uses of this state that left their lists (same objects,
    // same identifiers, old places), without touching the counts: an
    // operation run afterwards finds them instead of making new ones.
    void PutBackMissing() const;
    // Makes the project's uses and counts exactly this state: missing uses go
    // back, uses not in it leave their lists (they stay with the reclaimer).
    void Restore() const;

private:
    struct Use
    {
        QLMModuleUse* use = nullptr;
        int clientIndex = -1;
        int serverIndex = -1;
    };
    struct Owner
    {
        QLMComposedModule* module = nullptr;
        std::vector<Use> uses;
    };
    struct Counts
    {
        QLMModule* module = nullptr;
        std::vector<std::pair<DWORD, DWORD>> counts;
    };
    void CaptureModule(QLMModule* module);

    std::vector<Owner> m_owners;
    std::vector<Counts> m_counts;
};
