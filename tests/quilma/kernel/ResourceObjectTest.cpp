// Dialog and control objects of a scenario: made by kind, found by resource identifier, deleted with their controls, stored and
// read back, and files whose dialogs and controls disagree opened without the disagreement, which is named.

#include "ModelTestSupport.h"

#include "framework/core/Assert.h"

#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMControlObject.h"
#include "quilma/kernel/QLMDialogObject.h"
#include "quilma/kernel/QLMObjectScenario.h"

namespace
{

// Exercises the dialog and control objects of an object scenario. The fixture gives each test a
// shop with one empty scenario, and its helpers make an object through the scenario, register it
// with the project and join a control to its dialog from both sides. The deletion tests unregister
// an object before deleting it. The file tests store the project, close it, free everything and
// load the bytes, then find the objects again by their identifiers, as the earlier pointers no
// longer hold.
class ResourceObjectTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        BuildShop();
        scenarioId = kernel->AddObjectScenario(shopId);
        scenario = Get<QLMObjectScenario>(scenarioId);
        ASSERT_NE(scenario, nullptr);
    }
    // A registered dialog or control object of the scenario; 0 for another kind.
    QLMKERNELID AddResource(const char* name, const char* kind)
    {
        // The scenario makes the object and takes it among its instances, but registering it is a
        // separate step; the identifier needed to find it through the project comes from there.
        // Null must not reach the registration.
        QLMObject* object = scenario->AddResourceObject(name, kind);
        return object != nullptr ? Project()->RegisterEntity(object) : 0;
    }
    QLMDialogObject* NewDialog(const char* name, const char* resourceId)
    {
        // The name and the resource identifier are set apart, so a test can give two dialogs one
        // identifier under different names.
        auto* dialog = Get<QLMDialogObject>(AddResource(name, "Dialog"));
        if (dialog != nullptr)
            dialog->SetResourceId(resourceId);
        return dialog;
    }
    QLMControlObject* NewControl(QLMDialogObject* dialog, const char* resourceId, const char* type)
    {
        // The resource identifier doubles as the object's name, so the two agree until a test
        // renames the control.
        auto* control = Get<QLMControlObject>(AddResource(resourceId, "Control"));
        if (control == nullptr)
            return nullptr;
        control->SetResourceId(resourceId);
        control->SetControlType(type);
        // The link is held on both sides: the control names its dialog and the dialog lists the
        // control. Neither call does the other's part, so both are needed for a model that holds
        // together.
        control->SetDialog(dialog);
        dialog->AddControl(control);
        return control;
    }

    QLMKERNELID scenarioId = 0;
    // Good only until the project is closed; after a load the scenario is fetched again by
    // scenarioId.
    QLMObjectScenario* scenario = nullptr;
};

TEST_F(ResourceObjectTest, TheScenarioMakesADialogOrAControlByKindAndNothingElse)
{
    struct Row
    {
        const char* kind;
        const char* className; // null: nothing made
    };
    // The kind is matched exactly, case included: "dialog" makes nothing though "Dialog" does. All
    // rows use the same scenario, so its instances add up from row to row.
    for (const Row& row : {Row{"Dialog", "QLMDialogObject"}, Row{"Control", "QLMControlObject"},
                           Row{"dialog", nullptr}, Row{"Object", nullptr}, Row{"", nullptr}})
    {
        SCOPED_TRACE(row.kind);
        // Taken anew in each row. It is 0 for the dialog and 1 for the control, and as new objects
        // go to the end, it is also the position where the new one is expected.
        const INT_PTR before = scenario->GetInstances().GetSize();
        const QLMKERNELID id = AddResource("IDD_ABOUT", row.kind);
        if (row.className == nullptr)
        {
            EXPECT_EQ(id, 0u);
            // A refused kind must leave no object behind in the scenario.
            EXPECT_EQ(scenario->GetInstances().GetSize(), before);
            continue;
        }
        auto* object = Get<QLMResourceObject>(id);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetClassName(), CString(row.className));
        EXPECT_TRUE(object->IsA("QLMResourceObject"));
        EXPECT_TRUE(object->IsA("QLMObject"));
        EXPECT_EQ(object->GetName(), CString("IDD_ABOUT"));
        EXPECT_EQ(object->GetOwner(), scenario);
        EXPECT_EQ(scenario->GetInstances()[before], object);
    }
}

