#pragma once
// What modules show each other: the visibility test between modules and
// the lists of types a basic module offers to one of its classes (for
// member types and template arguments), and the pass that gives members
// still typed "Undefined" the visible type of the name they remember.
// Lists are new arrays the caller deletes; they never own the types.

#include "framework/core/CString.h"
#include "framework/core/Collections.h"

#include <vector>

class QLMBasicModule;
class QLMClass;
class QLMModule;
class QLMType;

using QLMTypeArray = CArray<QLMType*, QLMType*>;

class ModuleVisibility
{
public:
    // Whether the other module is accessible from the module: every module on
    // its owner chain below the lowest common owner, itself included, is an
    // interface module.
    static bool CanSee(QLMModule* module, QLMModule* other);
    // The module or an enclosing module is an implementation module.
    static bool IsHidden(QLMModule* module);

    // The types the module offers to the client (sorted for a basic module;
    // a composed module's sub-modules in order, unsorted).
    static QLMTypeArray* GetExportedTypes(QLMModule* module, QLMClass* client);
    // The same without the open diagram's case and unsorted.
    static QLMTypeArray* GetExportedTypesUnsorted(QLMModule* module, QLMClass* client);
    // The exported types of every basic module the module can see, in
    // identifier-list order.
    static QLMTypeArray* GatherVisibleTypes(QLMModule* module, QLMClass* client);
    // The same list, asked for the types of a template's members.
    static QLMTypeArray* GatherVisibleTypesForTemplate(QLMModule* module, QLMClass* client);
    static QLMTypeArray* GetLocalTypesForClass(QLMBasicModule* module, QLMClass* client);
    static QLMTypeArray* GetLocalTypesForClassInTemplate(QLMBasicModule* module, QLMClass* client);
    // The local types, then those the module and its enclosing modules see,
    // each once (the first kept), sorted.
    static QLMTypeArray* GetTypesForClass(QLMBasicModule* module, QLMClass* client);
    static QLMTypeArray* GetTypesForClassInTemplate(QLMBasicModule* module, QLMClass* client);
    // The types of that name in GetTypesForClass, in its order, without
    // gathering the others.
    static QLMTypeArray* GetTypesForClassNamed(QLMBasicModule* module, QLMClass* client, const CString& name);
    // Members and parameters of the module's classes typed "Undefined" with a
    // future type take the first visible type of that name.
    static void RebindUndefinedTypes(QLMBasicModule* module);

    // The types that may be actual arguments of an instantiation made in the
    // module: what a template with every formal argument of the project may
    // use there, less template classes and types built from the template.
    static QLMTypeArray* GetTemplateArgumentTypes(QLMBasicModule* module, QLMType* templateClass);
    // After the module became an implementation module: members of modules
    // that cannot see it any more lose its types (they become "Undefined",
    // the lost type's name their future type), and type relations towards
    // its types from such modules go, each with an information line.
    static void ApplyVisibility(QLMModule* module);

    // Standard types after all other types, each part by name in character-code
    // order; equal names keep their order (linear time).
    static void Sort(QLMTypeArray& types);
    // Drops later repetitions, keeping the first of each.
    static void RemoveRepeats(QLMTypeArray& types);

private:
    // The exported types; with useDiagram, the module's open class diagram
    // gives its classes instead of the class list.
    // With a name, only the types of that name are appended.
    static void AppendExported(QLMBasicModule* module, QLMClass* client, QLMTypeArray& types, bool useDiagram,
                               const CString* name = nullptr);
    static void ApplyVisibilityOfBasic(QLMBasicModule* module);
    // The exported types of each visible basic module (sorted each when asked).
    // Modules listed in done (when given) are passed over, and those appended join it.
    // The project's basic modules in identifier-list order may be given.
    static void AppendVisible(QLMModule* module, QLMClass* client, QLMTypeArray& types, bool sortEach,
                              std::vector<QLMBasicModule*>* done, const CString* name = nullptr,
                              const std::vector<QLMBasicModule*>* modules = nullptr);
    static QLMTypeArray* TypesForClass(QLMBasicModule* module, QLMClass* client, bool inTemplate,
                                       const CString* name = nullptr);
    static QLMTypeArray* LocalTypesForClass(QLMBasicModule* module, QLMClass* client, const CString* name);
};
