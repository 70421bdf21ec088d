#pragma once
// What the generator reads of the model beyond the element classes' own
// members: the project's standard modules, module uses, bases, formal
// arguments and their bindings, texts of properties and parameters.

#include "framework/core/Collections.h"
#include "framework/core/CString.h"
#include "quilma/kernel/QLMProjectEntity.h"

class QLMClass;
class QLMInheritableType;
class QLMModule;
class QLMProperty;
class QLMMember;
class QLMMethod;
class QLMRelation;
class QLMSemanticInfo;
class QLMType;

using QLMModuleConstArray = CArray<QLMModule*, QLMModule*>;

namespace CodeGenModel
{
// The root's module of that name ("BasicTypes", "CollectionTypes", "Garbage"), or null.
QLMModule* FindStandardModule(QLMProject* project, const char* name);
// Whether the class belongs to the "BasicTypes" or "CollectionTypes" module.
bool IsInBasicOrCollectionTypes(QLMClass* cls);
// The servers of the module's uses that qualify for its header, in relation
// order (not the standard modules; a basic module tests by name).
void GetUsedModules(QLMModule* module, bool basic, QLMModuleConstArray& servers);
// The path of the server's header relative to the client's header folder
// ("../S/S.h" for siblings).
CString GetIncludePath(QLMModule* client, QLMModule* server);
// The template heads ("template <class T> class Stack;\n") of the template
// classes of the module's subtree; library collectors are skipped.
CString GetTemplateDeclarations(QLMModule* module);

// Template classes: their formal arguments (null for other classes).
QLMDummyTypeArray* GetFormalArguments(QLMClass* cls);
// The formal arguments as a template head writes them: "class T", or for a
// value argument its type name and name, with " = default" when asked.
CString GetFormalArgumentsText(QLMClass* cls, bool withDefaults);
// The formal arguments' names joined by ", ".
CString GetFormalArgumentNames(QLMClass* cls);
// The inheritance relations whose derived class is the class, in relation order.
void GetInheritances(QLMClass* cls, CArray<QLMRelation*, QLMRelation*>& inheritances);
// The base of an inheritance as a base list writes it: a template base with
// the actual arguments bound to its formal arguments (each followed by
// " /* formal */" when asked), any other its type text.
CString GetBaseText(QLMRelation* inheritance, bool withFormalNames);
// The names of the navigable association ends reachable from the class.
void GetAssociationEndNames(QLMClass* cls, CStringArray& names);

// The C++ spelling of the property's type (empty untyped): the type's C++
// label, or what the spelling in force makes of the type.
CString GetTypeText(QLMProperty* property);
// While it lives, the member texts spell types its way: a writer into a
// project that does not include the generated code's support library
// spells the model's basic types as that project does.
class TypeSpellingScope
{
public:
    using Spelling = CString (*)(QLMType* type);
    explicit TypeSpellingScope(Spelling spelling);
    ~TypeSpellingScope();
    TypeSpellingScope(const TypeSpellingScope&) = delete;
    TypeSpellingScope& operator=(const TypeSpellingScope&) = delete;

private:
    Spelling m_previous;
};
// The section a member is declared in: its access (0 public, 1 protected,
// 2 private), public when the access is none of these.
int MemberAccess(QLMMember* member);
// "*" when Pointer, then "&" when Reference.
CString GetModifiers(QLMProperty* property);
// A method returns a value when its type is not "Void" or it is a pointer.
bool ReturnsValue(QLMMethod* method);
// Parameters joined by ", ": type, modifiers, blank, name; defaults when asked.
CString GetParametersText(QLMMember* member, bool withDefaults);
// The constraint's check flag: 1 when its translation is code (the text
// was accepted), 0 when it was rejected.
int GetCheckFlag(QLMSemanticInfo* info);
// The OCL text comments show: the expression when the check flag is set,
// else the last line typed.
CString GetShownOclText(QLMSemanticInfo* info);
// The class's type text: its C++ label; a template class's name with its
// formal arguments' names ("Stack< T>").
CString GetClassTypeText(QLMClass* cls);
} // namespace CodeGenModel
