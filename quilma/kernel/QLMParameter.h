#pragma once
// A typed parameter of a member, with a default value.

#include "quilma/kernel/QLMProperty.h"
#include "quilma/kernel/SemanticInfoSlot.h"

class QLMParameter : public QLMProperty
{
    DECLARE_SERIAL(QLMParameter)
public:
    explicit QLMParameter(const CString& name = CString(), const CString& description = CString(),
                          QLMProjectEntity* owner = nullptr);

    CString GetPropertiesTitle() override { return "Parameter properties"; }
    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // A C++ identifier that names no type of the project and no other
    // parameter of the member.
    BOOL Rename(const CString& name) override;
    BOOL ShowInTree() override { return FALSE; }
    QLMProjectEntity* Clone() override;
    void CopyTo(QLMProjectEntity* other) override;
    void AttachTypeUses(QLMProjectEntity* user) override;
    void DetachTypeUses(QLMProjectEntity* user) override;
    void Serialize(CArchive& ar) override;

    virtual QLMSemanticInfo* GetDefaultValue() { return m_defaultValue.Get(); }
    // The same check for a default value, in the context of the class of
    // the parameter's member.
    virtual BOOL SetDefaultValueText(const CString& text, CString& error);
    // "name:" and the type's label (an untyped parameter shows none), then
    // the modifiers.
    virtual CString GetDeclarationText();
    // Hands the undoable deletion to the command manager; TRUE whatever it
    // answers, FALSE and no change without one.
    virtual BOOL Delete();

private:
    SemanticInfoSlot m_defaultValue;
};
