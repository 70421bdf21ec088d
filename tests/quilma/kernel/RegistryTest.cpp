// The project's identifier registry and the facade's entry points into it.

#include "KernelTestSupport.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/Stereotype.h"

#include <algorithm>

namespace
{

using RegistryTest = KernelTest;

// An entity the browser does not list.
class HiddenEntity : public QLMDiagramEntity
{
public:
    using QLMDiagramEntity::QLMDiagramEntity;
    // Returning FALSE leaves out the Append call and nothing else. In the first test the hidden
    // entity still gets 4 and a place in the list, while the tree calls go from "Append 3"
    // straight to "Append 5".
    BOOL ShowInTree() override { return FALSE; }
};

// Copies the list into a vector, so that a test can compare the whole order in one expectation and
// keep a snapshot that later changes to the registry do not touch.
std::vector<QLMKERNELID> Ids(QLMIdArray& list)
{
    std::vector<QLMKERNELID> ids;
    for (int i = 0; i < list.GetSize(); ++i)
        ids.push_back(list[i]);
    return ids;
}

TEST_F(RegistryTest, IdentifiersAreHandedOutInOrderFromTwo)
{
    // Made by hand and not with MakeCurrentProject, which returns a project that already has its
    // number. Here the project's own registration, the one that takes 2, is under test.
    auto* project = new QLMProject("P");
    kernel->SetCurrentProject(project);
    EXPECT_EQ(project->RegisterEntity(project), 2u);
    auto* a = new QLMRelation("a", "", project);
    auto* b = new QLMRelation("b", "", project);
    auto* hidden = new HiddenEntity("h", "", project);
    EXPECT_EQ(project->RegisterEntity(a), 3u);
    // Numbers follow the order of registration, not of construction: b was built before hidden but
    // is registered after it, so hidden gets 4 and b gets 5.
    EXPECT_EQ(project->RegisterEntity(hidden), 4u);
    EXPECT_EQ(project->RegisterEntity(b), 5u);
    EXPECT_EQ(a->GetId(), 3u);
    EXPECT_EQ(Ids(project->GetIdList()), (std::vector<QLMKERNELID>{2, 3, 4, 5}));
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"Append 2", "Append 3", "Append 5"}));
    // The counter holds the last number handed out, not the next one: after 2, 3, 4 and 5 it
    // stands at 5, and NewId below answers 6.
    EXPECT_EQ(project->GetSerialCounter(), 5);

    // A second registration changes nothing and inserts no second item.
    EXPECT_EQ(project->RegisterEntity(a), 3u);
    EXPECT_EQ(project->GetIdList().GetSize(), 4);
    EXPECT_EQ(tree.calls.size(), 3u);

    // An entity that brings its identifier keeps it.
    auto* kept = new QLMRelation("k", "", project);
    // The number is set before registration. An entity that still has 0 at that point would be
    // given the next serial instead.
    kept->SetId(77);
    EXPECT_EQ(project->RegisterEntity(kept), 77u);
    EXPECT_EQ(project->GetEntity(77), kept);
    EXPECT_EQ(project->NewId(), 6u); // the counter did not move for it
}

TEST_F(RegistryTest, NewIdentifiersPassOverTakenSerialsAndStopAtTheTop)
{
    QLMProject* project = MakeCurrentProject(); // serial 2
    // An entity that brought serial 3 while the counter stood at 2 (a file
    // whose counter lags behind its identifiers).
    auto* kept = new QLMRelation("kept", "", project);
    kept->SetId(3);
    EXPECT_EQ(project->RegisterEntity(kept), 3u);
    auto* fresh = new QLMRelation("fresh", "", project);
    // The counter stands at 2, so 3 would be next, but kept is mapped there. The registry steps on
    // to 4; handing out 3 would put two entities on one key.
    EXPECT_EQ(project->RegisterEntity(fresh), 4u);
    EXPECT_EQ(project->GetEntity(3), kept);
    EXPECT_EQ(project->GetEntity(4), fresh);

    // A counter left at the top of its range hands out no identifier.
    project->SetSerialCounter(0x7FFFFFFF);
    // The capture starts after the registrations that succeed, so the single failed check counted
    // below belongs to late alone.
    CAssertCapture capture;
    auto* late = new QLMRelation("late", "", project);
    EXPECT_EQ(project->RegisterEntity(late), 0u);
    EXPECT_EQ(late->GetId(), 0u);
    EXPECT_EQ(capture.Count(), 1u);
    // The three entries are the project, kept and fresh. A refused registration must leave no
    // entry behind, and late keeps 0, the value that stands for no identifier.
    EXPECT_EQ(project->GetIdList().GetSize(), 3);
}

