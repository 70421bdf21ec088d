// The properties controller against a recording window and grid: refresh
// requests, the lock, the remembered grid position, focus, and objects that
// go away while shown or pending.

#include "PropertiesFakes.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/StereotypeManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// An object with two pages of rows; counts its fills.
class Shown : public CObjectWithProperties
{
public:
    // The title doubles as the value of the "Name" row, and the rendered grid shows it as the
    // first group's heading.
    explicit Shown(const char* title) : m_title(title) {}
    CString GetPropertiesTitle() override { return m_title; }
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override
    {
        ++fills;
        // The base creates the first page, and this page is also what the method returns; the
        // second page is reached through the collection.
        _QLMPropertiesPage* page = CObjectWithProperties::FillProperties(properties);
        page->AddProperty("Name", m_title, 0, nullptr);
        page->AddProperty("Again", "", 0, nullptr, PropertyEditorKind::Button, PropertyState::Enable, ShowAgain);
        properties->AddPage("Second")->AddProperty("Other", "o", 0, nullptr);
        return page;
    }
    // A row action is a static function, so it finds the controller through a static pointer.
    // Returning the controller leads to the object being shown again, which the grid position test
    // relies on.
    static CPropertiesObject* ShowAgain(CObjectWithProperties*, const char*, INT_PTR, _QLMProperties*)
    {
        return s_controller;
    }

    int fills = 0;
    static CPropertiesObject* s_controller;

private:
    CString m_title;
};
CPropertiesObject* Shown::s_controller = nullptr;

class FakeDocument : public IPropertiesDiagramDocument
{
public:
    explicit FakeDocument(QLMKERNELID shows) : m_shows(shows) {}
    // The document contains a symbol for exactly one entity, the one whose id it was made with.
    BOOL FindSymbolOf(QLMKERNELID id) override { return id == m_shows; }
    void SetModifiedFlag(BOOL modified) override { this->modified = modified != 0; }
    void UpdateAllViews(LPARAM hint) override { hints.push_back(int(hint)); }
    bool modified = false;
    std::vector<int> hints;

private:
    QLMKERNELID m_shows;
};

class FakeApplication : public IPropertiesApplication
{
public:
    std::vector<IPropertiesDiagramDocument*> GetDiagramDocuments() override
    {
        // Notes whether the controller is locked at the moment it asks for the documents. The flag
        // stays false while no controller is set, so a test that uses it must set one first.
        lockedWhileAsked = controller != nullptr && controller->GetLockCount() != 0;
        return documents;
    }
    void SetSelectedEntityInActiveView(QLMKERNELID id) override { selected = id; }
    std::vector<IPropertiesDiagramDocument*> documents;
    CPropertiesObject* controller = nullptr;
    bool lockedWhileAsked = false;
    QLMKERNELID selected = 0;
};

class PropertiesControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPropertiesObject::SetPropertiesWnd(&window);
        Shown::s_controller = &controller;
    }
    void TearDown() override
    {
        // Window and application are kept in statics that outlive the fixture. They are cleared
        // here, while the fixture's members still exist, so the next test does not start with
        // dangling pointers.
        CPropertiesObject::SetPropertiesWnd(nullptr);
        CPropertiesObject::SetApplication(nullptr);
        Shown::s_controller = nullptr;
        GarbageCollector::Destroy();
    }
    // What the window does when its refresh timer fires.
    void FireTimer()
    {
        if (CObjectWithProperties* pending = window.pending)
        {
            // A refresh has two steps: the object becomes the current one, then the grid is filled
            // from it. The pending pointer is cleared afterwards, so firing again does nothing.
            controller.SetCurrentObject(pending);
            controller.UpdateNow();
            window.pending = nullptr;
        }
    }

    // Declared before the controller and therefore destroyed after it.
    FakeWindow window;
    CPropertiesObject controller;
};

