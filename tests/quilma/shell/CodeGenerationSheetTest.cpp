// "Code generation..." in the model tree's popup, as the user reaches it:
// a right click on a module item, the "Code generation" sheet with its
// "External &Dependencies" page, a quoted header added there, that header
// in the module's generated header, and the change as one undo step.

#include "RoadTestSupport.h"

#include "framework/ui/CMenu.h"
#include "quilma/dialogs/DLGCodeGeneration.h"
#include "quilma/dialogs/DLGExternalDependenciesPage.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CProjectList.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace
{

// Drives a module's code generation sheet from the popup to the generated header and back through
// undo. SetUp makes a module with one class in a running application and has the options dialog
// answered with OK. Popup right-clicks a tree item while a menu hook gathers the enabled texts and
// returns a command; the sheet hook set by the test then runs AddQuoted on the open sheet and
// chooses OK or Cancel. Both hooks must be in place before the click, because the menu and the
// sheet are answered while it is handled.
class CodeGenerationSheet : public RoadTest
{
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        auto others = hook.onDialog;
        // The earlier handler is captured by value: this assignment replaces hook.onDialog, so a
        // lambda that read it back when called would call itself without end.
        hook.onDialog = [others](CDialog* dialog) -> INT_PTR
        { return dynamic_cast<DLGCodeGeneration*>(dialog) != nullptr ? IDOK : others(dialog); };
        module = Kernel().AddTopModule(0);
        ASSERT_TRUE(Kernel().GetEntity(module)->Rename("Shop"));
        ASSERT_NE(app->OpenClassDiagramOf(module), nullptr);
        Kernel().AddClass(module, 0, "Order");
        AfxPumpMessages();
    }
    CProjectList& Tree() { return frame->GetProjectBar()->GetModelTree(); }
    QLMModule* Module() { return dynamic_cast<QLMModule*>(Kernel().GetEntity(module)); }
    CDocument* RootDocument()
    {
        CView* view = app->FindDiagramView(Kernel().GetRootModule());
        return view != nullptr ? view->GetDocument() : nullptr;
    }
    // A right click on the item choosing the command; the popup's enabled texts are kept.
    void Popup(HTREEITEM item, UINT command)
    {
        // Emptied for each popup, so Offered speaks of the last one alone and not of an earlier
        // item's commands.
        offered.clear();
        hook.onMenu = [&](const CMenuTrackRequest& request) -> UINT
        {
            Collect(request.pMenu);
            return command;
        };
        auto* viewport = static_cast<QTreeWidget*>(Tree().GetWidget())->viewport();
        // The item is scrolled into view before its rectangle is taken, since a click cannot land
        // on a row outside the viewport. TRUE asks for the rectangle of the text, so left + 3
        // falls on the label.
        Tree().EnsureVisible(item);
        CRect r;
        ASSERT_TRUE(Tree().GetItemRect(item, &r, TRUE));
        QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(r.left + 3, r.CenterPoint().y));
        AfxPumpMessages();
        hook.onMenu = nullptr;
    }
    void Collect(CMenu* menu)
    {
        for (int i = 0; i < int(menu->GetMenuItemCount()); ++i)
        {
            if (CMenu* sub = menu->GetSubMenu(i))
            {
                Collect(sub);
                continue;
            }
            const UINT id = menu->GetMenuItemID(i);
            // Separators have id 0 and are skipped, as are grayed commands, so a text missing from
            // the list may belong to an absent item or to a disabled one.
            if (id == 0 || (menu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0)
                continue;
            CString text;
            menu->GetMenuString(id, text, MF_BYCOMMAND);
            offered.push_back(text.GetString());
        }
    }
    bool Offered(const char* text) const { return std::find(offered.begin(), offered.end(), text) != offered.end(); }
    // In the sheet: "Quoted", New, the name typed and Enter.
    void AddQuoted(CPropertySheet* sheet, const char* name)
    {
        CString caption;
        sheet->GetWindowText(caption);
        EXPECT_STREQ(caption.GetString(), "Code generation");
        auto* page = dynamic_cast<DLGExternalDependenciesPage*>(sheet->GetActivePage());
        // A failed ASSERT leaves only this helper; the sheet hook that called it still goes on to
        // return its IDOK or IDCANCEL.
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetModule(), Module());
        CComboBox& form = page->GetCombo();
        form.SetCurSel(form.FindStringExact(-1, "Quoted"));
        // SetCurSel sends no notification, so the page is sent the CBN_SELCHANGE that a user's
        // choice would have caused.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(DLGExternalDependenciesPage::kForm, CBN_SELCHANGE),
                          LPARAM(form.GetSafeHwnd()));
        CToolBarCtrl& bar = page->GetToolBar();
        CRect r;
        ASSERT_TRUE(bar.GetItemRect(int(bar.CommandToIndex(DLGExternalDependenciesPage::kNew)), &r));
        QTest::mouseClick(bar.GetWidget(), Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
        AfxPumpMessages();
        CEdit* edit = page->GetList().GetEditControl();
        auto* line = edit != nullptr ? qobject_cast<QLineEdit*>(edit->GetWidget()) : nullptr;
        ASSERT_NE(line, nullptr);
        QTest::keyClicks(line, name);
        QTest::keyClick(line, Qt::Key_Return);
        AfxPumpMessages();
    }

    QLMKERNELID module = 0;
    std::vector<std::string> offered;
};

