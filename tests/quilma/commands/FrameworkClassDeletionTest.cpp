// Deleting framework classes: the module's last one detaches the Visual C++
// project (CLW path and file name emptied) and undo attaches it again; the
// handlers and the chart a framework class starts with leave the project
// with their class and come back with it.

#include "DeletionTestSupport.h"

#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/codegen/QLMAppFrameworkMsgHandler.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "tests/quilma/kernel/KernelTestSupport.h"

namespace
{

// The fixture puts two framework classes into one module, with the message handler on the first,
// so a test can tell a deletion that leaves a class behind from one that removes the last. It
// keeps identifiers rather than pointers, because objects leave the project and come back, and a
// reload replaces them altogether.
class FrameworkClassDeletionTest : public DeletionTest
{
protected:
    void SetUp() override
    {
        DeletionTest::SetUp();
        // The order matters: `about` takes index 0 in the module and `main` follows it, which lets
        // a test check that undo restores the position too.
        about = kernel->AddAppFrameworkClass(shopId);
        main = kernel->AddAppFrameworkClass(shopId);
        paint = kernel->AddMessageHandler("WM_PAINT", about);
        CLWManager::GetInstance()->SetClwPath("Dlg");
        CLWManager::GetInstance()->SetClwFileName("Dlg.clw");
    }
    void TearDown() override
    {
        // The engine is a single shared instance, so it is destroyed here; otherwise the "Dlg"
        // location would carry over into the next test.
        CLWManager::DestroyInstance();
        DeletionTest::TearDown();
    }
    void Delete(QLMKERNELID id) { Get<QLMAppFrameworkClass>(id)->Delete(); }
    // Joins path and file name with a bar, so one comparison covers both: "Dlg|Dlg.clw" while
    // attached, "|" once both are empty.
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
    // The helper leaves the deletion in effect, so the checks below see the deleted state and a
    // single Undo then reverses it.
    ExpectUndoRedoBytes([&] { Delete(about); }, "first framework class");
    EXPECT_EQ(FrameworkClasses(), 1);
    EXPECT_FALSE(IsRegistered(about));
    EXPECT_FALSE(IsRegistered(paint));
    EXPECT_EQ(Location(), "Dlg|Dlg.clw");
    ASSERT_TRUE(manager->Undo());
    // The class must return to index 0, ahead of `main`, and not be appended at the end of the
    // module's list.
    EXPECT_EQ(Shop()->GetAppFrameworkClasses()[0], Get<QLMAppFrameworkClass>(about));
    EXPECT_TRUE(IsRegistered(paint));
    EXPECT_EQ(Get<QLMAppFrameworkMsgHandler>(paint)->GetOwner(), Get<QLMAppFrameworkClass>(about));
}

TEST_F(FrameworkClassDeletionTest, TheLastOneDetachesTheProjectAndUndoAttachesItAgain)
{
    // With `main` gone first, `about` becomes the last framework class, and only its deletion may
    // empty the location.
    Delete(main);
    EXPECT_EQ(Location(), "Dlg|Dlg.clw");
    ExpectUndoRedoBytes([&] { Delete(about); }, "last framework class");
    EXPECT_EQ(FrameworkClasses(), 0);
    EXPECT_EQ(Location(), "|");
    EXPECT_FALSE(CLWManager::GetInstance()->IsProjectAttached());
    // Undo runs in reverse order: this step restores `about` together with the location, and the
    // next one restores `main` and must leave the location as it is.
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Location(), "Dlg|Dlg.clw");
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(FrameworkClasses(), 2);
    EXPECT_EQ(Location(), "Dlg|Dlg.clw");
}

TEST_F(FrameworkClassDeletionTest, AFrameworkClassStartsWithItsChartWhichGoesAndComesBackWithIt)
{
    auto* cls = Get<QLMAppFrameworkClass>(about);
    ASSERT_NE(cls, nullptr);
    QLMConcreteState* top = cls->GetTopState();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetName(), cls->GetName());
    EXPECT_EQ(top->GetDescription(), CString());
    EXPECT_EQ(top->GetOwner(), cls);
    EXPECT_TRUE(top->IsTopState());
    ASSERT_EQ(top->GetRegions().GetSize(), 1);
    QLMOrtogonalStateMachine* region = top->GetRegions()[0];
    EXPECT_EQ(region->GetName(), CString("Machine1"));
    EXPECT_EQ(region->GetOwner(), top);
    // Registered as made: the region with its state, then the methods, the
    // state, and the class last.
    const std::vector<QLMKERNELID> order{region->GetId(), cls->GetDestructor()->GetId(),
                                         cls->GetConstructors()[0]->GetId(), top->GetId(), about};
    // Each identifier must be larger than the one before it, which proves the order of
    // registration and not just that all five objects are registered.
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        EXPECT_TRUE(IsRegistered(order[i])) << i;
        if (i > 0)
        {
            EXPECT_LT(order[i - 1], order[i]) << i;
        }
    }
    EXPECT_EQ(cls->FindStateByName(cls->GetName()), top);
    // The chart takes states at once.
    QLMConcreteState* state = cls->CreateState(0);
    // The new state needs registering before its identifier can join the chart's list below.
    Project()->RegisterEntity(state);
    EXPECT_EQ(state->GetName(), CString("State1"));
    EXPECT_EQ(state->GetOwner(), region);
    EXPECT_EQ(cls->GetTopState(), top);

    // The three identifiers outlast the deletion and the reload, where the pointers taken above
    // can no longer be relied on.
    const std::vector<QLMKERNELID> chart{top->GetId(), region->GetId(), state->GetId()};
    ExpectUndoRedoBytes([&] { Delete(about); }, "framework class with its chart");
    for (QLMKERNELID id : chart)
        EXPECT_FALSE(IsRegistered(id)) << id;
    ASSERT_TRUE(manager->Undo());
    for (QLMKERNELID id : chart)
        EXPECT_TRUE(IsRegistered(id)) << id;

    // Stored and read back: the same chart under the same identifiers.
    const std::vector<BYTE> bytes = Store();
    // Commands on the undo and redo lists refer to objects of the project about to be replaced, so
    // the lists are emptied before loading.
    manager->Clear();
    ASSERT_TRUE(LoadFrom(bytes, [&](CArchive& ar) { ASSERT_TRUE(kernel->LoadProject(ar)); }));
    auto* loaded = Get<QLMAppFrameworkClass>(about);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetTopState(), nullptr);
    EXPECT_EQ(Get<QLMConcreteState>(chart[0]), loaded->GetTopState());
    EXPECT_EQ(Get<QLMOrtogonalStateMachine>(chart[1]), loaded->GetTopState()->GetRegions()[0]);
    EXPECT_EQ(Get<QLMConcreteState>(chart[2])->GetOwner(), Get<QLMOrtogonalStateMachine>(chart[1]));
    // Storing the loaded project again must give identical bytes, so anything lost or reordered in
    // reading would show here.
    EXPECT_TRUE(Store() == bytes);
}

} // namespace
