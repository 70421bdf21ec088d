#pragma once
// Base of every object the properties window can show: model entities,
// semantic-information records, diagram symbols and display settings.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"

#include <cstddef>

class CArchive;
class _QLMProperties;
class _QLMPropertiesPage;

class CObjectWithProperties : public CCmdTarget
{
    DECLARE_SERIAL(CObjectWithProperties)
public:
    CObjectWithProperties();
    ~CObjectWithProperties() override;

    // Title of the object's first property page.
    virtual CString GetPropertiesTitle();
    // Fills an emptied property set with the object's pages; answers the page added.
    virtual _QLMPropertiesPage* FillProperties(_QLMProperties* properties);

    // Loading: remembers the schema the archive hands out for this object, once.
    void Serialize(CArchive& ar) override;
    // Archives an object embedded in its owner's fields with the owner's schema.
    void SerializeWithSchema(CArchive& ar, int schema);

    // Schema the object was read with; -1 (newest, compared unsigned) when not read.
    int GetSchema() const { return m_schema; }

    void SetGridPage(int page) { m_gridPage = page; }
    void SetGridItem(int item) { m_gridItem = item; }
    int GetGridPage() const { return m_gridPage; }
    int GetGridItem() const { return m_gridItem; }

    // Objects made with new are owned by the reclaimer until released; objects
    // on the stack or embedded in another object register without ownership,
    // so the reclaimer never deletes memory it does not own.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, void* place) noexcept;

protected:
    // No schema, as when made: the next plain read reads every field.
    void ForgetSchema() { m_schema = -1; }
    // Copies the two grid fields (entity copies use it).
    void CopyGridFrom(const CObjectWithProperties& other)
    {
        m_gridPage = other.m_gridPage;
        m_gridItem = other.m_gridItem;
    }

private:
    int m_gridPage = 0;
    int m_gridItem = 0;
    int m_schema = -1;
};

// Throws the archive's bad-schema error when an object was stored with a
// schema above the one this program writes for its class.
void RefuseNewerSchema(CArchive& ar, const CObject* object, UINT storedSchema);

// Whether a stored schema is at least `threshold` (unsigned: -1 counts as newest).
inline bool SchemaAtLeast(int schema, unsigned threshold)
{
    return static_cast<unsigned>(schema) >= threshold;
}
