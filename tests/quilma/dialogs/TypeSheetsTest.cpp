// The definition sheets of enumerated and subdomain types, run modally as
// the kernel runs them and answered through their windows: the OK button
// following the labels, label clashes, bounds, renaming, and a library
// type shown read-only.

#include "DialogsTestSupport.h"

#include "framework/ui/CMenu.h"
#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/DLGEnumeratedTypeSheet.h"
#include "quilma/dialogs/DLGSubdomainSheet.h"
#include "quilma/dialogs/DLGTypeSheets.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSubdomainType.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Each test gets a new project with one top module, and a modal hook that stands in for the user.
// The tests set hook.onSheet, call EditTypeDefinition, and check the type after it returns. Inside
// the hook the sheet is open and its pages can be worked.
class TypeSheets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureDialogsApp();
        kernel = std::make_unique<QLMKernelInterface>();
        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("P");
        kernel->NewProject(arguments);
        module = kernel->AddTopModule(0);
        // The kernel opens its definition sheets through this object, which has to stay set for as
        // long as a test calls EditTypeDefinition.
        kernel->SetDialogs(&sheets);
        // Message boxes are answered with OK at once and their text is kept, so a test can check
        // which refusals were reported and how many.
        hook.onMessageBox = [this](const CScriptedModalHook::MessageBoxRecord& record)
        {
            messages.push_back(record.text);
            return IDOK;
        };
    }
    void TearDown() override
    {
        // The order matters: the kernel lets go of the sheets, then is destroyed itself, and only
        // then does the garbage collector go.
        kernel->SetDialogs(nullptr);
        kernel.reset();
        GarbageCollector::Destroy();
    }

    // Puts the labels straight into the type's list and not through the sheet, so a test can start
    // from any set of labels without messages.
    QLMEnumeratedType* NewEnumerated(QLMKERNELID in, std::vector<const char*> labels = {})
    {
        auto* type = static_cast<QLMEnumeratedType*>(kernel->GetEntity(kernel->AddEnumeratedType(in)));
        for (const char* label : labels)
            type->GetLabels().Add(label);
        return type;
    }
    // Sets the bounds directly, without the checks that the sheet makes on OK.
    QLMSubdomainType* NewSubdomain(QLMKERNELID in, int lower, int upper)
    {
        auto* type = static_cast<QLMSubdomainType*>(kernel->GetEntity(kernel->AddSubdomainType(in)));
        type->SetLowerBound(lower);
        type->SetUpperBound(upper);
        return type;
    }
    static BOOL OkEnabled(CPropertySheet* sheet) { return sheet->GetDlgItem(IDOK)->IsWindowEnabled(); }

    std::unique_ptr<QLMKernelInterface> kernel;
    QLMKERNELID module = 0;
    DLGTypeSheets sheets;
    CScriptedModalHook hook;
    // Grows through the whole test; a test that checks messages case by case has to clear it
    // itself.
    std::vector<std::string> messages;
};

// Turns the list into standard strings, so one EXPECT_EQ compares it whole and prints it readably
// on failure.
std::vector<std::string> Labels(const CStringArray& labels)
{
    std::vector<std::string> out;
    for (int i = 0; i < labels.GetSize(); ++i)
        out.push_back(labels[i].GetString());
    return out;
}

} // namespace