TEST_F(PropertiesControllerTest, TenRefreshesFillOnceForTheLastObject)
{
    std::vector<std::unique_ptr<Shown>> objects;
    for (int i = 0; i < 10; ++i)
    {
        // The vector keeps the earlier objects alive, so it is the later requests that replace
        // them, not their destruction.
        objects.push_back(std::make_unique<Shown>("O"));
        controller.Refresh(objects.back().get());
    }
    // Each request starts the timer again and replaces the pending object, while the grid is not
    // filled until the timer fires.
    EXPECT_EQ(window.timerStarts, 10);
    EXPECT_EQ(window.fills, 0);
    FireTimer();
    EXPECT_EQ(window.fills, 1);
    EXPECT_EQ(controller.GetShownObject(), objects.back().get());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(objects[std::size_t(i)]->fills, 0);
    EXPECT_EQ(objects.back()->fills, 1);
    EXPECT_TRUE(window.gridShown);
    // Both pages in order: the object's title with its two rows, then "Second" with one. Rows are
    // written as name, editor and state.
    EXPECT_EQ(window.grid.text, "O#{#Name\\Edit\\Enable#Again\\Button\\Enable#}#Second#{#Other\\Edit\\Enable#}#");
    // Refresh(NULL) cancels: the timer finds nothing to do.
    controller.Refresh(nullptr);
    FireTimer();
    EXPECT_EQ(window.fills, 1);
}

TEST_F(PropertiesControllerTest, LockedRequestsAreDroppedAndSuspendingLetsThemThrough)
{
    Shown a("A");
    controller.Lock(TRUE);
    controller.Refresh(&a);
    EXPECT_EQ(window.timerStarts, 0);
    // Under the lock the call hands its argument back and shows nothing; the unlocked call in the
    // next test returns the object shown before.
    EXPECT_EQ(controller.SetCurrentObject(&a), &a);
    EXPECT_EQ(window.fills, 0);
    controller.UpdateNow();
    EXPECT_TRUE(window.grid.calls.empty());

    controller.Lock(TRUE);
    // The count is 2 at this point. Suspending sets it to 0 and remembers the 2, which ResumeLock
    // puts back, so nested locks survive the gap.
    controller.SuspendLock();
    EXPECT_EQ(controller.GetLockCount(), 0);
    controller.Refresh(&a);
    EXPECT_EQ(window.timerStarts, 1);
    controller.ResumeLock();
    EXPECT_EQ(controller.GetLockCount(), 2);
    controller.Unlock();
    controller.Unlock();
    controller.Unlock(); // below zero still counts as locked
    controller.Refresh(&a);
    EXPECT_EQ(window.timerStarts, 1);
    // Three unlocks took the count from 2 to -1, and any value but 0 drops requests. This lock
    // brings it to 0, so the next Refresh goes through.
    controller.Lock(TRUE);
    controller.Refresh(&a);
    EXPECT_EQ(window.timerStarts, 2);
    EXPECT_EQ(window.grid.calls.back(), "Select 0,0"); // Refresh moves the cursor at once
}

TEST_F(PropertiesControllerTest, TheGridPositionIsRememberedPerObject)
{
    Shown a("A");
    Shown b("B");
    controller.SetCurrentObject(&a);
    controller.UpdateNow();
    // Moves the cursor as a user would; the controller learns of it when the object is exchanged.
    window.grid.currentPage = 1;
    window.grid.currentItem = 0;
    // Exchanging objects saves the grid position, page 1 and item 0, in the object being left, and
    // returns that object.
    EXPECT_EQ(controller.SetCurrentObject(&b), &a);
    EXPECT_EQ(a.GetGridPage(), 1);
    EXPECT_EQ(a.GetGridItem(), 0);
    controller.UpdateNow();
    EXPECT_EQ(window.grid.calls.back(), "Repaint");
    window.grid.currentItem = 1;
    window.grid.currentPage = 0;
    controller.SetCurrentObject(&a);
    controller.UpdateNow();
    EXPECT_EQ(window.grid.currentPage, 1);
    EXPECT_EQ(window.grid.currentItem, 0);
    EXPECT_EQ(b.GetGridItem(), 1);

    // A row's action shows the same object again at the same place.
    window.grid.currentPage = 0;
    window.grid.currentItem = 1;
    const int fills = a.fills;
    // Row 1 on page 0 is the "Again" button. The object's saved position is still page 1, item 0,
    // so staying at 0, 1 shows that the current position was taken before the rows were filled
    // again.
    controller.GetProperties().OnItemAction(&window, 0, 1);
    EXPECT_EQ(a.fills, fills + 1);
    EXPECT_EQ(window.grid.currentPage, 0);
    EXPECT_EQ(window.grid.currentItem, 1);
}

