#pragma once
// The model operations of the browse import, by identifier: kind tests,
// owners, renames, the module tree, template classes and instantiations,
// generalisations, associations and module uses. Each answers 0, null or
// false where the model refuses or the entity is of another kind.

#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"

class QLMAttribute;
class QLMProjectEntity;
class QLMType;

namespace ImportModel
{
QLMProjectEntity* Entity(QLMKERNELID id);
bool IsA(QLMKERNELID id, const char* className);
QLMKERNELID OwnerOf(QLMKERNELID id);
bool Rename(QLMKERNELID id, const CString& name);
void SetDescription(QLMKERNELID id, const CString& text);
// Whether the entity contains nothing (GetContents gives no identifier).
bool IsEmpty(QLMKERNELID id);
// A class with no attributes, methods, relations or association roles.
bool IsVoidClass(QLMProjectEntity* cls);
// A new basic sub-module of the root module under its default name.
QLMKERNELID AddRootSubModule();
// Removes an empty module from its owner and the project and frees it.
bool DeleteModule(QLMKERNELID module);
// Gives a non-empty module's diagram entity its module as owner and registers it.
void RegisterDiagramEntity(QLMKERNELID module);
QLMKERNELID GetPredefinedTypesModule();

// A simple class (kind 0) or a template class (kind 1) stored under the name
// unchanged, with a constructor "( )" and a destructor; 0 when not made.
QLMKERNELID AddClass(QLMKERNELID module, int kind, const CString& name);
void SetHeaderFileName(QLMKERNELID cls, const CString& path);

// ---- templates and instantiations
bool IsTemplateClass(QLMProjectEntity* entity);
int GetFormalArgumentCount(QLMProjectEntity* cls);
QLMType* GetFormalArgumentAt(QLMProjectEntity* cls, int index);
QLMType* FindFormalArgument(QLMProjectEntity* cls, const CString& name);
// A formal argument of that name, or null: a type argument, or with a type
// name a value argument of that type (no default either way).
QLMType* AddFormalArgument(QLMProjectEntity* cls, const CString& name, const CString& valueType = CString());
// The argument's own rename (naming rules) or the plain store.
bool RenameFormalArgument(QLMType* argument, const CString& name);
void SetFormalArgumentName(QLMType* argument, const CString& name);
// The new instantiation of the template in the module, or 0.
QLMKERNELID InstantiateTemplate(QLMKERNELID module, QLMKERNELID templateClass);
void SetActualArgument(QLMKERNELID instantiation, int index, QLMType* argument);
// A constant actual argument with the value text and the type text "int".
QLMType* NewConstantArgument(const CString& value);
// The full name of a type (module::name, instantiations with their arguments).
CString GetFullName(QLMProjectEntity* type);

// ---- relations
// The generalisation's identifier, 0 when the model refused it (after its message).
QLMKERNELID AddInheritance(QLMKERNELID derived, QLMKERNELID base);
// The association's identifier, 0 when refused.
QLMKERNELID AddAssociation(QLMKERNELID client, QLMKERNELID supplier);
// The server end: name, aggregation kind, ordering type, multiplicity (for a
// collection), then the attribute the association stands for and its text.
void SetServerEnd(QLMKERNELID association, const CString& name, int aggregation, int ordering,
                  const CString& multiplicity, bool collection);
void KeepAttribute(QLMKERNELID association, QLMAttribute* attribute, const CString& declaration);
QLMKERNELID AddModuleUse(QLMKERNELID client, QLMKERNELID supplier);
} // namespace ImportModel
