// The add-in manager with the test add-ins: the list in the settings, what
// connecting and disconnecting each kind of add-in ends in, the commands'
// ids and the "Quilma Add-Ins" popup of the document windows' menus; the
// Add-Ins page of Tools > Options as a user works it.

#include "AppTestSupport.h"

#include "framework/com/Dispatch.h"
#include "framework/ui/CHeaderCtrl.h"
#include "framework/ui/CMenu.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/shell/CAddInManager.h"
#include "quilma/shell/CAddInsPropertyPage.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/RegistryKey.h"

#include "tests/framework/ui/DialogTemplateCheck.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTreeWidget>

#include <sys/stat.h>
#include <tuple>

namespace
{

// The path as RegDeleteTree needs it, from the root of the user's hive. WriteEntry and ReadEntry
// give RegistryKey the same place without the leading "Software" part, so the three spellings have
// to change together.
const char* const kAddInsKey = "Software\\Morvent\\Quilma\\Add-Ins";

// Fixture for the manager's tests. A test first writes the list with WriteEntry and only then
// calls Start(), because the list is read, and the add-ins marked for start-up are connected,
// while the program starts. What an add-in was asked to do is read from a text log that its
// library keeps, which every test add-in appends to. The menu helpers look menus up afresh on each
// call, so they see the bar of whichever document window is active.
class AddInTest : public AppTest
{
protected:
    // Registration has to come before SetLog, which creates a "Test.Good.1" object to reach the
    // log. The list is emptied here too, so entries left by an interrupted run cannot join the
    // ones a test writes.
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(ComRegisterServer(TEST_ADDINS_MODULE), S_OK);
        RegDeleteTree(HKEY_CURRENT_USER, kAddInsKey);
        SetLog("");
    }
    // The key goes last: the program writes its list back on exit, so a key deleted before the
    // base class has finished could come back and leak into the next test.
    void TearDown() override
    {
        AppTest::TearDown();
        RegDeleteTree(HKEY_CURRENT_USER, kAddInsKey);
    }

    // An entry of the add-in list; a null value is left out.
    static void WriteEntry(const char* name, const char* progId, const char* startup = "No",
                           const char* description = "An add-in")
    {
        RegistryKey key("Morvent\\Quilma\\Add-Ins", 0, RegistryKey::accessRead | RegistryKey::accessWrite);
        key.EnterSubKey(name);
        // Null and "" are different cases here: null leaves the value out of the entry, "" stores
        // an empty one. For the description both end as "No description provided" in the loaded
        // list.
        if (description != nullptr)
            key.WriteValue("Description", description);
        if (progId != nullptr)
            key.WriteValue("ProgID", progId);
        if (startup != nullptr)
            key.WriteValue("Startup", startup);
    }
    static std::string ReadEntry(const char* name, const char* value)
    {
        // Two answers stand for failures: "absent" when the add-in has no entry at all, and
        // "missing" when the entry is there but reading the value put nothing into the text.
        RegistryKey key("Morvent\\Quilma\\Add-Ins", 0, RegistryKey::accessRead);
        if (!key.SubKeyExists(name))
            return "absent";
        key.EnterSubKey(name);
        CString text = "missing";
        key.ReadValue(value, text);
        return std::string(text);
    }
    // The log the test add-ins share, read and reset through an object of their own.
    static std::string Log()
    {
        // A new object is enough to read what other objects wrote, since the log belongs to the
        // library and not to one instance. Creating it adds nothing to the log: only calls such as
        // "Register" do.
        CComPtr<IDispatch> probe;
        if (FAILED(CoCreateInstanceFromProgID("Test.Good.1", IID_IDispatch, reinterpret_cast<void**>(&probe))))
            return "no probe";
        VARIANT log;
        AfxInvokeByName(probe, "Log", DISPATCH_PROPERTYGET, {}, &log);
        return log.bstrVal;
    }
    static void SetLog(const char* text)
    {
        // ASSERT_EQ leaves just this function, not the test that called it. The failure is
        // recorded, but the caller goes on with the old log.
        CComPtr<IDispatch> probe;
        ASSERT_EQ(CoCreateInstanceFromProgID("Test.Good.1", IID_IDispatch, reinterpret_cast<void**>(&probe)), S_OK);
        ASSERT_EQ(AfxInvokeByName(probe, "Log", DISPATCH_PROPERTYPUT, {VARIANT(text)}), S_OK);
    }
    // The manager is freed by ExitInstance, so a reference taken here must not be kept beyond it.
    static CAddInManager& Manager() { return *CAddInManager::GetInstance(); }
    static int IndexOf(const char* name)
    {
        const auto& list = Manager().GetAddIns();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->GetName() == name)
                return int(i);
        return -1;
    }
    // The popup's items as "text=id", disabled ones marked with "!".
    static std::string PopupItems()
    {
        // Read through CMenu and not through Qt, so this shows the manager's own popup whether or
        // not a window's menu holds it. Two commands of a fresh run give "First
        // command=25001;Second command=25002;", and no commands give "!Empty list=25000;".
        CMenu* popup = Manager().GetPopup();
        std::string out;
        for (UINT i = 0; i < popup->GetMenuItemCount(); ++i)
        {
            CString text;
            popup->GetMenuString(i, text, MF_BYPOSITION);
            const UINT state = popup->GetMenuState(i, MF_BYPOSITION);
            out += std::string(state & (MF_GRAYED | MF_DISABLED) ? "!" : "") + std::string(text) + "=" +
                   std::to_string(popup->GetMenuItemID(int(i))) + ";";
        }
        return out;
    }
    // Connect or disconnect through the manager: the error thrown, or -1.
    static int Thrown(const std::function<void()>& call)
    {
        try
        {
            call();
        }
        catch (int code)
        {
            return code;
        }
        return -1;
    }
    // The "Tools" popup of the menu bar the main window shows, opened as the user opens it.
    QMenu* ToolsMenu()
    {
        // The bar is searched for under the main window's widget, and its titles are compared
        // without "&", which only marks the shortcut letter.
        MainFrame()->ShowWindow(SW_SHOW);
        QMenuBar* bar = MainFrame()->GetWidget()->findChild<QMenuBar*>();
        if (bar == nullptr)
            return nullptr;
        for (QAction* top : bar->actions())
            if (top->menu() != nullptr && top->text().remove('&') == "Tools")
            {
                // Handlers that bring a menu up to date run on this signal. Sending it by hand
                // runs them without showing the menu, which would wait for a user.
                emit top->menu()->aboutToShow();
                return top->menu();
            }
        return nullptr;
    }
    QMenu* AddInsMenu()
    {
        QMenu* tools = ToolsMenu();
        if (tools == nullptr)
            return nullptr;
        for (QAction* action : tools->actions())
            if (action->menu() != nullptr && action->text() == "Quilma Add-Ins")
                return action->menu();
        return nullptr;
    }
    // Counts every match where AddInsMenu stops at the first, so a popup inserted twice is
    // noticed. Zero also comes back when the bar has no Tools menu.
    int AddInsPopupCount()
    {
        QMenu* tools = ToolsMenu();
        int count = 0;
        for (QAction* action : tools != nullptr ? tools->actions() : QList<QAction*>())
            count += action->text() == "Quilma Add-Ins" ? 1 : 0;
        return count;
    }
    // Picks the item of the add-ins popup as the user does.
    bool Pick(const char* text)
    {
        QMenu* addIns = AddInsMenu();
        for (QAction* action : addIns != nullptr ? addIns->actions() : QList<QAction*>())
            if (action->text() == text && action->isEnabled())
            {
                action->trigger();
                AfxPumpMessages();
                return true;
            }
        return false;
    }
    // Needs a document with at least one open view, as the first view is used without a check. The
    // result is null if that view does not sit in an MDI child window.
    CMDIChildWnd* FrameOf(CDocument* document)
    {
        POSITION pos = document->GetFirstViewPosition();
        CView* view = document->GetNextView(pos);
        return dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
    }
};