TEST_F(RegistryTest, AMappedIdentifierKeepsItsFirstEntity)
{
    QLMProject* project = MakeCurrentProject();
    auto* first = new QLMRelation("first", "", project);
    const QLMKERNELID id = project->RegisterEntity(first);
    auto* second = new QLMRelation("second", "", project);
    second->SetId(id);
    // The return value is the number the entity carries, even though second was not mapped. A
    // caller that needs to know whether the entity itself is registered has to ask FindRegistered,
    // which answers 0 for second.
    EXPECT_EQ(project->RegisterEntity(second), id);
    EXPECT_EQ(project->GetEntity(id), first);
    EXPECT_EQ(project->FindRegistered(second), 0u);
    EXPECT_EQ(project->FindRegistered(first), id);
    // The duplicate going away leaves the first mapping alone.
    delete second;
    // Destruction unregisters an entity through its number, and second carries the number of
    // first. A removal that did not compare the mapped entity would throw first out of the
    // registry here.
    EXPECT_EQ(project->GetEntity(id), first);
}

TEST_F(RegistryTest, NullEntityIsAFailedCheck)
{
    QLMProject* project = MakeCurrentProject();
    CAssertCapture capture;
    // The two ways to register treat null differently. RegisterEntity reports a failed check and
    // returns 0; RegisterOldEntity passes over null without a report, so the count is still 1
    // after both calls.
    EXPECT_EQ(project->RegisterEntity(nullptr), 0u);
    EXPECT_EQ(capture.Count(), 1u);
    project->RegisterOldEntity(nullptr); // silent
    EXPECT_EQ(capture.Count(), 1u);
}

// The top byte of an identifier is the project number and the low 24 bits are the serial. The
// current project has number 0, and an identifier with another number is looked up in the library
// of that number.
TEST_F(RegistryTest, LookupsRouteByProjectNumber)
{
    QLMProject* project = MakeCurrentProject();
    auto* local = new QLMRelation("local", "", project);
    const QLMKERNELID localId = project->RegisterEntity(local);

    // A library project numbered 3.
    auto* library = new QLMProject("Lib");
    // The library registers itself first, as a project does, and takes serial 2. libEntity then
    // gets 3, which the renumbering turns into 0x03000003.
    library->RegisterEntity(library);
    auto* libEntity = new QLMRelation("libEntity", "", library);
    library->RegisterEntity(libEntity);
    library->RenumberAsLibrary(3);
    libraries.libraries[3] = library;
    // Read after the renumbering, because the number that RegisterEntity gave libEntity above no
    // longer names it.
    const QLMKERNELID libId = libEntity->GetId();
    EXPECT_EQ(GetLibraryNumber(libId), 3);

    EXPECT_EQ(project->GetEntity(0), nullptr);
    EXPECT_EQ(project->GetEntity(localId), local);
    EXPECT_EQ(project->GetEntity(libId), libEntity);
    EXPECT_EQ(kernel->GetEntity(libId), libEntity);
    EXPECT_EQ(library->GetEntity(libId), libEntity);     // a library answers its own number itself
    EXPECT_EQ(library->GetEntity(localId), nullptr);     // number 0 is not a library
    EXPECT_EQ(project->GetEntity(0x04000003u), nullptr); // no library numbered 4
    EXPECT_EQ(project->GetEntity(0x03FFFFFFu), nullptr); // library 3 has no such serial
    EXPECT_EQ(kernel->GetEntityId(local), localId);
    EXPECT_EQ(kernel->GetEntityId(nullptr), 0u);
    EXPECT_EQ(kernel->GetName(libId), CString("libEntity"));
    // A number that resolves to no entity gives an empty name, so a caller cannot tell it from an
    // entity whose name is empty.
    EXPECT_EQ(kernel->GetName(0x04000003u), CString(""));

    // The library object still exists, but lookups go through this map, so with the map empty its
    // identifiers resolve to null.
    libraries.libraries.clear();
    EXPECT_EQ(project->GetEntity(libId), nullptr);
}

