// Project files whose owner references lead round in a circle, of the kinds
// whose lists do not check their elements' owners, and files in which two
// model elements have the same identifier: opened as the project or as a
// library, each is refused by name and leaves nothing behind.

#include "LibraryTestSupport.h"

#include "framework/core/CException.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMObjectScenario.h"

#include <functional>
#include <string>

namespace
{

class OwnerLoopFileTest : public LibraryTest
{
protected:
    QLMProjectEntity* Named(const char* name)
    {
        QLMIdArray& ids = Project()->GetIdList();
        for (int i = 0; i < int(ids.GetSize()); ++i)
        {
            QLMProjectEntity* entity = kernel->GetEntity(ids[i]);
            if (entity != nullptr && entity->GetName() == name)
                return entity;
        }
        return nullptr;
    }
    // Reads the file as the open project; the refusal's text, or "" when it loads.
    std::string OpenAsProject(const std::string& path)
    {
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = path.c_str();
        try
        {
            kernel->LoadProject(ar);
        }
        catch (CArchiveException& e)
        {
            return e.GetErrorMessage().GetString();
        }
        return "";
    }
    // With the file written from the shop: closes the shop, and expects the
    // file refused for the reason as the project (nothing left behind) and as
    // a library of the shop (the shop untouched).
    void ExpectRefused(const std::string& path, const std::string& reason)
    {
        kernel->CloseProject();
        GarbageCollector::GetInstance()->FreeAll();
        const std::size_t owned = GarbageCollector::GetInstance()->GetOwnedCount();

        EXPECT_EQ(OpenAsProject(path), path + " is damaged: " + reason);
        EXPECT_EQ(kernel->GetProject(), nullptr);
        EXPECT_EQ(kernel->GetLoadedEntities().GetCount(), 0);
        EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), owned);

        BuildShop();
        const INT_PTR registered = Project()->GetIdList().GetSize();
        EXPECT_EQ(manager.OpenLibrary(path.c_str(), 0), nullptr);
        EXPECT_EQ(manager.GetCount(), 0);
        EXPECT_EQ(Project()->GetIdList().GetSize(), registered);
        kernel->CloseProject();
        GarbageCollector::GetInstance()->FreeAll();
    }
};

TEST_F(OwnerLoopFileTest, AFileWhoseOwnersRunInACircleIsRefusedByName)
{
    struct Row
    {
        const char* what;
        // Makes the entity (in the shop) and answers it.
        std::function<QLMProjectEntity*()> make;
    };
    const Row rows[] = {
        {"the module diagram", [&] { return Named("Module diagram"); }},
        {"an actor's interface method",
         [&] {
             const QLMKERNELID model = kernel->AddUseCaseModule(shopId);
             return Get<QLMActor>(kernel->AddActor("Clerk", model))->AddNewInterfaceMethod();
         }},
        {"an object scenario", [&] { return kernel->GetEntity(kernel->AddObjectScenario(shopId)); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const std::string path = Path(std::string("loop/") + row.what + "/Loop.prj");
        BuildShop();
        QLMProjectEntity* entity = row.make();
        ASSERT_NE(entity, nullptr);
        QLMProjectEntity* owner = entity->GetOwner();
        entity->SetOwner(entity);
        WriteCurrent(path);
        entity->SetOwner(owner);
        ExpectRefused(path, "the owners of its model elements form a loop.");
    }
}

// Found by fuzzing a library file: the project itself read with the
// identifier of an element read before it kept the main project's number
// when the library was renumbered, so that its elements' look-ups went to the
// open project.
TEST_F(OwnerLoopFileTest, AFileInWhichTwoElementsHaveOneIdentifierIsRefusedByName)
{
    struct Row
    {
        const char* what;
        // The entity given the order class's identifier in the file written.
        std::function<QLMProjectEntity*()> entity;
    };
    const Row rows[] = {
        {"the project", [&] { return static_cast<QLMProjectEntity*>(Project()); }},
        {"a method", [&] { return kernel->GetEntity(payId); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const std::string path = Path(std::string("shared-id/") + row.what + "/Shared.prj");
        BuildShop();
        QLMProjectEntity* entity = row.entity();
        ASSERT_NE(entity, nullptr);
        const QLMKERNELID own = entity->GetId();
        entity->SetId(orderId);
        WriteCurrent(path);
        entity->SetId(own);
        ExpectRefused(path, "two of its model elements have the same identifier.");
    }
}

} // namespace
