// The pages of framework classes and message handlers: the project's names
// shown Black and never edited, the member pages, "Messages hadlers" with the
// dialog controls' handlers, handler removal, and "Body" opening the text
// dialog or the implementation file in a titled text window.

#include "PageTestSupport.h"

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWConfigEngine.h"
#include "quilma/codegen/CLWDialogControls.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/codegen/QLMAppFrameworkMsgHandler.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "tests/quilma/codegen/ClwTestSupport.h"

#include "framework/ui/CDocument.h"

#include <algorithm>

using Texts = std::vector<std::string>;

namespace
{

// One control "IDC_BUTTON1" of a dialog, handling BN_CLICKED.
class OneButtonDialog : public ICLWDialogAccess
{
public:
    // Constructing the object makes it the current dialog access and destroying it clears that
    // again, so as a fixture member it is in force from before SetUp until after TearDown.
    OneButtonDialog() { SetCLWDialogAccess(this); }
    ~OneButtonDialog() override { SetCLWDialogAccess(nullptr); }
    std::vector<CLWDialogControl> GetControls(QLMProjectEntity* asked) override
    {
        // Only the entity set in `dialog` has a control; any other entity, or any request made
        // before SetUp fills the field, gets an empty list.
        return asked == dialog ? std::vector<CLWDialogControl>{control} : std::vector<CLWDialogControl>{};
    }
    void RemoveControlHandler(QLMProjectEntity*, QLMMethod* handler) override
    {
        // Takes the pointer out of the control's list and nothing more: the handler itself is
        // neither deleted nor unregistered here.
        std::erase(control.handlers, handler);
    }
    QLMMethod* AddControlHandler(QLMProjectEntity*, const CString&) override { return nullptr; }

    QLMProjectEntity* dialog = nullptr;
    CLWDialogControl control;
};

// Answers text requests without showing a window. `asked` keeps how each dialog was opened, and
// `answer` is the text handed back as if the user had entered it.
class TextDialogs : public IKernelDialogs
{
public:
    int EditLiterals(QLMEnumeratedType*) override { return 0; }
    int EditRange(QLMSubdomainType*) override { return 0; }
    int EditText(BOOL readOnly, const CString& title, CString& text) override
    {
        // Recorded before `text` is overwritten, so the entry holds what the caller passed in. A
        // read-only request titled "WM_PAINT body" with empty text becomes "WM_PAINT body
        // read-only: ".
        asked.push_back(title.str() + (readOnly ? " read-only" : "") + ": " + text.str());
        text = answer;
        return 1;
    }
    std::vector<std::string> asked;
    CString answer = "Invalidate();";
};

// Records which files are opened and which method bodies are shown. Clearing `open` makes every
// opening fail while the path is still recorded, which separates a file that cannot be opened from
// one that was never asked for.
class TextWindows : public PageKernelApplication
{
public:
    CDocument* OpenDocumentFile(const CString& path) override
    {
        opened.push_back(path.str());
        return open ? &document : nullptr;
    }
    void ShowMethodBody(CDocument*, QLMMethod* method, const CString& title, BOOL append) override
    {
        // Name and title are joined without a separator, because the title brings its own:
        // "WM_PAINT" and " - CMyDlg::OnPaint body" with `append` set give "WM_PAINT -
        // CMyDlg::OnPaint body (appended)".
        shown.push_back(method->GetName().str() + title.str() + (append ? " (appended)" : ""));
    }
    CDocument document;
    bool open = true;
    std::vector<std::string> opened;
    std::vector<std::string> shown;
};

// The fixture builds a dialog class with two kinds of handler: WM_PAINT, owned by the class, and
// BN_CLICKED, owned by a button of the dialog that the class is linked to. The tests compare how
// the property pages show, remove and open each kind.
class FrameworkPagesTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        kernel->SetApplication(&windows);
        // The earlier dialogs are kept so that TearDown can put them back; the kernel would
        // otherwise hold a pointer to a member of a destroyed fixture.
        previousDialogs = kernel->GetDialogs();
        kernel->SetDialogs(&dialogs);
        classId = kernel->AddAppFrameworkClass(shopId);
        Class()->SetName("CMyDlg");
        Class()->SetBaseClassName("CDialog");
        Class()->SetHeaderFile("MyDlg.h");
        Class()->SetImplementationFile("MyDlg.cpp");
        paintId = kernel->AddMessageHandler("WM_PAINT", classId);
        // The ownership chain is module, dialog, button, handler. The class is not part of it and
        // reaches the button's handler only through SetDialogObject and the controls reported by
        // `controls`.
        auto* dialog = new QLMObject("IDD_MY_DIALOG", "", Get<QLMModule>(shopId));
        Project()->RegisterEntity(dialog);
        auto* button = new QLMObject("IDC_BUTTON1", "", dialog);
        Project()->RegisterEntity(button);
        auto* clicked = new QLMAppFrameworkMsgHandler("BN_CLICKED", "", button);
        clickedId = Project()->RegisterEntity(clicked);
        controls.dialog = dialog;
        // The control lists the same handler object that was registered above, so removal can find
        // it by pointer.
        controls.control = {button, "IDC_BUTTON1", "PUSHBUTTON", {clicked}};
        Class()->SetDialogObject(dialog);
        // This record ties WM_PAINT to the function OnPaint, the name under which the body is
        // later looked up in MyDlg.cpp and shown in the window title.
        CLWManager::GetInstance()->SetMessageRecords({{"window", "WM_PAINT", "void OnPaint()", "\\tCDialog::OnPaint();"}});
    }
    void TearDown() override
    {
        // Restored before the fixture's own `dialogs` member is destroyed.
        kernel->SetDialogs(previousDialogs);
        CLWManager::DestroyInstance();
        PageTest::TearDown();
    }
    QLMAppFrameworkClass* Class() { return Get<QLMAppFrameworkClass>(classId); }
    QLMAppFrameworkMsgHandler* Handler(QLMKERNELID id) { return Get<QLMAppFrameworkMsgHandler>(id); }

    OneButtonDialog controls;
    TextDialogs dialogs;
    TextWindows windows;
    RecordingMessages messages;
    IKernelDialogs* previousDialogs = nullptr;
    QLMKERNELID classId = 0;
    QLMKERNELID paintId = 0;
    QLMKERNELID clickedId = 0;
};