TEST_F(AddInTest, LoadingReadsTheListInNameOrder)
{
    // Written out of order on purpose, B before A, so that the order found later can only come
    // from the names.
    WriteEntry("B-NoProgID", nullptr, "Yes", "");
    WriteEntry("A-Good", "Test.Good.1", "YES", nullptr);
    WriteEntry("C-Other", "Test.RefuseRegister.1", "yes please");
    ASSERT_TRUE(Start());
    const auto& list = Manager().GetAddIns();
    ASSERT_EQ(list.size(), 3u);
    struct Row
    {
        const char* name;
        const char* progId;
        const char* description;
        BOOL startup;
        long cookie;
        int state;
    };
    // "YES" counts as yes whatever its case, but "yes please" does not, so the whole text is
    // compared. An entry without a ProgID gets "BadProgID.Error", which no class answers to, and
    // its start-up connection therefore ends in the error state. Each cookie equals the add-in's
    // place in the sorted list.
    const Row rows[] = {
        {"A-Good", "Test.Good.1", "No description provided", TRUE, 0, IQuilmaAddIn::stateLoaded},
        {"B-NoProgID", "BadProgID.Error", "No description provided", TRUE, 1, IQuilmaAddIn::stateError},
        {"C-Other", "Test.RefuseRegister.1", "An add-in", FALSE, 2, IQuilmaAddIn::stateNotLoaded},
    };
    for (std::size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(std::string(list[i]->GetName()), rows[i].name);
        EXPECT_EQ(std::string(list[i]->GetProgID()), rows[i].progId);
        EXPECT_EQ(std::string(list[i]->GetDescription()), rows[i].description);
        EXPECT_EQ(list[i]->GetLoadAtStartup(), rows[i].startup);
        EXPECT_EQ(list[i]->GetCookie(), rows[i].cookie);
        EXPECT_EQ(list[i]->GetState(), rows[i].state);
    }
    // The failing start-up connection left the program running and the rest connected.
    EXPECT_EQ(Log(), "Register;");
}

