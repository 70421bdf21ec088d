// The output page hosts the real output-window control; picking a line asks
// the application to show the line's entity.

#include "DialogsTestSupport.h"

#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"
#include "quilma/dialogs/DLGModelCheckingOutput.h"
#include "quilma/dialogs/DialogsPorts.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Runs the output page and its hosted control in a real host window, and records what the page
// asks of the application. The fixture points the component registry at a temporary file,
// registers the control's module there, makes the host and then installs the recorder. That order
// matters, as the page can only create a control that is already registered. The test adds lines
// through the control's wrapper and double-clicks them; each pick should arrive in ShowSymbol with
// the line's identifier.
class OutputRecordingApplication : public IDialogsApplication
{
public:
    void ShowSymbol(QLMKERNELID id) override { shown.push_back(id); }
    void RefreshProperties(CObjectWithProperties* object) override { refreshed.push_back(object); }
    std::vector<QLMKERNELID> shown;
    std::vector<CObjectWithProperties*> refreshed;
};

class OutputPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureDialogsApp();
        dir = fs::temp_directory_path() / ("outputpage-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        CComRegistry::SetPathForTests((dir / "components.ini").string());
        ASSERT_EQ(ComRegisterServer(OSTREL_MODULE), S_OK);
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 600, 300), nullptr, 0));
        SetDialogsApplication(&application);
    }
    void TearDown() override
    {
        // The recorder is withdrawn before the windows go, so nothing they do while closing can
        // reach it.
        SetDialogsApplication(nullptr);
        host.DestroyWindow();
        AfxPumpMessages();
        CComRegistry::SetPathForTests("");
        fs::remove_all(dir);
    }
    fs::path dir;
    CWnd host;
    OutputRecordingApplication application;
};

TEST_F(OutputPage, PickingALineShowsItsEntity)
{
    DLGModelCheckingOutput page;
    ASSERT_TRUE(page.Create(&host));
    COstrel& ostrel = page.GetOstrel();
    ASSERT_NE(ostrel.GetControlSite(), nullptr) << "the wrapper took the template's control over";
    EXPECT_EQ(page.OnGetDlgCode(), UINT(DLGC_WANTALLKEYS));

    // The control fills the page whenever the page changes size.
    page.MoveWindow(5, 5, 400, 120);
    AfxPumpMessages();
    CRect control;
    ostrel.GetWindowRect(&control);
    // In the page's own coordinates the offset (5, 5) drops out, so a control that fills the page
    // reads (0, 0) to (400, 120).
    page.ScreenToClient(&control);
    EXPECT_EQ(control, CRect(0, 0, 400, 120));

    // Two errors on one class: two lines, each carrying the class's identifier.
    ostrel.AddError("first", 1, 0x17);
    ostrel.AddError("second", 1, 0x17);
    ostrel.AddText("about nothing", 1, 1);
    auto* list = CWnd::WidgetOf(ostrel.GetSafeHwnd())->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Rows count from 0 in the order added: row 1 is "second" with 0x17, and row 2 is the text
    // line, whose last argument is 1. Hence 0x17, then 1.
    for (int row : {1, 2}) {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
        AfxPumpMessages();
    }
    EXPECT_EQ(application.shown, (std::vector<QLMKERNELID>{0x17, 1}));
    EXPECT_TRUE(application.refreshed.empty()) << "no kernel: no entity to show in the properties window";

    // Help does nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    QTest::keyClick(list, Qt::Key_F1);
    AfxPumpMessages();
    // Neither the single click nor F1 counts as picking a line, so the two earlier entries remain
    // the only ones.
    EXPECT_EQ(application.shown.size(), 2u);
    page.DestroyWindow();
}

} // namespace