TEST_F(FrameworkPagesTest, TheClassShowsItsProjectNamesBlackAndItsHandlersWithTheControls)
{
    Show(Class());
    EXPECT_EQ(PageNames(), (Texts{"AppFramework class properties", "Attributes", "Methods", "Messages hadlers"}));
    EXPECT_EQ(Rows(0), (Texts{"Name|Edit|Black", "Description|Edit|Enable", "Owner|Link|Enable",
                              "Stereotype|ComboBox|Enable", "|Edit|Grayed", "Inherited visibilty|BoolComboBox|Enable",
                              "|Edit|Grayed", "Base class|Edit|Black", "Header file|Edit|Black",
                              "Cpp file|Edit|Black"}))
        << Dump(0);
    EXPECT_EQ(std::string(Row(0, "Base class")->GetText().GetString()), "CDialog");
    EXPECT_EQ(std::string(Row(0, "Cpp file")->GetText().GetString()), "MyDlg.cpp");
    // The project's names take no edit.
    for (const char* label : {"Base class", "Header file", "Cpp file"})
    {
        // Tries to type "Other" into each row; the row must still show its project name, and
        // having no change callback means an edit has nothing to call.
        EXPECT_EQ(Edit(0, label, "Other"), std::string(Row(0, label)->GetText().GetString())) << label;
        EXPECT_EQ(Row(0, label)->GetChangeCallback(), nullptr) << label;
    }
    // Checks the class itself and not only the row: the attempted edit has not reached the base
    // class name.
    EXPECT_EQ(Class()->GetBaseClassName(), "CDialog");
    EXPECT_EQ(Rows(1).front(), "<New attribute>|Link|Enable");
    // The class's own handlers come first under their plain names; a control's handler follows,
    // prefixed with the control's name and a dash.
    EXPECT_EQ(Rows(3), (Texts{"WM_PAINT|Link|Enable", "IDC_BUTTON1-BN_CLICKED|Link|Enable"}));
    EXPECT_NE(Row(3, "IDC_BUTTON1-BN_CLICKED")->GetActionCallback(), nullptr);
}