TEST_F(AddInTest, EachKindOfAddInEndsAsItShould)
{
    // A copy of the add-ins' library that group members may write is refused.
    const fs::path writable = dir / "writable-addins.so";
    fs::copy_file(TEST_ADDINS_MODULE, writable);
    ::chmod(writable.c_str(), 0664);
    // The copy is registered by hand under a CLSID of its own, so that its ProgID leads to the
    // group-writable file and not to the library SetUp registered.
    ComClassRegistration copy;
    copy.clsid = MakeGUID("{5A1D0000-7E57-4ADD-9000-0000000000F1}");
    copy.progId = "Test.Writable.1";
    copy.modulePath = writable.string();
    ASSERT_EQ(ComRegisterClass(copy), S_OK);
    // Registering this library succeeds, as nothing is loaded at that point; the failure shows
    // only when the add-in is connected.
    ComClassRegistration noEntry;
    noEntry.clsid = MakeGUID("{5A1D0000-7E57-4ADD-9000-0000000000F2}");
    noEntry.progId = "Test.NoEntry.1";
    noEntry.modulePath = NOENTRY_ADDIN_MODULE;
    ASSERT_EQ(ComRegisterClass(noEntry), S_OK);

    struct Row
    {
        const char* progId;
        int connectError; // -1: none
        BOOL connected;   // what Connect answered
        int stateAfterConnect;
        int disconnectError;
        int stateAfterDisconnect;
        const char* log;
    };
    // A failed Connect throws 14 and a failed Disconnect throws 15; the states are 0 for error, 1
    // for loaded and 2 for not loaded. "Test.RefuseRegister.1" is the odd case: its "Register"
    // answers FALSE, so Connect returns FALSE without throwing, yet the add-in counts as loaded
    // and is later unregistered like any other. "Test.RegisterOnly.1" connects and then fails with
    // 15, its log showing that no "Unregister" ran.
    const Row rows[] = {
        {"BadProgID.Error", 14, FALSE, 0, 15, 0, ""},
        {"Test.Good.1", -1, TRUE, 1, -1, 2, "Register;Unregister;"},
        {"Test.RefuseRegister.1", -1, FALSE, 1, -1, 2, "Register;Unregister;"},
        {"Test.ThrowRegister.1", 14, FALSE, 0, 15, 0, "Register;"},
        {"Test.RawThrowRegister.1", 14, FALSE, 0, 15, 0, "RawRegister;"},
        {"Test.ThrowUnregister.1", -1, TRUE, 1, 15, 0, "Register;Unregister;"},
        {"Test.RawThrowUnregister.1", -1, TRUE, 1, 15, 0, "RawRegister;RawUnregister;"},
        {"Test.RegisterOnly.1", -1, TRUE, 1, 15, 0, "Register;"},
        {"Test.NoEntry.1", 14, FALSE, 0, 15, 0, ""},
        {"Test.Writable.1", 14, FALSE, 0, 15, 0, ""},
    };
    // Two digits keep the sorted list in the order of the rows, so that index i means the same
    // add-in in both; with single digits "R10" would come before "R2". The entries keep the
    // default "No" for start-up, so nothing is connected before the loop does it.
    char name[] = "R00";
    for (std::size_t i = 0; i < std::size(rows); ++i)
    {
        name[1] = char('0' + i / 10);
        name[2] = char('0' + i % 10);
        WriteEntry(name, rows[i].progId);
    }
    ASSERT_TRUE(Start());
    ASSERT_EQ(Manager().GetAddIns().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i)
    {
        const Row& row = rows[i];
        SCOPED_TRACE(row.progId);
        SetLog("");
        IQuilmaAddIn* addIn = Manager().GetAddIns()[i];
        // Stays FALSE when Connect throws, because the assignment in the lambda is then never
        // reached. That is why the rows with error 14 also expect FALSE.
        BOOL connected = FALSE;
        EXPECT_EQ(Thrown([&] { connected = Manager().Connect(int(i)); }), row.connectError);
        EXPECT_EQ(connected, row.connected);
        EXPECT_EQ(addIn->GetState(), row.stateAfterConnect);
        // Also called for add-ins that failed to connect: they have nothing to disconnect, and the
        // manager must answer with 15 and leave them in the error state. TRUE asks for their
        // commands to be removed as well.
        EXPECT_EQ(Thrown([&] { Manager().Disconnect(int(i), TRUE); }), row.disconnectError);
        EXPECT_EQ(addIn->GetState(), row.stateAfterDisconnect);
        EXPECT_EQ(Log(), row.log);
        // Nothing of a failed add-in stays behind to be called.
        EXPECT_EQ(PopupItems(), "!Empty list=25000;");
        // The manager must have let go of the add-in's object after a failure as well as after a
        // normal disconnect.
        EXPECT_EQ(addIn->m_lpDispatch, nullptr);
    }
    // Connecting a loaded add-in is refused without calling it again.
    ASSERT_EQ(Manager().Connect(1), TRUE);
    SetLog("");
    EXPECT_EQ(Thrown([&] { Manager().Connect(1); }), 14);
    EXPECT_EQ(Manager().GetAddIns()[1]->GetState(), IQuilmaAddIn::stateLoaded);
    EXPECT_EQ(Log(), "");
}

TEST_F(AddInTest, CommandIdsGrowAndThePopupFollows)
{
    WriteEntry("Good", "Test.Good.1", "Yes");
    ASSERT_TRUE(Start());
    EXPECT_EQ(PopupItems(), "First command=25001;Second command=25002;");
    ASSERT_EQ(Manager().Disconnect(0, TRUE), TRUE);
    EXPECT_EQ(PopupItems(), "!Empty list=25000;");
    ASSERT_EQ(Manager().Connect(0), TRUE);
    // Numbering goes on from the last id and does not start again at 25001. An id still held from
    // the first connection therefore cannot run a command of the second, and of the two calls
    // below only the one with 25004 reaches the add-in.
    EXPECT_EQ(PopupItems(), "First command=25003;Second command=25004;");
    // An id no command has is consumed and runs nothing.
    SetLog("");
    EXPECT_TRUE(Manager().RunCommand(25001));
    EXPECT_TRUE(Manager().RunCommand(25004));
    EXPECT_EQ(Log(), "Second;");
}

TEST_F(AddInTest, TheFiftyFirstCommandNeverRuns)
{
    WriteEntry("Many", "Test.Many.1", "Yes");
    ASSERT_TRUE(Start());
    // With ids counting from 25001, the fiftieth command has 25050 and the fifty-first 25051. The
    // manager keeps and numbers the extra one all the same.
    ASSERT_EQ(Manager().GetCommands().size(), 51u);
    EXPECT_EQ(Manager().GetCommands().back()->m_id, 25051u);
    SetLog("");
    // Sent to the main window as a menu would send them, so the range of ids the window passes on
    // is tested too. Two messages and one "Hit;" put the end of that range at 25050.
    for (UINT id : {25050u, 25051u})
        MainFrame()->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(Log(), "Hit;");
}

TEST_F(AddInTest, AFailingCommandChangesAndShowsNothing)
{
    WriteEntry("Boom", "Test.ThrowCommand.1", "Yes");
    WriteEntry("RawBoom", "Test.RawThrowCommand.1", "Yes");
    ASSERT_TRUE(Start());
    // The add-ins popup is part of the document windows' Tools menus, so a diagram has to be open
    // and active before Pick can find an item.
    const QLMKERNELID module = Kernel().AddTopModule(0);
    CGraficDoc* classes = app->OpenClassDiagramOf(module);
    ASSERT_NE(classes, nullptr);
    FrameOf(classes)->MDIActivate();
    AfxPumpMessages();
    // Taken after the module and the diagram exist, so that only a step left by the failing
    // commands could change it.
    const int undo = app->GetCommandManager().GetUndoCount();
    EXPECT_TRUE(Pick("Boom"));
    EXPECT_TRUE(Pick("Raw boom"));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), undo);
    // Both stay loaded and their items stay.
    EXPECT_EQ(Manager().GetAddIns()[0]->GetState(), IQuilmaAddIn::stateLoaded);
    EXPECT_EQ(Manager().GetAddIns()[1]->GetState(), IQuilmaAddIn::stateLoaded);
    // A command that throws answers FALSE when run directly, while an id without a command answers
    // TRUE. The caller can tell the two apart.
    EXPECT_EQ(Manager().RunCommand(25001), FALSE);
}

