#pragma once
// The process-wide registry of stereotypes: the open project's, the
// predefined ones and those of loaded libraries. It owns them.

#include "framework/core/Collections.h"
#include "framework/core/CObject.h"
#include "framework/core/CString.h"

class QLMProjectEntity;
class Stereotype;

class StereotypeManager : public CObject
{
    DECLARE_SERIAL(StereotypeManager)
public:
    ~StereotypeManager() override;

    // The manager, created on first use.
    static StereotypeManager* GetInstance();
    static BOOL HasInstance();
    // Deletes the manager and every stereotype it holds.
    static void ReleaseInstance();

    // 1 after appending the stereotype, 0 when it is listed already.
    int Add(Stereotype* stereotype);
    // Local stereotypes of the entity are freed; the others move to the
    // current project.
    void RemoveStereotypesOf(QLMProjectEntity* owner);
    CObList& GetStereotypes() { return m_stereotypes; }
    // "Stereotype" and the name counter, which then goes up; not compared
    // with the names there are.
    CString GetNewName();
    // Adds each listed stereotype whose name is free; FALSE when one was left out.
    BOOL AddStereotypes(CObList* list);
    // Whether the stereotype may carry the name (names clash within one kind
    // and related domains).
    BOOL IsNameAvailable(const CString& name, Stereotype* stereotype);

    // Stores the stereotypes that are not from a library; reading adds the
    // stored ones whose names are free.
    void Serialize(CArchive& ar) override;

protected:
    StereotypeManager();

private:
    int m_nameCounter = 0;
    CObList m_stereotypes{10};
};