// The hook notes the OK button four times: no label gives false, "Red" true, the list emptied
// again false, and "NewItem" true. The results are checked after the sheet has closed.
TEST_F(TypeSheets, TheOkButtonFollowsTheLabelsAddedThroughThePopup)
{
    QLMEnumeratedType* type = NewEnumerated(module);
    std::vector<bool> ok;
    std::vector<std::string> captions;
    // Answers each popup with 30988, the command that adds an item.
    hook.onMenu = [](const CMenuTrackRequest&) -> UINT { return 30988; };
    hook.onSheet = [&](CPropertySheet* sheet) -> INT_PTR
    {
        auto* enumerated = static_cast<DLGEnumeratedTypeSheet*>(sheet);
        captions.push_back(sheet->GetPage(0)->GetCaption().GetString());
        captions.push_back(sheet->GetPage(1)->GetCaption().GetString());
        ok.push_back(OkEnabled(sheet));
        sheet->ShowWindow(SW_SHOW);
        sheet->SetActivePage(1);
        DLGEnumeratedTypePage& page = enumerated->GetLabelsPage();
        KXEnumItemList& list = page.GetList();
        // The first label, given its text as the edit ends.
        page.AddLabel();
        EXPECT_TRUE(page.ChangeLabel(0, "Red"));
        EXPECT_EQ(list.GetItemText(0, 0), CString("Red"));
        ok.push_back(OkEnabled(sheet));
        // A right click on it opens the popup; "&Add item" appends "NewItem",
        // and giving it the first label's text refuses and removes it.
        auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        // Lets the popup's command run before the labels are read.
        AfxPumpMessages();
        EXPECT_EQ(Labels(page.GetWorkingLabels()), (std::vector<std::string>{"Red", "NewItem"}));
        // Row 1 is the new item. As "Red" is already taken by row 0, the row is removed and not
        // left with its old text.
        EXPECT_FALSE(page.ChangeLabel(1, "Red"));
        EXPECT_EQ(Labels(page.GetWorkingLabels()), std::vector<std::string>{"Red"});
        EXPECT_EQ(list.GetItemCount(), 1);
        // Confirming the label unchanged is accepted.
        EXPECT_TRUE(page.ChangeLabel(0, "Red"));
        // Deleting the last label with the Delete key disables OK again.
        list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
        QTest::keyClick(tree, Qt::Key_Delete);
        EXPECT_EQ(list.GetItemCount(), 0);
        ok.push_back(OkEnabled(sheet));
        page.AddLabel();
        // "NewItem" is the text a new label starts with, and confirming it is accepted as long as
        // no other label has it.
        EXPECT_TRUE(page.ChangeLabel(0, "NewItem"));
        ok.push_back(OkEnabled(sheet));
        return IDOK;
    };
    EXPECT_EQ(kernel->EditTypeDefinition(kernel->GetProject()->GetIdOf(type)), TRUE);
    EXPECT_EQ(captions, (std::vector<std::string>{"&General", "&Entities"}));
    EXPECT_EQ(ok, (std::vector<bool>{false, true, false, true}));
    // Just one message: the clash on row 1 is reported, while confirming "Red" on its own row is
    // not.
    EXPECT_EQ(messages, std::vector<std::string>{"Label already exists or invalid label!"});
    EXPECT_EQ(Labels(type->GetLabels()), std::vector<std::string>{"NewItem"});
}

// One sheet stays open for all the steps, so each step starts from the labels the one before it
// left. Changing a step or its place changes what the later ones must expect.
TEST_F(TypeSheets, LabelsAreEditedInPlaceTypedAndEndedWithEnterOrEscape)
{
    QLMEnumeratedType* type = NewEnumerated(module);
    hook.onMenu = [](const CMenuTrackRequest&) -> UINT { return 30988; };
    enum class Start
    {
        addItem, // the popup's "&Add item" on a right click
        f2       // F2 on the focused label
    };
    struct Step
    {
        Start start;
        // The row the edit box opens over. For an added item it is the new last row, so it equals
        // the count of labels before the step.
        int item;
        const char* typed;
        Qt::Key end;
        // The working labels after the step.
        std::vector<std::string> labels;
        // The running total of messages since the sheet opened, not the number for this step.
        std::size_t messages;
    };
    // In the fourth step "NewItem" is added as row 1 and typed over with "Blue". Row 0 has that
    // label, so row 1 is removed and the total goes to 1. In the last step row 1, "NewItem", is
    // given "1x", which is refused as a label, and the row goes, leaving "Blue".
    const Step steps[] = {
        {Start::addItem, 0, "Red", Qt::Key_Return, {"Red"}, 0},
        {Start::f2, 0, "Green", Qt::Key_Escape, {"Red"}, 0},
        {Start::f2, 0, "Blue", Qt::Key_Return, {"Blue"}, 0},
        {Start::addItem, 1, "Blue", Qt::Key_Return, {"Blue"}, 1},
        {Start::addItem, 1, "Later", Qt::Key_Escape, {"Blue", "NewItem"}, 1},
        // Escape keeps "NewItem", which a label has already: refused and removed.
        {Start::addItem, 2, "Again", Qt::Key_Escape, {"Blue", "NewItem"}, 2},
        {Start::f2, 1, "1x", Qt::Key_Return, {"Blue"}, 3},
    };
    hook.onSheet = [&](CPropertySheet* sheet) -> INT_PTR
    {
        sheet->ShowWindow(SW_SHOW);
        sheet->SetActivePage(1);
        DLGEnumeratedTypePage& page = static_cast<DLGEnumeratedTypeSheet*>(sheet)->GetLabelsPage();
        KXEnumItemList& list = page.GetList();
        auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.typed);
            if (step.start == Start::addItem)
                QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, QPoint(10, 10));
            else
            {
                // F2 edits the focused label, so the step's row is focused and selected first.
                list.SetItemState(step.item, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
                QTest::keyClick(tree, Qt::Key_F2);
            }
            // The edit box is looked for only after the queue is emptied, so that it has had the
            // chance to open.
            AfxPumpMessages();
            CEdit* edit = list.GetEditControl();
            auto* line = edit != nullptr ? qobject_cast<QLineEdit*>(edit->GetWidget()) : nullptr;
            // Without an edit box the later steps would have nothing to type into, so the sheet is
            // cancelled after the failure is noted.
            if (line == nullptr)
            {
                ADD_FAILURE() << "no edit box over the label";
                return IDCANCEL;
            }
            EXPECT_TRUE(line->isVisible());
            // The box opens with the label's present text, "NewItem" for an added one.
            EXPECT_EQ(line->text().toStdString(), list.GetItemText(step.item, 0).GetString());
            // Selects the old text so that what is typed replaces it and is not added to it.
            QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(line, step.typed);
            QTest::keyClick(line, step.end);
            AfxPumpMessages();
            EXPECT_EQ(Labels(page.GetWorkingLabels()), step.labels);
            EXPECT_EQ(list.GetItemCount(), int(step.labels.size()));
            // Bounded by both counts, so a wrong number of rows is reported by the check above and
            // doesn't index past the expected labels.
            for (int i = 0; i < list.GetItemCount() && i < int(step.labels.size()); ++i)
                EXPECT_EQ(list.GetItemText(i, 0), CString(step.labels[std::size_t(i)].c_str()));
            EXPECT_EQ(messages.size(), step.messages);
        }
        return IDOK;
    };
    EXPECT_TRUE(kernel->EditTypeDefinition(kernel->GetProject()->GetIdOf(type)));
    // What the steps left in the working labels reaches the type on OK.
    EXPECT_EQ(Labels(type->GetLabels()), std::vector<std::string>{"Blue"});
}

