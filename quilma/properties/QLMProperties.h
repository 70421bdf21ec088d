#pragma once
// Property sets: the pages an object fills for the properties window. Only the
// page list is here so far; the rows, the grid text and the callbacks join it
// with the properties window.

#include "framework/core/CString.h"

#include <memory>
#include <vector>

class _QLMPropertiesPage
{
public:
    explicit _QLMPropertiesPage(const CString& name) : m_name(name) {}
    virtual ~_QLMPropertiesPage() = default;

    const CString& GetName() const { return m_name; }

private:
    CString m_name;
};

class _QLMProperties
{
public:
    _QLMProperties() = default;
    _QLMProperties(const _QLMProperties&) = delete;
    _QLMProperties& operator=(const _QLMProperties&) = delete;
    virtual ~_QLMProperties() = default;

    virtual int GetPageCount() { return int(m_pages.size()); }
    // Null for an index outside the pages.
    virtual _QLMPropertiesPage* GetPage(int index)
    {
        if (index < 0 || index >= int(m_pages.size()))
            return nullptr;
        return m_pages[std::size_t(index)].get();
    }
    // Appends a new page (owned by the set) and answers it.
    virtual _QLMPropertiesPage* AddPage(const CString& name)
    {
        m_pages.push_back(std::make_unique<_QLMPropertiesPage>(name));
        return m_pages.back().get();
    }
    void RemoveAllPages() { m_pages.clear(); }

private:
    std::vector<std::unique_ptr<_QLMPropertiesPage>> m_pages;
};
