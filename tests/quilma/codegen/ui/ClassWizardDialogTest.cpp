// "Class Wizzard" driven through its widgets: the class combo or the object
// list taking the focus leaves no action enabled, and resizing moves the
// controls but never makes the window smaller than its first size with the
// sizing frame.

#include "tests/quilma/codegen/ui/WizardClicks.h"
#include "tests/quilma/kernel/ModelTestSupport.h"

#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"
#include "quilma/codegen/CLWConfigEngine.h"
#include "quilma/codegen/CLWDialogObjectAccess.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/codegen/ui/CDlgClassWizard.h"
#include "quilma/kernel/QLMControlObject.h"
#include "quilma/kernel/QLMDialogObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/resources/ui/QuilmaFrameResources.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include <functional>
#include <map>

namespace
{

// Builds a small model, opens the wizard on it and checks the widgets from inside the modal call.
// SetUp gives the shared engine a scenario with one dialog, two controls and a linked class; Run
// then hooks DoModal, so a test's script works on the live window before Cancel is answered. The
// resource handle, the dialog access and the engine are global state, which TearDown puts back or
// destroys for the next test.
class ClassWizardDialogTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        static CResourceModule module("ClassWizardTest");
        // The comma expression fills the static module once, on the first test; later tests reuse
        // it.
        static const bool filled = (QlmAddToolDialogResources(module), true);
        (void)filled;
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(&module);
        SetCLWDialogAccess(&access);
        BuildShop();
        const QLMKERNELID scenarioId = kernel->AddObjectScenario(shopId);
        CLWManager* engine = CLWManager::GetInstance();
        engine->SetClwPath("/work/Shop");
        engine->SetClwFileName("Shop.clw");
        engine->SetScenarioId(scenarioId);
        // Records are grouped by owner: window messages first, then notifications by control type.
        // The tests expect BN_CLICKED for IDOK, so a DEFPUSHBUTTON control has to be served by the
        // PUSHBUTTON records.
        engine->SetMessageRecords({{"window", "WM_PAINT", "paint", ""},
                                   {"window", "WM_SIZE", "size", ""},
                                   {"PUSHBUTTON", "BN_CLICKED", "clicked", ""},
                                   {"EDITTEXT", "EN_CHANGE", "changed", ""}});
        auto* dialog = static_cast<QLMDialogObject*>(Get<QLMProjectEntity>(
            kernel->AddResourceObject(scenarioId, "About", "Dialog")));
        ASSERT_NE(dialog, nullptr);
        dialog->SetResourceId("IDD_ABOUT");
        for (const char* kind : {"DEFPUSHBUTTON", "EDITTEXT"})
        {
            const char* id = CString(kind) == "EDITTEXT" ? "IDC_NAME" : "IDOK";
            auto* control = Get<QLMControlObject>(kernel->AddResourceObject(scenarioId, id, "Control"));
            ASSERT_NE(control, nullptr);
            control->SetResourceId(id);
            control->SetControlType(kind);
            // The link is set on both sides, from the control to its dialog and from the dialog to
            // its control.
            control->SetDialog(dialog);
            dialog->AddControl(control);
        }
        auto* cls = Get<QLMAppFrameworkClass>(kernel->AddAppFrameworkClass(shopId));
        ASSERT_NE(cls, nullptr);
        ASSERT_TRUE(cls->Rename("CAboutDlg"));
        // The identifier must equal the one given to the dialog above, as the class is linked by
        // that text.
        cls->LinkDialogObject("IDD_ABOUT");
    }
    void TearDown() override
    {
        // Runs even when an ASSERT has left SetUp early, so nothing here relies on the model
        // having been completed.
        hook.onDialog = nullptr;
        SetCLWDialogAccess(nullptr);
        CLWManager::DestroyInstance();
        AfxSetResourceHandle(previousResources);
        ModelTest::TearDown();
    }

    // Opens the dialog shown and active, runs the script on it, then Cancel.
    void Run(const std::function<void(CDlgClassWizard&)>& script)
    {
        bool ran = false;
        // The hook captures locals of Run by reference, so it is valid only while Run is active.
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
            auto* wizard = dynamic_cast<CDlgClassWizard*>(dialog);
            // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
            // return one.
            EXPECT_NE(wizard, nullptr);
            if (wizard == nullptr)
                return IDCANCEL;
            QWidget* window = wizard->GetWidget()->window();
            window->show();
            window->activateWindow();
            // Qt gives keyboard focus only within the active window, and the focus is what the
            // scripts test.
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            AfxPumpMessages();
            script(*wizard);
            ran = true;
            return IDCANCEL;
        };
        CDlgClassWizard wizard;
        wizard.DoModal();
        // Without this check a hook that was never called would let a test pass with its script
        // unrun.
        EXPECT_TRUE(ran);
    }
    // Which of "&Add function", "&Delete function", the variable's name and
    // "Add &variable" the user may use.
    static std::vector<bool> Actions(CDlgClassWizard& wizard)
    {
        // The comparisons with FALSE turn BOOL into bool, since a braced list does not allow that
        // narrowing. The order here is the order of the expected lists in the tests.
        return {wizard.GetAddFunction().IsWindowEnabled() != FALSE,
                wizard.GetDeleteFunction().IsWindowEnabled() != FALSE,
                wizard.GetVariableEdit().IsWindowEnabled() != FALSE,
                wizard.GetAddVariable().IsWindowEnabled() != FALSE};
    }
    static CRect ClientRectOf(CDialog& dialog, CWnd& control)
    {
        // Client coordinates leave out where the window stands on the screen, so only movement
        // within the dialog shows.
        CRect rect;
        control.GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        return rect;
    }

    CResourceModule* previousResources = nullptr;
    CScriptedModalHook hook;
    // Registered by address in SetUp, so TearDown has to unregister it before the fixture is
    // destroyed.
    CLWDialogObjectAccess access;
};