TEST_F(RegistryTest, FacadeEntryPointsNeedACurrentProject)
{
    CAssertCapture capture;
    EXPECT_EQ(kernel->GetProject(), nullptr);
    EXPECT_EQ(kernel->GetEntity(2), nullptr);
    EXPECT_EQ(kernel->GetEntityId(nullptr), 0u);
    EXPECT_EQ(kernel->GetIdList(), nullptr);
    // Four queries without a current project answer null or 0, yet they add up to two failed
    // checks, so at least two of them answer without a report.
    EXPECT_EQ(capture.Count(), 2u);
}

TEST_F(RegistryTest, UnregisterRemovesEveryTraceAndTheBrowserItem)
{
    QLMProject* project = MakeCurrentProject();
    auto* a = new QLMRelation("a", "", project);
    auto* hidden = new HiddenEntity("h", "", project);
    const QLMKERNELID idA = project->RegisterEntity(a);
    const QLMKERNELID idH = project->RegisterEntity(hidden);
    // Drops the Append calls of the registrations, so that the comparison at the end sees the
    // removals alone.
    tree.calls.clear();

    // 0 stands for no identifier, so this call must not reach the tree at all.
    project->UnregisterEntity(0);
    EXPECT_TRUE(tree.calls.empty());
    // The mapping, the list entry and the browser item go, but the entity lives on and keeps its
    // number. The next test depends on this when it registers the same entities again.
    project->UnregisterEntity(idA);
    EXPECT_EQ(project->GetEntity(idA), nullptr);
    EXPECT_EQ(Ids(project->GetIdList()), (std::vector<QLMKERNELID>{2, idH}));
    // The item goes whether or not the entity was shown.
    project->UnregisterEntity(idH);
    EXPECT_EQ(tree.calls,
              (std::vector<std::string>{"Delete " + std::to_string(idA), "Delete " + std::to_string(idH)}));
}

