// "&Code generation options": what the buttons show for the values given,
// and what OK reads back from them.

#include "DialogsTestSupport.h"

#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/DLGCodeGeneration.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Ids = std::vector<UINT>;
// The opening test collects checked ids in this order and compares whole vectors, so a row's
// checked list must keep the same order.
const Ids kButtons = {DLGCodeGeneration::kComments, DLGCodeGeneration::kAssertion, DLGCodeGeneration::kException,
                      DLGCodeGeneration::kTest,     DLGCodeGeneration::kFinal,     DLGCodeGeneration::kMfcProject};

TEST(CodeGenerationOptions, OpensOnTheGivenValuesUnknownOnesAsAssertionAndTest)
{
    EnsureDialogsApp();
    struct Row
    {
        WORD invariant, version;
        BOOL mfc;
        Ids checked;
    };
    // The invariants 0, 1 and 2 check comments, assertion and exception; the versions 0 and 1
    // check test and final. The last row's 7 and 9 match no button.
    const Row rows[] = {
        {0, 0, FALSE, {DLGCodeGeneration::kComments, DLGCodeGeneration::kTest}},
        {1, 1, TRUE, {DLGCodeGeneration::kAssertion, DLGCodeGeneration::kFinal, DLGCodeGeneration::kMfcProject}},
        {2, 0, FALSE, {DLGCodeGeneration::kException, DLGCodeGeneration::kTest}},
        {7, 9, FALSE, {DLGCodeGeneration::kAssertion, DLGCodeGeneration::kTest}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.invariant);
        CScriptedModalHook hook;
        Ids checked;
        // The callback plays the user while the dialog is open, and the value it returns becomes
        // the result of DoModal.
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            for (UINT id : kButtons)
                if (dialog->IsDlgButtonChecked(int(id)))
                    checked.push_back(id);
            return IDCANCEL;
        };
        DLGCodeGeneration dialog(row.invariant, row.version, row.mfc);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(checked, row.checked);
        // Cancel keeps the values given.
        EXPECT_EQ(dialog.GetInvariantForm(), row.invariant);
        // In the row 7, 9 the getters must still return 7 and 9, although the buttons showed
        // assertion and test: the fallback is for display and does not replace the value.
        EXPECT_EQ(dialog.GetVersion(), row.version);
    }
}

TEST(CodeGenerationOptions, OkReadsTheButtons)
{
    EnsureDialogsApp();
    struct Row
    {
        Ids checked;
        WORD invariant, version;
        BOOL mfc;
    };
    const Row rows[] = {
        {{DLGCodeGeneration::kComments, DLGCodeGeneration::kFinal}, 0, 1, FALSE},
        {{DLGCodeGeneration::kAssertion, DLGCodeGeneration::kTest, DLGCodeGeneration::kMfcProject}, 1, 0, TRUE},
        {{DLGCodeGeneration::kException, DLGCodeGeneration::kFinal}, 2, 1, FALSE},
        // Nothing checked in a group: exception and final, as the last choice of each.
        {{}, 2, 1, FALSE},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.invariant);
        CScriptedModalHook hook;
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            // The dialog opens with assertion and test checked, and CheckDlgButton leaves the
            // other buttons of a group alone, so without clearing them first they would mix with
            // the row's choice.
            for (UINT id : kButtons)
                dialog->CheckDlgButton(int(id), 0);
            for (UINT id : row.checked)
                dialog->CheckDlgButton(int(id), 1);
            return IDOK;
        };
        // The same start values serve each row, so a result such as 0, 1 can only have come from
        // the buttons.
        DLGCodeGeneration dialog(1, 0, FALSE);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetInvariantForm(), row.invariant);
        EXPECT_EQ(dialog.GetVersion(), row.version);
        EXPECT_EQ(dialog.IsMfcProject(), row.mfc);
    }
}

} // namespace