TEST_F(AddInTest, AnAddInNotLoadedIsNeverCalled)
{
    WriteEntry("Bad", "Test.ThrowUnregister.1", "Yes");
    ASSERT_TRUE(Start());
    // This add-in brings no commands, so the one added below for cookie 0 gets the first id,
    // 25001. Once "Unregister" has thrown, the add-in is in the error state, and the command that
    // stayed behind has nothing it may call.
    ASSERT_EQ(Manager().GetCommands().size(), 0u);
    // Its commands come from a later connection; a failed disconnect
    // without removal leaves them, but they call nothing.
    ASSERT_TRUE(Manager().AddCommand("First", "Orphan", 0));
    EXPECT_EQ(Thrown([] { Manager().Disconnect(0, FALSE); }), 15);
    EXPECT_EQ(Manager().RunCommand(25001), FALSE);
}

TEST_F(AddInTest, ExitDisconnectsTheRestAndSavesTheList)
{
    WriteEntry("A", "Test.ThrowUnregister.1", "Yes", "first");
    WriteEntry("B", "Test.Good.1", "Yes", nullptr);
    ASSERT_TRUE(Start());
    IQuilmaAddIn* good = Manager().GetAddIns()[1];
    // Changed only in memory; the "No" read back further down shows that Shutdown writes the
    // current flags and not the ones that were loaded.
    good->SetLoadAtStartup(FALSE);
    IQuilmaAddIn* failing = Manager().GetAddIns()[0];
    SetLog("");
    // The add-in that throws comes first in the list, so the second "Unregister;" in the log
    // proves that its failure did not stop the loop. The add-in objects outlive this call, which
    // is why both pointers can still be read.
    Manager().Shutdown(FALSE);
    EXPECT_EQ(failing->GetState(), IQuilmaAddIn::stateError);
    EXPECT_EQ(good->GetState(), IQuilmaAddIn::stateNotLoaded);
    EXPECT_EQ(Log(), "Unregister;Unregister;");
    EXPECT_EQ(ReadEntry("A", "Startup"), "Yes");
    EXPECT_EQ(ReadEntry("B", "Startup"), "No");
    EXPECT_EQ(ReadEntry("B", "Description"), "No description provided");
    EXPECT_EQ(ReadEntry("B", "ProgID"), "Test.Good.1");
    // The program's own exit does the same once more and frees the manager.
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_FALSE(CAddInManager::HasInstance());
}

TEST_F(AddInTest, ThePopupJoinsEachDocumentKindsToolsMenuOnce)
{
    WriteEntry("Good", "Test.Good.1", "Yes");
    ASSERT_TRUE(Start());
    // The main window's own menu, before any document window: no popup.
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    AfxPumpMessages();
    EXPECT_EQ(AddInsPopupCount(), 0);
    app->OnNewProject();
    const QLMKERNELID module = Kernel().AddTopModule(0);
    CGraficDoc* first = app->OpenClassDiagramOf(module);
    CGraficDoc* second = app->NewClassDiagram();
    CGraficDoc* states = app->NewStateDiagram();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(states, nullptr);
    // Two class diagrams and a state diagram cover documents that share a kind and ones that do
    // not. Going back to the first two checks that activating a window again does not add the
    // popup a second time.
    for (CGraficDoc* document : {first, second, states, first, second})
    {
        FrameOf(document)->MDIActivate();
        AfxPumpMessages();
        EXPECT_EQ(AddInsPopupCount(), 1);
    }
    // A change of the popup shows in every menu that holds it.
    ASSERT_TRUE(Manager().AddCommand("Second", "Late command", 0));
    for (CGraficDoc* document : {states, first})
    {
        FrameOf(document)->MDIActivate();
        AfxPumpMessages();
        QMenu* addIns = AddInsMenu();
        ASSERT_NE(addIns, nullptr);
        ASSERT_EQ(addIns->actions().size(), 3);
        EXPECT_EQ(addIns->actions().at(2)->text(), "Late command");
    }
    SetLog("");
    EXPECT_TRUE(Pick("First command"));
    EXPECT_TRUE(Pick("Late command"));
    EXPECT_EQ(Log(), "First;Second;");
    // Unloaded with its commands: the popup reads "Empty list", disabled.
    ASSERT_EQ(Manager().Disconnect(0, TRUE), TRUE);
    QMenu* addIns = AddInsMenu();
    ASSERT_NE(addIns, nullptr);
    ASSERT_EQ(addIns->actions().size(), 1);
    EXPECT_EQ(addIns->actions().at(0)->text(), "Empty list");
    EXPECT_FALSE(addIns->actions().at(0)->isEnabled());
}

TEST_F(AddInTest, TheApplicationIsOneObjectForEveryClient)
{
    ASSERT_TRUE(Start());
    CComPtr<IDispatch> first;
    CComPtr<IDispatch> second;
    ASSERT_EQ(CoCreateInstanceFromProgID("Quilma.Application", IID_IDispatch, reinterpret_cast<void**>(&first)), S_OK);
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID("Quilma.Application", &clsid), S_OK);
    // Clients may hold the CLSID and not the ProgID, so the value itself is checked and must stay
    // as it is.
    EXPECT_EQ(StringFromGUID(clsid), "{ACA5581A-3AB8-11D4-A0CE-00400565623E}");
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&second)),
              S_OK);
    // Equal pointers show that both ways of asking lead to the running application and not to a
    // new object for each client.
    EXPECT_EQ(first.p(), second.p());
    // FALSE asks for the pointer without adding a reference, so there is nothing to release after
    // the comparison.
    EXPECT_EQ(first.p(), app->GetIDispatch(FALSE));
    std::string progId;
    EXPECT_EQ(ProgIDFromCLSID(clsid, &progId), S_OK);
    EXPECT_EQ(progId, "Quilma.Application");
    // Nothing of it went into the registry file.
    CComRegistry registry;
    ASSERT_TRUE(registry.Load());
    EXPECT_FALSE(registry.KeyExists("Quilma.Application"));
    // Both references are given back before the exit, so that no client pointer outlives the
    // application object.
    first.Release();
    second.Release();
    // Once the program exits, no client can reach it.
    app->ExitInstance();
    // Starts as null so that the last check can tell whether the failed creation wrote a pointer.
    IDispatch* late = nullptr;
    EXPECT_NE(CoCreateInstanceFromProgID("Quilma.Application", IID_IDispatch, reinterpret_cast<void**>(&late)), S_OK);
    EXPECT_EQ(late, nullptr);
}

} // namespace

