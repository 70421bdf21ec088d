// The three-answer question: each button's answer, Escape, and the width a
// long question takes.

#include "DialogsTestSupport.h"

#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/CYesNoYesToAll.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

#include <string>

namespace
{

class YesNoYesToAll : public ::testing::Test
{
protected:
    void SetUp() override { EnsureDialogsApp(); }
};

// What the hook measures while the question is open. The button rectangles and the client area
// share the dialog's client coordinates, so gaps and centres can be worked out between them.
struct Layout
{
    int windowWidth = 0;
    int textWidth = 0;
    CRect yes, all, no, client;
    CString text;
};

// Control rectangles come in screen coordinates; converting them takes the window's place on the
// screen out of the comparison.
CRect ClientRectOf(CDialog* dialog, UINT id)
{
    CRect r;
    dialog->GetDlgItem(int(id))->GetWindowRect(&r);
    dialog->ScreenToClient(&r);
    return r;
}

// Opens the question, notes where everything is, and answers with a key or a
// click as the user would.
int Ask(const std::string& message, const std::function<void(CDialog*)>& answer, Layout* layout = nullptr)
{
    CScriptedModalHook hook;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        // Measured before the answer is given, since the answer may end the dialog.
        if (layout != nullptr)
        {
            CRect window;
            dialog->GetWindowRect(&window);
            layout->windowWidth = window.Width();
            layout->textWidth = ClientRectOf(dialog, CYesNoYesToAll::kMessage).Width();
            layout->yes = ClientRectOf(dialog, CYesNoYesToAll::kYes);
            layout->all = ClientRectOf(dialog, CYesNoYesToAll::kYesToAll);
            layout->no = ClientRectOf(dialog, CYesNoYesToAll::kNo);
            dialog->GetClientRect(&layout->client);
            dialog->GetDlgItemText(CYesNoYesToAll::kMessage, layout->text);
        }
        // The key or click ends the dialog with its own result, and that is what DoModal returns
        // below.
        answer(dialog);
        return IDCANCEL; // only reached when the answer did not end the dialog
    };
    CYesNoYesToAll question(message.c_str());
    return int(question.DoModal());
}

// Clicks through the Qt button as a user would, so the dialog's own handling of the button is
// tested. It returns nothing because ASSERT_NE needs a void function.
void Click(CDialog* dialog, UINT id)
{
    auto* button = qobject_cast<QAbstractButton*>(dialog->GetDlgItem(int(id))->GetWidget());
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The answers are 1 for Yes, 2 for No and 3 for Yes To All. Escape counts as No.
TEST_F(YesNoYesToAll, EachButtonAndEscapeGiveTheirAnswer)
{
    struct Case
    {
        const char* what;
        std::function<void(CDialog*)> answer;
        int expected;
    } cases[] = {
        {"Yes", [](CDialog* d) { Click(d, CYesNoYesToAll::kYes); }, 1},
        {"No", [](CDialog* d) { Click(d, CYesNoYesToAll::kNo); }, 2},
        {"Yes To All", [](CDialog* d) { Click(d, CYesNoYesToAll::kYesToAll); }, 3},
        {"Escape", [](CDialog* d) { QTest::keyClick(d->GetWidget(), Qt::Key_Escape); }, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ask("Make it an association?", c.answer), c.expected) << c.what;
}

// Three questions are measured and compared. The short one gives the normal layout, 80 characters
// the widened one, and 57 characters a length that must not widen it yet.
TEST_F(YesNoYesToAll, ALongQuestionWidensTheDialogAndCentresTheButtons)
{
    const auto escape = [](CDialog* d) { QTest::keyClick(d->GetWidget(), Qt::Key_Escape); };
    Layout narrow, wide, threshold;
    const std::string eighty(80, 'q');
    // ASSERT is used because the checks below need all three layouts filled in.
    ASSERT_EQ(Ask("Short?", escape, &narrow), 2);
    ASSERT_EQ(Ask(eighty, escape, &wide), 2);
    ASSERT_EQ(Ask(std::string(57, 'q'), escape, &threshold), 2);

    EXPECT_EQ(wide.text, CString(eighty.c_str()));
    // The window and the text grow by the same 200, so the margins around the text stay as they
    // were.
    EXPECT_EQ(wide.windowWidth - narrow.windowWidth, 200);
    EXPECT_EQ(wide.textWidth - narrow.textWidth, 200);
    EXPECT_EQ(threshold.windowWidth, narrow.windowWidth) << "57 characters still fit";

    // "Yes To All" sits on the centre, the others keep their gaps beside it.
    EXPECT_LE(std::abs(wide.all.CenterPoint().x - wide.client.Width() / 2), 1);
    // The gaps are compared with those of the short question, so the test doesn't depend on their
    // actual size.
    EXPECT_EQ(wide.all.left - wide.yes.right, narrow.all.left - narrow.yes.right);
    EXPECT_EQ(wide.no.left - wide.all.right, narrow.no.left - narrow.all.right);
    // The widening is sideways only; the row of buttons keeps its height in the dialog.
    EXPECT_EQ(wide.yes.top, narrow.yes.top);
}

} // namespace
