// The constraint rows of a state's and a transition's pages, used as a user
// uses them: the row's button opens the constraint editor, the text typed
// there is checked and confirmed, and the OCL analysis of the program
// decides: a refused text lands in the output window on one line and comes
// back on the next opening, an accepted one is kept with its comments. A
// transition's conditions open once "Change method" gave it a method.

#include "RoadTestSupport.h"

#include "quilma/commands/CommandManager.h"
#include "quilma/dialogs/COstrel.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMStateVariable.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/ocl/ui/DlgInvariant.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace
{

class StateConstraintRoad : public RoadTest
{
protected:
    StateConstraintRoad() { showFrame = false; }
    void SetUp() override
    {
        RoadTest::SetUp();
        DlgInvariant::ResetSharedState();
        // Order with pay, and its chart: State1 (variable level, an
        // Integer) leading to State2.
        const QLMKERNELID module = Kernel().AddTopModule(0);
        order = dynamic_cast<QLMClass*>(Kernel().GetEntity(Kernel().AddClass(module, 0, "Order")));
        ASSERT_NE(order, nullptr);
        ASSERT_NE(Kernel().AddMethod("pay", 0, order->GetId()), QLMKERNELID(0));
        QLMProject* project = Kernel().GetProject();
        first = order->CreateState(0);
        project->RegisterEntity(first);
        second = order->CreateState(0);
        project->RegisterEntity(second);
        auto* level = new QLMStateVariable("level", "", first);
        level->SetType(project->FindType("Integer"));
        ASSERT_NE(level->GetType(), nullptr);
        first->AddVariable(level);
        project->RegisterEntity(level);
        transition = first->CreateTransitionTo(second);
        ASSERT_NE(transition, nullptr);
        project->RegisterEntity(transition);
        output = frame->GetOutputCtrl();
        ASSERT_NE(output, nullptr);
    }
    void Show(QLMProjectEntity* entity)
    {
        CPropertiesObject::GetPropertiesWnd()->RefreshLater(entity);
        RefreshProperties();
    }
    void Pick(QComboBox* combo, const char* choice)
    {
        ASSERT_NE(combo, nullptr);
        QTest::mouseClick(combo, Qt::LeftButton);
        AfxPumpMessages();
        const int index = combo->findText(choice);
        ASSERT_GE(index, 0) << choice;
        QAbstractItemView* list = combo->view();
        for (int row = list->currentIndex().row(); row != index; row += row < index ? 1 : -1)
            QTest::keyClick(list, row < index ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        AfxPumpMessages();
        RefreshProperties();
    }
    // What the editor showed, what its Check reported for the keys typed
    // over its text, then OK.
    struct Edit
    {
        CString shown;
        CString checked;
    };
    Edit EditThroughRow(const char* label, const char* keys)
    {
        Edit edit;
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
            auto* editor = dynamic_cast<DlgInvariant*>(dialog);
            if (editor == nullptr)
                return IDCANCEL;
            edit.shown = editor->GetExpressionEditor().GetText();
            QWidget* text = CWnd::WidgetOf(editor->GetExpressionEditor().GetSafeHwnd());
            QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(text, keys);
            AfxPumpMessages();
            QTest::mouseClick(CWnd::WidgetOf(editor->GetDlgItem(DlgInvariant::kCheck)->GetSafeHwnd()),
                              Qt::LeftButton);
            AfxPumpMessages();
            edit.checked = editor->GetTranslationEditor().GetText();
            QTest::mouseClick(CWnd::WidgetOf(editor->GetDlgItem(IDOK)->GetSafeHwnd()), Qt::LeftButton);
            AfxPumpMessages();
            return 0;
        };
        QPushButton* button = Row<QPushButton>(label);
        EXPECT_NE(button, nullptr) << label;
        if (button != nullptr)
        {
            EXPECT_TRUE(button->isEnabled()) << label;
            QTest::mouseClick(button, Qt::LeftButton);
        }
        AfxPumpMessages();
        RefreshProperties();
        hook.onDialog = nullptr;
        return edit;
    }

    QLMClass* order = nullptr;
    QLMConcreteState* first = nullptr;
    QLMConcreteState* second = nullptr;
    QLMTransition* transition = nullptr;
    COstrel* output = nullptr;
};

} // namespace