namespace
{

// Adds the Options dialog to the fixture. The dialog is modal, so a test cannot open it and then
// act on it: it hands WithPage a script, which runs while the dialog is open. The helpers act on
// the page by mouse and list selection, and Rows turns the outcome into text to compare.
class AddInPageTest : public AddInTest
{
protected:
    // One text per row: name, start-up, status and image number, with "*" after a selected row.
    // "Bad|Yes|Error|2*" is a selected add-in in error that loads at start-up; the start-up column
    // is empty when it does not. Image 0 goes with loaded, 1 with not loaded and 2 with error.
    static std::vector<std::string> Rows(CAddInsPropertyPage& page)
    {
        std::vector<std::string> rows;
        CListCtrl& list = page.GetList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(std::string(list.GetItemText(i, 0)) + "|" + std::string(list.GetItemText(i, 1)) + "|" +
                           std::string(list.GetItemText(i, 2)) + "|" + std::to_string(list.GetItemImage(i)) +
                           (list.GetItemState(i, LVIS_SELECTED) ? "*" : ""));
        return rows;
    }
    // The bar gives rectangles by position, so the command id is turned into an index first. This
    // function hides the one of the same name in AppTest, which has to be called with its class
    // name from tests of this fixture.
    static void ClickTool(CAddInsPropertyPage& page, UINT id)
    {
        CToolBarCtrl& bar = page.GetToolBar();
        CRect r;
        bar.GetItemRect(int(bar.CommandToIndex(id)), &r);
        QTest::mouseClick(bar.GetWidget(), Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
        AfxPumpMessages();
    }
    static void ClickBox(CAddInsPropertyPage& page, UINT id)
    {
        // A point near the top left corner, where a check box has its mark, so the click does not
        // depend on how wide the box is.
        QTest::mouseClick(page.GetDlgItem(int(id))->GetWidget(), Qt::LeftButton, {}, QPoint(4, 4));
        AfxPumpMessages();
    }
    static void SelectRow(CAddInsPropertyPage& page, int row)
    {
        // Index -1 applies the change to all rows. Clearing them first leaves exactly one row
        // selected, whatever was selected before.
        page.GetList().SetItemState(-1, 0, LVIS_SELECTED);
        page.GetList().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        AfxPumpMessages();
    }
    // Tools > Options with the Add-Ins page shown; the script runs on it.
    void WithPage(const std::function<void(CAddInsPropertyPage&)>& script)
    {
        bool ran = false;
        // The hook is called from within the SendMessage below and holds references to this
        // function's locals. It is cleared before returning so that a later dialog cannot call it
        // after they are gone.
        hook.onSheet = [&](CPropertySheet* sheet) -> INT_PTR
        {
            // The captions are added to, not replaced, so a test that compares them should call
            // WithPage only once.
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                captions.push_back(sheet->GetPage(i)->GetCaption().GetString());
            sheet->SetActivePage(1);
            AfxPumpMessages();
            // If the second page is not the Add-Ins page, the dialog is cancelled at once and
            // "ran" stays false, which fails the test below without leaving the dialog open.
            auto* page = dynamic_cast<CAddInsPropertyPage*>(sheet->GetActivePage());
            if (page == nullptr)
                return IDCANCEL;
            ran = true;
            // A failed ASSERT in the script leaves only the script, so the dialog is still closed
            // afterwards. It closes with Cancel, yet what the script did on the page stays,
            // because the page applies each action at once.
            script(*page);
            return IDCANCEL;
        };
        // Returns only when the dialog has closed, so "ran" is final by the time it is checked.
        MainFrame()->SendMessage(WM_COMMAND, 32945, 0);
        AfxPumpMessages();
        hook.onSheet = nullptr;
        EXPECT_TRUE(ran);
    }
    std::vector<std::string> captions;
};

// The four buttons are pictures: the pointer over each shows its command's name.
TEST_F(AddInPageTest, TheToolbarButtonsTellTheirCommandsNames)
{
    ASSERT_TRUE(Start());
    std::vector<std::string> tips;
    WithPage([&](CAddInsPropertyPage& page) {
        CToolBarCtrl& bar = page.GetToolBar();
        ASSERT_EQ(bar.GetButtonCount(), 4);
        for (int i = 0; i < 4; ++i)
        {
            CRect r;
            bar.GetItemRect(i, &r);
            const QPointF local(r.CenterPoint().x, r.CenterPoint().y);
            // The whole bar is one widget with one tool tip, whose text depends on the button
            // under the pointer. Each button therefore needs a move of its own, and the tip is
            // read before the next one.
            QMouseEvent move(QEvent::MouseMove, local, bar.GetWidget()->mapToGlobal(local), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(bar.GetWidget(), &move);
            AfxPumpMessages();
            tips.push_back(bar.GetWidget()->toolTip().toStdString());
        }
    });
    EXPECT_EQ(tips, (std::vector<std::string>{"New", "Delete", "Up", "Down"}));
}

TEST_F(AddInPageTest, RowsLoadingMovingAddingAndDeleting)
{
    WriteEntry("Bad", nullptr, "Yes");
    WriteEntry("Good", "Test.Good.1", "Yes", "Two commands");
    WriteEntry("Refuse", "Test.RefuseRegister.1", "No");
    ASSERT_TRUE(Start());
    // The page opens with its first row selected, so the tools and boxes below act on "Bad" until
    // the selection moves.
    WithPage([&](CAddInsPropertyPage& page) {
        EXPECT_EQ(Rows(page), (std::vector<std::string>{"Bad|Yes|Error|2*", "Good|Yes|Loaded|0",
                                                        "Refuse||Not loaded|1"}));
        EXPECT_EQ(page.GetList().GetImageList(LVSIL_SMALL)->GetImageCount(), 3);
        // "Startup" shows header image 0 (icon 360), "Status" image 1 (icon 361), "Name" none.
        CHeaderCtrl* header = page.GetList().GetHeaderCtrl();
        ASSERT_NE(header->GetImageList(), nullptr);
        EXPECT_EQ(header->GetImageList()->GetImageCount(), 2);
        auto* tree = dynamic_cast<QTreeWidget*>(page.GetList().GetWidget());
        ASSERT_NE(tree, nullptr);
        for (int column = 0; column < 3; ++column)
        {
            HDITEM item;
            item.mask = HDI_IMAGE;
            ASSERT_TRUE(header->GetItem(column, &item));
            // The expected image is the column less one: -1, no image, for "Name", then 0 and 1.
            // The Qt header is checked as well, since an index kept in the header item does not
            // prove that an icon is drawn.
            EXPECT_EQ(item.iImage, column - 1) << column;
            EXPECT_EQ(tree->headerItem()->icon(column).isNull(), column == 0) << column;
        }
        EXPECT_EQ(page.IsDlgButtonChecked(CAddInsPropertyPage::kStartup), UINT(BST_CHECKED));

        // Up and Down wrap around.
        ClickTool(page, CAddInsPropertyPage::kUp);
        EXPECT_EQ(Rows(page).back(), "Refuse||Not loaded|1*");
        ClickTool(page, CAddInsPropertyPage::kDown);
        EXPECT_EQ(Rows(page).front(), "Bad|Yes|Error|2*");
        ClickTool(page, CAddInsPropertyPage::kDown);
        CString description;
        page.GetDlgItemText(CAddInsPropertyPage::kDescription, description);
        EXPECT_EQ(std::string(description), "Two commands");

        // "Register" answering FALSE: the message, and the row reads "Loaded", still selected.
        SelectRow(page, 2);
        ClickBox(page, CAddInsPropertyPage::kLoaded);
        EXPECT_EQ(Messages(), (std::vector<std::string>{
                                  "An error occured while registering the addin. The registration may be incomplete."}));
        EXPECT_EQ(Rows(page)[2], "Refuse||Loaded|0*");
        ClickBox(page, CAddInsPropertyPage::kStartup);
        EXPECT_EQ(Rows(page)[2], "Refuse|Yes|Loaded|0*");

        // New: a server with Register and UnRegister; one with Register alone; a file without a type library.
        chosenPaths = {CONNECTOR_ADDIN_MODULE, LONELY_ADDIN_MODULE, NOENTRY_ADDIN_MODULE};
        // Each click on New takes the next of the queued paths. Only the first library is
        // accepted; it gets cookie 3, the next after the three add-ins already listed, and is not
        // connected yet. The two refusals give different messages and add no row.
        ClickTool(page, CAddInsPropertyPage::kNew);
        ASSERT_EQ(Rows(page).size(), 4u);
        EXPECT_EQ(Rows(page)[3], "Tools||Not loaded|1");
        EXPECT_EQ(std::string(Manager().GetAddIns()[3]->GetProgID()), "Tools.Connector.1");
        EXPECT_EQ(Manager().GetAddIns()[3]->GetCookie(), 3);
        ClickTool(page, CAddInsPropertyPage::kNew);
        EXPECT_EQ(Messages().back(), "The path specified did not contain any valid Add-Ins");
        ClickTool(page, CAddInsPropertyPage::kNew);
        EXPECT_EQ(Messages().back(), std::string(NOENTRY_ADDIN_MODULE) + " is not an Add-In server.");
        EXPECT_EQ(Rows(page).size(), 4u);

        // Deleting the loaded "Good": its commands and its settings entry go at once.
        ASSERT_EQ(PopupItems(), "First command=25001;Second command=25002;");
        SelectRow(page, 1);
        ClickTool(page, CAddInsPropertyPage::kDelete);
        EXPECT_EQ(PopupItems(), "!Empty list=25000;");
        // Checked while the dialog is still open, so the entry is gone without waiting for it to
        // close. "Refuse" moves up into row 1 and takes over the selection.
        EXPECT_EQ(ReadEntry("Good", "ProgID"), "absent");
        ASSERT_EQ(Rows(page).size(), 3u);
        EXPECT_EQ(Rows(page)[1], "Refuse|Yes|Loaded|0*");
    });
    EXPECT_EQ(captions, (std::vector<std::string>{"Directories", "Add-Ins", "&General options"}));
    // Read again after Cancel: closing the dialog that way does not bring the deleted entry back.
    EXPECT_EQ(ReadEntry("Good", "ProgID"), "absent");
}

TEST_F(AddInPageTest, AFailedUnloadingStillDeletes)
{
    WriteEntry("Stubborn", "Test.ThrowUnregister.1", "Yes");
    ASSERT_TRUE(Start());
    WithPage([&](CAddInsPropertyPage& page) {
        // The only row is selected from the start and its "Unregister" throws. The user is told,
        // but the row, the settings entry and the manager's add-in must still go, or a broken
        // add-in could not be removed.
        ClickTool(page, CAddInsPropertyPage::kDelete);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Failed to unload Add-In"}));
        EXPECT_TRUE(Rows(page).empty());
        // With no row left there is nothing to load or unload, so the box must not take clicks.
        EXPECT_EQ(page.GetDlgItem(CAddInsPropertyPage::kLoaded)->IsWindowEnabled(), FALSE);
    });
    EXPECT_EQ(ReadEntry("Stubborn", "ProgID"), "absent");
    EXPECT_TRUE(Manager().GetAddIns().empty());
}

// Delete needs a selected add-in, Up and Down another row to go to: on an
// empty list none of them can be pressed, and New stays.
TEST_F(AddInPageTest, DeleteUpAndDownCanBePressedOnlyWhenTheyAct)
{
    // Neither add-in is loaded, so deleting them involves no unloading and the empty message list
    // at the end is a fair check.
    WriteEntry("Good", "Test.Good.1", "No", "Two commands");
    WriteEntry("Refuse", "Test.RefuseRegister.1", "No");
    ASSERT_TRUE(Start());
    using Tools = std::vector<BOOL>;
    // The answers are in the order New, Delete, Up, Down, which the expected lists below follow.
    auto enabled = [](CAddInsPropertyPage& page) {
        CToolBarCtrl& bar = page.GetToolBar();
        return Tools{bar.IsButtonEnabled(CAddInsPropertyPage::kNew), bar.IsButtonEnabled(CAddInsPropertyPage::kDelete),
                     bar.IsButtonEnabled(CAddInsPropertyPage::kUp), bar.IsButtonEnabled(CAddInsPropertyPage::kDown)};
    };
    WithPage([&](CAddInsPropertyPage& page) {
        EXPECT_EQ(enabled(page), (Tools{TRUE, TRUE, TRUE, TRUE})) << "two rows, the first selected";
        ClickTool(page, CAddInsPropertyPage::kDelete);
        ASSERT_EQ(Rows(page).size(), 1u);
        SelectRow(page, 0);
        EXPECT_EQ(enabled(page), (Tools{TRUE, TRUE, FALSE, FALSE})) << "one row, selected: nowhere to move";
        ClickTool(page, CAddInsPropertyPage::kDelete);
        EXPECT_TRUE(Rows(page).empty());
        EXPECT_EQ(enabled(page), (Tools{TRUE, FALSE, FALSE, FALSE})) << "an empty list";
        // Clicks on the disabled buttons must have no effect on the empty list, not even a
        // message.
        ClickTool(page, CAddInsPropertyPage::kDelete);
        ClickTool(page, CAddInsPropertyPage::kUp);
        EXPECT_TRUE(Rows(page).empty());
    });
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(ReadEntry("Stubborn", "ProgID"), "absent");
    EXPECT_TRUE(Manager().GetAddIns().empty());
}

} // namespace

namespace
{

// What a user does with an add-in, from start to exit, all through the windows.
TEST_F(AddInPageTest, AnAddInAddsAClassThatUndoRemoves)
{
    WriteEntry("Modeller", "Test.Modeller.1", "Yes");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Manager().GetAddIns()[0]->GetState(), IQuilmaAddIn::stateLoaded);
    const QLMKERNELID module = Kernel().AddTopModule(0);
    CGraficDoc* classes = app->OpenClassDiagramOf(module);
    ASSERT_NE(classes, nullptr);
    FrameOf(classes)->MDIActivate();
    AfxPumpMessages();
    // Counted after the diagram is open, so the comparison does not depend on what it already
    // shows.
    const std::size_t before = classes->GetObjectArray().size();
    SetLog("");
    ASSERT_TRUE(Pick("Add Customer"));
    EXPECT_EQ(Log(), "Model;added;");
    ASSERT_EQ(classes->GetObjectArray().size(), before + 1);
    // The new object is the last in the diagram. It leads by its entity id to the model, so this
    // checks that a class was made there too and not just a picture of one.
    QLMProjectEntity* added = Kernel().GetEntity(classes->GetObjectArray().back()->GetEntityId());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(std::string(added->GetName()), "Customer");
    // Exactly one step: making the module and opening its diagram added none, and the add-in's
    // whole change is undone by one Ctrl+Z.
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), 1);
    EXPECT_EQ(std::string(app->GetCommandManager().GetUndoText()), "Undo Add simple class Customer");

