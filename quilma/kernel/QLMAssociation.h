#pragma once
// The two-ended association between two classes: a type relation from the
// class that created it (source) to the other class (target), carrying its
// server role (held by the source) and its client role (held by the target).

#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/SemanticInfoSlot.h"
#include "quilma/kernel/QLMTypeRelation.h"

class QLMAssociationConstraint;
class QLMAttribute;
class QLMSimpleClass;

class QLMAssociation : public QLMTypeRelation
{
    DECLARE_SERIAL(QLMAssociation)
public:
    explicit QLMAssociation(const CString& name = CString(), const CString& description = CString(),
                            QLMProjectEntity* owner = nullptr);
    // Frees the translated attribute.
    ~QLMAssociation() override;

    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // Its part of the model check ("Verify model").
    int Check(SCheckResultArray& results) override;
    void Serialize(CArchive& ar) override;
    CString GetPropertiesTitle() override { return "Association properties"; }
    int GetImage() override { return m_associationClass != nullptr ? 22 : 6; }
    int GetSelectedImage() override { return GetImage(); }
    // "\nfriend class Other;" when both roles are navigable, the far role has
    // no aggregation and either a fixed count above one or a non-public set method.
    void AppendFriendDeclaration(CString& text, QLMClass* cls) override;
    // The implementations of the class's navigable ends ("//Relations").
    void AppendRoleCode(CString& text, QLMClass* cls) override;
    // "A_", the source's and the target's names and "_", then the first number
    // no relation of the source carries.
    CString MakeDefaultName() override;

    virtual void SetDerived(int derived) { m_derived = derived; }
    virtual int IsDerived() { return m_derived; }
    virtual QLMSemanticInfo* GetSemanticInfo() { return m_alternativePath.Get(); }
    virtual void SetAssociationClass(QLMSimpleClass* cls) { m_associationClass = cls; }
    virtual QLMSimpleClass* GetAssociationClass() { return m_associationClass; }
    virtual QLMRole* GetServerRole() { return &m_serverRole; }
    virtual QLMRole* GetClientRole() { return &m_clientRole; }
    virtual void SetPathCode(const CString& code) { m_pathCode = code; }
    virtual CString GetPathCode() { return m_pathCode; }
    // A constraint towards an association of the same module (not
    // registered); null for another module.
    virtual QLMAssociationConstraint* CreateConstraint(QLMAssociation* other);
    // 0 for an end of the association, a class that serves an association
    // already or one that has relations.
    // Checks the OCL path as an alternative for this association from the
    // server role's class; on success it becomes the path code and the roles
    // take what its last role says. 0 with the message when refused.
    virtual int CheckAlternativePath(const CString& path, CString& message);
    virtual int AttachAssociationClass(QLMSimpleClass* cls);
    virtual int DetachAssociationClass();

    void SetTranslatedAttribute(QLMAttribute* attribute) { m_translatedAttribute = attribute; }
    QLMAttribute* GetTranslatedAttribute() { return m_translatedAttribute; }
    void SetAttributeDeclaration(const CString& text) { m_attributeDeclaration = text; }
    CString GetAttributeDeclaration() { return m_attributeDeclaration; }

private:
    int m_derived = 0;
    SemanticInfoSlot m_alternativePath;
    QLMSimpleClass* m_associationClass = nullptr;
    QLMRole m_serverRole;
    QLMRole m_clientRole;
    CString m_pathCode;
    QLMAttribute* m_translatedAttribute = nullptr;
    CString m_attributeDeclaration;
};
