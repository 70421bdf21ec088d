#pragma once
// A model for the OCL checks, built in code (tests, fuzz targets and the
// benchmark): the predefined types as the shipped library holds them
// ("BasicTypes": Integer, Real, Boolean, String, Char, Void, OclAny with its
// five operations, OclType, Undefined) and a small shop. PredefinedTypes
// adds the predefined types to any project with a root module.

#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMTemplateClass.h"

namespace OclModel
{
inline QLMBasicModule* AddBasicModule(QLMProject* project, const char* name)
{
    QLMComposedModule* root = project->GetRootModule();
    auto* module = new QLMBasicModule(name, "", root);
    root->AddSubModule(module);
    project->RegisterEntity(module);
    return module;
}

inline QLMSimpleClass* AddClass(QLMBasicModule* module, const char* name)
{
    auto* cls = new QLMSimpleClass(name, "", module);
    module->AddClass(cls);
    module->GetProject()->RegisterEntity(cls);
    return cls;
}

// access: 0 public, 1 protected, 2 private.
inline QLMAttribute* AddAttribute(QLMClass* cls, const char* name, QLMType* type, int access = 2,
                                  bool pointer = false)
{
    auto* attribute = new QLMAttribute(name, "", cls);
    attribute->SetType(type);
    attribute->SetAccess(access);
    attribute->SetTypeModifiers(pointer, FALSE, FALSE);
    cls->AddAttribute(attribute);
    cls->GetProject()->RegisterEntity(attribute);
    return attribute;
}

inline QLMMethod* AddMethod(QLMClass* cls, const char* name, QLMType* result, int access = 0,
                            bool isConst = true)
{
    auto* method = new QLMMethod(name, "", cls);
    method->SetType(result);
    method->SetAccess(access);
    method->SetTypeModifiers(FALSE, FALSE, isConst);
    cls->AddMethod(method);
    cls->GetProject()->RegisterEntity(method);
    return method;
}

inline QLMParameter* AddParameter(QLMMethod* method, const char* name, QLMType* type, bool pointer = false)
{
    auto* parameter = new QLMParameter(name, "", method);
    parameter->SetType(type);
    parameter->SetTypeModifiers(pointer, FALSE, FALSE);
    method->AddParameter(parameter);
    method->GetProject()->RegisterEntity(parameter);
    return parameter;
}

// An instantiation of the template with one actual argument, in the module.
inline QLMInstantiatedClass* Instantiate(QLMBasicModule* module, QLMTemplateClass* templateClass, QLMType* argument)
{
    auto* instance = new QLMInstantiatedClass(templateClass->GetName() + "[" + argument->GetName() + "]", "", module);
    instance->SetTemplateClass(templateClass);
    instance->AddActualArgument(argument);
    module->AddInstantiatedClass(instance);
    module->GetProject()->RegisterEntity(instance);
    return instance;
}

// The predefined types in the project's "BasicTypes" module.
struct PredefinedTypes
{
    QLMBasicModule* module = nullptr;
    QLMSimpleClass* integer = nullptr;
    QLMSimpleClass* real = nullptr;
    QLMSimpleClass* boolean = nullptr;
    QLMSimpleClass* string = nullptr;
    QLMSimpleClass* character = nullptr;
    QLMSimpleClass* voidType = nullptr;
    QLMSimpleClass* oclAny = nullptr;
    QLMSimpleClass* oclType = nullptr;
    QLMSimpleClass* undefined = nullptr;

