#pragma once
// A project made through the creation facade, for the tests of the model
// elements: a root sub-module "BasicTypes" whose simple class "Undefined" is
// the project's "Undefined" type, and a module "Shop" with an enumerated type,
// the class "Order" with constructor and destructor, attribute "total",
// method "pay" with parameter "amount", and a dummy type "T".

#include "KernelTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMTypeRelation.h"
#include "tests/TestPaths.h"

// The undo commands, recorded; each answers `result`.
class RecordingCommands : public IKernelCommands
{
public:
    int DeleteType(QLMType* type) override { return Record("type", type); }
    int DeleteAttribute(QLMAttribute* attribute) override { return Record("attribute", attribute); }
    int DeleteMethod(QLMMethod* method) override { return Record("method", method); }
    int DeleteParameter(QLMParameter* parameter) override { return Record("parameter", parameter); }
    int DeleteModule(QLMModule* module) override { return Record("module", module); }
    int DeleteTypeRelation(QLMTypeRelation* relation) override { return Record("relation", relation); }
    void QuitUsing(QLMModule* client, QLMKERNELID server) override
    {
        calls.push_back(std::string("quit ") + client->GetName().GetString());
        IKernelCommands::QuitUsing(client, server);
    }

    int Record(const char* what, QLMProjectEntity* entity)
    {
        calls.push_back(std::string(what) + " " + entity->GetName().GetString());
        return result;
    }
    int result = 1;
    std::vector<std::string> calls;
};

class ModelTest : public KernelTest
{
protected:
    QLMKERNELID NewProject(const char* name = "P")
    {
        CStringArray arguments;
        arguments.Add("new");
        arguments.Add(name);
        return kernel->NewProject(arguments);
    }
    QLMProject* Project() { return kernel->GetProject(); }
    template <class T> T* Get(QLMKERNELID id) { return dynamic_cast<T*>(kernel->GetEntity(id)); }

    // The root's basic module "BasicTypes" with the simple class "Undefined"
    // (no constructor or destructor of its own).
    QLMSimpleClass* AddBasicTypes()
    {
        basicTypesId = kernel->AddTopModule(0);
        auto* basic = Get<QLMBasicModule>(basicTypesId);
        basic->SetName("BasicTypes");
        auto* undefined = new QLMSimpleClass("Undefined", "", basic);
        basic->AddClass(undefined);
        undefinedId = Project()->RegisterEntity(undefined);
        return undefined;
    }

    // The shop, made through the facade.
    void BuildShop()
    {
        NewProject();
        AddBasicTypes();
        shopId = kernel->AddTopModule(0);
        Get<QLMModule>(shopId)->Rename("Shop");
        enumId = kernel->AddEnumeratedType(shopId);
        auto* literals = Get<QLMEnumeratedType>(enumId);
        literals->GetLabels().Add("open");
        literals->GetLabels().Add("paid");
        orderId = kernel->AddClass(shopId, 0, "Order");
        totalId = kernel->AddAttributeTyped("total", "EType1", orderId);
        payId = kernel->AddMethod("pay", 0, orderId);
        amountId = kernel->AddParameterTyped("amount", "Order", payId);
        Get<QLMBasicModule>(shopId)->CreateDummyType("T");
    }

    std::vector<BYTE> Store()
    {
        return StoreWith([&](CArchive& ar) { kernel->StoreProject(ar); });
    }
    BOOL Load(const std::vector<BYTE>& bytes)
    {
        BOOL result = FALSE;
        LoadFrom(bytes, [&](CArchive& ar) { result = kernel->LoadProject(ar); });
        return result;
    }

    QLMKERNELID basicTypesId = 0;
    QLMKERNELID undefinedId = 0;
    QLMKERNELID shopId = 0;
    QLMKERNELID enumId = 0;
    QLMKERNELID orderId = 0;
    QLMKERNELID totalId = 0;
    QLMKERNELID payId = 0;
    QLMKERNELID amountId = 0;
};

// The entity part of an archived entity.
inline Bytes& EntityPart(Bytes& b, const char* name, unsigned ownerTag, std::uint32_t id, unsigned library = 0,
                         unsigned properties = 1, unsigned diagram = 1)
{
    b.str(name).str("");
    b.u16(ownerTag);
    b.u32(id).u32(library).u32(properties).u32(diagram);
    b.str("").null().u32(0); // text, stereotype, children
    return b;
}

// An empty semantic-information record: expression, history, translation.
inline Bytes& EmptyInfo(Bytes& b)
{
    return b.str("").u16(0).str("");
}

// The project reader's fuzz seed of that name holds the bytes (written anew
// when QLM_UPDATE_CORPUS is set).
inline void CheckSeed(const char* file, const std::vector<BYTE>& bytes)
{
    const std::string path = QlmSourceDir() + "/tests/quilma/kernel/fuzz/project_corpus/" + file;
    if (std::getenv("QLM_UPDATE_CORPUS") != nullptr)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<BYTE> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, bytes) << file;
}

inline std::vector<QLMKERNELID> IdVector(QLMIdArray& ids)
{
    return std::vector<QLMKERNELID>(ids.begin(), ids.end());
}
