// The reclaimer: registration, release, Free and FreeAll, each object once.

#include "KernelTestSupport.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/BackgroundFree.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMSemanticInfo.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{

// Counts its destructions; optionally frees a partner when it goes.
class Tracked : public CObjectWithProperties
{
public:
    explicit Tracked(int* deaths, CObjectWithProperties* partner = nullptr)
        : m_deaths(deaths), m_partner(partner)
    {
    }
    ~Tracked() override
    {
        ++*m_deaths;
        if (m_partner != nullptr)
            GarbageCollector::GetInstance()->Free(m_partner);
    }

private:
    int* m_deaths;
    CObjectWithProperties* m_partner;
};

// An owner that embeds a record, as relations and members embed theirs.
class Owner : public CObjectWithProperties
{
public:
    explicit Owner(int* deaths) : m_deaths(deaths) {}
    ~Owner() override { ++*m_deaths; }
    QLMSemanticInfo record;

private:
    int* m_deaths;
};

// A kind-2 object: no framework root, its own virtual destructor.
struct Command
{
    explicit Command(int* deaths) : m_deaths(deaths)
    {
        GarbageCollector::GetInstance()->Register(this, GarbageCollector::kindVirtual,
                                                  &GarbageCollector::DeleteAs<Command>);
    }
    virtual ~Command()
    {
        ++*m_deaths;
        GarbageCollector::GetInstance()->Release(this);
    }
    int* m_deaths;
};

class GarbageCollectorTest : public ::testing::Test
{
protected:
    void TearDown() override { GarbageCollector::Destroy(); }
    GarbageCollector* gc() { return GarbageCollector::GetInstance(); }
};

TEST_F(GarbageCollectorTest, RegisteringTwiceKeepsOneEntryWithTheLastKind)
{
    int dummy = 0;
    void* address = &dummy;
    EXPECT_TRUE(gc()->Register(address, 1, nullptr));
    EXPECT_TRUE(gc()->Register(address, 2, nullptr));
    EXPECT_EQ(gc()->GetCount(), 1u);
    EXPECT_EQ(gc()->GetKind(address), 2);
    EXPECT_TRUE(gc()->Release(address));
    EXPECT_EQ(gc()->GetKind(address), 0);
    EXPECT_FALSE(gc()->Release(&address)); // never registered
    EXPECT_EQ(gc()->Free(&address), 0);
}