// Labels of other types count as clashes only if their module is visible. "Green" is in a visible
// module and is refused; "Blue" is in a module with visibility 0 and is accepted.
TEST_F(TypeSheets, ALabelClashesWithTheLabelsOfVisibleTypesOnly)
{
    const QLMKERNELID visible = kernel->AddTopModule(0);
    const QLMKERNELID hidden = kernel->AddTopModule(0);
    static_cast<QLMModule*>(kernel->GetEntity(hidden))->SetVisibility(0);
    NewEnumerated(visible, {"Green"});
    NewEnumerated(hidden, {"Blue"});
    QLMEnumeratedType* type = NewEnumerated(module, {"Red"});
    struct Case
    {
        const char* text;
        // True when the label is accepted, not when it is already in use.
        bool taken;
    };
    // "1x" is refused for its form, and "Red" because the edited type has it already. "Yellow" is
    // used nowhere.
    const Case cases[] = {{"Green", false}, {"Blue", true}, {"1x", false}, {"Red", false}, {"Yellow", true}};
    std::vector<std::string> refused;
    hook.onSheet = [&](CPropertySheet* sheet) -> INT_PTR
    {
        sheet->SetActivePage(1);
        DLGEnumeratedTypePage& page = static_cast<DLGEnumeratedTypeSheet*>(sheet)->GetLabelsPage();
        for (const Case& c : cases)
        {
            page.AddLabel();
            // The new label is always last, but its index depends on the cases before it, since a
            // refused one is removed. "Green" and "Blue" are both tried at 1; as "Blue" stays, the
            // other three are tried at 2.
            const int index = page.GetWorkingLabels().GetSize() - 1;
            EXPECT_EQ(page.ChangeLabel(index, c.text) != FALSE, c.taken) << c.text;
        }
        return IDOK;
    };
    kernel->EditTypeDefinition(kernel->GetProject()->GetIdOf(type));
    EXPECT_EQ(Labels(type->GetLabels()), (std::vector<std::string>{"Red", "Blue", "Yellow"}));
    // One message for each refusal: "Green", "1x" and "Red".
    EXPECT_EQ(messages.size(), 3u);
}