TEST_F(RegistryTest, TheListKeepsRegistrationOrderThroughManyUnregistrations)
{
    // Each row: steps on entities 0..7 ('+' registers, '-' unregisters, 's'
    // sorts the list by identifier), the list read after the steps marked
    // '|'. The list must be the plain one: registration order (or the sorted
    // order), a registered-again identifier at the end.
    const char* rows[] = {
        "+0 +1 +2 +3 +4 +5 +6 +7 | -3 -4 -5 | +4 | -0 -7 | +7 +3 | -4 -3 +3 +4 |",
        "+0 +1 +2 +3 -1 -2 +2 +1 -2 +2 | -0 -1 -2 -3 |",
        "+7 +6 +5 +4 +3 +2 +1 +0 -7 -5 -3 -1 +1 +3 +5 +7 | -0 -0 -2 |",
        "+0 +1 -1 +1 -1 +1 -1 +1 | -0 +0 -1 |",
        "+0 +1 +2 +3 +4 +5 +6 +7 -2 -5 +5 +2 s | -7 -0 +0 | -5 +7 -2 | s -6 -1 +1 |",
        // Long runs without a read: more than half of the list leaves, some
        // come back while others are still leaving, a sort among them.
        "+0 +1 +2 +3 +4 +5 +6 +7 -1 -3 -5 +3 -0 -7 +1 -6 -2 +0 -3 +7 -4 +2 |",
        "+0 +1 +2 +3 +4 +5 +6 +7 -7 -6 -5 -4 -3 +5 -2 +6 s -1 +3 -5 |",
    };
    // Each row gets a fresh project and eight unregistered entities. The steps are applied to the
    // registry and to a plain vector, and the two must agree at each mark. In "+0 +1 -1 +1 -1 +1
    // -1 +1 | -0 +0 -1 |" the entities get 3 and 4: the first mark reads 2, 3, 4, and the steps
    // after it give 2, 4 then 2, 4, 3 then 2, 3.
    for (const char* row : rows)
    {
        SCOPED_TRACE(row);
        QLMProject* project = MakeCurrentProject();
        std::vector<QLMRelation*> entities;
        for (int i = 0; i < 8; ++i)
            entities.push_back(new QLMRelation("r", "", project));
        // The project registered itself before the entities, so its number opens the list in every
        // row.
        std::vector<QLMKERNELID> expected{project->GetId()};
        for (const char* step = row; *step != '\0'; ++step)
        {
            if (*step == '|')
            {
                // The list is read at the marks and nowhere else in the loop, so removals and
                // repeated registrations pile up between two reads. The printed offset tells which
                // mark of the row failed.
                EXPECT_EQ(Ids(project->GetIdList()), expected) << step - row;
                continue;
            }
            if (*step == 's')
            {
                // In the fifth row entity n has number n + 3. Before the first 's' the list reads
                // 2, 3, 4, 6, 7, 9, 10, 8, 5, and after it 2 to 10 in order. Later registrations
                // go to the end of the sorted list.
                project->SortIdList();
                std::sort(expected.begin(), expected.end());
                continue;
            }
            if (*step != '+' && *step != '-')
                continue;
            // The digit after the sign is the index, so a new row must put a digit from 0 to 7
            // directly behind each '+' or '-'. Nothing here checks it.
            QLMRelation* entity = entities[std::size_t(step[1] - '0')];
            if (*step == '+')
            {
                const QLMKERNELID id = project->RegisterEntity(entity);
                // Registering an entity that is already listed must not move or repeat it, so the
                // model adds a number only when it is absent.
                if (std::find(expected.begin(), expected.end(), id) == expected.end())
                    expected.push_back(id);
            }
            else if (entity->GetId() != 0)
            {
                // An unregistered entity keeps its number, so the second step of "-0 -0" calls
                // this again. Removing a number that is no longer mapped has to leave the list as
                // it is.
                project->UnregisterEntity(entity->GetId());
                expected.erase(std::remove(expected.begin(), expected.end(), entity->GetId()), expected.end());
            }
            // Steps over the digit, which the loop would otherwise read as a step of its own.
            ++step;
        }
        // Every entity is mapped as the list says.
        for (QLMRelation* entity : entities)
        {
            // Entities 4 to 7 of the second row are never registered and still have 0. That number
            // is not in the model, and GetEntity must answer null for it.
            const bool listed = std::find(expected.begin(), expected.end(), entity->GetId()) != expected.end();
            EXPECT_EQ(project->GetEntity(entity->GetId()), listed ? entity : nullptr);
        }
        // The entities go before their project, while it is still current, because their
        // destructors unregister through the current project.
        for (QLMRelation* entity : entities)
            GarbageCollector::GetInstance()->Free(entity);
        GarbageCollector::GetInstance()->Free(project);
    }
}

TEST_F(RegistryTest, DestroyingAnEntityUnregistersIt)
{
    QLMProject* project = MakeCurrentProject();
    auto* a = new QLMRelation("a", "", project);
    auto* b = new QLMRelation("b", "", project);
    const QLMKERNELID idA = project->RegisterEntity(a);
    const QLMKERNELID idB = project->RegisterEntity(b);
    tree.calls.clear();

    // Free deletes the entity, and its destructor does the unregistering: the mapping, the list
    // entry and the browser item go without a call to UnregisterEntity.
    GarbageCollector::GetInstance()->Free(a);
    EXPECT_EQ(project->GetEntity(idA), nullptr);
    EXPECT_EQ(Ids(project->GetIdList()), (std::vector<QLMKERNELID>{2, idB}));
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"Delete " + std::to_string(idA)}));
    // Freed once: a second Free finds nothing to delete.
    EXPECT_EQ(GarbageCollector::GetInstance()->Free(a), 0);

    // Without a current project nothing is unregistered.
    kernel->SetCurrentProject(nullptr);
    // The destructor reaches the registry through the current project. With none set, the entry
    // for idB stays behind and refers to a deleted object, so from here on the test uses the
    // number and never asks for the entity.
    delete b;
    kernel->SetCurrentProject(project);
    EXPECT_EQ(Ids(project->GetIdList()), (std::vector<QLMKERNELID>{2, idB}));
    // Takes the leftover entry out by its number, so that later teardown of the project does not
    // meet the deleted entity.
    project->UnregisterEntity(idB);
}

