#pragma once
// A named classification the user attaches to entities of one element kind.
// Stereotypes are owned by the stereotype manager; an entity only points to one.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"

#include <cstddef>

class CGraphicalInfo;
class QLMProjectEntity;

class Stereotype : public CObject
{
    DECLARE_SERIAL(Stereotype)
public:
    // The owner is the domain the stereotype is defined in; null means the
    // facade's current project.
    explicit Stereotype(QLMProjectEntity* owner = nullptr);
    ~Stereotype() override;

    // Stereotypes made with new are the reclaimer's until the manager takes
    // them; one on the stack is never deleted by it.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

    CString GetName() const { return m_name; }
    // Takes the name when the stereotype manager finds it free; no message.
    BOOL SetName(const CString& name);
    CString GetDescription() const { return m_description; }
    void SetDescription(const CString& description) { m_description = description; }
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    BOOL IsLocal() const { return m_local; }
    void SetLocal(BOOL local) { m_local = local; }
    QLMProjectEntity* GetOwner() const { return m_owner; }
    void SetOwner(QLMProjectEntity* owner);
    // The drawing settings copied onto the symbols of stereotyped entities; may be null.
    CGraphicalInfo* GetGraphicalInfo() const { return m_graphicalInfo; }
    void SetPredefined(BOOL predefined) { m_predefined = predefined; }
    BOOL IsPredefined() const { return m_predefined; }
    // Defined outside the facade's current project.
    BOOL IsFromLibrary() const;

    // The stereotype's record needs its label and icon records, which come
    // with the stereotype sheet; until then a stored stereotype is refused.
    void Serialize(CArchive& ar) override;

private:
    CGraphicalInfo* m_graphicalInfo = nullptr;
    QLMProjectEntity* m_owner = nullptr;
    BOOL m_local = FALSE;
    int m_kind = 0;
    CString m_name;
    CString m_description = "<none>";
    BOOL m_predefined = FALSE;
};
