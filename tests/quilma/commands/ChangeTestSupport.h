#pragma once
// The fixture of the change tests: a real project made through the facade
// ("BasicTypes" with "Undefined", "Void" and "Integer"; a module "Shop" with
// the classes "Order" and "Item", Order's attribute "total" and method "pay"
// with parameter "amount", an association from Order to Item; a module
// "Store" with the class "Depot"), every command port faked, one command
// manager, and the project's bytes.

#include "CommandTestSupport.h"
#include "DeletionTestSupport.h"

#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/StereotypeManager.h"

#include <memory>
#include <string>
#include <vector>

class ChangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLMRegisterDiagramClasses();
        kernel = std::make_unique<QLMKernelInterface>();
        CommandManager::ResetInstanceCount();
        manager = std::make_unique<CommandManager>(100);
        ports.shell.manager = manager.get();
        ports.Install();
        // The kernel's command port as the program builds it.
        DeleteCommandFactory factory;
        DeletionCommands::FillFactory(factory, *manager);
        deletions = std::make_unique<KernelCommands>(*manager, factory);
        kernel->SetCommands(deletions.get());

        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("P");
        kernel->NewProject(arguments);
        const QLMKERNELID basicTypesId = kernel->AddTopModule(0);
        auto* basic = Get<QLMBasicModule>(basicTypesId);
        basic->SetName("BasicTypes");
        for (const char* name : {"Undefined", "Void", "Integer"})
        {
            auto* type = new QLMSimpleClass(name, "", basic);
            basic->AddClass(type);
            Project()->RegisterEntity(type);
        }
        shopId = kernel->AddTopModule(0);
        Get<QLMModule>(shopId)->Rename("Shop");
        orderId = kernel->AddClass(shopId, 0, "Order");
        itemId = kernel->AddClass(shopId, 0, "Item");
        totalId = kernel->AddAttributeTyped("total", "Integer", orderId);
        payId = kernel->AddMethod("pay", 0, orderId);
        amountId = kernel->AddParameterTyped("amount", "Integer", payId);
        associationId = kernel->AddAssociation(orderId, itemId).first;
        storeId = kernel->AddTopModule(0);
        Get<QLMModule>(storeId)->Rename("Store");
        depotId = kernel->AddClass(storeId, 0, "Depot");
        CountTypeUses();
    }
    // The module uses the members' types make, as a loaded project has them.
    void CountTypeUses()
    {
        for (QLMKERNELID id : {orderId, itemId, depotId})
            Get<QLMClass>(id)->RegisterTypeUses();
    }
    void TearDown() override
    {
        kernel->SetCommands(nullptr);
        manager.reset();
        deletions.reset();
        FakeCommandPorts::Uninstall();
        kernel.reset();
        StereotypeManager::ReleaseInstance();
        GarbageCollector::Destroy();
    }

    QLMProject* Project() { return kernel->GetProject(); }
    template <class T> T* Get(QLMKERNELID id) { return dynamic_cast<T*>(kernel->GetEntity(id)); }
    QLMSimpleClass* Order() { return Get<QLMSimpleClass>(orderId); }
    QLMSimpleClass* Item() { return Get<QLMSimpleClass>(itemId); }
    QLMAttribute* Total() { return Get<QLMAttribute>(totalId); }
    QLMMethod* Pay() { return Get<QLMMethod>(payId); }
    QLMAssociation* Association() { return Get<QLMAssociation>(associationId); }
    static INT_PTR Value(QLMProjectEntity* entity) { return reinterpret_cast<INT_PTR>(entity); }

    std::vector<BYTE> Store()
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            kernel->StoreProject(ar);
            ar.Close();
        }
        const BYTE* p = file.GetBufferPtr();
        return std::vector<BYTE>(p, p + file.GetLength());
    }

    // Where two byte strings part, with the text around it (for failures).
    static std::string Difference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
    {
        std::size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        if (at == a.size() && at == b.size())
            return "same";
        auto around = [at](const std::vector<BYTE>& bytes)
        {
            std::string text;
            const std::size_t from = at > 24 ? at - 24 : 0;
            for (std::size_t i = from; i < bytes.size() && i < at + 40; ++i)
            {
                const char c = char(bytes[i]);
                text += (c >= 32 && c < 127) ? std::string(1, c) : "\\" + std::to_string(int(bytes[i]));
                if (i + 1 == at)
                    text += "|";
            }
            return text;
        };
        return "sizes " + std::to_string(a.size()) + "/" + std::to_string(b.size()) + " at " +
               std::to_string(at) + "\n  " + around(a) + "\n  " + around(b);
    }

    // Hands the command to the manager, then checks that undo gives back the
    // bytes from before and redo those after, twice over.
    void ExpectUndoRedoBytes(CmdCommand* command, const std::string& what)
    {
        const std::vector<BYTE> before = Store();
        const int undoCount = manager->GetUndoCount();
        ASSERT_EQ(manager->Execute(command), 1) << what;
        ASSERT_EQ(manager->GetUndoCount(), undoCount + 1) << what;
        const std::vector<BYTE> after = Store();
        EXPECT_NE(before, after) << what;
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(manager->Undo()) << what;
            const std::vector<BYTE> undone = Store();
            EXPECT_TRUE(undone == before) << what << " undo " << round << ": " << Difference(undone, before);
            ASSERT_TRUE(manager->Redo()) << what;
            const std::vector<BYTE> redone = Store();
            EXPECT_TRUE(redone == after) << what << " redo " << round << ": " << Difference(redone, after);
        }
    }

    // The project's bytes with the serial counter set (identifiers are never
    // issued again, so an undone creation leaves the counter where it was).
    std::vector<BYTE> StoreAtCounter(int counter)
    {
        const int kept = Project()->GetSerialCounter();
        Project()->SetSerialCounter(counter);
        std::vector<BYTE> bytes = Store();
        Project()->SetSerialCounter(kept);
        return bytes;
    }

    FakeCommandPorts ports;
    std::unique_ptr<KernelCommands> deletions;
    std::unique_ptr<QLMKernelInterface> kernel;
    std::unique_ptr<CommandManager> manager;
    QLMKERNELID shopId = 0;
    QLMKERNELID orderId = 0;
    QLMKERNELID itemId = 0;
    QLMKERNELID totalId = 0;
    QLMKERNELID payId = 0;
    QLMKERNELID amountId = 0;
    QLMKERNELID associationId = 0;
    QLMKERNELID storeId = 0;
    QLMKERNELID depotId = 0;
};
