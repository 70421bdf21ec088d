#pragma once
// A named classification the user attaches to entities of one element kind.
// Stereotypes are owned by the stereotype manager; an entity only points to one.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"

#include <cstddef>

class CDib;
class CFile;
class CGraphicalInfo;
class CStereotypeGraphicalInfo;
class QLMProjectEntity;

// Element kinds a stereotype applies to.
enum StereotypeKind : int
{
    StereotypeAllKinds = 0,
    StereotypeModule = 1,
    StereotypeClass = 2,
    StereotypeGeneralization = 3,
    StereotypeAssociation = 4,
    StereotypeAssociationClass = 5,
    StereotypeAssociationConstraint = 6,
    StereotypeModuleUse = 7,
    StereotypeMethod = 8,
    StereotypeAttribute = 9,
    StereotypeNoKind = 13
};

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
    // The label's colour and font.
    CStereotypeGraphicalInfo* GetLabelInfo() const { return m_labelInfo; }
    // Frees the current label record and takes the new one.
    void SetLabelInfo(CStereotypeGraphicalInfo* info);
    // The drawing settings copied onto the symbols of stereotyped entities; may be null.
    CGraphicalInfo* GetGraphicalInfo() const { return m_graphicalInfo; }
    // Replaces the kind record by a new one of the kind's record class (null
    // for kinds without one); the stereotype's kind stays.
    CGraphicalInfo* CreateGraphicalInfo(int kind);
    CDib* GetIcon() const { return m_icon; }
    void SetPredefined(BOOL predefined) { m_predefined = predefined; }
    BOOL IsPredefined() const { return m_predefined; }
    // Defined outside the project the stereotypes are the own ones of (the
    // current project, or the project whose file is being read).
    BOOL IsFromLibrary() const;
    // Predefined or from a library.
    BOOL IsReadOnly() const { return m_predefined || IsFromLibrary(); }

    // The record inside the project file (schema 5).
    void Serialize(CArchive& ar) override;
    // The record of the exchange file; reading fails (a file exception) for
    // a truncated record, a text over 255 bytes or a kind record of a kind
    // that has none. The version is not used.
    virtual void Transfer(CFile* file, BOOL storing, DWORD version);

private:
    CStereotypeGraphicalInfo* m_labelInfo = nullptr;
    CGraphicalInfo* m_graphicalInfo = nullptr;
    QLMProjectEntity* m_owner = nullptr;
    BOOL m_local = FALSE;
    int m_kind = 0;
    CString m_name;
    CString m_description = "<none>";
    CDib* m_icon = nullptr;
    BOOL m_predefined = FALSE;
};
