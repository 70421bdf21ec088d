// The stereotype sheet's general page as the user drives it: New under a
// filter, reloading on the timer, kind changes, read-only stereotypes,
// refused renames and moving a local stereotype away from its users.

#include "StereoSheetTestSupport.h"

#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/properties/ui/CStereoEntityPage.h"
#include "quilma/properties/ui/StereoSheetPorts.h"

namespace
{

using Page = CStereoGeneralPage;

// New by itself does not count as an edit: after a tick Apply is still disabled. The typed name
// followed by another tick enables it, so each check of the button comes after a Tick().
TEST_F(StereoWindowsTest, TheSheetHasNoOkItsCancelReadsExitAndApplyFollowsTheEdits)
{
    RunSheet([&] {
        EXPECT_FALSE(Control(sheet, IDOK)->IsWindowVisible());
        EXPECT_EQ(Text(sheet, IDCANCEL), "Exit");
        EXPECT_EQ(sheet->GetPageCount(), 1);
        Click(page, Page::kNew);
        Tick();
        EXPECT_FALSE(Enabled(sheet, int(ID_APPLY_NOW)));
        Type(page, Page::kName, "Entity");
        Tick();
        EXPECT_TRUE(Enabled(sheet, int(ID_APPLY_NOW)));
    });
}

// Each row runs a sheet of its own: it sets the filter, presses New and reads what the new
// stereotype and the page show. The page count includes the general page, so 1 means that the kind
// brings no page of its own.
TEST_F(StereoWindowsTest, NewTakesTheFiltersKindAndAllGivesKindZeroShownUndefined)
{
    struct Row
    {
        const char* filter;
        int kind;
        const char* kindText;
        int pages;
    };
    // The filter "Class" gives kind 2, whose graphic page makes two pages in all, while "Method"
    // gives kind 8 and leaves the general page alone.
    const Row rows[] = {
        {"All", 0, "<undefined>", 1},
        {"Class", 2, "Class", 2},
        {"Association class", 5, "Association class", 2},
        {"Method", 8, "Method", 1},
        {"Attribute", 9, "Attribute", 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.filter);
        RunSheet([&] {
            Choose(page, Page::kFilter, row.filter);
            Click(page, Page::kNew);
            Tick();
            Stereotype* made = page->GetSelectedStereotype();
            // Inside the lambda a failed ASSERT leaves only the lambda, which is enough to keep
            // the lines below from using a null pointer.
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->GetKind(), row.kind);
            EXPECT_EQ(ComboText(page, Page::kKind), row.kindText);
            EXPECT_EQ(Text(page, Page::kName), made->GetName());
            EXPECT_EQ(sheet->GetPageCount(), row.pages);
            // Members have no label font or icon.
            const bool member = row.kind == 8 || row.kind == 9;
            EXPECT_EQ(Enabled(page, Page::kFontButton), !member);
            EXPECT_EQ(Enabled(page, Page::kIconButton), !member);
        });
    }
    // Kind 0 fits no entity.
    std::unique_ptr<CObList> forClass(manager->GetStereotypesFor(Get<QLMProjectEntity>(orderId), 0));
    // GetNext returns the element at pos and moves pos on, to null after the last one. The list
    // stores plain CObject pointers, hence the cast.
    for (POSITION pos = forClass->GetHeadPosition(); pos != nullptr;)
        EXPECT_NE(static_cast<Stereotype*>(forClass->GetNext(pos))->GetKind(), 0);
}

// Selecting a stereotype reloads the page from the stored object, so text typed but not applied is
// lost. Coming back to the first one shows its old name and an unmodified page.
TEST_F(StereoWindowsTest, SelectingAnotherStereotypeBeforeApplyDiscardsTheEdits)
{
    Stereotype* first = Make(Project(), StereotypeClass, "First");
    Stereotype* second = Make(Project(), StereotypeClass, "Second");
    RunSheet([&] {
        Select(first);
        Type(page, Page::kName, "Renamed");
        Select(second);
        EXPECT_EQ(Text(page, Page::kName), "Second");
        Select(first);
        EXPECT_EQ(Text(page, Page::kName), "First");
        EXPECT_FALSE(page->IsPageModified());
        // Applying now must write nothing: the name typed earlier may not turn up in either
        // stereotype.
        Apply();
    });
    EXPECT_EQ(first->GetName(), "First");
    EXPECT_EQ(second->GetName(), "Second");
}

