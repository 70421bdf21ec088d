/*
 * Keeps two tables in step: the states filed under each name, and for each default prefix a count
 * of how many states carry each number. Build fills both from the chart; until it has run, Added,
 * Removed and Renamed do nothing, because Build will pick up the chart as it then stands. Later
 * changes pass their names through Count, and NextName chooses a free number from those counts.
 * The state pointers are borrowed and never deleted here.
 */
#include "quilma/kernel/StateNameIndex.h"

#include "quilma/kernel/QLMConcreteState.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
// The number a name carries after the prefix, written as "%d" writes it; 0
// when it carries none.
int NumberAfter(const CString& name, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    const char* text = name.GetString();
    if (std::strncmp(text, prefix, length) != 0)
        return 0;
    const char* digits = text + length;
    // A leading zero is turned down, so "State07" carries no number: "%d" would write 7 as
    // "State7".
    if (*digits < '1' || *digits > '9')
        return 0;
    long long number = 0;
    for (const char* p = digits; *p != '\0'; ++p)
    {
        // Tested before multiplying: 214748364 may still take a digit, and the check after the
        // loop then turns 2147483648 into 0.
        if (*p < '0' || *p > '9' || number > INT_MAX / 10)
            return 0;
        number = number * 10 + (*p - '0');
    }
    return number <= INT_MAX ? int(number) : 0;
}
} // namespace

const char* StateNameIndex::PrefixText(Prefix prefix)
{
    static const char* const texts[prefixCount] = {"State", "InputState", "OutputState", "HistoryState"};
    return texts[prefix];
}

void StateNameIndex::Reset()
{
    m_built = false;
    m_byName.clear();
    for (Numbers& numbers : m_numbers)
        numbers = Numbers();
}

void StateNameIndex::Build(QLMConcreteState* top)
{
    Reset();
    // Set even for a null top, so an empty chart counts as built and later additions are recorded.
    m_built = true;
    if (top == nullptr)
        return;
    top->ForEachInside(
        [this](QLMState* state) {
            AddOne(state);
            return true;
        },
        false);
}

void StateNameIndex::Added(QLMState* state)
{
    if (!m_built || state == nullptr)
        return;
    AddOne(state);
    if (auto* concrete = dynamic_cast<QLMConcreteState*>(state))
        concrete->ForEachInside(
            [this](QLMState* inner) {
                AddOne(inner);
                return true;
            },
            false);
}

void StateNameIndex::Removed(QLMState* state)
{
    if (!m_built || state == nullptr)
        return;
    // The state must still have its indexed name and its contents here, since RemoveOne looks up
    // by current name and the walk reaches what is inside now.
    RemoveOne(state);
    if (auto* concrete = dynamic_cast<QLMConcreteState*>(state))
        concrete->ForEachInside(
            [this](QLMState* inner) {
                RemoveOne(inner);
                return true;
            },
            false);
}

void StateNameIndex::Renamed(QLMState* state, const CString& oldName, const CString& newName)
{
    if (!m_built || oldName == newName)
        return;
    auto found = m_byName.find(std::string(oldName.GetString()));
    if (found == m_byName.end())
        return;
    auto& states = found->second;
    auto at = std::find(states.begin(), states.end(), state);
    if (at == states.end())
        return; // not a state of this chart
    states.erase(at);
    // Dropping the emptied entry keeps the map from gathering names that no state has.
    if (states.empty())
        m_byName.erase(found);
    Count(oldName, -1);
    m_byName[std::string(newName.GetString())].push_back(state);
    Count(newName, 1);
}

const std::vector<QLMState*>* StateNameIndex::Find(const CString& name) const
{
    auto found = m_byName.find(std::string(name.GetString()));
    return found != m_byName.end() && !found->second.empty() ? &found->second : nullptr;
}

CString StateNameIndex::NextName(Prefix prefix, const CString& reserved)
{
    Numbers& numbers = m_numbers[prefix];
    while (numbers.used.count(numbers.lowestFree) != 0)
        ++numbers.lowestFree;
    // With 1, 2 and 4 used and "State3" reserved, lowestFree stops at 3 and n goes on to 5. The
    // reserved number is not stored, so 3 stays the lowest free one for the next call.
    int n = numbers.lowestFree;
    const int reservedNumber = NumberAfter(reserved, PrefixText(prefix));
    while (n == reservedNumber || numbers.used.count(n) != 0)
        ++n;
    CString name;
    name.Format("%s%d", PrefixText(prefix), n);
    return name;
}

void StateNameIndex::AddOne(QLMState* state)
{
    const CString name = state->GetName();
    m_byName[std::string(name.GetString())].push_back(state);
    Count(name, 1);
}

void StateNameIndex::RemoveOne(QLMState* state)
{
    const CString name = state->GetName();
    auto found = m_byName.find(std::string(name.GetString()));
    if (found == m_byName.end())
        return;
    auto& states = found->second;
    auto at = std::find(states.begin(), states.end(), state);
    if (at == states.end())
        return;
    states.erase(at);
    if (states.empty())
        m_byName.erase(found);
    Count(name, -1);
}

void StateNameIndex::Count(const CString& name, int delta)
{
    for (int p = 0; p < prefixCount; ++p)
    {
        const int number = NumberAfter(name, PrefixText(Prefix(p)));
        if (number == 0)
            continue;
        Numbers& numbers = m_numbers[p];
        // Creates a zero entry for a new number. Two states named "State2" give 2, so removing one
        // keeps the number taken.
        int& count = numbers.used[number];
        count += delta;
        if (count <= 0)
        {
            numbers.used.erase(number);
            // A freed number below the mark pulls it back, otherwise NextName would never offer
            // that number again.
            numbers.lowestFree = std::min(numbers.lowestFree, number);
        }
    }
}