TEST_F(RegistryTest, DestroyingAProjectLeavesTheBrowserAndRegistryAlone)
{
    QLMProject* project = MakeCurrentProject();
    for (int i = 0; i < 3; ++i)
        project->RegisterEntity(new QLMRelation("r", "", project));
    tree.calls.clear();
    GarbageCollector::GetInstance()->Free(project);
    EXPECT_EQ(kernel->GetProject(), nullptr);
    // The project is gone and no project is current, so the destructors of the three relations
    // have nothing to unregister from and send no Delete to the tree.
    GarbageCollector::GetInstance()->FreeAll(); // the relations go now
    EXPECT_TRUE(tree.calls.empty());
}

TEST_F(RegistryTest, RegisterOldEntityUsesStoredIdentifiersSilently)
{
    QLMProject* project = MakeCurrentProject();
    auto* stored = new QLMRelation("s", "", project);
    stored->SetId(40);
    auto* unnumbered = new QLMRelation("u", "", project);
    auto* clash = new QLMRelation("c", "", project);
    clash->SetId(40);
    tree.calls.clear();

    // Of these four calls only the first changes anything. unnumbered has no stored number and is
    // not given one, clash finds 40 already mapped to stored, and the repeat of stored finds
    // itself registered.
    project->RegisterOldEntity(stored);
    project->RegisterOldEntity(unnumbered);
    project->RegisterOldEntity(clash);
    project->RegisterOldEntity(stored);
    EXPECT_EQ(Ids(project->GetIdList()), (std::vector<QLMKERNELID>{2, 40}));
    EXPECT_EQ(project->GetEntity(40), stored);
    EXPECT_EQ(unnumbered->GetId(), 0u);
    EXPECT_TRUE(tree.calls.empty());
}

TEST_F(RegistryTest, RenumberAsLibraryMovesEveryIdentifier)
{
    auto* project = new QLMProject("Lib");
    project->RegisterEntity(project);
    // Filled in step with the registrations, so that entities[i] belongs to position i of the
    // project's list. The checks after the renumbering rely on this pairing.
    std::vector<QLMProjectEntity*> entities{project};
    for (int i = 0; i < 5; ++i)
    {
        auto* e = new QLMRelation("e", "", project);
        project->RegisterEntity(e);
        entities.push_back(e);
    }
    const std::vector<QLMKERNELID> before = Ids(project->GetIdList());

    project->RenumberAsLibrary(5);
    const std::vector<QLMKERNELID> after = Ids(project->GetIdList());
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        // The serial stays and the top byte is replaced: 2 becomes 0x05000002 and 3 becomes
        // 0x05000003. The list order must not change either.
        EXPECT_EQ(after[i], (before[i] & 0x00FFFFFFu) | 0x05000000u);
        EXPECT_EQ(entities[i]->GetId(), after[i]);
        EXPECT_EQ(project->GetEntity(after[i]), entities[i]);
        // No old key survives.
        EXPECT_EQ(project->FindRegistered(entities[i]), after[i]);
    }
    EXPECT_EQ(GetLibraryNumber(project), 5);
    libraries.libraries[5] = project;
    EXPECT_EQ(project->GetEntity(before[1]), nullptr); // number 0 now goes to the libraries
    // The map holds a plain pointer, so the project is taken out before it is freed and no lookup
    // can reach it afterwards.
    libraries.libraries.clear();
    GarbageCollector::GetInstance()->Free(project);
}