    POSITION pos = classes->GetFirstViewPosition();
    // The key goes to the view's widget, so the undo passes through the window's keyboard handling
    // and not straight to the command manager.
    QWidget* target = classes->GetNextView(pos)->GetWidget();
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(classes->GetObjectArray().size(), before);

    WithPage([&](CAddInsPropertyPage& page) {
        ClickBox(page, CAddInsPropertyPage::kLoaded);
        EXPECT_EQ(Rows(page)[0], "Modeller|Yes|Not loaded|1*");
    });
    QMenu* addIns = AddInsMenu();
    ASSERT_NE(addIns, nullptr);
    ASSERT_EQ(addIns->actions().size(), 1);
    EXPECT_EQ(addIns->actions().at(0)->text(), "Empty list");

    // The entry is deleted while the program still runs. What is read after the exit can then only
    // have been written by the exit itself.
    RegDeleteTree(HKEY_CURRENT_USER, kAddInsKey);
    app->ExitInstance();
    EXPECT_EQ(ReadEntry("Modeller", "ProgID"), "Test.Modeller.1");
    EXPECT_EQ(ReadEntry("Modeller", "Startup"), "Yes");
}

} // namespace

namespace
{

// An add-in reads the model through the application's objects and links two
// classes the user drew; Ctrl+Z takes the links back one at a time.
TEST_F(AddInPageTest, AnAddInWalksTheModelAndLinksTwoClasses)
{
    WriteEntry("Walker", "Test.Walker.1", "Yes");
    ASSERT_TRUE(Start());
    const QLMKERNELID module = Kernel().AddTopModule(0);
    // A fixed name lets the test find this module's part in the log of the walk.
    ASSERT_TRUE(Kernel().GetEntity(module)->Rename("Shop"));
    CGraficDoc* classes = app->OpenClassDiagramOf(module);
    ASSERT_NE(classes, nullptr);
    FrameOf(classes)->MDIActivate();
    AfxPumpMessages();
    POSITION pos = classes->GetFirstViewPosition();
    CView* view = classes->GetNextView(pos);
    auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
    // A scroll area receives the mouse on its viewport, so the events have to be sent there; keys
    // go to the view's own widget further down.
    QWidget* surface = area != nullptr ? area->viewport() : view->GetWidget();
    for (QPoint at : {QPoint(80, 80), QPoint(320, 80)})
    {
        // The tool is picked again for each class, so the test does not rely on it staying active
        // after the first.
        AppTest::ClickTool(ID_TOOL_CLASS);
        // In a Qt mouse event the last value is the set of buttons still held: the left one on a
        // press, none on the release that lets it go.
        for (auto [type, button, buttons] : {std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton},
                                             std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton}})
        {
            QMouseEvent event(type, QPointF(at), surface->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(surface, &event);
        }
        AfxPumpMessages();
    }
    // The program names the drawn classes itself. The names are read back here to build the text
    // expected in the log.
    std::vector<std::string> names;
    for (CObiectGrafic* object : classes->GetObjectArray())
        names.push_back(std::string(Kernel().GetName(object->GetEntityId())));
    ASSERT_EQ(names.size(), 2u);
    const std::size_t drawn = classes->GetObjectArray().size();
    const int steps = app->GetCommandManager().GetUndoCount();

