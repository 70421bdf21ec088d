#pragma once
// A typed, named feature: its type, the name of a type that does not exist
// yet, and the pointer, reference and constant modifiers.

#include "quilma/kernel/QLMProjectEntity.h"

#include <vector>

class QLMProperty : public QLMProjectEntity
{
    DECLARE_SERIAL(QLMProperty)
public:
    explicit QLMProperty(const CString& name = CString(), const CString& description = CString(),
                         QLMProjectEntity* owner = nullptr);
    ~QLMProperty() override;

    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // Its part of the model check ("Verify model").
    int Check(SCheckResultArray& results) override;
    void CopyTo(QLMProjectEntity* other) override;
    void Serialize(CArchive& ar) override;

    virtual void SetFutureType(const CString& name) { m_futureType = name; }
    virtual CString GetFutureType() { return m_futureType; }
    virtual void SetType(QLMType* type) { BindType(type); }
    virtual QLMType* GetType() { return m_type; }
    // Simple classes, formal arguments and standard types are replaced where
    // they are the old type (template types are rebound with their classes).
    virtual void ReplaceType(QLMType* oldType, QLMType* newType);
    // A deleted type becomes the project's "Undefined", its name the future type.
    virtual void TypeDeleted(QLMType* type);
    virtual void AttachTypeUses(QLMProjectEntity* /*user*/) {}
    virtual void DetachTypeUses(QLMProjectEntity* /*user*/) {}

    // Every property (attribute, parameter, method, role ...) typed with the
    // type, registered or not, in no fixed order. Kept as the properties'
    // types change, so that a type's deletion visits its users, not the model.
    static const std::vector<QLMProperty*>& TypedWith(const QLMType* type);

    BOOL IsPointer() const { return m_isPointer; }
    BOOL IsReference() const { return m_isReference; }
    BOOL IsConst() const { return m_isConst; }
    void SetTypeModifiers(BOOL pointer, BOOL reference, BOOL constant);
    // "*", "&" and " const" as the modifiers say, in this order.
    CString GetModifiersText() const;
    // The type as texts show it: the "Undefined" label and the future type
    // while the type is "Undefined", else the type's label; empty untyped.
    CString GetTypeText();

private:
    // Every change of the type goes through here: it moves the property from
    // the old type's list of users to the new one's.
    void BindType(QLMType* type);

    QLMType* m_type = nullptr;
    // Where the list of its type's users holds this property.
    std::size_t m_listSlot = 0;
    CString m_futureType;
    BOOL m_isPointer = FALSE;
    BOOL m_isReference = FALSE;
    BOOL m_isConst = FALSE;
};