TEST_F(GarbageCollectorTest, FreeDeletesOnceAndAnswersThePreviousKind)
{
    int deaths = 0;
    auto* object = new Tracked(&deaths);
    EXPECT_EQ(gc()->GetKind(object), 1);
    EXPECT_EQ(gc()->Free(object), 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(gc()->GetKind(object), 0); // the entry stays until FreeAll
    EXPECT_EQ(gc()->Free(object), 0);
    EXPECT_EQ(deaths, 1);

    auto* command = new Command(&deaths);
    EXPECT_EQ(gc()->Free(command), 2);
    EXPECT_EQ(deaths, 2);
}

TEST_F(GarbageCollectorTest, ObjectsDeletedByTheirOwnerAreLeftAlone)
{
    int deaths = 0;
    auto* object = new Tracked(&deaths);
    delete object;
    EXPECT_EQ(deaths, 1);
    gc()->FreeAll();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(gc()->GetCount(), 0u);
}

TEST_F(GarbageCollectorTest, FreeAllDeletesEachObjectOnceWhenDestructorsFreeOthers)
{
    int deaths = 0;
    // Each frees the next one when it goes, whichever comes first in the walk.
    auto* c = new Tracked(&deaths);
    auto* b = new Tracked(&deaths, c);
    auto* a = new Tracked(&deaths, b);
    auto* lone = new Command(&deaths);
    (void)a;
    (void)lone;
    gc()->FreeAll();
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(gc()->GetCount(), 0u);
    gc()->FreeAll(); // empty: nothing happens
    EXPECT_EQ(deaths, 4);
}

// Leaves a new registered object behind when it goes.
class Spawner : public CObjectWithProperties
{
public:
    explicit Spawner(int* deaths) : m_deaths(deaths) {}
    ~Spawner() override
    {
        ++*m_deaths;
        new Tracked(m_deaths);
    }

private:
    int* m_deaths;
};

TEST_F(GarbageCollectorTest, FreeAllAlsoDeletesWhatDestructorsRegisterDuringTheWalk)
{
    int deaths = 0;
    for (int i = 0; i < 8; ++i)
        new Spawner(&deaths);
    gc()->FreeAll();
    EXPECT_EQ(deaths, 16); // each spawner and what it left, once; the leak check sees any left
    EXPECT_EQ(gc()->GetCount(), 0u);
}

TEST_F(GarbageCollectorTest, EmbeddedAndStackObjectsAreNeverOwned)
{
    int deaths = 0;
    auto* owner = new Owner(&deaths);
    EXPECT_EQ(gc()->GetKind(owner), 1);
    // Never owned, so never held: a registry entry would mean nothing.
    EXPECT_EQ(gc()->GetKind(&owner->record), -1);
    QLMSemanticInfo onStack;
    EXPECT_EQ(gc()->GetKind(&onStack), -1);

    gc()->FreeAll(); // deletes the owner (and so its record) once; the stack object stays
    EXPECT_EQ(deaths, 1);
    onStack.SetExpression("still alive");
    EXPECT_EQ(onStack.GetExpression(), CString("still alive"));
}

TEST_F(GarbageCollectorTest, ReleasedEntriesMakeRoomForNewOnesInsteadOfPilingUp)
{
    // A thousand objects stay owned while fifty thousand others come and go
    // (models loaded and closed again): the registry keeps the owned ones and
    // does not grow with the ones that went.
    int deaths = 0;
    std::vector<Tracked*> kept;
    for (int i = 0; i < 1000; ++i)
        kept.push_back(new Tracked(&deaths));
    for (int i = 0; i < 50000; ++i)
        gc()->Free(new Tracked(&deaths));
    EXPECT_EQ(deaths, 50000);
    EXPECT_LE(gc()->GetCount(), 4u * 1000u + 16u);
    EXPECT_EQ(gc()->GetOwnedCount(), 1000u);
    for (Tracked* object : kept)
        ASSERT_EQ(gc()->GetKind(object), 1);

    // Memory reused by a new object gets a fresh entry; the owned ones go once.
    auto* reused = new Tracked(&deaths);
    EXPECT_EQ(gc()->GetKind(reused), 1);
    gc()->FreeAll();
    EXPECT_EQ(deaths, 50000 + 1000 + 1);
    EXPECT_EQ(gc()->GetCount(), 0u);
}

TEST_F(GarbageCollectorTest, RegistrationsNotYetInTheTableAnswerEveryQuery)
{
    // Registrations reach the table in batches: counts not a multiple of a
    // batch leave some waiting, which every query must still see.
    int deaths = 0;
    std::vector<Tracked*> before;
    for (int i = 0; i < 21; ++i)
        before.push_back(new Tracked(&deaths));
    const unsigned long long mark = gc()->Mark();
    std::vector<Tracked*> after;
    for (int i = 0; i < 19; ++i)
        after.push_back(new Tracked(&deaths));
    EXPECT_EQ(gc()->GetKind(after.back()), 1);
    EXPECT_EQ(gc()->GetOwnedCount(), 40u);

    // A waiting object deleted directly releases its entry; one freed goes once.
    Tracked* last = new Tracked(&deaths);
    delete last;
    EXPECT_EQ(gc()->GetOwnedCount(), 40u);
    EXPECT_EQ(gc()->Free(after[3]), 1);
    EXPECT_EQ(gc()->Free(after[3]), 0);
    EXPECT_EQ(deaths, 2);

    // What came after the mark goes; what came before stays owned.
    gc()->FreeSince(mark);
    EXPECT_EQ(deaths, 2 + 18);
    EXPECT_EQ(gc()->GetOwnedCount(), 21u);
    for (Tracked* object : before)
        EXPECT_EQ(gc()->GetKind(object), 1);
    gc()->FreeAll();
    EXPECT_EQ(deaths, 2 + 18 + 21);
}

TEST_F(GarbageCollectorTest, AnUnknownKindIsAFailedCheckAndDeletesNothing)
{
    int deaths = 0;
    auto* object = new Tracked(&deaths);
    gc()->Register(object, 7);
    CAssertCapture capture;
    EXPECT_EQ(gc()->Free(object), 7);
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(gc()->GetKind(object), 0);
    delete object;
}

TEST_F(GarbageCollectorTest, DestroyFreesWhatIsLeftAndStartsAfresh)
{
    int deaths = 0;
    new Tracked(&deaths);
    new Tracked(&deaths);
    GarbageCollector* first = gc();
    GarbageCollector::Destroy();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(gc()->GetCount(), 0u);
    (void)first;
}

TEST_F(GarbageCollectorTest, ClosingAndExitFreeTheModelOnce)
{
    int deaths = 0;
    {
        QLMKernelInterface kernel;
        auto* project = new QLMProject("P");
        kernel.SetCurrentProject(project);
        project->RegisterEntity(project);
        for (int i = 0; i < 3; ++i)
            project->RegisterEntity(new QLMRelation("r", "", project));
        new Tracked(&deaths);
        // Close: the project goes through Free, the rest through FreeAll.
        GarbageCollector::GetInstance()->Free(project);
        kernel.SetCurrentProject(nullptr);
        GarbageCollector::GetInstance()->FreeAll();
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(gc()->GetCount(), 0u);

        // A second project is left open at exit: the facade frees it and the rest.
        auto* second = new QLMProject("Q");
        kernel.SetCurrentProject(second);
        second->RegisterEntity(second);
        second->RegisterEntity(new QLMRelation("r", "", second));
        new Tracked(&deaths);
    }
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(gc()->GetCount(), 0u);
    StereotypeManager::ReleaseInstance();
}

// A close's deletions: the destructors run at once, in the order of the
// frees, and the blocks and what else was handed over meanwhile go back
// only after the scope, on the freeing thread, once each.
TEST_F(GarbageCollectorTest, DeferredFreesDestroyAtOnceAndGiveTheMemoryBackAfterTheScope)
{
    int deaths = 0;
    std::atomic<int> handedOverRun{0};
    std::vector<void*> addresses;
    {
        const DeferredBlockFrees deferred;
        {
            const DeferredBlockFrees inner; // inner scopes leave the collecting to the outer one
            for (int i = 0; i < 50; ++i)
            {
                auto* first = new Tracked(&deaths);
                auto* second = new Tracked(&deaths, first); // frees its partner as it goes
                addresses.push_back(second);
                gc()->Free(second);
            }
        }
        EXPECT_EQ(deaths, 100) << "every destructor ran where its object was freed";
        background_free::Run([&] { ++handedOverRun; });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(handedOverRun.load(), 0) << "work handed over inside the scope waits for its end";
        // The blocks are not given back yet: a new object never takes one of their places.
        auto* fresh = new Tracked(&deaths);
        for (void* address : addresses)
            EXPECT_NE(static_cast<void*>(fresh), address);
        gc()->Free(fresh);
    }
    background_free::Wait();
    EXPECT_EQ(handedOverRun.load(), 1);
    EXPECT_EQ(deaths, 101);
    EXPECT_EQ(gc()->GetOwnedCount(), 0u);

    // Work handed over outside a scope runs in order, and Wait waits for it all.
    std::vector<int> order;
    for (int i = 0; i < 5; ++i)
        background_free::Run([&order, i] { order.push_back(i); });
    background_free::Hand(std::vector<int>(1000, 7));
    background_free::Wait();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

} // namespace
