// Vexalor's dialogs where the user left the main window: Export opens
// centred over it with its controls apart and its module box showing the
// proposed module; About and Find Entity open centred over it too.
#include "AppFixture.h"

#include "browsefile/vxliterator.h"
#include "vexalor/ui/CExportDlg.h"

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
        CString caption;
        dlg->GetWindowText(caption);
        opened.push_back(caption.GetString());
        EXPECT_LE(std::abs(CentreOf(*dlg).x - CentreOf(*frame).x), 1) << caption.GetString();
        EXPECT_LE(std::abs(CentreOf(*dlg).y - CentreOf(*frame).y), 1) << caption.GetString();
        EXPECT_THAT(dialogcheck::Overlaps(*dlg), ::testing::IsEmpty());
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

} // namespace