// The steps form one sequence, each starting from the state the last one left. Picking a new row
// enables the variable's name and button, and picking a notification adds "Add function". Clicking
// the row already chosen only gives the list the focus, so everything goes off.
TEST_F(ClassWizardDialogTest, TheClassComboOrTheObjectListTakingTheFocusDisablesEveryAction)
{
    Run([&](CDlgClassWizard& wizard) {
        auto* combo = qobject_cast<QComboBox*>(wizard.GetClassCombo().GetWidget());
        auto* edit = wizard.GetVariableEdit().GetWidget();
        ASSERT_NE(combo, nullptr);
        const std::vector<bool> none{false, false, false, false};
        // Each step as the user takes it, and what may be used after it.
        const struct
        {
            const char* step;
            std::function<void()> take;
            std::vector<bool> enabled;
        } steps[] = {
            {"pick the button", [&] { ClickListRow(wizard.GetObjectList(), "IDOK"); }, {false, false, true, true}},
            {"into the name", [&] { QTest::mouseClick(edit, Qt::LeftButton); }, {false, false, true, true}},
            {"pick its notification", [&] { ClickListRow(wizard.GetMessageList(), "BN_CLICKED"); },
             {true, false, true, true}},
            {"back to the same button", [&] { ClickListRow(wizard.GetObjectList(), "IDOK"); }, none},
            {"the edit box's row", [&] { ClickListRow(wizard.GetObjectList(), "IDC_NAME"); }, {false, false, true, true}},
            {"its notification", [&] { ClickListRow(wizard.GetMessageList(), "EN_CHANGE"); }, {true, false, true, true}},
            {"into the class combo",
             [&] {
                 combo->setFocus(Qt::TabFocusReason);
                 // Lets pending messages be handled before the actions are read.
                 AfxPumpMessages();
             },
             none},
            {"the button's row", [&] { ClickListRow(wizard.GetObjectList(), "IDOK"); }, {false, false, true, true}},
        };
        for (const auto& step : steps)
        {
            step.take();
            EXPECT_EQ(Actions(wizard), step.enabled) << step.step;
        }
        // The last step picked IDOK, so the wizard must hold that control again after the focus
        // had gone to the class combo.
        ASSERT_NE(wizard.GetCurrentControl(), nullptr);
        EXPECT_EQ(wizard.GetCurrentControl()->resourceId, CString("IDOK"));
    });
}

