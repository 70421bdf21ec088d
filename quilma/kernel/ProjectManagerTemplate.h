#pragma once
// The open project containers of one kind, each under its number from the
// shared pool, in opening order. The manager owns them.

#include "framework/core/Assert.h"
#include "framework/core/Collections.h"
#include "framework/core/PathUtil.h"
#include "quilma/kernel/ProjectIdPool.h"

template <class T> class ProjectManagerTemplate
{
public:
    ProjectManagerTemplate() = default;
    virtual ~ProjectManagerTemplate() { RemoveAll(); }
    ProjectManagerTemplate(const ProjectManagerTemplate&) = delete;
    ProjectManagerTemplate& operator=(const ProjectManagerTemplate&) = delete;

    void SetIdPool(ProjectIdPool* pool)
    {
        ASSERT(pool != nullptr);
        m_pool = pool;
    }
    ProjectIdPool* GetIdPool() const { return m_pool; }

    // The position of the container of that number; -1 when none.
    int FindById(WORD number)
    {
        for (int i = 0; i < m_containers.GetSize(); ++i)
        {
            if (m_containers[i] != nullptr && m_containers[i]->GetLibraryNumber() == number)
                return i;
        }
        return -1;
    }
    // The position of the first container of that path (exact comparison); -1 when none.
    int FindByPath(const CString& path)
    {
        for (int i = 0; i < m_containers.GetSize(); ++i)
        {
            if (m_containers[i] != nullptr && AfxComparePath(m_containers[i]->GetPath(), path))
                return i;
        }
        return -1;
    }
    T* GetAt(int position) { return m_containers[position]; }
    int GetCount() const { return int(m_containers.GetSize()); }

    // Takes the container of that number out, frees its number and deletes it.
    bool Remove(WORD number)
    {
        const int position = FindById(number);
        if (position < 0)
            return false;
        T* container = m_containers[position];
        m_containers.RemoveAt(position);
        if (m_pool != nullptr)
            m_pool->Release(number);
        delete container;
        return true;
    }
    void RemoveAll()
    {
        while (m_containers.GetSize() > 0)
        {
            T* container = m_containers[0];
            m_containers.RemoveAt(0);
            if (m_pool != nullptr && container != nullptr && container->GetProjectEntity() != nullptr)
                m_pool->Release(container->GetLibraryNumber());
            delete container;
        }
    }

protected:
    CArray<T*, T*>& GetContainers() { return m_containers; }

private:
    ProjectIdPool* m_pool = nullptr;
    CArray<T*, T*> m_containers;
};
