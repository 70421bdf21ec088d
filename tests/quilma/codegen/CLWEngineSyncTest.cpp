// The class-wizard engine on the hand-written project: the reload of the
// ClassWizard file into framework classes (new, kept, marked deleted, an
// empty or unreadable file), the control variables' member, data exchange
// and start value lines that the code update writes, a second update that
// changes nothing, and the resource script's name beside the ClassWizard
// file's.

#include "tests/quilma/codegen/FrameworkClassesByName.h"
#include "tests/quilma/kernel/FacadeTestSupport.h"

#include "ClwTestSupport.h"
#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWConfigEngine.h"
#include "quilma/codegen/CLWDialogControls.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/codegen/QLMAppFrameworkMsgHandler.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMType.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include "tests/TestPaths.h"

namespace
{

// One dialog object whose controls are given by the test.
class OneDialog : public ICLWDialogAccess
{
public:
    // The engine reaches dialogs through one global access pointer. The constructor installs this
    // object there and the destructor clears it, so two of these must not live at once.
    OneDialog() { SetCLWDialogAccess(this); }
    ~OneDialog() override { SetCLWDialogAccess(nullptr); }
    // Answers for the one known dialog and gives any other an empty list, which is how a row
    // without a control is set up.
    std::vector<CLWDialogControl> GetControls(QLMProjectEntity* d) override
    {
        return d == dialog ? controls : std::vector<CLWDialogControl>{};
    }
    void RemoveControlHandler(QLMProjectEntity*, QLMMethod*) override {}
    QLMMethod* AddControlHandler(QLMProjectEntity*, const CString&) override { return nullptr; }
    // Matches by resource text and ignores the number. IDD_ABOUTBOX therefore finds nothing, which
    // is why reloads report that CAboutDlg lost its dialog.
    QLMProjectEntity* FindDialogObject(DWORD, const CString& resourceText) override
    {
        return resourceText == "IDD_MY_DIALOG" ? dialog : nullptr;
    }
    // Set by the fixture once the model exists; this class does not delete it.
    QLMProjectEntity* dialog = nullptr;
    std::vector<CLWDialogControl> controls;
};

// Runs every test on a private copy of a small project with three framework classes. The parameter
// names both the test data folder and the line ends of its files.
class EngineSyncTest : public ModelTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        BuildShop();
        kernel->SetCommands(&commands);
        kernel->SetApplication(&output);
        // Tests rewrite and delete project files, so they work on a copy. Without options, copy
        // takes the files of the folder but does not descend into its subfolders.
        std::filesystem::copy(QlmTestDataDir() + "/VcProjects/" + GetParam() + "/MyApp",
                              root / "MyApp");
        folder = CString((root / "MyApp").c_str());
        CLWManager* engine = CLWManager::GetInstance();
        // The handler records are set by hand, so these tests do not depend on a message database
        // on disk.
        engine->SetMessageRecords({{"window", "WM_PAINT", "Paint", "void OnPaint()"},
                                   {"PUSHBUTTON", "BN_CLICKED", "afx_msg", ""},
                                   {"SysListView32", "NM_CLICK", "notify", ""}});
        engine->SetClwPath(folder);
        engine->SetClwFileName("MyApp.clw");
        auto* dialog = new QLMObject("My Dialog", "", Get<QLMModule>(shopId));
        Project()->RegisterEntity(dialog);
        // Set before the classes are created, so that a lookup of IDD_MY_DIALOG already finds the
        // object during that step.
        dialogs.dialog = dialog;
        CLWAnaliser clw(folder, "MyApp.clw", DWORD(shopId));
        ASSERT_EQ(clw.Analyse(), 0);
        // The three are CAboutDlg, CMyApp and CMyDlg. A fatal failure here in SetUp keeps the test
        // body from running.
        ASSERT_EQ(engine->CreateFrameworkClasses(clw, shopId).size(), 3u);
        // Drops what the first read logged, so each test sees only the lines it causes itself.
        output.lines.clear();
    }
    void TearDown() override
    {
        kernel->SetCommands(nullptr);
        // The manager is a singleton that holds the path, file name and records of this test;
        // destroying it gives the next test a fresh one. The dialog access is still installed
        // here, as members are destroyed after TearDown.
        CLWManager::DestroyInstance();
        ModelTest::TearDown();
    }
    // Keeps the output lines that begin with "3 " and strips that prefix and the four characters
    // at the end: "3 New class found: CNewView 2 2" becomes "New class found: CNewView". The
    // ending is cut by length and not compared.
    std::vector<std::string> Logged()
    {
        std::vector<std::string> texts;
        for (const std::string& line : output.lines)
            if (line.starts_with("3 "))
                texts.push_back(line.substr(2, line.size() - 2 - std::string(" 2 2").size()));
        return texts;
    }
    // The lines between the zone's markers of a file of the project.
    std::string Zone(const char* file, const std::string& begin, const std::string& end)
    {
        const std::string bytes = root.Read(std::string("MyApp/") + file);
        const std::size_t from = bytes.find(begin);
        // The search starts at the begin marker, so an end marker of an earlier zone is not taken.
        // If the begin marker is missing, this search fails as well.
        const std::size_t to = bytes.find(end, from);
        if (from == std::string::npos || to == std::string::npos)
            return "<no zone>";
        // The zone starts after the line break of the begin line and stops after the last break
        // before the end marker, which leaves out that marker's indentation. An empty zone gives
        // an empty string, distinct from "<no zone>".
        const std::size_t first = bytes.find('\n', from) + 1;
        const std::size_t last = bytes.rfind('\n', to) + 1;
        std::string zone = bytes.substr(first, last - first);
        // Carriage returns are dropped so that one expected text serves both the crlf and the lf
        // project.
        std::erase(zone, '\r');
        return zone;
    }

    // Takes the place of the kernel's commands: a deletion asked for through them shows up as text
    // in its calls.
    RecordingCommands commands;
    OutputApplication output;
    OneDialog dialogs;
    ProjectFolder root;
    // Collects the message boxes for the whole life of the fixture, including those of SetUp, so
    // tests clear it before the step they check.
    RecordingMessages messages;
    CString folder;
};