TEST_F(FrameworkPagesTest, RemovingAControlsHandlerTakesItOutOfTheControlNotTheClass)
{
    Show(Class());
    // Acting on a handler's link removes that handler.
    Act(3, "IDC_BUTTON1-BN_CLICKED");
    EXPECT_TRUE(controls.control.handlers.empty());
    // The one left is WM_PAINT; the button's handler was never in the class's list, so the count
    // does not change.
    EXPECT_EQ(Class()->GetMsgHandlers().GetSize(), 1);
    EXPECT_EQ(kernel->GetEntity(clickedId), nullptr);
    // Shown again so that the page is built from the handlers that remain.
    Show(Class());
    Act(3, "WM_PAINT");
    EXPECT_EQ(Class()->GetMsgHandlers().GetSize(), 0);
    EXPECT_EQ(kernel->GetEntity(paintId), nullptr);
    // Not undoable: nothing was put on the undo list.
    EXPECT_EQ(manager->GetUndoCount(), 0);
}

// The class's deletion, undone, still holds its handlers on the redo list:
// a handler removed from the page in between must not be freed under it.
TEST_F(FrameworkPagesTest, AHandlerRemovedBetweenAnUndoneDeletionAndItsRedoIsNotUsedFreed)
{
    ASSERT_TRUE(Class()->Delete());
    ASSERT_TRUE(manager->Undo());
    Show(Class());
    // Removing the handler leaves the redo list in place, so the deletion undone above can still
    // be redone with this handler missing.
    Act(3, "WM_PAINT");
    EXPECT_EQ(Class()->GetMsgHandlers().GetSize(), 0);
    EXPECT_EQ(kernel->GetEntity(paintId), nullptr);
    // The second round repeats redo and undo on the state left by the first, so damage done by one
    // pass would surface in the next.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(manager->Redo());
        EXPECT_EQ(kernel->GetEntity(classId), nullptr);
        ASSERT_TRUE(manager->Undo());
        ASSERT_NE(Class(), nullptr);
        // The class comes back as it was left: without the removed handler.
        EXPECT_EQ(Class()->GetMsgHandlers().GetSize(), 0);
        EXPECT_EQ(kernel->GetEntity(paintId), nullptr);
    }
}

// The two handlers have different owners, the class and the button, yet the row must read "CMyDlg"
// for both.
TEST_F(FrameworkPagesTest, AHandlersOwnerRowNamesTheClassEvenForAControlsHandler)
{
    for (const QLMKERNELID id : {paintId, clickedId})
    {
        Show(Handler(id));
        EXPECT_EQ(PageNames(), (Texts{"WinMessage properties"}));
        EXPECT_EQ(Rows(0), (Texts{"Name|Edit|Black", "Description|Edit|Black", "Owner|Link|Enable", "Body|Button|Enable"}));
        EXPECT_EQ(std::string(Row(0, "Owner")->GetText().GetString()), "CMyDlg") << id;
    }
}

TEST_F(FrameworkPagesTest, BodyOpensTheTextDialogWithoutCodeAndTheFileWithIt)
{
    // No code yet: the text dialog titled with the handler's name.
    Show(Handler(paintId));
    // Editing the button row with an empty text presses it.
    Edit(0, "Body", "");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0], "WM_PAINT body read-only: ");
    // The text returned by the dialog has become the body's expression.
    EXPECT_EQ(Handler(paintId)->GetBody()->GetExpression(), "Invalidate();");
    EXPECT_TRUE(windows.opened.empty());

    // With code, in a project whose file is gone: the stop message.
    Handler(paintId)->SetBodyTextState(1);
    // The folder does not contain MyDlg.cpp yet, so the class's implementation file, looked up
    // under the CLW path, cannot be read.
    ProjectFolder folder;
    CLWManager::GetInstance()->SetClwPath(folder.Path().c_str());
    Show(Handler(paintId));
    Edit(0, "Body", "");
    EXPECT_EQ(messages.messages, (Texts{"Could not open implementation file"}));
    EXPECT_EQ(messages.icons.back(), CodeGenIcon::Stop);

    // With the file: the body located, the file opened and titled.
    folder.Write("MyDlg.cpp", "void CMyDlg::OnPaint()\r\n{\r\n\tCDialog::OnPaint();\r\n}\r\n");
    Show(Handler(paintId));
    Edit(0, "Body", "");
    // Exactly one opening in the whole test so far: the attempt with the missing file stopped at
    // its message and never reached the text windows.
    ASSERT_EQ(windows.opened.size(), 1u);
    EXPECT_EQ(windows.opened[0], folder / "MyDlg.cpp");
    EXPECT_EQ(windows.shown, (Texts{"WM_PAINT - CMyDlg::OnPaint body (appended)"}));
    // Locating the body has given the handler a range that is not empty.
    EXPECT_LT(Handler(paintId)->GetBodyStart(), Handler(paintId)->GetBodyEnd());

    // A file the text windows cannot open: the project may have moved.
    windows.open = false;
    // MyDlg.cpp is still on disk and its body can be located; only the opening fails, which is why
    // this message differs from the one for a missing file. The list is cleared so that the
    // earlier message does not count.
    messages.messages.clear();
    Show(Handler(paintId));
    Edit(0, "Body", "");
    EXPECT_EQ(messages.messages, (Texts{"File for the selected method was not found. The VC++ project may have been "
                                        "moved. Please reload/change the VC++ Project"}));
}