TEST_F(ResourceObjectTest, TheFacadeRegistersADialogOrAControlOfAScenarioAndReportsAnythingElse)
{
    struct Row
    {
        const char* what;
        QLMKERNELID owner;
        const char* kind;
        const char* className; // null: 0 and one report
    };
    // The module and the class in the last two rows are registered entities, so they are refused
    // for being no scenario and not for an unknown identifier.
    const Row rows[] = {
        {"dialog", scenarioId, "Dialog", "QLMDialogObject"},
        {"control", scenarioId, "Control", "QLMControlObject"},
        {"kind in lower case", scenarioId, "control", nullptr},
        {"empty kind", scenarioId, "", nullptr},
        {"a module for the scenario", shopId, "Dialog", nullptr},
        {"a class for the scenario", orderId, "Control", nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const INT_PTR before = scenario->GetInstances().GetSize();
        // A fresh capture for each row, made just before the call, so the count covers that row
        // alone.
        CAssertCapture reports;
        // The facade registers the object itself, unlike the scenario's own method used by
        // AddResource.
        const QLMKERNELID id = kernel->AddResourceObject(row.owner, "IDC_NAME", row.kind);
        if (row.className == nullptr)
        {
            EXPECT_EQ(id, 0u);
            EXPECT_EQ(reports.Count(), 1u);
            EXPECT_EQ(scenario->GetInstances().GetSize(), before);
            continue;
        }
        EXPECT_EQ(reports.Count(), 0u);
        auto* object = Get<QLMResourceObject>(id);
        ASSERT_NE(object, nullptr) << "registered under the answered identifier";
        EXPECT_EQ(object->GetId(), id);
        EXPECT_EQ(object->GetClassName(), CString(row.className));
        EXPECT_EQ(object->GetName(), CString("IDC_NAME"));
        EXPECT_TRUE(object->GetDescription().IsEmpty());
        EXPECT_EQ(object->GetOwner(), scenario);
        // Fatal on failure, because the next line reads the entry at that position.
        ASSERT_EQ(scenario->GetInstances().GetSize(), before + 1);
        EXPECT_EQ(scenario->GetInstances()[before], object);
    }
}

TEST_F(ResourceObjectTest, DialogsAreFoundByResourceIdentifierTheFirstInOrder)
{
    // Names differ from resource identifiers here, so a search that went by name would show:
    // asking for "About" must find nothing. About and Twin share IDD_ABOUT, and About, made first,
    // is the answer.
    QLMDialogObject* about = NewDialog("About", "IDD_ABOUT");
    QLMDialogObject* main = NewDialog("Main", "IDD_MAIN");
    QLMDialogObject* twin = NewDialog("Twin", "IDD_ABOUT");
    NewControl(main, "IDD_OTHER", "PUSHBUTTON"); // a control is no dialog
    struct Row
    {
        const char* id;
        QLMDialogObject* expected;
    };
    for (const Row& row : {Row{"IDD_ABOUT", about}, Row{"IDD_MAIN", main}, Row{"About", nullptr},
                           Row{"IDD_OTHER", nullptr}, Row{"", nullptr}})
        EXPECT_EQ(scenario->FindDialogObject(row.id), row.expected) << row.id;

    // The lookup follows a changed identifier and a deletion.
    about->SetResourceId("IDD_OLD");
    // With About now under IDD_OLD, the next dialog carrying the old identifier takes its place.
    EXPECT_EQ(scenario->FindDialogObject("IDD_ABOUT"), twin);
    EXPECT_EQ(scenario->FindDialogObject("IDD_OLD"), about);
    // Unregistered first, while the object still exists to give its identifier.
    Project()->UnregisterEntity(twin->GetId());
    twin->Delete();
    EXPECT_EQ(scenario->FindDialogObject("IDD_ABOUT"), nullptr);
}

TEST_F(ResourceObjectTest, ControlsAreFoundByResourceIdentifierNotByName)
{
    QLMDialogObject* dialog = NewDialog("Main", "IDD_MAIN");
    QLMControlObject* ok = NewControl(dialog, "IDOK", "DEFPUSHBUTTON");
    QLMControlObject* edit = NewControl(dialog, "IDC_EDIT1", "EDITTEXT");
    // Splits the two: the control is now named Accept and keeps the resource identifier IDOK.
    // FindControlByName goes by the resource identifier in spite of its name, while
    // FindControlNamed goes by the name, so each must miss what the other finds.
    ok->Rename("Accept");
    EXPECT_EQ(dialog->FindControlByName("IDOK"), ok);
    EXPECT_EQ(dialog->FindControlByName("Accept"), nullptr);
    EXPECT_EQ(dialog->FindControlNamed("Accept"), ok);
    EXPECT_EQ(dialog->FindControlNamed("IDOK"), nullptr);
    EXPECT_EQ(dialog->FindControlByName("IDC_EDIT1"), edit);
    // The caller owns the array. This control was never renamed, so its name still equals its
    // resource identifier and both searches find it.
    std::unique_ptr<QLMControlObjectArray> named(dialog->FindControlsNamed("IDC_EDIT1"));
    ASSERT_EQ(named->GetSize(), 1);
    EXPECT_EQ((*named)[0], edit);
}

TEST_F(ResourceObjectTest, DeletingADialogDeletesAndUnregistersItsThreeControls)
{
    QLMDialogObject* dialog = NewDialog("Main", "IDD_MAIN");
    std::vector<QLMKERNELID> ids;
    // Identifiers are kept instead of pointers, since the controls are gone when they are checked.
    for (const char* id : {"IDOK", "IDCANCEL", "IDC_EDIT1"})
        ids.push_back(NewControl(dialog, id, "PUSHBUTTON")->GetId());
    // Belongs to the scenario but was given no dialog, so the deletion below must pass it by.
    QLMControlObject* kept = Get<QLMControlObject>(AddResource("Loose", "Control"));
    ASSERT_EQ(dialog->GetControls().GetSize(), 3);
    const QLMKERNELID dialogId = dialog->GetId();
    // Only the dialog is unregistered by hand; its controls must lose their registration through
    // Delete itself.
    Project()->UnregisterEntity(dialogId);
    dialog->Delete();
    for (QLMKERNELID id : ids)
        EXPECT_EQ(kernel->GetEntity(id), nullptr) << id;
    EXPECT_EQ(kernel->GetEntity(dialogId), nullptr);
    // Of five instances, the dialog, its three controls and the loose one, a single one may
    // remain.
    ASSERT_EQ(scenario->GetInstances().GetSize(), 1) << "only the loose control is left";
    EXPECT_EQ(scenario->GetInstances()[0], kept);
}

TEST_F(ResourceObjectTest, AControlsDeletionTakesItOutOfItsDialog)
{
    QLMDialogObject* dialog = NewDialog("Main", "IDD_MAIN");
    QLMControlObject* ok = NewControl(dialog, "IDOK", "PUSHBUTTON");
    QLMControlObject* cancel = NewControl(dialog, "IDCANCEL", "PUSHBUTTON");
    Project()->UnregisterEntity(ok->GetId());
    ok->Delete();
    // The dialog itself stays, and Cancel moves up from position 1 to 0 as the list closes the
    // gap.
    ASSERT_EQ(dialog->GetControls().GetSize(), 1);
    EXPECT_EQ(dialog->GetControls()[0], cancel);
}

TEST_F(ResourceObjectTest, DialogsAndControlsAreStoredAndReadBackRegistered)
{
    QLMDialogObject* dialog = NewDialog("Main", "IDD_MAIN");
    dialog->SetDialogClassName("CMainDlg");
    // Only identifiers are kept from here on, as the objects are freed before the load.
    const QLMKERNELID okId = NewControl(dialog, "IDOK", "DEFPUSHBUTTON")->GetId();
    const QLMKERNELID editId = NewControl(dialog, "IDC_EDIT1", "EDITTEXT")->GetId();
    const QLMKERNELID dialogId = dialog->GetId();
    const std::vector<BYTE> first = Store();
    kernel->CloseProject();
    // Everything is freed before the load, so what is checked below can only have come from the
    // stored bytes.
    GarbageCollector::GetInstance()->FreeAll();

    ASSERT_TRUE(Load(first));
    auto* read = Get<QLMDialogObject>(dialogId);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetResourceId(), CString("IDD_MAIN"));
    EXPECT_EQ(read->GetDialogClassName(), CString("CMainDlg"));
    ASSERT_EQ(read->GetControls().GetSize(), 2);
    // Same objects as the registered ones, in the order they were added, and not copies of them.
    EXPECT_EQ(read->GetControls()[0], Get<QLMControlObject>(okId));
    EXPECT_EQ(read->GetControls()[1], Get<QLMControlObject>(editId));
    EXPECT_EQ(Get<QLMControlObject>(editId)->GetControlType(), CString("EDITTEXT"));
    EXPECT_EQ(Get<QLMControlObject>(editId)->GetDialog(), read);
    auto* readScenario = Get<QLMObjectScenario>(scenarioId);
    ASSERT_NE(readScenario, nullptr);
    EXPECT_EQ(readScenario->FindDialogObject("IDD_MAIN"), read);
    // Storing what was read gives the same bytes, so nothing was lost, added or put in another
    // order on the way.
    EXPECT_EQ(Store(), first);
}