TEST_F(RegistryTest, PendingEntitiesAndCounters)
{
    QLMProject* project = MakeCurrentProject();
    QLMRelation a("a"), b("b");
    project->AddPendingEntity(&a);
    project->AddPendingEntity(&b);
    // The pending list may hold an entity more than once; it is now a, b, a. Taking a removes one
    // occurrence, and the list still has the other.
    project->AddPendingEntity(&a);
    EXPECT_TRUE(project->HasPendingEntity(&a));
    EXPECT_EQ(project->TakePendingEntity(&a), &a);
    EXPECT_TRUE(project->HasPendingEntity(&a)); // the second occurrence stays
    project->RemovePendingEntity(&a);
    EXPECT_FALSE(project->HasPendingEntity(&a));
    EXPECT_EQ(project->TakePendingEntity(&a), nullptr);
    // a and b live on the stack and end before the project does, so neither may be left in its
    // pending list.
    project->RemovePendingEntity(&b);

    // High identifiers come from a counter of their own: the project has handed out serial 2 so
    // far, and this series starts at 2000000001.
    EXPECT_EQ(project->NewHighId(), 2000000001u);
    EXPECT_EQ(project->NewHighId(), 2000000002u);
    EXPECT_EQ(project->GetValue1(), 1);
    EXPECT_EQ(project->GetPropertiesTitle(), CString("Project properties"));
    EXPECT_EQ(project->GetImage(), 17);
    EXPECT_EQ(project->GetSelectedImage(), 17);
    EXPECT_TRUE(project->Rename("any name at all"));
    // The pointer must lead to the project's own array and not to a copy.
    EXPECT_EQ(project->GetDummyTypes(), &project->GetDummyTypeArray());
}

TEST_F(RegistryTest, ReplaceStereotypeHonoursTheNewStereotypesScope)
{
    QLMProject* project = MakeCurrentProject();
    auto* moduleA = new QLMDiagramEntity("A", "", project);
    auto* moduleB = new QLMDiagramEntity("B", "", project);
    auto* inA = new QLMRelation("inA", "", moduleA);
    auto* inB = new QLMRelation("inB", "", moduleB);
    // The casts give the braced list one element type. With pointers to two different classes in
    // it the type of the list could not be deduced.
    for (QLMProjectEntity* e :
         {static_cast<QLMProjectEntity*>(moduleA), static_cast<QLMProjectEntity*>(moduleB),
          static_cast<QLMProjectEntity*>(inA), static_cast<QLMProjectEntity*>(inB)})
        project->RegisterEntity(e);
    auto* global = new Stereotype(nullptr); // the current project's
    auto* local = new Stereotype(moduleA);
    StereotypeManager::GetInstance()->Add(global);
    StereotypeManager::GetInstance()->Add(local);
    EXPECT_EQ(global->GetOwner(), project);

    // Old null, new set: everything in the new one's scope gets it.
    project->ReplaceStereotype(nullptr, local);
    // The scope of local is its owner moduleA with what moduleA owns, so moduleA and inA change,
    // while moduleB, inB and the project above them do not.
    EXPECT_EQ(moduleA->GetStereotype(), local);
    EXPECT_EQ(inA->GetStereotype(), local);
    EXPECT_EQ(inB->GetStereotype(), nullptr);
    EXPECT_EQ(moduleB->GetStereotype(), nullptr);
    EXPECT_EQ(project->GetStereotype(), nullptr);
    // Two entities changed, but the document is updated once, under the project's number.
    EXPECT_EQ(application.updatedDocuments, (std::vector<QLMKERNELID>{project->GetId()}));

    inB->SetStereotype(local); // carried outside its scope
    // The caller owns the returned list and deletes it here; the entities in it are not deleted
    // with it.
    std::unique_ptr<CObList> users(project->GetStereotypeUsers(local));
    // moduleA and inA carry local too, yet the count is 1: the list names the carrier outside the
    // scope of the stereotype.
    ASSERT_EQ(users->GetCount(), 1);
    EXPECT_EQ(users->GetHead(), inB);

    // Only the carriers of the old one change.
    project->ReplaceStereotype(local, global);
    EXPECT_EQ(inA->GetStereotype(), global);
    EXPECT_EQ(inB->GetStereotype(), global);
    // With both arguments null the stereotype is cleared wherever it was set, here on moduleA, inA
    // and inB.
    project->ReplaceStereotype(nullptr, nullptr);
    for (QLMProjectEntity* e : {static_cast<QLMProjectEntity*>(moduleA), static_cast<QLMProjectEntity*>(inA),
                                static_cast<QLMProjectEntity*>(inB), static_cast<QLMProjectEntity*>(project)})
        EXPECT_EQ(e->GetStereotype(), nullptr);
}

