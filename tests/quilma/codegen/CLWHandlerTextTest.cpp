// The names and texts of message handlers.

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWManager.h"

#include <gtest/gtest.h>

namespace
{
TEST(CLWHandlerTextTest, HandlerNamesOfTheTable)
{
    // The name is "On", the code's second underscore-separated part and the identifier without its
    // prefix, each part capitalised: "LVN_ITEMCHANGED" on "IDC_LIST1" gives "OnItemchangedList1".
    // A BN_CLICKED adds no word of its own, while NM_CLICK does. Later parts of a code are
    // dropped, so "A_B_C" contributes only "B".
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"BN_CLICKED", "IDC_BUTTON1", "OnButton1"},
        {"BN_DOUBLECLICKED", "IDC_BUTTON1", "OnDoubleclickedButton1"},
        {"NM_CLICK", "IDC_LIST1", "OnClickList1"},
        {"EN_CHANGE", "IDC_EDIT_NAME", "OnChangeEditName"},
        {"BN_CLICKED", "IDOK", "OnOk"},
        {"BN_CLICKED", "IDCANCEL", "OnCancel"},
        {"LVN_ITEMCHANGED", "IDC_LIST1", "OnItemchangedList1"},
        {"CLICKED", "IDC_X", "OnX"},
        {"", "", "On"},
        {"A_B_C", "I", "OnB"},
    };
    for (const auto& [code, id, name] : cases)
        EXPECT_EQ(CLWAnaliser::MakeHandlerName(code, id).str(), name) << code << " " << id;
}

TEST(CLWHandlerTextTest, DefaultCallsOfTheTable)
{
    // The return type goes and each parameter shrinks to its name, without type or star: "CDC*
    // pDC" becomes "pDC". A text without a parameter list gives an empty call.
    const std::pair<const char*, const char*> cases[] = {
        {"void OnSize(UINT nType, int cx, int cy)", "OnSize( nType, cx, cy)"},
        {"void OnPaint()", "OnPaint()"},
        {"HCURSOR OnQueryDragIcon()", "OnQueryDragIcon()"},
        {"BOOL OnEraseBkgnd(CDC* pDC)", "OnEraseBkgnd( pDC)"},
        {"void OnX(CPoint)", "OnX() CPoint"},
        {"void OnY(int a, CPoint)", "OnY( a) CPoint"},
        {"OnZ", ""},
        {"", ""},
    };
    for (const auto& [prototype, call] : cases)
        EXPECT_EQ(CLWAnaliser::MakeCallDefault(prototype).str(), call) << prototype;
}

TEST(CLWHandlerTextTest, MessageHandlerBodies)
{
    const CLWClassFiles cls{"CMyDlg", "CDialog", "MyDlg.h", "MyDlg.cpp"};
    const std::pair<const char*, const char*> cases[] = {
        {"void OnPaint()|\t@;", "\nvoid CMyDlg::OnPaint()\n{\n\tCDialog::OnPaint();\n}\n"},
        {"void OnSize(UINT nType, int cx, int cy)|\t@;\n#1",
         "\nvoid CMyDlg::OnSize(UINT nType, int cx, int cy)\n{\n\tCDialog::OnSize( nType, cx, cy);\n\n\t// TODO: Add "
         "your message handler code here\n\n\n}\n"},
        {"void OnTimer(UINT nIDEvent)|#2\t@;",
         "\nvoid CMyDlg::OnTimer(UINT nIDEvent)\n{\n\n\t// TODO: Add your message handler code here and/or call "
         "default\n\n\tCDialog::OnTimer( nIDEvent);\n}\n"},
        {"void OnX()", "\nvoid CMyDlg::OnX()\n{\n\n}\n"},
        {"void OnX()|a && b#", "\nvoid CMyDlg::OnX()\n{\na && b\n\t// TODO: Add your message handler code here and/or "
                               "call default\n\n\n}\n"},
        {"OnY()|@", "\nCMyDlg::OnY()\n{\nCDialog::\n}\n"},
    };
    for (const auto& [table, body] : cases)
        EXPECT_EQ(CLWAnaliser::MakeMessageHandlerBody(table, cls).str(), body) << table;
}

TEST(CLWHandlerTextTest, ControlHandlerBodies)
{
    const CLWClassFiles cls{"CMyDlg", "CDialog", "", ""};
    EXPECT_EQ(CLWAnaliser::MakeControlHandlerBody("OnOk", cls, "", FALSE).str(),
              "void CMyDlg::OnOk()\n{\n\n\t// TODO: Add your control notification handler code here\n}\n");
    EXPECT_EQ(CLWAnaliser::MakeControlHandlerBody("OnClickList1", cls, "\tRun();", TRUE).str(),
              "void CMyDlg::OnClickList1(NMHDR* pNMHDR, LRESULT* pResult)\n{\n\n\tRun();\n\t*pResult = 0;\n}\n");
}

TEST(CLWHandlerTextTest, HandlerNamesOfWindowMessagesComeFromTheEngine)
{
    CLWManager::DestroyInstance();
    // The name is cut out of the prototype in the table. An entry without a prototype, such as
    // "x", and a message the table lacks both give an empty name.
    CLWManager::GetInstance()->GetWindowMessageMap()->SetAt("WM_PAINT", "void OnPaint()|#1");
    CLWManager::GetInstance()->GetWindowMessageMap()->SetAt("WM_ODD", "x");
    EXPECT_EQ(CLWAnaliser::GetMessageHandlerName("WM_PAINT").str(), "OnPaint");
    EXPECT_EQ(CLWAnaliser::GetMessageHandlerName("WM_ODD").str(), "");
    EXPECT_EQ(CLWAnaliser::GetMessageHandlerName("WM_SIZE").str(), "");
    // Drop the entries set above, or a later test in this process would find them in the shared
    // engine.
    CLWManager::DestroyInstance();
}
} // namespace
