// A framework class bound to the dialog object of its resource: the binding
// by resource identifier in the engine's scenario, the controls and their
// handlers read through the installed access, the handlers made, listed,
// cleared and stored with the project.

#include "tests/quilma/kernel/ModelTestSupport.h"

#include "quilma/codegen/CLWDialogObjectAccess.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/codegen/QLMAppFrameworkMsgHandler.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMControlObject.h"
#include "quilma/kernel/QLMDialogObject.h"
#include "quilma/kernel/QLMObjectScenario.h"

namespace
{

// Checks how a framework class is tied to a dialog object by resource identifier, and how the
// handlers of the dialog's controls then show through the class. The fixture installs its access
// object, tells the CLWManager singleton which scenario to use, and fills that scenario with one
// dialog and two controls. It leaves class and dialog unlinked, so a test that needs the tie calls
// LinkDialogObject first. Handlers are owned by the controls, yet the class lists, indexes and
// clears them after its own.
class DialogObjectAccessTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        SetCLWDialogAccess(&access);
        BuildShop();
        scenarioId = kernel->AddObjectScenario(shopId);
        // The engine's scenario, kept with an attached project.
        CLWManager::GetInstance()->SetClwPath("/work/Shop");
        CLWManager::GetInstance()->SetClwFileName("Shop.clw");
        // LinkDialogObject gets an identifier but no scenario, so the scenario has to be set here
        // before a test links.
        CLWManager::GetInstance()->SetScenarioId(scenarioId);
        scenario = Get<QLMObjectScenario>(scenarioId);
        ASSERT_NE(scenario, nullptr);
        dialog = dynamic_cast<QLMDialogObject*>(scenario->AddResourceObject("About", "Dialog"));
        ASSERT_NE(dialog, nullptr);
        Project()->RegisterEntity(dialog);
        dialog->SetResourceId("IDD_ABOUT");
        for (const char* id : {"IDOK", "IDC_LIST"})
        {
            auto* control = dynamic_cast<QLMControlObject*>(scenario->AddResourceObject(id, "Control"));
            ASSERT_NE(control, nullptr);
            Project()->RegisterEntity(control);
            control->SetResourceId(id);
            control->SetControlType(CString(id) == "IDOK" ? "DEFPUSHBUTTON" : "LISTBOX");
            // The tie is set from both ends: the control knows its dialog, and the dialog lists
            // the control. The order of the list makes Control(0) IDOK and Control(1) IDC_LIST.
            control->SetDialog(dialog);
            dialog->AddControl(control);
        }
        classId = kernel->AddAppFrameworkClass(shopId);
        ASSERT_NE(classId, 0u);
        ASSERT_TRUE(Cls()->Rename("CAboutDlg"));
    }
    void TearDown() override
    {
        // The access object is a member of the fixture and dies with it, so the installed pointer
        // is withdrawn first. Destroying the singleton keeps this test's path and scenario
        // identifier from reaching the next one.
        SetCLWDialogAccess(nullptr);
        CLWManager::DestroyInstance();
        ModelTest::TearDown();
    }
    QLMAppFrameworkClass* Cls() { return Get<QLMAppFrameworkClass>(classId); }
    QLMControlObject* Control(int i) { return dialog->GetControls()[i]; }

    CLWDialogObjectAccess access;
    QLMKERNELID scenarioId = 0;
    QLMKERNELID classId = 0;
    QLMObjectScenario* scenario = nullptr;
    QLMDialogObject* dialog = nullptr;
};

TEST_F(DialogObjectAccessTest, AControlMakesOneRegisteredHandlerPerName)
{
    QLMMethod* clicked = Control(0)->AddMessageHandler("BN_CLICKED");
    ASSERT_NE(clicked, nullptr);
    EXPECT_NE(dynamic_cast<QLMAppFrameworkMsgHandler*>(clicked), nullptr);
    EXPECT_EQ(clicked->GetOwner(), Control(0));
    EXPECT_EQ(kernel->GetEntity(clicked->GetId()), clicked);
    // A repeated name gives null, not the existing handler, so a caller must check the result
    // before using it; FindMessageHandler is the way to the existing one.
    EXPECT_EQ(Control(0)->AddMessageHandler("BN_CLICKED"), nullptr) << "the second of a name";
    EXPECT_EQ(Control(0)->GetHandlers().GetSize(), 1);
    EXPECT_EQ(Control(0)->FindMessageHandler("BN_CLICKED"), clicked);
    CStringArray names;
    EXPECT_EQ(Control(0)->GetHandlerNames(names), 1);
    EXPECT_EQ(names[0], CString("BN_CLICKED"));
}

