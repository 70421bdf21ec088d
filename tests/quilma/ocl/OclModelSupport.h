#pragma once
// A model for the OCL checks, built in code: the predefined types as the
// shipped library holds them ("BasicTypes": Integer, Real, Boolean, String,
// Char, Void, OclAny with its five operations, OclType, Undefined), and a
// module "Shop" with the classes Order and Item. PredefinedTypes::Build
// adds the predefined types to any project with a root module.

#include "../kernel/KernelTestSupport.h"

#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/EAExpression.h"
#include "quilma/ocl/EAFeatureCall.h"
#include "quilma/ocl/OclAnalysis.h"
#include "quilma/ocl/OclGrammar.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/TranslationContext.h"

#include <memory>
#include <string>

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

// visibility: 0 public, 1 protected, 2 private.
inline QLMAttribute* AddAttribute(QLMClass* cls, const char* name, QLMType* type, int visibility = 2,
                                  bool pointer = false)
{
    auto* attribute = new QLMAttribute(name, "", cls);
    attribute->SetType(type);
    attribute->SetVisibility(visibility);
    attribute->SetTypeModifiers(pointer, FALSE, FALSE);
    cls->AddAttribute(attribute);
    cls->GetProject()->RegisterEntity(attribute);
    return attribute;
}

inline QLMMethod* AddMethod(QLMClass* cls, const char* name, QLMType* result, int visibility = 0,
                            bool isConst = true)
{
    auto* method = new QLMMethod(name, "", cls);
    method->SetType(result);
    method->SetVisibility(visibility);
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

    void Build(QLMProject* project)
    {
        module = AddBasicModule(project, "BasicTypes");
        integer = AddClass(module, "Integer");
        real = AddClass(module, "Real");
        boolean = AddClass(module, "Boolean");
        string = AddClass(module, "String");
        character = AddClass(module, "Char");
        voidType = AddClass(module, "Void");
        oclAny = AddClass(module, "OclAny");
        oclType = AddClass(module, "OclType");
        undefined = AddClass(module, "Undefined");
        AddMethod(oclAny, "oclIsNew", boolean);
        AddParameter(AddMethod(oclAny, "oclIsKindOf", boolean), "t", oclType);
        AddParameter(AddMethod(oclAny, "oclIsTypeOf", boolean), "t", oclType);
        AddParameter(AddMethod(oclAny, "oclAsType", oclAny), "t", oclType);
        AddParameter(AddMethod(oclAny, "oclInState", boolean), "s", string);
        AddMethod(integer, "abs", integer);
        AddParameter(AddMethod(integer, "max", integer), "i", integer);
        AddMethod(real, "floor", integer);
        AddMethod(string, "size", integer);
    }
};
} // namespace OclModel

// A project with the predefined types and the shop: Order (a, b: Boolean;
// balance: Integer; ratio: Real; name: String; secret: private Integer;
// total(): Integer const; reset(): non-const; pay(amount: Integer):
// Boolean) and Item (public price: Integer), and an enumeration Colour
// (red, green). Constraints are analysed as the model's members do.
class OclModelTest : public KernelTest
{
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        RegisterOclMessages();
        project = MakeCurrentProject("P");
        auto* root = new QLMComposedModule("P", "", project);
        project->SetRootModule(root);
        project->RegisterEntity(root);
        types.Build(project);
        shop = OclModel::AddBasicModule(project, "Shop");
        order = OclModel::AddClass(shop, "Order");
        item = OclModel::AddClass(shop, "Item");
        using namespace OclModel;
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
        colour = new QLMEnumeratedType("Colour", "", shop);
        colour->GetLabels().Add("red");
        colour->GetLabels().Add("green");
        shop->AddStandardType(colour);
        project->RegisterEntity(colour);
        OclModel::AddAttribute(order, "tint", colour);
    }

    // One analysis of the text in the context of Order (or the class given).
    OclAnalysisResult Analyse(const char* text, int kind = TranslationContext::ClassInvariant,
                              QLMClass* context = nullptr, QLMMethod* method = nullptr)
    {
        OclAnalysisResult result;
        marks.clear();
        OclAnalysis::Run(text, kind, context != nullptr ? context : order, method != nullptr ? method : nullptr,
                         method, "//Header\r\n", &marks, result);
        return result;
    }

    QLMProject* project = nullptr;
    OclModel::PredefinedTypes types;
    QLMBasicModule* shop = nullptr;
    QLMSimpleClass* order = nullptr;
    QLMSimpleClass* item = nullptr;
    QLMMethod* total = nullptr;
    QLMMethod* reset = nullptr;
    QLMMethod* pay = nullptr;
    QLMEnumeratedType* colour = nullptr;
    OclMarkList marks;
};
