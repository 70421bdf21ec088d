#pragma once
// The type questions the OCL nodes ask of the model: the predefined types of
// a type's project, the OCL and C++ spellings of a type, comparability and
// the kinds of type that get special treatment (collections, predefined
// classes, members of OclAny).

#include "framework/core/CString.h"
#include "framework/core/Collections.h"
#include "framework/core/WinTypes.h"

#include <vector>

class QLMBasicModule;
class QLMInheritableType;
class QLMMember;
class QLMProject;
class QLMType;

class CppTranslation;
class EAExpression;
class QLMEnumeratedType;

class OclTypes
{
public:
    // While a scope lives (one check, during which the model does not
    // change) the predefined types are looked up once per project.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
    // A number for the outermost scope living now (each one gets a new
    // one), 0 while none lives: a cache kept for one check is dropped when
    // the number changes.
    static unsigned long long ScopeSerial();

    static QLMProject* ProjectOf(QLMType* pType);
    // The class of that name in the predefined-types module of the type's
    // project; null without one.
    static QLMType* Predefined(QLMType* pAny, const char* pszName);
    static QLMType* Boolean(QLMType* pAny) { return Predefined(pAny, "Boolean"); }
    static QLMType* Integer(QLMType* pAny) { return Predefined(pAny, "Integer"); }
    static QLMType* Real(QLMType* pAny) { return Predefined(pAny, "Real"); }
    static QLMType* String(QLMType* pAny) { return Predefined(pAny, "String"); }
    static QLMType* Char(QLMType* pAny) { return Predefined(pAny, "Char"); }
    // The project's OclAny class: the library class behind the project's
    // delegate when the predefined types come from the library, so that its
    // operations and the parameters typed by it are recognised.
    static QLMType* OclAny(QLMType* pAny);
    static QLMType* OclType(QLMType* pAny) { return Predefined(pAny, "OclType"); }
    static QLMType* Undefined(QLMType* pAny);
    // The collection template of that name: the predefined-types module's,
    // else the root's "CollectionTypes" module's.
    static QLMType* CollectionTemplate(QLMType* pAny, const char* pszName);

    // The OCL name ("<error>" for none) and the C++ spelling of a type.
    static CString TypeName(QLMType* pType);
    static CString CppTypeName(QLMType* pType);
    // Two standard or predefined types of one family (numbers, booleans,
    // texts), or the same type.
    static BOOL IsComparable(QLMType* pLeft, QLMType* pRight);
    // The type's conformance, remembered while a scope lives.
    static BOOL ConformsTo(QLMType* pType, QLMType* pTarget);
    // The type's members of that name (all, or the public ones) in the order
    // of all its members, the same objects for the whole scope; the caller
    // owns the array.
    static CArray<QLMMember*, QLMMember*>* MembersNamed(QLMInheritableType* pType, const CString& name);
    static CArray<QLMMember*, QLMMember*>* PublicMembersNamed(QLMInheritableType* pType, const CString& name);
    // The same members (the public ones when bPublicOnly) appended to out,
    // without an array made per question.
    static void AppendMembersNamed(QLMInheritableType* pType, const CString& name, bool bPublicOnly,
                                   std::vector<QLMMember*>& out);
    // Only instantiated or template classes conforming to "Collection".
    static BOOL IsCollectionType(QLMType* pType);
    // A simple class of the predefined-types module.
    static BOOL IsPredefinedClass(QLMType* pType);
    static BOOL IsOclAnyMember(QLMMember* pMember);
    // Held by value in generated code: a type of the predefined-types module.
    static BOOL IsHeldByValue(QLMType* pType);
    // A class of the model, whose objects generated code reaches through
    // pointers: no standard type, enumeration, predefined class or collection.
    static BOOL IsObjectType(QLMType* pType);
    // The code generation options ask for final builds, whose classes carry
    // none of the OCL support members (instances, oclIsKindOf, oclType_...).
    static BOOL GeneratesFinalBuild();
    // "Type::Label": the label as the node's code and the enumeration as its
    // type, or OCL 60 naming the type when the label is not one of its.
    static BOOL TranslateEnumerationLabel(QLMEnumeratedType* pType, const CString& label, EAExpression* pNode,
                                          CppTranslation& translation);
};