// One row of the reload test: how the file is altered, then the complete state, log and boxes
// expected after the reload.
struct ClwEdit
{
    const char* what;
    // The ClassWizard file's text made from the original.
    std::string (*edit)(std::string);
    // Both name lists are compared with their order, and the rows write them alphabetically.
    std::vector<std::string> kept;    // mode 0 after the reload
    std::vector<std::string> deleted; // mode 2 after the reload
    std::vector<std::string> log;
    std::vector<std::string> boxes;
};

// Removes the text from the first mark up to, but not including, the second: cutting "abcd" from
// "b" to "d" gives "ad". If either mark is missing the text comes back unchanged, so a misspelt
// mark shows only as a failed expectation.
std::string Cut(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    const std::size_t end = text.find(to, at + 1);
    if (at == std::string::npos || end == std::string::npos)
        return text;
    return text.erase(at, end - at);
}

TEST_P(EngineSyncTest, AReloadFollowsTheClassWizardFile)
{
    // Expected wherever a reload succeeds with CAboutDlg still in the file, even if nothing was
    // edited.
    const std::string lostAbout =
        "The dialog IDD_ABOUTBOX of class CAboutDlg is not in MyApp.rc (MyApp.clw binds them): CAboutDlg has no "
        "dialog now.";
    // The box for a file that cannot be used. It sends the user to the output window, so its rows
    // expect the cause in the log as well.
    const std::string failedReload =
        "Reload VC++ project failed: MyApp.clw could not be used, so no class was changed. The output window says why.";
    const std::vector<ClwEdit> rows = {
        // The stand-in dialogs hold IDD_MY_DIALOG alone.
        {"unchanged", [](std::string s) { return s; }, {"CAboutDlg", "CMyApp", "CMyDlg"}, {}, {lostAbout}, {}},
        {"a class gone",
         [](std::string s) {
             // Removes the class section, its entry in the class list and the count line, so
             // nothing in the file mentions the class as listed any more. That separates a class
             // really removed from a file cut short, where the list entry remains.
             return Cut(Cut(Cut(s, "[CLS:CAboutDlg]", "[DLG:"), "Class3=CAboutDlg", "ResourceCount"), "ClassCount=", "Class1");
         },
         {"CMyApp", "CMyDlg"},
         {"CAboutDlg__DELETED"},
         {"Class not found: CAboutDlg. Deleted!",
          "CAboutDlg is no longer in MyApp.clw; its model class is kept as CAboutDlg__DELETED."},
         {}},
        // Still listed, the class lost its section: the file was cut short.
        {"a listed class without its section", [](std::string s) { return Cut(s, "[CLS:CAboutDlg]", "[DLG:"); },
         {"CAboutDlg", "CMyApp", "CMyDlg"},
         {},
         {"MyApp.clw, line 50: expected the section [CLS:CAboutDlg] that line 13 lists; the file ends without it. No "
          "class was changed or marked deleted."},
         {failedReload}},
        // A file that is there and holds nothing the ClassWizard writes.
        {"an empty file", [](std::string) { return std::string(); }, {"CAboutDlg", "CMyApp", "CMyDlg"}, {},
         {"Wrong sintax or old version of CLW file.",
          folder.str() + "/MyApp.clw: it holds no section. No class was changed."},
         {failedReload}},
        {"a key without its value", [](std::string s) { return s + "\n[CLS:CBroken]\nHeaderFile\n"; },
         {"CAboutDlg", "CMyApp", "CMyDlg"}, {},
         {"Wrong sintax or old version of CLW file.",
          folder.str() + "/MyApp.clw, line 60: expected \"key=value\" in section [CLS:CBroken]. No class was changed."},
         {failedReload}},
        {"no class at all", [](std::string s) { return Cut(s, "[CLS:CMyApp]", "[DLG:"); },
         {"CAboutDlg", "CMyApp", "CMyDlg"}, {}, {"The attached VC++ Project seems to be empty.",
          "MyApp.clw lists no class; no class was changed or marked deleted."},
         {"Changes were found in the attached VC project. Check log for news!"}},
        {"a new class",
         [](std::string s) {
             // Only the section is appended; neither the class list nor the count names CNewView.
             // The class must be found all the same.
             return s + "\n[CLS:CNewView]\nType=0\nHeaderFile=MyApp.h\nImplementationFile=MyApp.cpp\n"
                        "BaseClass=CView\n";
         },
         {"CAboutDlg", "CMyApp", "CMyDlg", "CNewView"}, {}, {lostAbout, "New class found: CNewView"}, {}},
    };
    // Read once before the loop, because every row overwrites the file and must be edited from the
    // untouched text.
    const std::string original = root.Read("MyApp/MyApp.clw");
    for (const ClwEdit& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Each row starts from the three classes of the original file.
        root.Write("MyApp/MyApp.clw", row.edit(original));
        // Log and boxes are emptied after the file is written and before the reload, so the exact
        // comparisons below see this row alone.
        output.lines.clear();
        messages.messages.clear();
        CLWManager::GetInstance()->SynchronizeModel(folder, "MyApp.clw");
        std::vector<std::string> kept, deleted;
        for (const auto& [name, cls] : FrameworkClassesByName(0))
            kept.push_back(name);
        for (const auto& [name, cls] : FrameworkClassesByName(2))
            deleted.push_back(name);
        EXPECT_EQ(kept, row.kept);
        EXPECT_EQ(deleted, row.deleted);
        // A class made from the file starts with a chart named like it.
        for (const auto& [name, cls] : FrameworkClassesByName(0))
        {
            // Fatal, since the next line uses the pointer; a class without a top state ends the
            // whole test, not just this row.
            ASSERT_NE(cls->GetTopState(), nullptr) << name;
            EXPECT_EQ(cls->GetTopState()->GetName(), CString(name.c_str())) << name;
        }
        // The full log is compared in order, so an extra line fails the row just as a missing one
        // does.
        EXPECT_EQ(Logged(), row.log);
        EXPECT_EQ(messages.messages, row.boxes);
        // Put the model back as the original file has it.
        for (const auto& [name, cls] : FrameworkClassesByName(2))
            cls->SetName(CString(name.substr(0, name.size() - 9).c_str()));
        // The name suffix is what moves a class between the two modes. The loop above cuts its
        // nine characters, turning CAboutDlg__DELETED into CAboutDlg, and here a class that was
        // added gets the suffix instead.
        if (QLMAppFrameworkClass* added = FrameworkClassesByName(0)["CNewView"])
            added->SetName("CNewView__DELETED");
    }
}

