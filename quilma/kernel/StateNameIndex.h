#pragma once
// The states of one class's chart by name, and the numbers the default state
// names ("State", "InputState", "OutputState", "HistoryState") carry, so that
// a state lookup or a new default name does not walk the chart. It is built
// from the chart when first asked; the regions tell it of each state (with
// everything inside it) added or removed, the states of each rename.

#include "framework/core/CString.h"

#include <string>
#include <unordered_map>
#include <vector>

class QLMConcreteState;
class QLMState;

class StateNameIndex
{
public:
    // The default-name prefixes, in the order of their indices.
    enum Prefix
    {
        prefixState,
        prefixInitial,
        prefixFinal,
        prefixHistory,
        prefixCount
    };
    static const char* PrefixText(Prefix prefix);

    bool IsBuilt() const { return m_built; }
    // Forgets everything; the next question builds it again.
    void Reset();
    // Indexes every state inside the top state (not the top state itself).
    void Build(QLMConcreteState* top);

    // The state and every state inside it.
    void Added(QLMState* state);
    void Removed(QLMState* state);
    void Renamed(QLMState* state, const CString& oldName, const CString& newName);

    // The states of that name, in the order they were indexed; null when none.
    const std::vector<QLMState*>* Find(const CString& name) const;
    // The prefix and the lowest number from 1 that no indexed state and not
    // the reserved name carry.
    CString NextName(Prefix prefix, const CString& reserved);

private:
    void AddOne(QLMState* state);
    void RemoveOne(QLMState* state);
    void Count(const CString& name, int delta);

    struct Numbers
    {
        std::unordered_map<int, int> used; // number -> how many states carry it
        int lowestFree = 1;               // no number below it is free
    };
    bool m_built = false;
    std::unordered_map<std::string, std::vector<QLMState*>> m_byName;
    Numbers m_numbers[prefixCount];
};
