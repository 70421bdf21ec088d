#pragma once
// Association ends in generated code: one DECLARE_ macro line in the class
// that holds a navigable role, one IMPLEMENT_ line in its source, and the two
// fixed macros of an association class. The macro is chosen by the role's
// multiplicity, aggregation, qualification and navigability.

#include "framework/core/CString.h"

#include <vector>

class QLMAssociation;
class QLMClass;
class QLMRole;

namespace RoleCode
{
// Unary (0), fixed (1) or multiple (2), with the fixed count.
struct Kind
{
    int kind;
    int count;
};
// One classification for both macros: unary when the multiplicity is single;
// fixed N when the number read is between 1 and 4999; else multiple.
Kind Classify(QLMRole* role);

CString Declaration(QLMRole* role);
CString Implementation(QLMRole* role);
// The association's implementation hook: the class's navigable ends.
void AppendRoleCode(QLMAssociation* association, CString& text, QLMClass* cls);
// The class section's role members (step after the methods).
void AppendRoleMembers(CString& text, QLMClass* cls);
// An association class's objects: declarations in its section, implementations in its source.
void AppendAssociationObjects(CString& text, QLMClass* cls);
void AppendAssociationObjectImplementations(CString& text, QLMClass* cls);
// Whether the association's alternative-path translation replaces its code.
bool HasAlternativePath(QLMAssociation* association);
// The classes whose objects the class's members hold by value (the parts of
// its unary compositions), in relation order: C++ needs them defined first.
void GetPartsHeldByValue(QLMClass* cls, std::vector<QLMClass*>& parts);
} // namespace RoleCode
