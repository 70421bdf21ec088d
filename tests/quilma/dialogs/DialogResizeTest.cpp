// Resizable dialogs, opened as the program opens them: their controls follow
// a larger window, and a smaller one grows back to the first size instead of
// clipping the controls.

#include "DialogsTestSupport.h"

#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/CDlgFindEntity.h"
#include "quilma/dialogs/CDlgShowStereotypedMembers.h"
#include "quilma/dialogs/CNewDirDialog.h"
#include "quilma/dialogs/COpenLibraryDialog.h"
#include "quilma/dialogs/DLGClients.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// How a control's rectangle changes when the window grows by (40, 30).
struct Follow
{
    // Names the control in failure messages; it takes no part in finding it.
    const char* what;
    // Called once before and once after the window grows; it returns null when the dialog has no
    // such control.
    std::function<CWnd*(CDialog*)> find;
    // These are factors for the change in window size, not pixels. A button held to the bottom
    // right corner is 1, 1, 0, 0: it moves by (40, 30) and keeps its size.
    int moveX, moveY, growX, growY;
};

// The id is captured by value, so the finder stays good after this call has returned.
std::function<CWnd*(CDialog*)> Id(int id)
{
    return [id](CDialog* dialog) { return dialog->GetDlgItem(id); };
}

// The first child whose text is the label's.
std::function<CWnd*(CDialog*)> Label(const char* text)
{
    // Just the pointer is captured, so the text must outlive the finder; a string literal does.
    return [text](CDialog* dialog) -> CWnd*
    {
        // Walks the dialog's direct children from sibling to sibling; controls nested deeper are
        // not looked at.
        for (CWnd* child = dialog->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
        {
            CString shown;
            child->GetWindowText(shown);
            if (shown == text)
                return child;
        }
        return nullptr;
    };
}

// Gives the rectangle in the dialog's client coordinates, so that two measurements compare the
// control's place in the dialog and not the window's place on the screen.
CRect RectIn(CDialog* dialog, CWnd* control)
{
    CRect r;
    control->GetWindowRect(&r);
    dialog->ScreenToClient(&r);
    return r;
}

CSize ClientSize(CDialog* dialog)
{
    CRect client;
    dialog->GetClientRect(&client);
    return client.Size();
}

// Width and height are those of the outer window, frame included. The two zeros for the position
// are ignored because of SWP_NOMOVE.
void Resize(CDialog* dialog, int width, int height)
{
    dialog->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    // Lets pending messages run, so that the layout has settled before the caller measures
    // anything.
    AfxPumpMessages();
}

// Every test gets a new project "P" with one top module. The dialogs are opened either through
// CheckModal or, when modeless, by calling Check directly.
class DialogResize : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureDialogsApp();
        kernel = std::make_unique<QLMKernelInterface>();
        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("P");
        kernel->NewProject(arguments);
        module = kernel->AddTopModule(0);
    }
    void TearDown() override
    {
        // The kernel is released before the collector is destroyed, so the collector is still
        // there while the kernel's destructor runs.
        kernel.reset();
        GarbageCollector::Destroy();
    }

    // Grows the window by (40, 30), then tries to make it 50 by 40: it stays
    // at least the least size (the size it has now unless given).
    void Check(CDialog* dialog, const std::vector<Follow>& follows, bool widthHeld, CSize least = CSize(0, 0))
    {
        const CSize first = ClientSize(dialog);
        // A width of 0 means that no least size was given; the size on entry then serves as the
        // limit.
        if (least.cx == 0)
            least = first;
        std::vector<CRect> before;
        for (const Follow& follow : follows)
        {
            CWnd* control = follow.find(dialog);
            // A missing control still gets an empty rectangle, which keeps before[i] in step with
            // follows[i]. The next line reports it and the later loop skips it.
            before.push_back(control != nullptr ? RectIn(dialog, control) : CRect());
            EXPECT_NE(control, nullptr) << follow.what;
        }
        CRect window;
        dialog->GetWindowRect(&window);
        // The frame keeps its thickness, so 40 by 30 more on the window is also 40 by 30 more on
        // the client area, which is what gets compared.
        Resize(dialog, window.Width() + 40, window.Height() + 30);
        const CSize grown = ClientSize(dialog);
        EXPECT_EQ(grown.cx, first.cx + (widthHeld ? 0 : 40));
        EXPECT_EQ(grown.cy, first.cy + 30);
        // With the width held, dx is 0 and the horizontal factors must come out as no change,
        // whatever they say.
        const int dx = widthHeld ? 0 : 40;
        for (std::size_t i = 0; i < follows.size(); ++i)
        {
            const Follow& follow = follows[i];
            CWnd* control = follow.find(dialog);
            if (control == nullptr)
                continue;
            const CRect& b = before[i];
            const CRect a = RectIn(dialog, control);
            // For the row 0, 1, 1, 0 the expected changes are left 0, top 30, width 40 and height
            // 0.
            EXPECT_EQ(a.left - b.left, follow.moveX * dx) << follow.what;
            EXPECT_EQ(a.top - b.top, follow.moveY * 30) << follow.what;
            EXPECT_EQ(a.Width() - b.Width(), follow.growX * dx) << follow.what;
            EXPECT_EQ(a.Height() - b.Height(), follow.growY * 30) << follow.what;
        }
        // Asks for far less than the dialog needs; its own lower limit has to win. The controls
        // are not measured again after this step.
        Resize(dialog, 50, 40);
        const CSize shrunk = ClientSize(dialog);
        EXPECT_EQ(shrunk.cx, least.cx) << "never narrower than at first";
        EXPECT_EQ(shrunk.cy, least.cy) << "never lower than at first";
    }

    // Runs the check inside the modal dialog's loop.
    void CheckModal(CDialog& dialog, const std::vector<Follow>& follows, bool widthHeld = false)
    {
        // Without this flag a dialog that never reached the callback would pass, since none of the
        // checks would have run.
        bool ran = false;
        // The callback refers to locals of this method, which is fine as long as it runs inside
        // the DoModal call below.
        hook.onDialog = [&](CDialog* shown) -> INT_PTR
        {
            ran = true;
            Check(shown, follows, widthHeld);
            return IDCANCEL;
        };
        dialog.DoModal();
        EXPECT_TRUE(ran);
    }

    std::unique_ptr<QLMKernelInterface> kernel;
    QLMKERNELID module = 0;
    CScriptedModalHook hook;
};