TEST_F(ClassWizardDialogTest, ResizingMovesTheControlsAndNeverGoesBelowTheFirstSizeWithTheFrame)
{
    Run([&](CDlgClassWizard& wizard) {
        CWnd* label = wizard.GetDlgItem(1451);
        ASSERT_NE(label, nullptr);
        const struct
        {
            const char* what;
            CWnd* control;
            // Factors of 0 or 1: when the window gets 40 wider, a moveX of 1 means 40 to the right
            // and a growX of 1 means 40 wider.
            int moveX, moveY, growX, growY; // per unit of the size change
        } rows[] = {
            {"class combo", &wizard.GetClassCombo(), 0, 0, 1, 0},
            {"object ids", &wizard.GetObjectList(), 0, 0, 1, 0},
            {"messages", &wizard.GetMessageList(), 1, 0, 0, 0},
            {"add function", &wizard.GetAddFunction(), 1, 0, 0, 0},
            {"delete function", &wizard.GetDeleteFunction(), 1, 0, 0, 0},
            {"variable name", &wizard.GetVariableEdit(), 1, 0, 0, 0},
            {"add variable", &wizard.GetAddVariable(), 1, 0, 0, 0},
            {"member functions", &wizard.GetFunctionList(), 0, 0, 1, 1},
            {"OK", wizard.GetDlgItem(IDOK), 1, 1, 0, 0},
            {"Cancel", wizard.GetDlgItem(IDCANCEL), 1, 1, 0, 0},
            {"\"Member functions :\"", label, 0, 0, 0, 0},
        };
        // The keys compare as pointers, not as text, which works because both lookups use the same
        // row.what.
        std::map<const char*, CRect> first;
        for (const auto& row : rows)
            first[row.what] = ClientRectOf(wizard, *row.control);
        CRect client;
        wizard.GetClientRect(&client);
        // The least size is the first client area plus 8 across and 27 down for the sizing frame.
        EXPECT_EQ(wizard.GetMinimumSize(), CSize(client.Width() + 8, client.Height() + 27));
        CRect window;
        wizard.GetWindowRect(&window);
        const CSize opened = window.Size();

        // Differences are taken from the first layout, not from the previous size, so dx and dy
        // count from the opening of the dialog.
        auto expectMoved = [&](int dx, int dy, const char* when) {
            for (const auto& row : rows)
            {
                const CRect& before = first[row.what];
                const CRect now = ClientRectOf(wizard, *row.control);
                EXPECT_EQ(now.left - before.left, row.moveX * dx) << row.what << ", " << when;
                EXPECT_EQ(now.top - before.top, row.moveY * dy) << row.what << ", " << when;
                EXPECT_EQ(now.Width() - before.Width(), row.growX * dx) << row.what << ", " << when;
                EXPECT_EQ(now.Height() - before.Height(), row.growY * dy) << row.what << ", " << when;
            }
        };
        // Under this change OK must move 40 right and 30 down, while the member functions list
        // stays in place and grows by 40 and 30.
        wizard.SetWindowPos(nullptr, 0, 0, opened.cx + 40, opened.cy + 30, SWP_NOMOVE | SWP_NOZORDER);
        AfxPumpMessages();
        expectMoved(40, 30, "wider and higher");

        // Dragged far too small, the window stops at the least size and the
        // controls stand as for that size.
        wizard.SetWindowPos(nullptr, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER);
        AfxPumpMessages();
        wizard.GetWindowRect(&window);
        EXPECT_EQ(window.Size(), wizard.GetMinimumSize());
        // The least size exceeds the first client area by 8 and 27, so the controls do not return
        // to their first places: OK ends 8 further right and 27 lower.
        expectMoved(8, 27, "held at the least size");
    });
}

} // namespace
