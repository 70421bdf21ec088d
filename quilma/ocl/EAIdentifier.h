#pragma once
// A name: an attribute, role, parameter, declared or let name, or, with
// "#" before it (the literal marker), an enumeration value. The text is the
// name without "#".

#include "quilma/ocl/EAFeatureCall.h"

class QLMAttribute;
class QLMRole;
class QLMSimpleClass;

class EAIdentifier : public EAFeatureCall
{
public:
    BOOL Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context) override;
    // Alternative paths: the translation alone, and the last role's
    // properties to the path's record.
    BOOL CheckPath(QLMType* pType, QLMType* pExpected, TranslationContext& context) override;
    BOOL CheckPath(QLMType* pType, TranslationContext& context) override;
    virtual void SetLiteralMarker(int nMarker) { m_nLiteralMarker = nMarker; }
    virtual int GetLiteralMarker() const { return m_nLiteralMarker; }

private:
    BOOL FindParameter(TranslationContext& context);
    BOOL FindDeclaredName(TranslationContext& context);
    BOOL FindEnumerationLiteral(QLMType* pType, TranslationContext& context);
    // A state variable visible in the constraint's state (state invariants and
    // transition conditions), in a state of the environment's own chart.
    BOOL FindStateVariable(QLMType* pType, TranslationContext& context);
    BOOL FindMember(QLMType* pType, QLMType* pExpected, TranslationContext& context);
    // An object of the project's scenarios named as the node, of a class:
    // its text and type are the node's.
    BOOL FindScenarioObject(QLMType* pType, TranslationContext& context);
    BOOL TranslateAttribute(QLMAttribute* pAttribute, QLMType* pType, int& nInherited, TranslationContext& context);
    BOOL TranslateRole(QLMRole* pRole, QLMType* pType, TranslationContext& context);
    // From an association class: an end of its association by role name, or
    // in an association of a class with itself, the class's name qualified
    // by one role name.
    BOOL FindAssociationClassEnd(QLMType* pType, TranslationContext& context);
    // An association class, its name's first letter in lower case, reached
    // through a role among the member candidates at the access level.
    BOOL FindAssociationClassByName(QLMType* pType, int level, TranslationContext& context);
    static QLMSimpleClass* AssociationClassEnvironment(QLMType* pType);
    // An alternative path's translation takes what its last role says.
    void ReportPathRole(TranslationContext& context);

    int m_nLiteralMarker = 0;
};