TEST_F(DialogResize, OpenLibrary)
{
    LibraryManager libraries;
    // The dialog is given the library manager and the kernel; the manager is declared first so
    // that it outlives the dialog.
    COpenLibraryDialog dialog("", *kernel, libraries);
    CheckModal(dialog, {
                           {"list", Id(1382), 0, 0, 1, 1},
                           {"graphical information", Id(1384), 0, 1, 0, 0},
                           {"existing source code", Id(1385), 0, 1, 0, 0},
                           {"path", Id(1387), 0, 1, 1, 0},
                           {"description label", Label("Description:"), 0, 1, 0, 0},
                           {"description", Id(1389), 0, 1, 1, 0},
                           {"open", Id(1383), 1, 1, 0, 0},
                           {"cancel", Id(IDCANCEL), 1, 1, 0, 0},
                       });
}

TEST_F(DialogResize, NewUserDirectory)
{
    CNewDirDialog dialog;
    CheckModal(dialog, {
                           {"user label", Id(1139), 0, 0, 0, 0},
                           {"user name", Id(1141), 0, 0, 1, 0},
                           {"tree", Id(1137), 0, 0, 1, 1},
                           {"folder", Id(1143), 0, 1, 1, 0},
                           {"ok", Id(IDOK), 1, 1, 0, 0},
                           {"cancel", Id(IDCANCEL), 1, 1, 0, 0},
                       });
}

TEST_F(DialogResize, Clients)
{
    const QLMKERNELID order = kernel->AddClass(module, 0, "Order");
    const QLMKERNELID customer = kernel->AddClass(module, 0, "Customer");
    // A zero id means that the association was not made. The test stops here then, as the dialog
    // would open on an Order without its Customer.
    ASSERT_NE(kernel->AddAssociation(customer, order).first, 0u);
    DLGClients dialog(kernel->GetEntity(order), nullptr);
    CheckModal(dialog, {
                           {"list", Id(1382), 0, 0, 1, 1},
                           {"definition", Id(1433), 0, 1, 0, 0},
                           {"ok", Id(IDOK), 0, 1, 0, 0},
                           {"cancel", Id(IDCANCEL), 0, 1, 0, 0},
                       });
}

TEST_F(DialogResize, StereotypedMembersInHeightOnly)
{
    CDlgShowStereotypedMembers dialog;
    // The two lists are found through the dialog's own getters. The cast holds because CheckModal
    // opens just this dialog, so shown is of that class.
    auto attributes = [](CDialog* shown) -> CWnd*
    { return &static_cast<CDlgShowStereotypedMembers*>(shown)->GetAttributeList(); };
    auto methods = [](CDialog* shown) -> CWnd*
    { return &static_cast<CDlgShowStereotypedMembers*>(shown)->GetMethodList(); };
    // The extra height goes to the attribute list and its placeholder; the methods stay as they
    // are, and the last argument says that the width must not change.
    CheckModal(dialog,
               {
                   {"methods", methods, 0, 0, 0, 0},
                   {"methods place", Id(1522), 0, 0, 0, 0},
                   {"attributes", attributes, 0, 0, 0, 1},
                   {"attributes place", Id(1521), 0, 0, 0, 1},
                   {"ok", Id(IDOK), 0, 1, 0, 0},
                   {"cancel", Id(IDCANCEL), 0, 1, 0, 0},
               },
               true);
}

TEST_F(DialogResize, FindKeepsItsFirstSize)
{
    auto* dialog = new CDlgFindEntity(nullptr); // modeless: it deletes itself with its window
    dialog->ShowWindow(SW_SHOW);
    AfxPumpMessages();
    // Taken before the window is made 10 larger. Check would otherwise take the enlarged size as
    // its limit, while the dialog shrinks back to this one.
    const CSize first = ClientSize(dialog);
    // Its controls take their places against the edges at the first change.
    CRect window;
    dialog->GetWindowRect(&window);
    Resize(dialog, window.Width() + 10, window.Height() + 10);
    Check(dialog,
          {
              {"results", Id(CDlgFindEntity::kResults), 0, 0, 1, 1},
              {"status", Id(CDlgFindEntity::kStatus), 0, 1, 1, 0},
              {"find", Id(IDOK), 1, 0, 0, 0},
              {"close", Id(IDCANCEL), 1, 0, 0, 0},
              {"browse", Id(CDlgFindEntity::kBrowse), 1, 0, 0, 0},
              {"name", Id(CDlgFindEntity::kName), 0, 0, 1, 0},
          },
          false, first);
    // The pointer must not be used after this call.
    dialog->DestroyWindow();
    AfxPumpMessages();
}

} // namespace