    SetLog("");
    ASSERT_TRUE(Pick("Link the classes"));
    // The walk reaches the libraries' modules too; a destructor is named "~".
    const std::string log = Log();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // log begins with the text.
    EXPECT_EQ(log.rfind("Walk;UMLPredefinedTypes:Undefined(1)~~,Integer(1)~~,", 0), 0u) << log;
    EXPECT_NE(log.find(";Shop:" + names[0] + "(1)~~," + names[1] + "(1)~~;linked;"), std::string::npos) << log;
    // The association with its name label, then the inheritance.
    ASSERT_EQ(classes->GetObjectArray().size(), drawn + 3);
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), steps + 2);
    EXPECT_EQ(std::string(app->GetCommandManager().GetUndoText()), "Undo Add inheritancebase");
    CObiectGrafic* association = classes->GetObjectArray()[drawn];
    EXPECT_EQ(std::string(Kernel().GetName(association->GetEntityId())), "orders");
    auto* label = dynamic_cast<CRelText*>(classes->GetObjectArray()[drawn + 1]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLine(), association);
    EXPECT_EQ(std::string(Kernel().GetName(classes->GetObjectArray()[drawn + 2]->GetEntityId())), "base");

    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    // The first undo takes one object, the inheritance. The second takes two, the association and
    // its label, which brings the count back to "drawn".
    EXPECT_EQ(classes->GetObjectArray().size(), drawn + 2);
    EXPECT_EQ(std::string(app->GetCommandManager().GetUndoText()), "Undo Add association orders");
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(classes->GetObjectArray().size(), drawn);
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), steps);
}

} // namespace

