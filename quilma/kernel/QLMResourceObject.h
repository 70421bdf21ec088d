#pragma once
// An object of a scenario that stands for a resource of the attached Visual
// C++ project: it carries the resource's identifier in the resource script.

#include "quilma/kernel/QLMObject.h"

class QLMResourceObject : public QLMObject
{
    DECLARE_SERIAL(QLMResourceObject)
public:
    explicit QLMResourceObject(const CString& name = CString(), const CString& description = CString(),
                               QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    BOOL Delete() override;
    void Serialize(CArchive& ar) override;

    // The scenario's dialog lookup follows a change.
    virtual void SetResourceId(const CString& id);
    virtual CString GetResourceId() { return m_resourceId; }

private:
    CString m_resourceId;
};