// Choosing a kind swaps the sheet's second page before anything is applied. The stored kind and
// the entity that uses the stereotype are looked at after Apply.
TEST_F(StereoWindowsTest, ChangingTheKindShowsItsPageAtOnceAndApplyStripsTheUsers)
{
    Stereotype* entity = Make(Project(), StereotypeClass, "Entity");
    Get<QLMProjectEntity>(orderId)->SetStereotype(entity);
    RunSheet([&] {
        Select(entity);
        ASSERT_EQ(sheet->GetPageCount(), 2);
        EXPECT_EQ(sheet->GetPage(1), sheet->GetKindPage(2));
        Choose(page, Page::kKind, "Association constraint");
        // The count stays at two when kind 2 becomes kind 6, so the page itself and its title have
        // to be compared to see the exchange.
        ASSERT_EQ(sheet->GetPageCount(), 2);
        EXPECT_EQ(sheet->GetPage(1), sheet->GetKindPage(6));
        EXPECT_EQ(sheet->GetPageTitle(1), "Association constraint graphic info");
        Choose(page, Page::kKind, "Attribute");
        EXPECT_EQ(sheet->GetPageCount(), 1);
        Apply();
    });
    EXPECT_EQ(entity->GetKind(), StereotypeAttribute);
    // An attribute's stereotype no longer fits an entity, so applying the new kind also clears the
    // entity's reference to it.
    EXPECT_EQ(Get<QLMProjectEntity>(orderId)->GetStereotype(), nullptr);
}

// What sets this stereotype apart is its owner, a second project instead of the one under test.
// That alone greys its controls and adds the project's name to the list.
TEST_F(StereoWindowsTest, ALibrarysStereotypeNamesItsProjectAndCannotBeEdited)
{
    auto* library = new QLMProject("Lib");
    Stereotype* borrowed = Make(library, StereotypeClass, "Borrowed");
    RunSheet([&] {
        Select(borrowed);
        const std::vector<std::string> texts = ListTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Borrowed from Lib"), texts.end());
        for (int id : {Page::kName, Page::kLocal, Page::kKind, Page::kDescription, Page::kLabel, Page::kFontButton,
                       Page::kIconButton, Page::kDomainButton})
            EXPECT_FALSE(Enabled(page, id)) << id;
        // The kind page's controls too.
        sheet->SetActivePage(1);
        // These numbers are control ids on the kind page. The streamed id tells which control
        // failed.
        for (int id : {1472, 1366, 1475, 1477, 1481})
            EXPECT_FALSE(Enabled(sheet->GetPage(1), id)) << id;
    });
}

TEST_F(StereoWindowsTest, APredefinedStereotypeIsNotDeleted)
{
    manager->CreatePredefinedStereotypes();
    // Counted after the predefined ones are made, so that the comparison at the end shows that
    // Delete removed none of them.
    const int count = int(manager->GetStereotypes().GetCount());
    RunSheet([&] {
        Choose(page, Page::kFilter, "Class");
        Tick();
        // Nothing is selected by hand: the filter and the tick must leave a stereotype selected,
        // or Delete would have nothing to refuse.
        ASSERT_NE(page->GetSelectedStereotype(), nullptr);
        Click(page, Page::kDelete);
    });
    ASSERT_EQ(hook.messageBoxes.size(), 1u);
    EXPECT_EQ(hook.messageBoxes[0].text, "This stereotype is either standard or \n library stereotype and is read-only!");
    EXPECT_EQ(int(manager->GetStereotypes().GetCount()), count);
}

// Delete works at once, without Apply: the list is empty while the sheet is still open, and no
// question is asked although an entity uses the stereotype.
TEST_F(StereoWindowsTest, DeleteTakesTheStereotypeOffItsUsersWithoutAsking)
{
    Stereotype* entity = Make(Project(), StereotypeClass, "Entity");
    Get<QLMProjectEntity>(orderId)->SetStereotype(entity);
    RunSheet([&] {
        Select(entity);
        Click(page, Page::kDelete);
        EXPECT_TRUE(ListTexts().empty());
    });
    EXPECT_TRUE(hook.messageBoxes.empty());
    // Only the pointer's value is compared here, as the object may be gone after Delete. A null
    // position means that it is not in the list.
    EXPECT_EQ(manager->GetStereotypes().Find(entity), nullptr);
    EXPECT_EQ(Get<QLMProjectEntity>(orderId)->GetStereotype(), nullptr);
}

// Both stereotypes have the same owner and kind, so the names clash. One Apply then has a split
// result: the name is refused with a message, while the description typed beside it is stored.
TEST_F(StereoWindowsTest, ARefusedRenameKeepsTheNameAppliesTheDescriptionRestoresKindAndDomain)
{
    Make(Project(), StereotypeClass, "Taken");
    Stereotype* other = Make(Project(), StereotypeClass, "Other");
    RunSheet([&] {
        Choose(page, Page::kFilter, "Class");
        Select(other);
        Type(page, Page::kName, "Taken");
        Control(page, Page::kDescription)->SetWindowText("what it means");
        Apply();
        EXPECT_EQ(ComboText(page, Page::kFilter), "Class");
        EXPECT_EQ(Text(page, Page::kDomain), "<Global>");
    });
    // Stops here if no box was shown, because the next line indexes the first record.
    ASSERT_EQ(hook.messageBoxes.size(), 1u);
    EXPECT_EQ(hook.messageBoxes[0].text, "Taken already exists in the current context. Please choose another name");
    EXPECT_EQ(other->GetName(), "Other");
    EXPECT_EQ(other->GetDescription(), "what it means");
    EXPECT_EQ(other->GetKind(), StereotypeClass);
    EXPECT_EQ(other->GetOwner(), static_cast<QLMProjectEntity*>(Project()));
}