TEST_F(RegistryTest, ForgetReferencesDropsLocalStereotypesOfTheEntity)
{
    QLMProject* project = MakeCurrentProject();
    auto* module = new QLMDiagramEntity("M", "", project);
    project->RegisterEntity(module);
    auto* local = new Stereotype(module);
    local->SetLocal(TRUE);
    auto* shared = new Stereotype(module);
    StereotypeManager::GetInstance()->Add(local);
    StereotypeManager::GetInstance()->Add(shared);

    project->ForgetReferences(module);
    // Taken out but not freed: an undo command may still hold it (the reclaimer frees it at exit).
    EXPECT_EQ(GarbageCollector::GetInstance()->GetKind(local), 1);
    EXPECT_EQ(StereotypeManager::GetInstance()->GetStereotypes().GetCount(), 1);
    EXPECT_EQ(StereotypeManager::GetInstance()->GetStereotypes().Find(local), nullptr);
    // A stereotype that is not local outlives the module that owned it, so its owner moves up to
    // the project. The local one has left the manager, which explains the count of 1.
    EXPECT_EQ(shared->GetOwner(), project);
}

TEST_F(RegistryTest, ForgetEntityIsToldToEveryRegisteredEntityButProjects)
{
    struct Forgetful : QLMDiagramEntity
    {
        using QLMDiagramEntity::QLMDiagramEntity;
        void ForgetEntity(QLMProjectEntity* e) override { forgotten.push_back(e); }
        std::vector<QLMProjectEntity*> forgotten;
    };
    QLMProject* project = MakeCurrentProject();
    auto* a = new Forgetful("a", "", project);
    auto* b = new Forgetful("b", "", project);
    project->RegisterEntity(a);
    project->RegisterEntity(b);
    // The entity being forgotten is registered as well and is told about itself, so an override
    // has to cope with its own pointer.
    project->ForgetEntity(a);
    EXPECT_EQ(a->forgotten, (std::vector<QLMProjectEntity*>{a}));
    EXPECT_EQ(b->forgotten, (std::vector<QLMProjectEntity*>{a}));
}

TEST_F(RegistryTest, TreeLinkDoesNothingWithoutATree)
{
    ProjectTreeLink& link = kernel->GetTreeLink();
    // The test tree returns the identifier itself as the item, which lets the test see that the
    // answer came from the tree.
    EXPECT_EQ(link.FindItem(5), reinterpret_cast<QLMTreeItem>(5));
    link.Update(5);
    link.Clear();
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"FindItem 5", "Update 5", "DeleteAllItems"}));

    kernel->SetTreeLink(nullptr);
    tree.calls.clear();
    // link was obtained before the tree was taken away, and the same object must now turn each
    // call into nothing. FindItem answers null.
    link.Append(5);
    link.Update(5);
    link.RemoveItem(5);
    link.Clear();
    EXPECT_EQ(link.FindItem(5), nullptr);
    EXPECT_TRUE(tree.calls.empty());
    // Registration does not depend on the tree: the project still gets its number 2.
    QLMProject* project = MakeCurrentProject();
    EXPECT_EQ(project->GetId(), 2u);
    EXPECT_TRUE(tree.calls.empty());
}