TEST_P(EngineSyncTest, AnUnreadableClassWizardFileChangesNoClass)
{
    output.lines.clear();
    CLWManager::GetInstance()->SynchronizeModel(folder, "Missing.clw");
    // A missing file is no file of wrong syntax: it is named by its path.
    EXPECT_EQ(Logged(), (std::vector<std::string>{folder.str() + "/Missing.clw is missing; no class was changed."}));
    // The three classes stay in mode 0: a file that is not there must not be taken for a project
    // from which all classes were removed.
    EXPECT_EQ(FrameworkClassesByName(0).size(), 3u);
    EXPECT_TRUE(FrameworkClassesByName(2).empty());
}

TEST_P(EngineSyncTest, AKeptClassDropsItsReservedAttributesThroughCommandsAndReadsThemBack)
{
    QLMAppFrameworkClass* dialog = FrameworkClassesByName(0)["CMyDlg"];
    ASSERT_NE(dialog, nullptr);
    CLWManager::GetInstance()->SynchronizeModel(folder, "MyApp.clw");
    // Works on a sorted copy, so the test fixes which attributes are deleted but not in which
    // order.
    std::vector<std::string> deletions = commands.calls;
    std::sort(deletions.begin(), deletions.end());
    // Both reserved attributes must go through the command interface; removing them directly from
    // the class would leave this list empty.
    EXPECT_EQ(deletions, (std::vector<std::string>{"attribute m_list", "attribute m_strName"}));
    // One handler and not two: the reload must not add WM_PAINT again beside an entry the class
    // already has.
    EXPECT_EQ(dialog->GetMsgHandlerCount(), 1) << "WM_PAINT read again";
}