// The same clash without a chosen filter and with the undefined kind: after the refusal the filter
// reads "All", where the test above keeps "Class".
TEST_F(StereoWindowsTest, ARefusedRenameOfAnUndefinedKindShowsAll)
{
    Make(Project(), StereotypeNoKind, "Taken");
    Stereotype* other = Make(Project(), StereotypeNoKind, "Other");
    RunSheet([&] {
        Select(other);
        // Kind 13 has no position of its own in the kind list: choose it again.
        Choose(page, Page::kKind, "<undefined>");
        Type(page, Page::kName, "Taken");
        Apply();
        EXPECT_EQ(ComboText(page, Page::kFilter), "All");
    });
    EXPECT_EQ(other->GetName(), "Other");
    EXPECT_EQ(other->GetKind(), StereotypeNoKind);
}

// The entity selection dialog, answered by the test.
class ChoosingHost : public IStereoSheetHost
{
public:
    // Hands out the prepared answer and returns TRUE, as if the user had confirmed the choice. The
    // parent window is not used.
    BOOL SelectEntity(CWnd*, QLMProjectEntity*& chosen) override
    {
        chosen = answer;
        return TRUE;
    }
    // Not owned. It has to be set before the domain button is clicked, since SelectEntity passes
    // it on as it is.
    QLMProjectEntity* answer = nullptr;
};

TEST_F(StereoWindowsTest, MovingALocalStereotypeAwayFromItsUsersAsksAndNoKeepsTheDomain)
{
    const QLMKERNELID storeId = kernel->AddTopModule(0);
    Get<QLMModule>(storeId)->Rename("Store");
    ChoosingHost host;
    host.answer = Get<QLMProjectEntity>(storeId);
    // The host is a local of this test, so the registration must be taken back before the test
    // returns.
    SetStereoSheetHost(&host);
    struct Row
    {
        int answer;
        QLMKERNELID owner;
        bool kept;
    };
    // No leaves the stereotype with the shop and on its user; Yes moves it to the store and takes
    // it off.
    const Row rows[] = {{IDNO, shopId, true}, {IDYES, storeId, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.answer);
        // The names differ because the first round's stereotype still exists when the second is
        // made.
        Stereotype* local = Make(Get<QLMProjectEntity>(shopId), StereotypeClass, row.answer == IDNO ? "No" : "Yes");
        local->SetLocal(TRUE);
        Get<QLMProjectEntity>(orderId)->SetStereotype(local);
        // Emptied for each round, so that the count of one below refers to this round's question
        // alone.
        hook.messageBoxes.clear();
        hook.onMessageBox = [&](const CScriptedModalHook::MessageBoxRecord&) { return row.answer; };
        RunSheet([&] {
            Select(local);
            EXPECT_EQ(Text(page, Page::kDomain), "Shop");
            Click(page, Page::kDomainButton);
            // The page shows the new domain before Apply; the owner is compared after it, when the
            // question has been answered.
            EXPECT_EQ(Text(page, Page::kDomain), "Store");
            Apply();
        });
        ASSERT_EQ(hook.messageBoxes.size(), 1u);
        EXPECT_EQ(hook.messageBoxes[0].text, "Following entityes are curently out of the new domain : \n\tOrder\n"
                                             "Pressing YES will automaticaly remove the stereotype.");
        EXPECT_EQ(local->GetOwner(), Get<QLMProjectEntity>(row.owner));
        EXPECT_EQ(Get<QLMProjectEntity>(orderId)->GetStereotype() == local, row.kept);
    }
    // Without this the pointer would outlive the host, and later tests would find an entity dialog
    // where they expect none.
    SetStereoSheetHost(nullptr);
}

// The name can be edited, so the stereotype is not read-only: the button is disabled for want of a
// host.
TEST_F(StereoWindowsTest, WithoutAnEntityDialogTheDomainButtonStaysDisabled)
{
    Stereotype* entity = Make(Project(), StereotypeClass, "Entity");
    RunSheet([&] {
        Select(entity);
        EXPECT_TRUE(Enabled(page, Page::kName));
        EXPECT_FALSE(Enabled(page, Page::kDomainButton));
    });
}

} // namespace
