// Vexalor's dialogs where the user left the main window: Export opens
// centred over it with its controls apart and its module box showing the
// proposed module; About, Find Entity, Analyze file and Choose Folder open
// centred over it too.
#include "AppFixture.h"

#include "browsefile/vxliterator.h"
#include "vexalor/ui/CExportDlg.h"
#include "vexalor/ui/CDirWnd.h"

#include "tests/framework/ui/DialogTemplateCheck.h"

#include <gmock/gmock.h>

namespace {

using DialogsOverTheMainWindow = VexalorAppTest;

CPoint CentreOf(CWnd& w)
{
    CRect r;
    w.GetWindowRect(&r);
    return r.CenterPoint();
}

// The dialog's caption, once the dialog is seen centred over the window with
// its controls apart.
std::string CheckedCaption(CDialog& dlg, CWnd& over)
{
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_LE(std::abs(CentreOf(dlg).x - CentreOf(over).x), 1) << caption.GetString();
    EXPECT_LE(std::abs(CentreOf(dlg).y - CentreOf(over).y), 1) << caption.GetString();
    EXPECT_THAT(dialogcheck::Overlaps(dlg), ::testing::IsEmpty()) << caption.GetString();
    return caption.GetString();
}

TEST_F(DialogsOverTheMainWindow, ExportAboutAndFindOpenCentredOverItAndExportShowsItsModule)
{
    VxlNode* module = m_app->GetProjectNode()->AppendChild(new VxlPrivModule);
    module->Rename("/src/shop.cpp");
    VxlNode* shop = new VxlPrivClass;
    shop->SetString(shop->m_name, "Shop");
    shop->SetFullName("class Shop");
    module->AppendChild(shop);
    frame->SetProject(m_app->GetRoot(), FALSE);
    // Away from the screen's corner; the export dialog centred over it still
    // fits on the screen.
    frame->MoveWindow(100, 150, 600, 500);
    frame->ShowWindow(SW_SHOW);

    std::vector<std::string> opened;
    hook.onDialog = [&](CDialog* dlg) -> INT_PTR {
        opened.push_back(CheckedCaption(*dlg, *frame));
        EXPECT_THAT(dialogcheck::CombosHidingTheirText(*dlg), ::testing::IsEmpty());
        if (auto* exporting = dynamic_cast<CExportDlg*>(dlg)) {
            CString shown;
            exporting->m_wndModules.GetWindowText(shown);
            EXPECT_STREQ(shown.GetString(), "Module1");
        }
        return IDCANCEL;
    };
    Tree().SelectItem(FindItem("/src/shop.cpp"));
    frame->SendMessage(WM_COMMAND, ID_PROJECT_EXPORT);
    frame->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    Tree().SelectItem(FindItem("/src/shop.cpp"));
    frame->SendMessage(WM_COMMAND, ID_PROJECT_FIND_ENTITY);
    EXPECT_EQ(opened, (std::vector<std::string>{"Export To Quilma", "About Vexalor", "Find Entity"}));
}

// F7 on a module of the project, and New on the include folders' bar, as a
// user gives them, with the main window away from the screen's corner.
TEST_F(DialogsOverTheMainWindow, AnalyzeFileAndChooseFolderOpenCentredOverIt)
{
    const std::string source = Write("shop.cpp", "class Shop {};\n");
    m_app->AddModuleToProject(source.c_str());
    frame->MoveWindow(300, 200, 600, 500);
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();

    std::vector<std::string> opened;
    hook.onDialog = [&](CDialog* dlg) -> INT_PTR {
        opened.push_back(CheckedCaption(*dlg, *frame));
        return IDCANCEL;
    };
    HTREEITEM module = FindItem("shop.cpp");
    ASSERT_TRUE(module);
    Tree().SelectItem(module);
    QTest::keyClick(frame->GetWidget(), Qt::Key_F7);
    AfxPumpMessages();
    EXPECT_FALSE(m_app->IsAnalysisRunning());

    CEToolBarCtrl& bar = frame->GetDirBar().GetToolBar();
    CRect r;
    ASSERT_TRUE(bar.GetItemRect(int(bar.CommandToIndex(ID_DIR_NEW)), &r));
    QTest::mouseClick(bar.GetWidget(), Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
    AfxPumpMessages();
    EXPECT_EQ(opened, (std::vector<std::string>{"Analyze file", "Choose Folder"}));
}

} // namespace