TEST_F(PropertiesControllerTest, ShowingNothingHidesTheGridAndTheFocusStays)
{
    Shown a("A");
    int elsewhere = 0;
    // The address serves merely as a token for some other control; filling or hiding the grid must
    // leave it in place.
    window.focus = &elsewhere;
    controller.SetCurrentObject(&a);
    controller.UpdateNow();
    EXPECT_TRUE(window.gridShown);
    EXPECT_EQ(window.focus, &elsewhere);
    window.grid.currentPage = 1;
    // Given null, the call returns null and not the object shown before, and it does not store
    // that object's grid position.
    EXPECT_EQ(controller.SetCurrentObject(nullptr), nullptr);
    EXPECT_EQ(a.GetGridPage(), 0); // the position is not saved when showing nothing
    controller.UpdateNow();
    EXPECT_FALSE(window.gridShown);
    EXPECT_EQ(window.grid.text, "");
    EXPECT_EQ(window.focus, &elsewhere);
    EXPECT_EQ(controller.GetShownObject(), nullptr);

    // Without a window UpdateNow is a programming error.
    CPropertiesObject::SetPropertiesWnd(nullptr);
    CAssertCapture capture;
    controller.UpdateNow();
    EXPECT_EQ(capture.Count(), 1u);
}

TEST_F(PropertiesControllerTest, ADestroyedObjectIsForgottenShownOrPending)
{
    auto* shown = new Shown("S");
    controller.SetCurrentObject(shown);
    controller.UpdateNow();
    auto* pending = new Shown("P");
    controller.Refresh(pending);
    // One object is shown and another waits. Deleting the waiting one clears the window's pending
    // pointer, so the timer has nothing to touch and the shown object stays.
    delete pending;
    EXPECT_EQ(window.pending, nullptr);
    FireTimer();
    EXPECT_EQ(controller.GetShownObject(), shown);
    delete shown;
    EXPECT_EQ(controller.GetShownObject(), nullptr);
    // The rows go together with the object, so a late edit notice with an old index finds no row
    // that could lead to the deleted object.
    EXPECT_EQ(controller.GetProperties().GetPageCount(), 0);
    // An edit reported for the old rows reaches nothing.
    controller.GetProperties().OnItemChanged(&window, 0, 0);
    Shown next("N");
    controller.SetCurrentObject(&next);
    controller.UpdateNow();
    EXPECT_EQ(controller.GetShownObject(), &next);
}

TEST_F(PropertiesControllerTest, EntityDocumentsAreMarkedAndRedrawnUnderTheLock)
{
    FakeDocument showing(7);
    FakeDocument other(8);
    FakeApplication application;
    application.controller = &controller;
    application.documents = {&showing, &other};
    CPropertiesObject::SetApplication(&application);
    // The document with a symbol for entity 7 is marked as modified, but both documents are told
    // to redraw with hint 1. The lock is held while the documents are asked for, and its count is
    // back at 0 afterwards.
    controller.UpdateEntityDocuments(7);
    EXPECT_TRUE(showing.modified);
    EXPECT_FALSE(other.modified);
    EXPECT_EQ(showing.hints, (std::vector<int>{1}));
    EXPECT_EQ(other.hints, (std::vector<int>{1}));
    EXPECT_TRUE(application.lockedWhileAsked);
    EXPECT_EQ(controller.GetLockCount(), 0);

    QLMKernelInterface kernel;
    auto* project = new QLMProject("P");
    kernel.SetCurrentProject(project);
    project->RegisterEntity(project);
    CPropertiesObject::SelectEntityInActiveDiagram(project);
    EXPECT_EQ(application.selected, project->GetId());
    // The project is withdrawn before the kernel object leaves scope, and the stereotype manager
    // is released here because this fixture's tear-down destroys just the collector.
    kernel.SetCurrentProject(nullptr);
    StereotypeManager::ReleaseInstance();
}

} // namespace