TEST_F(DialogObjectAccessTest, LinkingBindsTheDialogOfThatIdentifierBothWays)
{
    EXPECT_EQ(Cls()->LinkDialogObject("IDD_ABOUT"), 0);
    EXPECT_EQ(Cls()->GetDialogObject(), dialog);
    EXPECT_EQ(dialog->GetDialogClassName(), CString("CAboutDlg"));
    EXPECT_EQ(dialog->GetClass(), Cls());
    EXPECT_EQ(kernel->GetObjectClassName(dialog->GetId()), CString("CAboutDlg"));

    // An identifier no dialog carries is an internal error; nothing changes.
    CAssertCapture asserts;
    // The result is 0 here as it was for the successful link above, so it does not tell the two
    // apart. Only GetDialogObject and the captured assertion do.
    EXPECT_EQ(Cls()->LinkDialogObject("IDD_NONE"), 0);
    EXPECT_EQ(Cls()->GetDialogObject(), dialog);
    EXPECT_EQ(asserts.Count(), 1u);
}

TEST_F(DialogObjectAccessTest, TheClassListsItsDialogsControlsAndTheirHandlers)
{
    // The class's own handler heads the list below, followed by those of the controls in control
    // order.
    kernel->AddMessageHandler("WM_PAINT", classId);
    Cls()->LinkDialogObject("IDD_ABOUT");
    const QLMKERNELID clicked = Control(0)->AddMessageHandler("BN_CLICKED")->GetId();
    Control(1)->AddMessageHandler("LBN_SELCHANGE");
    const QLMKERNELID dblclk = Control(1)->AddMessageHandler("LBN_DBLCLK")->GetId();

    const std::vector<CLWDialogControl> controls = CLWDialogControls(dialog);
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0].resourceId, CString("IDOK"));
    EXPECT_EQ(controls[0].kind, CString("DEFPUSHBUTTON"));
    EXPECT_EQ(controls[1].handlers.size(), 2u);
    EXPECT_TRUE(CLWDialogControls(Get<QLMProjectEntity>(orderId)).empty()) << "a class is no dialog";

    CStringList lines;
    Cls()->FillHandlerNames(&lines);
    std::vector<std::string> texts;
    for (POSITION p = lines.GetHeadPosition(); p != nullptr;)
        texts.emplace_back(lines.GetNext(p).GetString());
    EXPECT_EQ(texts, (std::vector<std::string>{"WM_PAINT", "IDOK : BN_CLICKED", "IDC_LIST : LBN_SELCHANGE",
                                               "IDC_LIST : LBN_DBLCLK"}));
    // The index is the line number in the list above: 1 is IDOK's BN_CLICKED and 3 is IDC_LIST's
    // LBN_DBLCLK. Index 4 is one past the last of the four lines and gives the identifier of the
    // class itself.
    const struct
    {
        int index;
        QLMKERNELID expected;
    } rows[] = {{1, clicked}, {3, dblclk}, {4, classId}};
    for (const auto& row : rows)
        EXPECT_EQ(Cls()->GetItemId(row.index), row.expected) << row.index;

    // Clearing takes the controls' handlers out of the controls and the project.
    Cls()->ClearHandlers();
    EXPECT_EQ(Control(0)->GetHandlers().GetSize(), 0);
    EXPECT_EQ(Control(1)->GetHandlers().GetSize(), 0);
    EXPECT_EQ(kernel->GetEntity(clicked), nullptr);
}

TEST_F(DialogObjectAccessTest, HandlersOfControlsAreStoredAndReadBackRegistered)
{
    Cls()->LinkDialogObject("IDD_ABOUT");
    const QLMKERNELID clicked = Control(0)->AddMessageHandler("BN_CLICKED")->GetId();
    const QLMKERNELID dialogId = dialog->GetId();
    const std::vector<BYTE> first = Store();
    // From here on the fixture's scenario and dialog pointers belong to the closed project. What
    // follows goes by identifiers, which the stored bytes bring back unchanged.
    kernel->CloseProject();
    GarbageCollector::GetInstance()->FreeAll();

    ASSERT_TRUE(Load(first));
    auto* read = Get<QLMDialogObject>(dialogId);
    ASSERT_NE(read, nullptr);
    auto* handler = Get<QLMAppFrameworkMsgHandler>(clicked);
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(read->GetControls().GetSize(), 2);
    EXPECT_EQ(handler->GetOwner(), read->GetControls()[0]);
    EXPECT_EQ(Get<QLMAppFrameworkClass>(classId)->GetDialogObject(), read);
    // Storing the loaded project must give the same bytes, so anything lost or reordered in
    // reading shows up here even if no line above looks at it.
    EXPECT_EQ(Store(), first);
}

} // namespace
