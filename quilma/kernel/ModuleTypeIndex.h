#pragma once
// A basic module's types by name: for its standard types, dummy types and
// classes, each list's types of one name in list order, and the numbers the
// default type names ("Type7", "EType2") of those types carry.
//
// The module tells it of every type it appends to a list or drops from one;
// a type tells it of its new name (Renamed). It is built when first asked,
// and built afresh after the lists changed in place (the module calls
// Invalidate; a list whose size differs from the one filed is noticed too).

#include "framework/core/CString.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class QLMBasicModule;
class QLMType;

class ModuleTypeIndex
{
public:
    enum List
    {
        Standard,
        Dummy,
        Class,
        ListCount
    };

    explicit ModuleTypeIndex(QLMBasicModule& module) : m_module(module) {}
    ~ModuleTypeIndex();
    ModuleTypeIndex(const ModuleTypeIndex&) = delete;
    ModuleTypeIndex& operator=(const ModuleTypeIndex&) = delete;

    // The list's types of that name, in list order (empty for none). The
    // answer holds until the module's lists or a name change.
    const std::vector<QLMType*>& Find(List list, const CString& name);
    // Whether one of the three lists holds a type named the prefix followed
    // by the number as "%d" writes it. The prefix does not end with a digit.
    bool UsesNumber(const char* prefix, int number);
    // The lowest number from 1 that UsesNumber answers false for. The index
    // keeps each answer until a number under it is freed, so making Type1 to
    // TypeN one by one asks each number once instead of walking up from 1.
    int LowestFreeNumber(const char* prefix);

    // The type was appended to the list.
    void Added(List list, QLMType* type);
    // Every occurrence of the type left the list.
    void Removed(List list, QLMType* type);
    // The lists changed in place: the index is built afresh when next asked.
    void Invalidate();

    // A type changed its name: every index listing it files it anew.
    static void Renamed(QLMType* type);
    // Grows whenever any index stops counting a number it counted (a type
    // removed or renamed, an index cleared or destroyed): a lowest free
    // number found across modules holds while this stays the same.
    static unsigned long long NumbersFreed() { return s_numbersFreed; }

private:
    struct Filed
    {
        List list;
        std::string name;
    };

    static unsigned long long s_numbersFreed;

    QLMBasicModule& m_module;
    bool m_built = false;
    // Some type stands twice in the lists, or is named by something other
    // than its name (an instantiated class's label): renames rebuild.
    bool m_irregular = false;
    std::size_t m_sizes[ListCount] = {};
    std::unordered_map<std::string, std::vector<QLMType*>> m_byName[ListCount];
    std::unordered_map<const QLMType*, Filed> m_filed;
    // Prefix (a name less its trailing digits) -> number -> how many carry it.
    std::unordered_map<std::string, std::unordered_map<int, int>> m_numbers;
    // Prefix -> a number at or below its lowest free one.
    std::unordered_map<std::string, int> m_lowestFree;

    void Sync();
    void Rebuild();
    void Clear();
    std::size_t ListSize(List list);
    QLMType* ListAt(List list, std::size_t i);
    void File(List list, QLMType* type);
    void Unfile(const QLMType* type);
    void Refile(QLMType* type);
    void CountNumber(const std::string& name, int step);
};