    // The shipped library's builder adds "BasicTypes" and "CollectionTypes"
    // to the open project; a "Garbage" module takes the collections.
    void Build(QLMProject* project)
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        PredefinedTypesBuilder builder(*kernel);
        builder.AddTypes();
        module = dynamic_cast<QLMBasicModule*>(kernel->GetEntity(builder.GetBasicTypesModule()));
        collectionTypes = dynamic_cast<QLMBasicModule*>(kernel->GetEntity(builder.GetCollectionTypesModule()));
        auto simple = [this](const char* name) { return dynamic_cast<QLMSimpleClass*>(module->FindClassByName(name)); };
        auto generic = [this](const char* name)
        { return dynamic_cast<QLMTemplateClass*>(collectionTypes->FindClassByName(name)); };
        integer = simple("Integer");
        real = simple("Real");
        boolean = simple("Boolean");
        string = simple("String");
        character = simple("Char");
        voidType = simple("Void");
        oclAny = simple("OclAny");
        oclType = simple("OclType");
        undefined = simple("Undefined");
        collection = generic("Collection");
        set = generic("Set");
        bag = generic("Bag");
        sequence = generic("Sequence");
        garbage = AddBasicModule(project, "Garbage");
        garbage->SetLibraryFlag(TRUE);
    }
    QLMBasicModule* collectionTypes = nullptr;
    QLMTemplateClass* collection = nullptr;
    QLMTemplateClass* set = nullptr;
    QLMTemplateClass* bag = nullptr;
    QLMTemplateClass* sequence = nullptr;
    QLMBasicModule* garbage = nullptr;
};

// The shop: Order (a, b: Boolean; balance: Integer; ratio: Real; name:
// String; other: Order*; first: Item*; count: Integer*; vague: Undefined;
// tint: Colour; total(): Integer const; reset(): Boolean, not const;
// pay(amount: Integer, balance: Real): Boolean const) and Item (public
// price: Integer, private secret, protected code, protected cost()), and
// the enumeration Colour (red, green).
struct Shop
{
    PredefinedTypes types;
    QLMBasicModule* module = nullptr;
    QLMSimpleClass* order = nullptr;
    QLMSimpleClass* item = nullptr;
    QLMMethod* total = nullptr;
    QLMMethod* reset = nullptr;
    QLMMethod* pay = nullptr;
    QLMEnumeratedType* colour = nullptr;
    QLMAssociation* association = nullptr;
    QLMRole* items = nullptr;

    // A project with a root module and nothing else.
    void Build(QLMProject* project)
    {
        auto* root = new QLMComposedModule(project->GetName(), "", project);
        project->SetRootModule(root);
        project->RegisterEntity(root);
        types.Build(project);
        module = AddBasicModule(project, "Shop");
        order = AddClass(module, "Order");
        item = AddClass(module, "Item");
        AddAttribute(order, "a", types.boolean);
        AddAttribute(order, "b", types.boolean);
        AddAttribute(order, "balance", types.integer);
        AddAttribute(order, "ratio", types.real);
        AddAttribute(order, "name", types.string);
        AddAttribute(order, "other", order, 2, true);
        AddAttribute(order, "first", item, 2, true);
        AddAttribute(order, "count", types.integer, 2, true);
        AddAttribute(order, "vague", types.undefined);
        AddAttribute(item, "price", types.integer, 0);
        AddAttribute(item, "secret", types.integer, 2);
        AddAttribute(item, "code", types.integer, 1);
        total = AddMethod(order, "total", types.integer);
        reset = AddMethod(order, "reset", types.boolean, 0, false);
        pay = AddMethod(order, "pay", types.boolean);
        AddParameter(pay, "amount", types.integer);
        AddParameter(pay, "balance", types.real);
        AddMethod(item, "cost", types.integer, 1);
        colour = new QLMEnumeratedType("Colour", "", module);
        colour->GetLabels().Add("red");
        colour->GetLabels().Add("green");
        module->AddStandardType(colour);
        project->RegisterEntity(colour);
        AddAttribute(order, "tint", colour);
        // The role items: Item 0..n, ordering Set (Order's server role).
        QLMKernelInterface* kernel = GetKernelInterface();
        association = dynamic_cast<QLMAssociation*>(kernel->GetEntity(kernel->AddAssociation(order->GetId(), item->GetId()).first));
        items = association->GetServerRole();
        items->Rename("items");
        CString message;
        items->SetMultiplicity("0..n", message);
        items->SetOrdering(1);
        AddAttribute(order, "vagues", Instantiate(module, types.collection, types.undefined));
    }
};
} // namespace OclModel
