/*
 * Keeps string resources in one map from id to text, guarded by a shared mutex: lookups may run
 * side by side, while registering and clearing each hold it alone. AfxLoadString goes through
 * AfxLookupStringResource and cuts the text to the caller's buffer.
 */
#include "framework/core/StringTable.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace
{

std::shared_mutex& TableMutex()
{
    // Made on first call, so tables may be registered while other static objects are still being
    // constructed.
    static std::shared_mutex m;
    return m;
}

std::unordered_map<UINT, std::string>& Table()
{
    static std::unordered_map<UINT, std::string> t;
    return t;
}

} // namespace

void AfxRegisterStringTable(const StringResource* entries, std::size_t count)
{
    std::unique_lock lock(TableMutex());
    for (std::size_t i = 0; i < count; ++i)
        Table()[entries[i].id] = entries[i].text ? entries[i].text : "";
}

bool AfxLookupStringResource(UINT id, std::string& text)
{
    std::shared_lock lock(TableMutex());
    const auto it = Table().find(id);
    if (it == Table().end())
        return false;
    // Copied under the lock, as a later registration may change the stored text.
    text = it->second;
    return true;
}

int AfxLoadString(UINT id, char* buffer, UINT maxLength)
{
    if (buffer == nullptr || maxLength == 0)
        return 0;
    std::string text;
    if (!AfxLookupStringResource(id, text))
    {
        buffer[0] = 0;
        return 0;
    }
    // "hello" with maxLength 4 gives "hel" and answers 3.
    const std::size_t n = std::min<std::size_t>(text.size(), maxLength - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return int(n);
}

void AfxResetStringTable()
{
    std::unique_lock lock(TableMutex());
    Table().clear();
}