// A file whose dialogs and controls disagree opens: the disagreement is left
// out (the control leaves the dialog's list, or loses its dialog) and named.
TEST_F(ResourceObjectTest, FilesWhoseDialogsAndControlsDisagreeOpenWithTheDisagreementLeftOut)
{
    struct Row
    {
        const char* what;
        // Picks the damage done below: 0 takes the control off the dialog's list, 1 makes it name
        // the other dialog, and 2 lists it a second time.
        int fault;
        std::vector<std::string> leftOut;
        int listed; // controls Main lists afterwards
    };
    // One change can give two disagreements. In the second row Main lists a control that is no
    // longer its own, and the control names Other, which does not list it; both links are dropped,
    // each with its own line. In the third row only the repeated entry goes, so Main still lists
    // one control.
    const Row rows[] = {
        {"a control naming a dialog that does not list it", 0,
         {"control IDOK of object scenario ObjectScenario1 names dialog Main, which does not list it"}, 0},
        {"a dialog listing a control that names another dialog", 1,
         {"dialog Main of object scenario ObjectScenario1 lists control IDOK, which is not one of its controls in "
          "the scenario",
          "control IDOK of object scenario ObjectScenario1 names dialog Other, which does not list it"},
         0},
        {"a dialog listing a control twice", 2,
         {"dialog Main of object scenario ObjectScenario1 lists control IDOK twice"}, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Each row needs a new shop, since the row before closed its project; the members set by
        // SetUp are replaced along with it. A new project also gives the scenario the name
        // ObjectScenario1, which the expected lines contain.
        BuildShop();
        scenarioId = kernel->AddObjectScenario(shopId);
        scenario = Get<QLMObjectScenario>(scenarioId);
        QLMDialogObject* main = NewDialog("Main", "IDD_MAIN");
        QLMDialogObject* other = NewDialog("Other", "IDD_OTHER");
        QLMControlObject* ok = NewControl(main, "IDOK", "PUSHBUTTON");
        // Noted before the damage, to find both objects again after the load.
        const QLMKERNELID mainId = main->GetId();
        const QLMKERNELID okId = ok->GetId();
        if (row.fault == 0)
            main->RemoveControl(ok);
        else if (row.fault == 1)
            ok->SetDialog(other);
        else
            main->AddControl(ok);
        // The disagreement is already found in memory, and Store writes the model with it all the
        // same, which gives the file this row needs.
        ScenarioFault fault;
        EXPECT_TRUE(Project()->FindScenarioFault(fault)) << "a save would refuse it";
        const std::vector<BYTE> bytes = Store();
        kernel->CloseProject();
        GarbageCollector::GetInstance()->FreeAll();
        // Opening must succeed in spite of the disagreement; what was dropped is read from the
        // project's list afterwards.
        ASSERT_TRUE(Load(bytes));
        std::vector<std::string> leftOut;
        for (const ScenarioFault& left : Project()->GetLeftOut())
            leftOut.push_back(left.text.GetString());
        // Compared as a whole, so a missing line, an extra one or a changed order fails.
        EXPECT_EQ(leftOut, row.leftOut);
        EXPECT_EQ(Get<QLMDialogObject>(mainId)->GetControls().GetSize(), row.listed);
        // Only the link between the two is given up; the control itself stays registered.
        EXPECT_NE(Get<QLMControlObject>(okId), nullptr);
        // The check that found a fault before the store must find none now, so the loaded project
        // could be stored again.
        EXPECT_FALSE(Project()->FindScenarioFault(fault)) << fault.text.GetString();
        kernel->CloseProject();
        GarbageCollector::GetInstance()->FreeAll();
    }
}

} // namespace