TEST_F(CodeGenerationSheet, AQuotedHeaderAddedOnTheModuleReachesItsGeneratedHeader)
{
    HTREEITEM item = Tree().GetAdapter().ItemOf(module);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(RootDocument(), nullptr);

    // Cancel: nothing changes, the project stays as it was.
    RootDocument()->SetModifiedFlag(FALSE);
    int sheets = 0;
    hook.onSheet = [&](CPropertySheet* sheet) -> INT_PTR
    {
        ++sheets;
        AddQuoted(sheet, "Money.h");
        return IDCANCEL;
    };
    Popup(item, ID_BROWSER_CODE_GENERATION);
    EXPECT_TRUE(Offered("Code generation...")) << "offered on a module";
    EXPECT_EQ(sheets, 1);
    // The header was typed before the Cancel, so a count of 0 shows that the sheet's edits are
    // dropped, not that none were made.
    EXPECT_EQ(Module()->GetUserIncludes().GetSize(), 0);
    EXPECT_FALSE(RootDocument()->IsModified());

    // OK: the module holds the file and the project is modified.
    hook.onSheet = [&](CPropertySheet* sheet) -> INT_PTR
    {
        ++sheets;
        AddQuoted(sheet, "Money.h");
        return IDOK;
    };
    Popup(item, ID_BROWSER_CODE_GENERATION);
    EXPECT_EQ(sheets, 2);
    ASSERT_EQ(Module()->GetUserIncludes().GetSize(), 1);
    EXPECT_STREQ(Module()->GetUserIncludes()[0].GetString(), "Money.h");
    EXPECT_EQ(Module()->GetSystemIncludes().GetSize(), 0);
    EXPECT_TRUE(RootDocument()->IsModified());

    // Not on a class.
    const QLMKERNELID cls = Kernel().AddClass(module, 0, "Till");
    Tree().Expand(item, TVE_EXPAND);
    // Command 0 chooses nothing: the popup is opened just to gather its enabled texts.
    Popup(Tree().GetAdapter().ItemOf(cls), 0);
    EXPECT_FALSE(Offered("Code generation..."));

    // The generated header includes it.
    hook.onSheet = nullptr;
    chosenPaths = {(dir / "Store").string()};
    Choose("&Tools", "&Automatic code generation");
    const std::string header = ReadBytes(dir / "Store" / "CodeGen" / "Shop" / "Shop.h");
    EXPECT_NE(header.find("#include \"Money.h\""), std::string::npos) << header;

    // One undo step gives the module its list back.
    CMDIChildWnd* child = frame->MDIGetActive();
    CView* view = child != nullptr ? child->GetActiveView() : nullptr;
    ASSERT_NE(view, nullptr);
    // The class Till was added through the kernel after the sheet's OK and code was generated
    // since, yet this single Ctrl+Z is expected to take the include count from 1 back to 0.
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(Module()->GetUserIncludes().GetSize(), 0);
}

} // namespace
