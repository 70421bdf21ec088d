// Deleting framework classes: the module's last one detaches the Visual C++
// project (CLW path and file name emptied) and undo attaches it again; the
// handlers leave the project with their class and come back with it.

#include "DeletionTestSupport.h"

#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/codegen/QLMAppFrameworkMsgHandler.h"

namespace
{

class FrameworkClassDeletionTest : public DeletionTest
{
protected:
    void SetUp() override
    {
        DeletionTest::SetUp();
        about = kernel->AddAppFrameworkClass(shopId);
        main = kernel->AddAppFrameworkClass(shopId);
        paint = kernel->AddMessageHandler("WM_PAINT", about);
        CLWManager::GetInstance()->SetClwPath("Dlg");
        CLWManager::GetInstance()->SetClwFileName("Dlg.clw");
    }
    void TearDown() override
    {
        CLWManager::DestroyInstance();
        DeletionTest::TearDown();
    }
    void Delete(QLMKERNELID id) { Get<QLMAppFrameworkClass>(id)->Delete(); }
    std::string Location()
    {
        CLWManager* engine = CLWManager::GetInstance();
        return std::string(engine->GetClwPath().GetString()) + "|" + engine->GetClwFileName().GetString();
    }
    int FrameworkClasses() { return int(Shop()->GetAppFrameworkClasses().GetSize()); }

    QLMKERNELID about = 0;
    QLMKERNELID main = 0;
    QLMKERNELID paint = 0;
};

TEST_F(FrameworkClassDeletionTest, OneOfTwoLeavesTheProjectAttached)
{
    ExpectUndoRedoBytes([&] { Delete(about); }, "first framework class");
    EXPECT_EQ(FrameworkClasses(), 1);
    EXPECT_FALSE(IsRegistered(about));
    EXPECT_FALSE(IsRegistered(paint));
    EXPECT_EQ(Location(), "Dlg|Dlg.clw");
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Shop()->GetAppFrameworkClasses()[0], Get<QLMAppFrameworkClass>(about));
    EXPECT_TRUE(IsRegistered(paint));
    EXPECT_EQ(Get<QLMAppFrameworkMsgHandler>(paint)->GetOwner(), Get<QLMAppFrameworkClass>(about));
}

TEST_F(FrameworkClassDeletionTest, TheLastOneDetachesTheProjectAndUndoAttachesItAgain)
{
    Delete(main);
    EXPECT_EQ(Location(), "Dlg|Dlg.clw");
    ExpectUndoRedoBytes([&] { Delete(about); }, "last framework class");
    EXPECT_EQ(FrameworkClasses(), 0);
    EXPECT_EQ(Location(), "|");
    EXPECT_FALSE(CLWManager::GetInstance()->IsProjectAttached());
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Location(), "Dlg|Dlg.clw");
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(FrameworkClasses(), 2);
    EXPECT_EQ(Location(), "Dlg|Dlg.clw");
}

} // namespace
