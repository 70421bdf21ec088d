// The text dialog as its callers open it: the caption and the text given,
// the user's typing, OK or Cancel, a library entity's text read-only, and
// the edit and buttons following the window's size.

#include "DialogsTestSupport.h"

#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/DLGTextDialog.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

namespace
{

// The same typing is done in all three cases; only the library flag and the answer vary, so they
// alone account for the differing results.
TEST(TextDialog, TypingAndTheAnswerDecideTheTextAndALibraryTextStaysAsItWas)
{
    EnsureDialogsApp();
    struct Case
    {
        const char* what;
        int library;
        // Returned by the hook as the user's answer, and expected back from DoModal.
        INT_PTR answer;
        // What m_text holds after the dialog has closed.
        const char* expected;
        bool readOnly;
    };
    const Case cases[] = {
        {"own text, OK", 0, IDOK, "return 1;\nreturn 2;", false},
        {"own text, Cancel", 0, IDCANCEL, "return 1;", false},
        {"library text, OK", 1, IDOK, "return 1;", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CScriptedModalHook hook;
        CString caption;
        // Starts as the opposite of what is expected, so the check below can't pass unless the
        // hook has run.
        bool readOnly = !c.readOnly;
        QString shown;
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            dialog->GetWindowText(caption);
            auto* edit = qobject_cast<QPlainTextEdit*>(dialog->GetDlgItem(DLGTextDialog::kEdit)->GetWidget());
            EXPECT_NE(edit, nullptr);
            // ASSERT returns without a value and can't be used in a lambda that returns INT_PTR,
            // hence the explicit way out.
            if (edit == nullptr)
                return IDCANCEL;
            shown = edit->toPlainText();
            readOnly = edit->isReadOnly();
            edit->setFocus();
            // Typing must go after the text given: "return 1;", a new line and "return 2;" make
            // the expected result of the first case.
            edit->moveCursor(QTextCursor::End);
            // Return stays in the edit: it starts a new line.
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, "return 2;");
            return c.answer;
        };
        DLGTextDialog dialog(c.library, "pay body");
        dialog.m_text = "return 1;";
        EXPECT_EQ(dialog.DoModal(), c.answer);
        EXPECT_EQ(caption, CString("pay body"));
        EXPECT_EQ(shown, QString("return 1;"));
        EXPECT_EQ(readOnly, c.readOnly);
        // Cancel leaves m_text alone although the edit had changed. In the library case the
        // read-only edit ignores the keys, so OK brings back the same text.
        EXPECT_EQ(dialog.m_text, CString(c.expected));
    }
}

TEST(TextDialog, TheEditGrowsWithTheWindowAndTheButtonsKeepToTheRightEdge)
{
    EnsureDialogsApp();
    CScriptedModalHook hook;
    CRect editBefore, editAfter, okBefore, okAfter, cancelBefore, cancelAfter;
    // Gives a control's place in the dialog's client coordinates, so that rectangles taken before
    // and after a resize can be compared directly.
    auto place = [](CDialog* dialog, UINT id)
    {
        CRect rect;
        dialog->GetDlgItem(int(id))->GetWindowRect(&rect);
        dialog->ScreenToClient(&rect);
        return rect;
    };
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        CRect window;
        dialog->GetWindowRect(&window);
        // The first size records the size; the second moves the controls.
        dialog->MoveWindow(window.left, window.top, window.Width(), window.Height());
        editBefore = place(dialog, DLGTextDialog::kEdit);
        okBefore = place(dialog, IDOK);
        cancelBefore = place(dialog, IDCANCEL);
        // The window grows by 40 across and 30 down, uneven amounts so that a mix-up of width and
        // height would fail the checks.
        dialog->MoveWindow(window.left, window.top, window.Width() + 40, window.Height() + 30);
        editAfter = place(dialog, DLGTextDialog::kEdit);
        okAfter = place(dialog, IDOK);
        cancelAfter = place(dialog, IDCANCEL);
        // Only the places matter here, and they are already noted, so the dialog is cancelled.
        return IDCANCEL;
    };
    DLGTextDialog dialog(0, "body");
    dialog.DoModal();
    EXPECT_EQ(editAfter.Width(), editBefore.Width() + 40);
    EXPECT_EQ(editAfter.Height(), editBefore.Height() + 30);
    EXPECT_EQ(editAfter.TopLeft(), editBefore.TopLeft());
    // The buttons take the extra 40 as a move to the right. The extra 30 in height does not move
    // them, and their size is unchanged.
    for (const auto& [before, after] : {std::pair{okBefore, okAfter}, std::pair{cancelBefore, cancelAfter}})
    {
        EXPECT_EQ(after.left, before.left + 40);
        EXPECT_EQ(after.top, before.top);
        EXPECT_EQ(after.Size(), before.Size());
    }
}

} // namespace