TEST_F(RegistryTest, LoadedEntitiesRegisterInTheirOwnProject)
{
    QLMProject* project = MakeCurrentProject();
    auto* a = new QLMRelation("a", "", project);
    a->SetId(10);
    auto* loose = new QLMRelation("loose");
    loose->SetId(11);
    kernel->AddLoadedEntity(a);
    kernel->AddLoadedEntity(a);
    {
        CAssertCapture capture;
        kernel->AddLoadedEntity(nullptr);
        kernel->AddLoadedEntity(loose);
        kernel->RegisterLoadedEntities();
        EXPECT_EQ(capture.Count(), 2u); // the null entity, the entity without project
    }
    // Registration does not empty this list. It holds a twice and loose once, while null was not
    // kept; the registry below lists 10 a single time.
    EXPECT_EQ(kernel->GetLoadedEntities().GetCount(), 3);
    EXPECT_EQ(Ids(project->GetIdList()), (std::vector<QLMKERNELID>{2, 10}));
    kernel->ClearLoadedEntities();
    EXPECT_EQ(kernel->GetLoadedEntities().GetCount(), 0);
}

TEST_F(RegistryTest, ALoadRegistersInListOrderAndTheFirstEntityOfAnIdentifierStays)
{
    // Far more entities than a fresh registry has room for, in an order
    // unlike their identifiers; every fifth one repeats an identifier listed
    // before it (another entity) and every seventh is listed a second time.
    QLMProject* project = MakeCurrentProject();
    std::vector<QLMKERNELID> expectedOrder{project->GetId()};
    std::map<QLMKERNELID, QLMProjectEntity*> firstOf;
    std::vector<QLMProjectEntity*> listed;
    for (QLMKERNELID k = 0; k < 2000; ++k)
    {
        auto* e = new QLMRelation("e", "", project);
        // 4001 is prime and does not divide 7919, so the 2000 values of k give distinct numbers
        // between 10 and 4010, clear of the project's 2. They jump about: k = 0, 1, 2, 3 give 10,
        // 3928, 3845, 3762.
        QLMKERNELID id = (k * 7919u) % 4001u + 10u;
        // k / 2 is below k, so the entity it names is already listed. For k = 4 this is entity 2,
        // and both carry 3845; the registry must keep entity 2.
        if (k % 5 == 4)
            id = listed[k / 2]->GetId();
        e->SetId(id);
        listed.push_back(e);
        kernel->AddLoadedEntity(e);
        if (k % 7 == 0)
            kernel->AddLoadedEntity(e);
        // emplace succeeds for the first entity of a number and fails for a later one, so firstOf
        // and expectedOrder record what the registry should keep.
        if (firstOf.emplace(id, e).second)
            expectedOrder.push_back(id);
    }
    kernel->RegisterLoadedEntities();
    EXPECT_EQ(Ids(project->GetIdList()), expectedOrder);
    for (const auto& [id, entity] : firstOf)
        ASSERT_EQ(project->GetEntity(id), entity) << "id " << id;

    // Sorting may change the list order but not the mapping, so the lookups are repeated after it.
    project->SortIdList();
    std::vector<QLMKERNELID> ascending = expectedOrder;
    std::sort(ascending.begin(), ascending.end());
    EXPECT_EQ(Ids(project->GetIdList()), ascending);
    for (const auto& [id, entity] : firstOf)
        ASSERT_EQ(project->GetEntity(id), entity) << "id " << id;
    kernel->ClearLoadedEntities();
    EXPECT_EQ(kernel->GetLoadedEntities().GetCount(), 0);
}

TEST_F(RegistryTest, FacadeStartsWithItsDefaults)
{
    EXPECT_EQ(kernel->GetVersion(), CString("0.9.1.2"));
    EXPECT_EQ(kernel->GetProjectName(), CString(""));
    EXPECT_EQ(kernel->IsMfcProject(), 0);
    EXPECT_EQ(kernel->GetInvariantMode(), 1);
    EXPECT_EQ(kernel->GetBuildKind(), 0);
}

} // namespace