TEST_F(StateConstraintRoad, AStateInvariantIsRefusedUntilItIsABooleanOfTheStatesVariables)
{
    Show(first);
    ASSERT_EQ(PropertiesWindow().GetObject(), first);
    const int undo = app->GetCommandManager().GetUndoCount();
    const LONG errors = output->GetNumberOfErrors();
    QLMSemanticInfo* invariant = first->GetInvariant();

    // Not Boolean: Check says so, OK refuses it into the output window.
    Edit edit = EditThroughRow("Invariant", "level + 1");
    EXPECT_EQ(edit.shown, CString());
    EXPECT_NE(edit.checked.Find("Class invariant: not a boolean expression"), -1) << edit.checked.GetString();
    EXPECT_EQ(invariant->IsValid(), 0);
    EXPECT_EQ(invariant->GetExpression(), CString());
    EXPECT_EQ(invariant->GetTranslation(), CString("<eroneus expression>"));
    EXPECT_EQ(output->GetNumberOfErrors(), errors + 1);
    EXPECT_TRUE(frame->GetOutputBar()->IsWindowVisible());

    // A name the state does not know is refused too; the last refused text
    // comes back.
    edit = EditThroughRow("Invariant", "height > 0");
    EXPECT_EQ(edit.shown, CString("level + 1"));
    EXPECT_EQ(invariant->IsValid(), 0);
    EXPECT_EQ(output->GetNumberOfErrors(), errors + 2);

    // Corrected: kept as typed, comment and all, and shown on reopening.
    edit = EditThroughRow("Invariant", "level > 0 // positive");
    EXPECT_EQ(edit.shown, CString("height > 0"));
    EXPECT_EQ(invariant->IsValid(), 1);
    EXPECT_EQ(invariant->GetExpression(), CString("level > 0 // positive"));
    EXPECT_EQ(output->GetNumberOfErrors(), errors + 2);
    EXPECT_EQ(EditThroughRow("Invariant", "level > 0 // positive").shown, CString("level > 0 // positive"));
    // Constraint edits build no command.
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), undo);
}

TEST_F(StateConstraintRoad, ATransitionsConditionsOpenWithItsMethodAndMustBeBoolean)
{
    Show(transition);
    ASSERT_EQ(PropertiesWindow().GetObject(), transition);
    // No method yet: both condition rows are grayed.
    for (const char* label : {"Precondition", "Postcondition"})
    {
        QPushButton* button = Row<QPushButton>(label);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isEnabled()) << label;
    }
    Pick(Row<QComboBox>("Change method"), "pay");
    ASSERT_NE(transition->GetOperation(), nullptr);
    const LONG errors = output->GetNumberOfErrors();

    struct Step
    {
        const char* label;
        const char* keys;
        QLMSemanticInfo* record;
        int valid;
        const char* report; // in Check's pane, when refused
    };
    const Step steps[] = {
        {"Precondition", "level >", transition->GetPrecondition(), 0, "Precondition: "},
        {"Precondition", "level > 0", transition->GetPrecondition(), 1, nullptr},
        {"Postcondition", "1 + 1", transition->GetPostcondition(), 0, "Postcondition: not a boolean expression"},
        // The target's context: State2 has no variable level.
        {"Postcondition", "level = 0", transition->GetPostcondition(), 0, "postcondition"},
        {"Postcondition", "1 < 2 // paid", transition->GetPostcondition(), 1, nullptr},
    };
    LONG refused = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.keys);
        const Edit edit = EditThroughRow(step.label, step.keys);
        EXPECT_EQ(step.record->IsValid(), step.valid);
        if (step.valid == 0)
        {
            ++refused;
            EXPECT_EQ(step.record->GetTranslation(), CString("<eroneus expression>"));
            EXPECT_EQ(step.record->GetLastLine(), CString(step.keys));
            EXPECT_NE(edit.checked.Find(step.report), -1) << edit.checked.GetString();
        }
        else
        {
            EXPECT_EQ(step.record->GetExpression(), CString(step.keys));
        }
        EXPECT_EQ(output->GetNumberOfErrors(), errors + refused);
    }
}