// Bad ordering and a clash are treated differently: wrongly ordered bounds are reported and not
// stored, while bounds that another type has are reported and stored all the same.
TEST_F(TypeSheets, BoundsAreStoredInOrderAndAClashIsOnlyReported)
{
    // The type that the 1 to 3 case clashes with.
    NewSubdomain(module, 1, 3);
    struct Case
    {
        int lower;
        int upper;
        std::vector<std::string> messages;
        int storedLower;
        int storedUpper;
    };
    // Equal bounds are in order, so 5, 5 passes without a message. 6, 5 leaves the type at the 0,
    // 1 it was made with.
    const Case cases[] = {{5, 5, {}, 5, 5},
                          {6, 5, {"Bad bounds ordering!"}, 0, 1},
                          {1, 3, {"Type already defined!"}, 1, 3}};
    for (const Case& c : cases)
    {
        // A fresh type for each case, so bounds stored by one case can't pass for the result of
        // the next.
        QLMSubdomainType* type = NewSubdomain(module, 0, 1);
        messages.clear();
        std::vector<bool> ok;
        hook.onSheet = [&](CPropertySheet* sheet) -> INT_PTR
        {
            // OK waits for the bounds page.
            ok.push_back(OkEnabled(sheet));
            sheet->SetActivePage(1);
            ok.push_back(OkEnabled(sheet));
            DLGSubdomainPage& page = static_cast<DLGSubdomainSheet*>(sheet)->GetBoundsPage();
            page.SetDlgItemText(DLGSubdomainPage::IDC_LOWER, std::to_string(c.lower).c_str());
            page.SetDlgItemText(DLGSubdomainPage::IDC_UPPER, std::to_string(c.upper).c_str());
            return IDOK;
        };
        // TRUE even for the refused 6, 5: the result tells that the sheet ended with OK, not that
        // the bounds were stored.
        EXPECT_TRUE(kernel->EditTypeDefinition(kernel->GetProject()->GetIdOf(type)));
        EXPECT_EQ(ok, (std::vector<bool>{false, true})) << c.lower;
        EXPECT_EQ(messages, c.messages) << c.lower;
        EXPECT_EQ(type->GetLowerBound(), c.storedLower) << c.lower;
        EXPECT_EQ(type->GetUpperBound(), c.storedUpper) << c.lower;
    }
}

// Leaving the general page checks the name, so a name that another type has keeps the user there
// until it is changed.
TEST_F(TypeSheets, ARefusedNameKeepsTheSheetOnTheGeneralPage)
{
    QLMSubdomainType* other = NewSubdomain(module, 0, 1);
    QLMSubdomainType* type = NewSubdomain(module, 0, 1);
    bool stayed = false;
    hook.onSheet = [&](CPropertySheet* sheet) -> INT_PTR
    {
        CPropertyPage* general = sheet->GetPage(0);
        general->SetDlgItemText(DLGGeneralPage::IDC_NAME, other->GetName());
        // Both are needed: the page change has to be refused, and the general page has to be still
        // the active one.
        stayed = !sheet->SetActivePage(1) && sheet->GetActiveIndex() == 0;
        // Replaces the clashing name before OK, so the one message expected below comes from the
        // attempt to change page.
        general->SetDlgItemText(DLGGeneralPage::IDC_NAME, "Percent");
        general->SetDlgItemText(DLGGeneralPage::IDC_DESCRIPTION, "Whole percents");
        return IDOK;
    };
    kernel->EditTypeDefinition(kernel->GetProject()->GetIdOf(type));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages, std::vector<std::string>{"Name clash or invalid name! Change the name of this type !"});
    EXPECT_EQ(type->GetName(), CString("Percent"));
    EXPECT_EQ(type->GetDescription(), CString("Whole percents"));
}

TEST_F(TypeSheets, ALibraryTypeIsShownReadOnlyWithItsMenuDisabled)
{
    QLMEnumeratedType* type = NewEnumerated(module, {"Red"});
    type->SetLibraryFlag(TRUE);
    std::vector<UINT> states;
    // Notes whether the two commands are greyed, then returns 0, so no command is chosen.
    hook.onMenu = [&](const CMenuTrackRequest& request) -> UINT
    {
        for (UINT id : {30988u, 30992u})
            states.push_back(request.pMenu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED);
        return 0;
    };
    bool readOnly = false;
    hook.onSheet = [&](CPropertySheet* sheet) -> INT_PTR
    {
        auto* name = dynamic_cast<CEdit*>(sheet->GetPage(0)->GetDlgItem(DLGGeneralPage::IDC_NAME));
        auto* line = name != nullptr ? qobject_cast<QLineEdit*>(name->GetWidget()) : nullptr;
        // Stays false if the name field or its line edit can't be found, so a missing control
        // fails the test instead of passing as read-only.
        readOnly = line != nullptr && line->isReadOnly();
        sheet->SetActivePage(1);
        KXEnumItemList& list = static_cast<DLGEnumeratedTypeSheet*>(sheet)->GetLabelsPage().GetList();
        // Gives F2 a label to act on; without the focus, no edit box would prove nothing about the
        // library flag.
        list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
        auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        // F2 opens no edit box over a library label.
        QTest::keyClick(tree, Qt::Key_F2);
        AfxPumpMessages();
        EXPECT_EQ(list.GetEditControl(), nullptr);
        return IDCANCEL;
    };
    // FALSE because the sheet was cancelled.
    EXPECT_FALSE(kernel->EditTypeDefinition(kernel->GetProject()->GetIdOf(type)));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(states, (std::vector<UINT>{MF_GRAYED, MF_GRAYED}));
    EXPECT_EQ(Labels(type->GetLabels()), std::vector<std::string>{"Red"});
}