// A zone that lost its end line is read as the update reads it: not at
// all. The class keeps what it had, the log names the file and the class,
// and no attribute is deleted or made; the attach of such a class reads no
// member from it either.
TEST_P(EngineSyncTest, AClassWhoseZoneLostItsEndLineIsNotReadAgain)
{
    QLMAppFrameworkClass* dialog = FrameworkClassesByName(0)["CMyDlg"];
    ASSERT_NE(dialog, nullptr);
    // Gives each attribute as "name : type" in sorted order, so a changed type shows up as well as
    // a lost or added member.
    auto attributes = [](QLMAppFrameworkClass* cls) {
        std::vector<std::string> names;
        for (int i = 0; i < int(cls->GetAttributes().GetSize()); ++i)
            names.push_back(cls->GetAttributes()[i]->GetName().str() + " : " +
                            cls->GetAttributes()[i]->GetType()->GetName().str());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = attributes(dialog);
    // Guards the later comparison, which would prove nothing if the class had no attributes to
    // lose.
    ASSERT_EQ(before.size(), 2u);
    const int handlers = dialog->GetMsgHandlerCount();
    std::string header = root.Read("MyApp/MyDlg.h");
    // The line break belongs to the searched text: it removes the whole line and keeps longer
    // markers that start the same from matching. The parameter is turned into a string because
    // comparing two char pointers would compare addresses.
    const std::string end = std::string("\t//}}AFX_DATA") + (std::string(GetParam()) == "crlf" ? "\r\n" : "\n");
    // If the end line is not found, erase throws on the invalid position, so the test cannot go on
    // with an intact header.
    header.erase(header.find(end), end.size());
    root.Write("MyApp/MyDlg.h", header);
    messages.messages.clear();

    CLWManager::GetInstance()->SynchronizeModel(folder, "MyApp.clw");
    // Nothing may be deleted before the zone is known to be readable, otherwise the class would
    // lose its members and have nothing to replace them.
    EXPECT_TRUE(commands.calls.empty()) << testing::PrintToString(commands.calls);
    EXPECT_EQ(attributes(dialog), before);
    EXPECT_EQ(dialog->GetMsgHandlerCount(), handlers);
    EXPECT_TRUE(messages.messages.empty()) << testing::PrintToString(messages.messages);
    // Both lines are looked for anywhere in the log, which may hold others, such as the one about
    // the lost dialog.
    const std::vector<std::string> logged = Logged();
    const std::vector<std::string> told = {
        "MyDlg.h: the zone //{{AFX_DATA(CMyDlg) has no end line //}}AFX_DATA after it. Update code from model "
        "leaves CMyDlg's files alone until it is mended.",
        "CMyDlg's handlers and control variables were not read again: they stay as they were until the zone is "
        "mended."};
    for (const std::string& line : told)
        EXPECT_NE(std::find(logged.begin(), logged.end(), line), logged.end()) << testing::PrintToString(logged);

    // Attached so, the class has no member made of the lines after the zone.
    for (auto& [name, cls] : FrameworkClassesByName(0))
        cls->SetName(CString((name + "__DELETED").c_str()));
    // With all names marked as deleted, the next reload finds no current class and has to create
    // new ones. This takes the path of a first attach with the header still damaged.
    output.lines.clear();
    CLWManager::GetInstance()->SynchronizeModel(folder, "MyApp.clw");
    // Looked up again, because the earlier pointer still refers to the class that was renamed.
    QLMAppFrameworkClass* fresh = FrameworkClassesByName(0)["CMyDlg"];
    ASSERT_NE(fresh, nullptr);
    // A new class has no earlier state to keep, so here the unread zone means no attributes and no
    // handlers, where the kept class above held on to its own.
    EXPECT_EQ(attributes(fresh), std::vector<std::string>{});
    EXPECT_EQ(fresh->GetMsgHandlerCount(), 0);
    EXPECT_TRUE(messages.messages.empty()) << testing::PrintToString(messages.messages);
    const std::vector<std::string> again = Logged();
    // The text differs from the one for a kept class: it says "not read" instead of "not read
    // again" and asks for a reload.
    EXPECT_NE(std::find(again.begin(), again.end(),
                        "CMyDlg's handlers and control variables were not read: reload the project once the zone is "
                        "mended."),
              again.end())
        << testing::PrintToString(again);
}

// One control variable and the three zones it must produce. The texts are complete zone contents,
// so an empty string means that the zone has no line at all.
struct VariableCase
{
    const char* type;
    // The control's kind as the dialog reports it; null leaves the dialog without a control IDC_X.
    const char* kind;
    // Whether m_x is bound to IDC_X. An unbound variable still gets its member and start value but
    // no exchange line.
    bool mapped;
    const char* member;
    const char* exchange;
    // The constructor's start value line, as the wizard writes it.
    const char* start;
    // The C++ type an "Undefined" variable was read with.
    const char* readAs = "";
};

TEST_P(EngineSyncTest, ControlVariablesGiveTheirMemberAndExchangeLines)
{
    // The order of the rows matters, as the files carry over from one to the next. The list box
    // row leaves "m_x = -1", which the first Integer slider keeps; the CSliderCtrl row then
    // empties the zone, so the second Integer slider starts at 0.
    const VariableCase cases[] = {
        {"Integer", "EDITTEXT", true, "\tint m_x;\n", "\tDDX_Text(pDX, IDC_X, m_x);\n", "\tm_x = 0;\n"},
        {"CEdit", "EDITTEXT", true, "\tCEdit m_x;\n", "\tDDX_Control(pDX, IDC_X, m_x);\n", ""},
        {"Boolean", "CHECK", true, "\tBOOL m_x;\n", "\tDDX_Check(pDX, IDC_X, m_x);\n", "\tm_x = FALSE;\n"},
        {"CButton", "CHECK", true, "\tCButton m_x;\n", "\tDDX_Control(pDX, IDC_X, m_x);\n", ""},
        {"Real", "LTEXT", true, "\tdouble m_x;\n", "\tDDX_Text(pDX, IDC_X, m_x);\n", "\tm_x = 0.0;\n"},
        {"CStatic", "RTEXT", true, "\tCStatic m_x;\n", "\tDDX_Control(pDX, IDC_X, m_x);\n", ""},
        // DDX_Control binds control classes only: a value is exchanged as its control offers.
        {"Integer", "PUSHBUTTON", true, "\tint m_x;\n", "\tDDX_Text(pDX, IDC_X, m_x);\n", "\tm_x = 0;\n"},
        {"CButton", "RADIO", true, "\tCButton m_x;\n", "\tDDX_Control(pDX, IDC_X, m_x);\n", ""},
        {"Integer", "RADIO", true, "\tint m_x;\n", "\tDDX_Radio(pDX, IDC_X, m_x);\n", "\tm_x = -1;\n"},
        {"Integer", "COMBOBOX", true, "\tint m_x;\n", "\tDDX_CBIndex(pDX, IDC_X, m_x);\n", "\tm_x = -1;\n"},
        {"String", "COMBOBOX", true, "\tCString m_x;\n", "\tDDX_CBString(pDX, IDC_X, m_x);\n", "\tm_x = _T(\"\");\n"},
        {"Integer", "ListBox", true, "\tint m_x;\n", "\tDDX_LBIndex(pDX, IDC_X, m_x);\n", "\tm_x = -1;\n"},
        // A slider's value is its position; a start value already there stays.
        {"Integer", "msctls_trackbar32", true, "\tint m_x;\n", "\tDDX_Slider(pDX, IDC_X, m_x);\n", "\tm_x = -1;\n"},
        {"CSliderCtrl", "msctls_trackbar32", true, "\tCSliderCtrl m_x;\n", "\tDDX_Control(pDX, IDC_X, m_x);\n", ""},
        {"Integer", "msctls_trackbar32", true, "\tint m_x;\n", "\tDDX_Slider(pDX, IDC_X, m_x);\n", "\tm_x = 0;\n"},
        {"String", "LISTBOX", true, "\tCString m_x;\n", "\tDDX_LBString(pDX, IDC_X, m_x);\n", "\tm_x = _T(\"\");\n"},
        {"String", "EDITTEXT", true, "\tCString m_x;\n", "\tDDX_Text(pDX, IDC_X, m_x);\n", "\tm_x = _T(\"\");\n"},
        {"Boolean", "CHECK", true, "\tBOOL m_x;\n", "\tDDX_Check(pDX, IDC_X, m_x);\n", "\tm_x = FALSE;\n"},
        {"Integer", "EDITTEXT", false, "\tint m_x;\n", "", "\tm_x = 0;\n"},
        {"Integer", nullptr, true, "\tint m_x;\n", "", "\tm_x = 0;\n"},
        // "Undefined" is never written: the type read, else the control's class.
        {"Undefined", "msctls_progress32", true, "\tCProgressCtrl m_x;\n", "\tDDX_Control(pDX, IDC_X, m_x);\n", "",
         "CProgressCtrl"},
        {"Undefined", "PUSHBUTTON", true, "\tCButton m_x;\n", "\tDDX_Control(pDX, IDC_X, m_x);\n", ""},
        {"Undefined", "EDITTEXT", true, "\tCEdit m_x;\n", "\tDDX_Control(pDX, IDC_X, m_x);\n", ""},
        {"Undefined", nullptr, true, "\tCWnd m_x;\n", "", ""},
    };
    QLMAppFrameworkClass* cls = FrameworkClassesByName(0)["CMyDlg"];
    ASSERT_NE(cls, nullptr);
    // Only the one variable of each case.
    while (cls->GetAttributes().GetSize() > 0)
        cls->RemoveAttribute(cls->GetAttributes()[0]);
    // The bindings are kept apart from the attributes, so the loop above does not stand in for
    // clearing them.
    cls->GetControlVariables().RemoveAll();
    // OneDialog reports controls for this object alone, so the class must be tied to it for IDC_X
    // to be found.
    cls->SetDialogObject(dialogs.dialog);
    // Provides a class for every type name in the table except "Undefined". CProgressCtrl is left
    // out, as it occurs only as the text a variable was read with.
    for (const char* type : {"CEdit", "CButton", "CStatic", "CSliderCtrl", "Integer", "Boolean", "Real", "String"})
        kernel->AddClass(shopId, 0, type);
    for (const VariableCase& row : cases)
    {
        SCOPED_TRACE(std::string(row.type) + " " + (row.kind != nullptr ? row.kind : "(no control)"));
        // Without this the null kinds would still see the control of the row before.
        dialogs.controls.clear();
        if (row.kind != nullptr)
            dialogs.controls.push_back({dialogs.dialog, "IDC_X", row.kind, {}});
        const QLMKERNELID id = kernel->AddAttributeTyped("m_x", row.type, cls->GetId());
        auto* attribute = Get<QLMAttribute>(id);
        ASSERT_NE(attribute, nullptr);
        // This description marks the attribute as a reserved control variable, the kind that
        // belongs in the wizard's zones.
        attribute->SetDescription(QLMAppFrameworkClass::kGuiReserved);
        // Empty in all rows but one. There CProgressCtrl is taken from the text read; the other
        // "Undefined" rows fall back on the control, giving CButton for a push button, or on CWnd
        // when there is none.
        attribute->SetFutureType(row.readAs);
        if (row.mapped)
            cls->GetControlVariables().SetAt("m_x", "IDC_X");
        CLWManager::GetInstance()->UpdateCodeFromModel();
        // The enum line with the dialog's identifier has to stay in front of the member, whatever
        // the variable is.
        EXPECT_EQ(Zone("MyDlg.h", "//{{AFX_DATA(CMyDlg)", "//}}AFX_DATA"),
                  "\tenum { IDD = IDD_MY_DIALOG };\n" + std::string(row.member));
        EXPECT_EQ(Zone("MyDlg.cpp", "//{{AFX_DATA_MAP(CMyDlg)", "//}}AFX_DATA_MAP"), row.exchange);
        EXPECT_EQ(Zone("MyDlg.cpp", "//{{AFX_DATA_INIT(CMyDlg)", "//}}AFX_DATA_INIT"), row.start);
        // The next row adds another m_x, so attribute and binding are both taken away. The zones
        // in the files are left for the next update to rewrite.
        cls->RemoveAttribute(attribute);
        cls->GetControlVariables().RemoveAll();
    }
}

TEST_P(EngineSyncTest, ASecondUpdateChangesNothingAndOneBoxTellsTheSuccess)
{
    messages.messages.clear();
    CLWManager::GetInstance()->UpdateCodeFromModel();
    // Compared as a whole list, letter for letter: one box for the entire update, not one for each
    // class or file.
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Update succesfully completed."});
    std::map<std::string, std::string> first;
    // Taken after the first update, which may itself bring the files into the writer's form; only
    // the second has to leave them alone.
    for (const char* file : {"MyApp.h", "MyApp.cpp", "MyDlg.h", "MyDlg.cpp"})
        first[file] = root.Read(std::string("MyApp/") + file);
    CLWManager::GetInstance()->UpdateCodeFromModel();
    // Raw bytes are compared, carriage returns included, so a change of line ends would fail too.
    for (const auto& [file, bytes] : first)
        EXPECT_EQ(root.Read("MyApp/" + file), bytes) << file;
}

TEST_P(EngineSyncTest, AFailingWriterIsLoggedAndNoSuccessShown)
{
    // Removed only after SetUp has built the classes from the intact project, so the failure falls
    // in the update and not in the reading.
    std::filesystem::remove(root / "MyApp/MyApp.h");
    messages.messages.clear();
    output.lines.clear();
    CLWManager::GetInstance()->UpdateCodeFromModel();
    // Counts the success text instead of expecting no boxes, because the update may show others
    // about the failure.
    EXPECT_EQ(std::count(messages.messages.begin(), messages.messages.end(), "Update succesfully completed."), 0);
    // The class is reported with the file that is missing, and its other
    // file is not written either.
    const std::vector<std::string> logged = Logged();
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Header or implementation file are missing."), logged.end());
    EXPECT_NE(std::find(logged.begin(), logged.end(), "   " + folder.str() + "/MyApp.h is missing"), logged.end())
        << testing::PrintToString(logged);
}

// Each parameterised test runs once for each value, on the folder of that name.
INSTANTIATE_TEST_SUITE_P(LineEnds, EngineSyncTest, ::testing::Values("crlf", "lf"));

// Everything through the last dot is kept and "rc" is added: "My.App.clw" keeps "My.App." and
// becomes "My.App.rc". Without a dot nothing is kept, so "NoDot" and the empty name both give
// plain "rc".
TEST(ResourceFileNameTest, TheScriptTakesTheClassWizardFilesNameUpToItsLastDot)
{
    const std::pair<const char*, const char*> rows[] = {
        {"MyApp.clw", "MyApp.rc"}, {"My.App.clw", "My.App.rc"}, {"NoDot", "rc"}, {"", "rc"}};
    for (const auto& [clw, rc] : rows)
        EXPECT_EQ(CLWManager::ResourceFileName(clw), CString(rc)) << clw;
}

} // namespace