namespace
{

// A user's first add-in, all through the windows: Tools > Options > Add-Ins
// loads it, its commands join the Tools menu and run, unloading or removing
// it takes them away; a library that is no add-in is refused by name.
TEST_F(AddInPageTest, AnAddInLoadedOnThePageServesTheToolsMenuUntilUnloaded)
{
    WriteEntry("Good", "Test.Good.1", "No", "Two commands");
    ASSERT_TRUE(Start());
    const QLMKERNELID module = Kernel().AddTopModule(0);
    CGraficDoc* classes = app->OpenClassDiagramOf(module);
    ASSERT_NE(classes, nullptr);
    FrameOf(classes)->MDIActivate();
    AfxPumpMessages();
    // The add-in is listed but not marked for start-up, so the popup is there before it has
    // commands, with only its placeholder.
    QMenu* addIns = AddInsMenu();
    ASSERT_NE(addIns, nullptr);
    ASSERT_EQ(addIns->actions().size(), 1);
    EXPECT_EQ(addIns->actions().at(0)->text(), "Empty list");

    WithPage([&](CAddInsPropertyPage& page) {
        // The status boxes show their texts whole, also greyed while no row is chosen.
        for (auto [id, text] : {std::pair{CAddInsPropertyPage::kLoaded, "Loaded"},
                                std::pair{CAddInsPropertyPage::kStartup, "Load at Startup"}})
        {
            auto* box = qobject_cast<QAbstractButton*>(page.GetDlgItem(int(id))->GetWidget());
            ASSERT_NE(box, nullptr) << text;
            EXPECT_TRUE(box->isVisibleTo(page.GetWidget())) << text;
            EXPECT_EQ(box->text().remove('&').toStdString(), text);
            // A box narrower than its size hint would cut its text off.
            EXPECT_GE(box->width(), box->sizeHint().width()) << text;
        }
        // Both checks return lists of what they found, so a failure prints the controls concerned.
        EXPECT_THAT(dialogcheck::Overlaps(page), ::testing::IsEmpty());
        EXPECT_THAT(dialogcheck::TextsLostWhenGreyed(page), ::testing::IsEmpty());
        ClickBox(page, CAddInsPropertyPage::kLoaded);
        EXPECT_EQ(Rows(page), (std::vector<std::string>{"Good||Loaded|0*"}));
    });
    SetLog("");
    EXPECT_TRUE(Pick("Second command"));
    EXPECT_EQ(Log(), "Second;");

    WithPage([&](CAddInsPropertyPage& page) {
        // The box works as a switch: the same click that loaded the add-in now unloads it.
        ClickBox(page, CAddInsPropertyPage::kLoaded);
        EXPECT_EQ(Rows(page), (std::vector<std::string>{"Good||Not loaded|1*"}));
    });
    EXPECT_FALSE(Pick("Second command"));
    EXPECT_EQ(AddInsMenu()->actions().at(0)->text(), "Empty list");

    WithPage([&](CAddInsPropertyPage& page) {
        // Loaded once more so that Delete has to unload a running add-in. The message list at the
        // end has no entry for this, so it must work without a word to the user.
        ClickBox(page, CAddInsPropertyPage::kLoaded);
        ClickTool(page, CAddInsPropertyPage::kDelete);
        EXPECT_TRUE(Rows(page).empty());
        // A library without add-ins, and one that is no add-in server at all.
        chosenPaths = {OSTREL_MODULE, NOENTRY_ADDIN_MODULE};
        ClickTool(page, CAddInsPropertyPage::kNew);
        ClickTool(page, CAddInsPropertyPage::kNew);
        EXPECT_TRUE(Rows(page).empty());
    });
    EXPECT_FALSE(Pick("First command"));
    // Compares all messages of the test: the two refusals, in the order of the paths, and nothing
    // from loading, unloading or deleting.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"The path specified did not contain any valid Add-Ins",
                                                    std::string(NOENTRY_ADDIN_MODULE) +
                                                        " is not an Add-In server."}));
    EXPECT_EQ(ReadEntry("Good", "ProgID"), "absent");
}

} // namespace
