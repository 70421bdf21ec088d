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
class QLMProjectEntity;

class ModuleUseState
{
public:
    // The state of the current project (empty without one).
    static ModuleUseState Capture();
    // Only the uses whose client is one of the modules above the entity
    // (the uses a release of the entity's type uses can delete), without
    // counts: enough for PutBackMissing after such a release, and taken
    // without a walk of the whole project.
    static ModuleUseState CaptureUsesAbove(QLMProjectEntity* entity);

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
        int ownerIndex = -1; // in the owner's use list
    };
    struct Owner
    {
        QLMComposedModule* module = nullptr;
        std::vector<Use> uses; // in list order
        QLMModule* client = nullptr; // only this client's uses; null: the whole list
    };
    struct Counts
    {
        QLMModule* module = nullptr;
        std::vector<std::pair<DWORD, DWORD>> counts;
    };
    void CaptureModule(QLMModule* module);
    static Use Saved(QLMModuleUse* use, int ownerIndex);

    std::vector<Owner> m_owners;
    std::vector<Counts> m_counts;
};