TEST_F(FrameworkPagesTest, TheProjectPageShowsTheAttachedProjectsPlaceBlack)
{
    // Collects the texts of the rows whose names start with "CLW ", in page order, so the test
    // does not depend on where they stand among the project's other rows. Without a page the list
    // is empty.
    auto rowTexts = [this] {
        std::vector<std::string> texts;
        _QLMPropertiesPage* page = properties().GetPage(0);
        for (int i = 0; page != nullptr && i < page->GetPropertyCount(); ++i)
            if (page->GetProperty(i)->GetName().Left(4) == "CLW ")
                texts.push_back(page->GetProperty(i)->GetText().str());
        return texts;
    };
    CLWManager::GetInstance()->SetClwPath("");
    CLWManager::GetInstance()->SetClwFileName("");
    Show(Project());
    // Two empty texts, not an empty list: both rows stay on the page when no project is attached.
    EXPECT_EQ(rowTexts(), (Texts{"", ""}));
    CLWManager::GetInstance()->SetClwPath("/src/MyApp");
    CLWManager::GetInstance()->SetClwFileName("MyApp.clw");
    Show(Project());
    EXPECT_EQ(rowTexts(), (Texts{"/src/MyApp", "MyApp.clw"}));
    EXPECT_EQ(Rows(0).back(), "CLW file name|Edit|Black");
}

TEST_F(FrameworkPagesTest, AMethodsBodyIsLocatedInTheUsersFileBeforeItIsEdited)
{
    auto* method = new QLMMethod("Compute", "", Class());
    Project()->RegisterEntity(method);
    ProjectFolder folder;
    const std::string source = "int CMyDlg::Compute()\n{\n\treturn 1;\n}\n";
    folder.Write("MyDlg.cpp", source);
    CLWAnaliser analyser;
    // The expected range is taken from the analyser on the same source text, so the checks below
    // compare the class's result with it instead of with fixed positions.
    const std::pair<int, int> located = analyser.LocateMethodBody(source.c_str(), "CMyDlg", "Compute");
    // A pair of zeros means nothing was found; stopping here keeps the offsets below from being
    // computed from a failed search.
    ASSERT_NE(located, std::make_pair(0, 0));
    EXPECT_TRUE(Class()->LocateMethodBody(method, CString((folder / "MyDlg.cpp").c_str())));
    // The stored range is narrower than the analyser's: it starts 18 positions later and ends 2
    // earlier.
    EXPECT_EQ(method->GetBodyStart(), located.first + 18);
    EXPECT_EQ(method->GetBodyEnd(), located.second - 2);
    messages.messages.clear();
    // A missing file gives FALSE and a message box with the stop icon.
    EXPECT_FALSE(Class()->LocateMethodBody(method, CString((folder / "Gone.cpp").c_str())));
    EXPECT_EQ(messages.messages, (Texts{"Could not open implementation file"}));
    EXPECT_EQ(messages.icons.back(), CodeGenIcon::Stop);
    // A file without its definition: the method keeps its place, and the output window says why.
    folder.Write("Other.cpp", "int CMyDlg::Other()\n{\n\treturn 2;\n}\n");
    EXPECT_FALSE(Class()->LocateMethodBody(method, CString((folder / "Other.cpp").c_str())));
    // The failed search must not overwrite the start found in MyDlg.cpp.
    EXPECT_EQ(method->GetBodyStart(), located.first + 18);
    // One report in the whole test: the missing file above used a message box, while a missing
    // definition goes to the output window and names the method.
    ASSERT_EQ(messages.reports.size(), 1u);
    EXPECT_NE(messages.reports[0].find("CMyDlg::Compute is not in"), std::string::npos) << messages.reports[0];
}

} // namespace
