#pragma once
// A feature of a class: static flag, access, visibility, visibility on
// diagrams, a body text and an ordered list of owned parameters.

#include "quilma/kernel/QLMProperty.h"
#include "quilma/kernel/SemanticInfoSlot.h"

class CDC;
class QLMParameter;
struct LOGFONT;
using QLMParameterArray = CArray<QLMParameter*, QLMParameter*>;

class QLMMember : public QLMProperty
{
    DECLARE_SERIAL(QLMMember)
public:
    explicit QLMMember(const CString& name = CString(), const CString& description = CString(),
                       QLMProjectEntity* owner = nullptr);
    // Frees the parameters through the reclaimer.
    ~QLMMember() override;

    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // Its part of the model check ("Verify model").
    int Check(SCheckResultArray& results) override;
    void CopyTo(QLMProjectEntity* other) override;
    void EntityRemoved(QLMProjectEntity* entity) override;
    void ReleaseTypeUses() override;
    // The project's broadcast reaches a member as well as its class, which
    // passes the move on (FollowMovedType): heard here it does nothing, so
    // each use is counted once.
    void EntityMoved(QLMProjectEntity* entity, QLMProjectEntity* oldOwner,
                     QLMProjectEntity* newOwner) override;
    // Before a type of the member (its own or a parameter's) leaves its
    // module: the owning class's module gives back its use of the old module
    // and counts one of the new.
    void FollowMovedType(QLMProjectEntity* entity, QLMProjectEntity* newOwner);
    void Serialize(CArchive& ar) override;
    void ReplaceType(QLMType* oldType, QLMType* newType) override;
    void TypeDeleted(QLMType* type) override;
    void AttachTypeUses(QLMProjectEntity* user) override;
    void DetachTypeUses(QLMProjectEntity* user) override;

    virtual void SetStatic(BOOL isStatic) { m_isStatic = isStatic; }
    virtual BOOL IsStatic() { return m_isStatic; }
    virtual QLMSemanticInfo* GetBody() { return m_body.Get(); }
    // "p" and the lowest number no parameter has as its name.
    virtual CString MakeDefaultParameterName();
    virtual BOOL IsShownInDiagram() { return m_isShownInDiagram; }
    virtual void SetShownInDiagram(BOOL shown) { m_isShownInDiagram = shown; }
    // Name, parameters (always for a method), " : ", type and modifiers.
    virtual CString GetSignatureText();
    virtual CString GetParameterListText();
    // Same name, same count, and each parameter type conforming to the other's.
    virtual BOOL HasSameSignature(QLMMember* other);
    virtual void SetAccess(int access) { m_access = access; }
    virtual int GetAccess() { return m_access; }
    virtual void SetVisibility(int visibility) { m_visibility = visibility; }
    virtual int GetVisibility() { return m_visibility; }
    virtual int AddParameter(QLMParameter* parameter) { return int(m_parameters.Add(parameter)); }
    virtual void RemoveParameter(QLMParameter* parameter) { OwnedList::RemoveEvery(m_parameters, parameter); }
    virtual QLMParameter* FindParameter(const CString& name);
    virtual QLMParameterArray* FindParameters(const CString& name);
    virtual QLMParameterArray& GetParameters() { return m_parameters; }
    virtual void AttachDirectTypeUses(QLMProjectEntity* user);

    // The parameter of the member's display line under the offset x, measured
    // with the font on the context; the member's own identifier when there is
    // none (or the font cannot be made).
    QLMKERNELID GetParameterAt(CDC* dc, const LOGFONT* font, int x);

protected:
    // Whether a read takes the parameters read as its own (claims them and
    // lists them for registration); a standalone copy of an embedded member
    // only refers to them.
    virtual bool OwnsReadParameters() { return true; }
    // The body record without making it: reads, writes and copies.
    SemanticInfoSlot& BodySlot() { return m_body; }

private:
    void WalkTypeUses(QLMProjectEntity* user, bool attach);

    BOOL m_isStatic = FALSE;
    SemanticInfoSlot m_body;
    BOOL m_isShownInDiagram = TRUE;
    int m_access = 0;
    int m_visibility = 1;
    QLMParameterArray m_parameters;
};
