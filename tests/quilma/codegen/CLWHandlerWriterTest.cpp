// Writing new message handlers into the hand-written project's sources and
// taking out the entries of deleted ones, on both line-end copies.

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWManager.h"
#include "tests/quilma/codegen/ClwTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include "tests/TestPaths.h"

namespace
{
// The dialog class most of the tests edit: class, base class, header and implementation, with file
// names relative to the project folder passed beside it.
const CLWClassFiles myDlg{"CMyDlg", "CDialog", "MyDlg.h", "MyDlg.cpp"};

// The parameter names the copy of the project to work on. Expected texts are written with plain
// line feeds and go through Ends, so one test body serves both copies.
class CLWHandlerWriterTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        // Each test edits its own copy, leaving the test data untouched. Without the recursive
        // option only the files directly in MyApp are copied, not the contents of subfolders.
        std::filesystem::copy(QlmTestDataDir() + "/VcProjects/" + GetParam() + "/MyApp", root / "MyApp");
        folder = CString((root / "MyApp").c_str());
        lineEnd = std::string(GetParam()) == "crlf" ? "\r\n" : "\n";
        // The tables are filled by hand, so no database is needed. Starting from a new engine
        // keeps entries of earlier tests out of them.
        CLWManager::DestroyInstance();
        CLWManager* engine = CLWManager::GetInstance();
        engine->GetWindowMessageMap()->SetAt("WM_PAINT", "void OnPaint()|\t@;");
        engine->GetWindowMessageMap()->SetAt("WM_SIZE", "void OnSize(UINT nType, int cx, int cy)|\t@;\n#1");
        // The value selects the handler's form: "afx_msg" is a plain handler without parameters,
        // "NMHDR" one that is mapped with ON_NOTIFY and takes the notification header.
        engine->GetControlMessageMap()->SetAt("BN_CLICKED", "afx_msg");
        engine->GetControlMessageMap()->SetAt("NM_CLICK", "NMHDR");
        engine->GetControlMessageMap()->SetAt("EN_CHANGE", "afx_msg");
        // The model as read from the sources.
        model.messageHandlers = {{"WM_PAINT", ""}};
        model.hasDialog = true;
        // The order matters: tests and handler references address controls by position, 0 for IDOK
        // up to 4 for IDC_EDIT_NAME. A reference with control -1 means a window message.
        model.controls = {{"IDOK", {}},
                          {"IDCANCEL", {}},
                          {"IDC_BUTTON1", {{"BN_CLICKED", ""}}},
                          {"IDC_LIST1", {{"NM_CLICK", ""}}},
                          {"IDC_EDIT_NAME", {}}};
    }
    void TearDown() override { CLWManager::DestroyInstance(); }
    std::string Read(const std::string& name) const { return root.Read("MyApp/" + name); }
    std::string Ends(const std::string& text) const { return WithEnds(text, lineEnd); }

    ProjectFolder root;
    CString folder;
    std::string lineEnd;
    CLWClassHandlers model;
    // Collects the messages meant for the user, so that tests can compare their texts and number.
    RecordingMessages messages;
};

TEST_P(CLWHandlerWriterTest, NewHandlersAreDeclaredMappedAndDefinedOnce)
{
    model.messageHandlers.push_back({"WM_SIZE", ""});
    // This message has no table entry, so there is no prototype to write; it is passed over
    // without an error or a message.
    model.messageHandlers.push_back({"WM_UNKNOWN", ""});
    model.controls[0].handlers.push_back({"BN_CLICKED", ""});
    model.controls[4].handlers.push_back({"EN_CHANGE", "\tUpdateData();"});
    const std::string header = Read("MyDlg.h");
    const std::string implementation = Read("MyDlg.cpp");
    std::vector<CLWHandlerRef> written;
    EXPECT_EQ(CLWAnaliser::AddNewHandlers(folder, myDlg, model, written), 0);
    // WM_SIZE is the second window message, hence {-1, 1}; the other two are the first handlers of
    // controls 0 and 4. WM_UNKNOWN at {-1, 2} is absent.
    EXPECT_EQ(written, (std::vector<CLWHandlerRef>{{-1, 1}, {0, 0}, {4, 0}}));
    const std::string declarations = Ends("\tafx_msg void OnSize(UINT nType, int cx, int cy);\n\tafx_msg void OnOk();\n"
                                          "\tafx_msg void OnChangeEditName();\n");
    std::string expectedHeader = header;
    // The line end is part of the search text, so that "//}}AFX_MSG" cannot match the start of
    // "//}}AFX_MSG_MAP".
    expectedHeader.insert(header.find("\t//}}AFX_MSG" + lineEnd), declarations);
    EXPECT_EQ(Read("MyDlg.h"), expectedHeader);
    std::string expectedImplementation = implementation;
    // New entries follow the last one already in the map, window messages first and then the
    // controls in model order.
    const std::string lastEntry = "\tON_NOTIFY(NM_CLICK, IDC_LIST1, OnClickList1)" + lineEnd;
    expectedImplementation.insert(implementation.find(lastEntry) + lastEntry.size(),
        Ends("\tON_WM_SIZE()\n\tON_BN_CLICKED(IDOK, OnOk)\n\tON_EN_CHANGE(IDC_EDIT_NAME, OnChangeEditName)\n"));
    expectedImplementation +=
        Ends("\nvoid CMyDlg::OnSize(UINT nType, int cx, int cy)\n{\n\tCDialog::OnSize( nType, cx, cy);\n\n\t// TODO: "
             "Add your message handler code here\n\n\n}\n\nvoid CMyDlg::OnOk()\n{\n\n\t// TODO: Add your control "
             "notification handler code here\n}\n\nvoid CMyDlg::OnChangeEditName()\n{\n\n\tUpdateData();\n}\n");
    EXPECT_EQ(Read("MyDlg.cpp"), expectedImplementation);
    // A second update finds them all present.
    written.clear();
    EXPECT_EQ(CLWAnaliser::AddNewHandlers(folder, myDlg, model, written), 0);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(Read("MyDlg.h"), expectedHeader);
    EXPECT_EQ(Read("MyDlg.cpp"), expectedImplementation);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_P(CLWHandlerWriterTest, DeletedHandlersLoseTheirEntriesButKeepTheirDefinitions)
{
    // The model holds what should remain. OnPaint and OnButton1 are no longer in it, while
    // OnClickList1 still is and so keeps its entries.
    model.messageHandlers.clear();
    model.controls[2].handlers.clear();
    const std::string header = Read("MyDlg.h");
    const std::string implementation = Read("MyDlg.cpp");
    EXPECT_EQ(CLWAnaliser::RemoveDeletedHandlers(folder, myDlg, model), 0);
    std::string expectedHeader = header;
    // The expected text loses the line together with its line end, so a removal that left a blank
    // line behind would fail here.
    for (const std::string line : {"\tafx_msg void OnPaint();", "\tafx_msg void OnButton1();"})
        expectedHeader.erase(expectedHeader.find(line + lineEnd), line.size() + lineEnd.size());
    EXPECT_EQ(Read("MyDlg.h"), expectedHeader);
    std::string expectedImplementation = implementation;
    for (const std::string line : {"\tON_WM_PAINT()", "\tON_BN_CLICKED(IDC_BUTTON1, OnButton1)"})
        expectedImplementation.erase(expectedImplementation.find(line + lineEnd), line.size() + lineEnd.size());
    EXPECT_EQ(Read("MyDlg.cpp"), expectedImplementation);
    // One message covers both handlers, although each lost a line in two files.
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{"The folowing message handlers were deleted while updating CMyDlg: \n\tOnPaint\n"
                                       "\tOnButton1\n\nYou are required to manualy remove the implementation."});
    // Nothing left to remove: no change, no message.
    EXPECT_EQ(CLWAnaliser::RemoveDeletedHandlers(folder, myDlg, model), 0);
    EXPECT_EQ(Read("MyDlg.cpp"), expectedImplementation);
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_P(CLWHandlerWriterTest, ARemovalNeverLeavesItsZone)
{
    // The declaration is gone from the zone; a user's line after it names the handler.
    std::string header = Read("MyDlg.h");
    // The 24 is the length of the declaration with its leading tab; the line end is added because
    // its length differs between the two copies.
    header.erase(header.find("\tafx_msg void OnPaint();" + lineEnd), 24 + lineEnd.size());
    // The planted line lies after the zone and contains "void OnPaint", so a search running past
    // the end line would hit it.
    header.insert(header.find("\tDECLARE_MESSAGE_MAP()"), "\tvoid OnPaintHelper();" + lineEnd);
    root.Write("MyApp/MyDlg.h", header);
    model.messageHandlers.clear();
    // The declaration the user took out is not sought elsewhere.
    EXPECT_EQ(CLWAnaliser::RemoveDeletedHandlers(folder, myDlg, model), 0);
    EXPECT_EQ(Read("MyDlg.h"), header);
    EXPECT_EQ(Read("MyDlg.cpp").find("ON_WM_PAINT()"), std::string::npos);
}

TEST_P(CLWHandlerWriterTest, SourcesThatCannotBeOpenedAreReported)
{
    const CLWClassFiles missing{"CMyDlg", "CDialog", "Missing.h", "Missing.cpp"};
    model.messageHandlers.push_back({"WM_SIZE", ""});
    std::vector<CLWHandlerRef> written;
    // The result is 2 for two files, yet three messages are recorded, because the implementation
    // file is reported twice with different texts.
    EXPECT_EQ(CLWAnaliser::AddNewHandlers(folder, missing, model, written), 2);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(messages.messages, (std::vector<std::string>{"Could not open implementation file for msg updates",
                                                           "Could not open header file",
                                                           "Could not open implementation file"}));
}

// Visual C++ ends an application class's message map with "//}}AFX_MSG":
// handlers are added before that line and taken out above it.
TEST_P(CLWHandlerWriterTest, TheMessageMapMayEndWithTheDeclarationsEndLine)
{
    std::string implementation = Read("MyDlg.cpp");
    const std::string mapEnd = "\t//}}AFX_MSG_MAP" + lineEnd + "END_MESSAGE_MAP()";
    // The search runs from the end because the About dialog's class shares this file; the last map
    // is the one of CMyDlg.
    implementation.replace(implementation.rfind(mapEnd), mapEnd.size(), "\t//}}AFX_MSG" + lineEnd + "END_MESSAGE_MAP()");
    root.Write("MyApp/MyDlg.cpp", implementation);
    model.controls[0].handlers.push_back({"BN_CLICKED", ""});
    std::vector<CLWHandlerRef> written;
    EXPECT_EQ(CLWAnaliser::AddNewHandlers(folder, myDlg, model, written), 0);
    // The searched text spans three lines, which proves that the entry stands directly before the
    // end line.
    EXPECT_NE(Read("MyDlg.cpp").find(Ends("\tON_BN_CLICKED(IDOK, OnOk)\n\t//}}AFX_MSG\nEND_MESSAGE_MAP()")),
              std::string::npos);
    model.messageHandlers.clear();
    // OnOk is still in the model, so this removal concerns OnPaint alone.
    EXPECT_EQ(CLWAnaliser::RemoveDeletedHandlers(folder, myDlg, model), 0);
    // Only the map entry is sought here, as the definition of OnPaint stays in the implementation.
    // The header must not name it at all.
    EXPECT_EQ(Read("MyDlg.cpp").find("ON_WM_PAINT"), std::string::npos);
    EXPECT_EQ(Read("MyDlg.h").find("OnPaint"), std::string::npos);
}

// A message map without its end line: the new handler's declaration is not
// written either, and the deleted handler's entry stays; the end line of the
// next class's map is not taken for this one's.
TEST_P(CLWHandlerWriterTest, AMapWithoutItsEndLineChangesNeitherFile)
{
    std::string implementation = Read("MyDlg.cpp");
    const std::string mapEnd = "\t//}}AFX_MSG_MAP" + lineEnd + "END_MESSAGE_MAP()";
    // Subtracting the length of "END_MESSAGE_MAP()" erases just the end line. With line feeds that
    // is 34 - 17 = 17 characters, and 18 with the longer line end.
    implementation.erase(implementation.rfind(mapEnd), mapEnd.size() - std::string("END_MESSAGE_MAP()").size());
    // A later class's map, whose end line is not this one's.
    implementation += Ends("BEGIN_MESSAGE_MAP(COther, CDialog)\n\t//{{AFX_MSG_MAP(COther)\n\t//}}AFX_MSG_MAP\n"
                           "END_MESSAGE_MAP()\n");
    root.Write("MyApp/MyDlg.cpp", implementation);
    const std::string header = Read("MyDlg.h");
    model.messageHandlers.push_back({"WM_SIZE", ""});
    std::vector<CLWHandlerRef> written;
    // The missing end line counts as one failure. It has to be noticed before the header is
    // written, or a declaration would remain for a handler that has no entry.
    EXPECT_EQ(CLWAnaliser::AddNewHandlers(folder, myDlg, model, written), 1);
    EXPECT_TRUE(written.empty());
    model.messageHandlers.clear();
    // The removal has the same rule: without a bounded map neither file loses a line, so
    // declaration and entry stay in step.
    EXPECT_EQ(CLWAnaliser::RemoveDeletedHandlers(folder, myDlg, model), 1);
    EXPECT_EQ(Read("MyDlg.h"), header);
    EXPECT_EQ(Read("MyDlg.cpp"), implementation);
}

// What the files already hold is recognised: a declaration or a definition
// left by an earlier update is not written a second time.
TEST_P(CLWHandlerWriterTest, ADeclarationOrDefinitionAlreadyThereIsNotWrittenAgain)
{
    std::string header = Read("MyDlg.h");
    // OnOk gets a declaration only, so the update still owes it a map entry and a definition.
    header.insert(header.find("\t//}}AFX_MSG" + lineEnd), "\tafx_msg void OnOk();" + lineEnd);
    root.Write("MyApp/MyDlg.h", header);
    // OnChangeEditName gets a definition only. The space before its line break differs from what
    // the writer produces, and the definition must be recognised all the same.
    std::string implementation = Read("MyDlg.cpp") + Ends("void CMyDlg::OnChangeEditName() \n{\n}\n");
    root.Write("MyApp/MyDlg.cpp", implementation);
    model.controls[0].handlers.push_back({"BN_CLICKED", ""});
    model.controls[4].handlers.push_back({"EN_CHANGE", ""});
    std::vector<CLWHandlerRef> written;
    EXPECT_EQ(CLWAnaliser::AddNewHandlers(folder, myDlg, model, written), 0);
    const std::string newHeader = Read("MyDlg.h");
    const std::string newImplementation = Read("MyDlg.cpp");
    // Counting tells a second copy from the first, which a plain search could not do.
    auto count = [](const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(newHeader, "void OnOk()"), 1u);
    EXPECT_EQ(count(newHeader, "void OnChangeEditName()"), 1u);
    EXPECT_EQ(count(newImplementation, "ON_BN_CLICKED(IDOK, OnOk)"), 1u);
    EXPECT_EQ(count(newImplementation, "ON_EN_CHANGE(IDC_EDIT_NAME, OnChangeEditName)"), 1u);
    // The class name in the search text limits the count to definitions; the map entry names the
    // handler without it.
    EXPECT_EQ(count(newImplementation, "CMyDlg::OnOk()"), 1u);
    EXPECT_EQ(count(newImplementation, "CMyDlg::OnChangeEditName()"), 1u);
}

// OK and Cancel reach the dialog's virtual OnOK and OnCancel without an
// entry: a class that overrides one already handles its button, and a map
// entry for a second handler would take the button over from it.
TEST_P(CLWHandlerWriterTest, AButtonTheClassOverridesIsNotWrittenAgain)
{
    struct Case
    {
        const char* name;
        const char* headerLine;     // added to the class's handler declarations
        const char* implementation; // appended to the implementation
        bool okWritten;
        bool cancelWritten;
    };
    // Either a declaration in the class or a definition in the implementation counts as an
    // override. The last row shows that the definition must carry this class's name:
    // CAboutDlg::OnOK leaves both buttons of CMyDlg to be written.
    const Case cases[] = {
        {"declared in the class", "\tvirtual void OnOK();\n", "", false, true},
        {"defined in the implementation", "", "void CMyDlg::OnCancel() \n{\n\tCDialog::OnCancel();\n}\n", true, false},
        {"both overridden", "\tvirtual void OnOK();\n\tvirtual void OnCancel();\n", "", false, false},
        {"another class's override", "", "void CAboutDlg::OnOK()\n{\n}\n", true, true},
    };
    const std::string originalHeader = Read("MyDlg.h");
    const std::string originalImplementation = Read("MyDlg.cpp");
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Each row starts again from the original texts, so handlers written for one row cannot
        // pass for overrides in the next.
        std::string header = originalHeader;
        header.insert(header.find("\t//}}AFX_MSG" + lineEnd), Ends(row.headerLine));
        root.Write("MyApp/MyDlg.h", header);
        root.Write("MyApp/MyDlg.cpp", originalImplementation + Ends(row.implementation));
        // A copy, so that the rows share an unchanged model; positions 0 and 1 are IDOK and
        // IDCANCEL.
        CLWClassHandlers buttons = model;
        buttons.controls[0].handlers = {{"BN_CLICKED", ""}};
        buttons.controls[1].handlers = {{"BN_CLICKED", ""}};
        std::vector<CLWHandlerRef> written;
        EXPECT_EQ(CLWAnaliser::AddNewHandlers(folder, myDlg, buttons, written), 0);
        // The order in which the two are reported is not part of the check. Each control has one
        // handler here, so comparing the control is enough.
        std::sort(written.begin(), written.end(),
                  [](const CLWHandlerRef& a, const CLWHandlerRef& b) { return a.control < b.control; });
        // A button handled by an override is reported too, although nothing was written for it:
        // the list tells which handlers now have code.
        EXPECT_EQ(written, (std::vector<CLWHandlerRef>{{0, 0}, {1, 0}})) << "both buttons are handled now";
        const std::string newHeader = Read("MyDlg.h");
        const std::string newImplementation = Read("MyDlg.cpp");
        // Letter case separates the two: the writer's handler is OnOk, the virtual is OnOK, so the
        // override in a row is not mistaken for written code.
        EXPECT_EQ(newImplementation.find("ON_BN_CLICKED(IDOK, OnOk)") != std::string::npos, row.okWritten);
        EXPECT_EQ(newHeader.find("void OnOk()") != std::string::npos, row.okWritten);
        EXPECT_EQ(newImplementation.find("ON_BN_CLICKED(IDCANCEL, OnCancel)") != std::string::npos,
                  row.cancelWritten);
        // With both buttons overridden there is nothing to add, and the files must stay as they
        // were down to the last character.
        if (!row.okWritten && !row.cancelWritten)
        {
            EXPECT_EQ(newHeader, header);
            EXPECT_EQ(newImplementation, originalImplementation + Ends(row.implementation));
        }
    }
}

// The framework calls a dialog's OnInitDialog without a map entry: a class
// that has one gets nothing; one without (the About dialog, kept in the
// implementation file) gets the virtual declaration and the definition, no
// entry; a second update writes nothing again, and a removal takes nothing
// out.
TEST_P(CLWHandlerWriterTest, ADialogsInitialisationIsAVirtualWithoutMapEntry)
{
    // The message is in the table like others, so leaving out the map entry depends on the message
    // and not on a missing pattern.
    CLWManager::GetInstance()->GetWindowMessageMap()->SetAt(
        "WM_INITDIALOG", "BOOL OnInitDialog()|\t@;\n\n\t// TODO: Add extra initialization here\n\n\treturn TRUE;");
    const std::string header = Read("MyDlg.h");
    const std::string implementation = Read("MyDlg.cpp");
    model.messageHandlers.push_back({"WM_INITDIALOG", ""});
    std::vector<CLWHandlerRef> written;
    EXPECT_EQ(CLWAnaliser::AddNewHandlers(folder, myDlg, model, written), 0);
    // It is the second window message after WM_PAINT, hence {-1, 1}. It is reported as handled
    // while both files stay unchanged.
    EXPECT_EQ(written, (std::vector<CLWHandlerRef>{{-1, 1}})) << "CMyDlg has its OnInitDialog";
    EXPECT_EQ(Read("MyDlg.h"), header);
    EXPECT_EQ(Read("MyDlg.cpp"), implementation);

    // Header and implementation are the same file here, so the declaration and the definition must
    // both end up in it; writing one from an older copy of the text would lose the other.
    const CLWClassFiles about{"CAboutDlg", "CDialog", "MyDlg.cpp", "MyDlg.cpp"};
    CLWClassHandlers aboutModel;
    aboutModel.messageHandlers = {{"WM_INITDIALOG", ""}};
    written.clear();
    EXPECT_EQ(CLWAnaliser::AddNewHandlers(folder, about, aboutModel, written), 0);
    EXPECT_EQ(written, (std::vector<CLWHandlerRef>{{-1, 0}}));
    std::string expected = implementation;
    // The first such line in the file ends the About class's declarations. The line feed in the
    // search text keeps the end lines of message maps from matching.
    expected.insert(expected.find(Ends("\t//}}AFX_MSG\n")), Ends("\tvirtual BOOL OnInitDialog();\n"));
    expected += Ends("\nBOOL CAboutDlg::OnInitDialog()\n{\n\tCDialog::OnInitDialog();\n\n"
                     "\t// TODO: Add extra initialization here\n\n\treturn TRUE;\n}\n");
    EXPECT_EQ(Read("MyDlg.cpp"), expected);
    EXPECT_EQ(Read("MyDlg.cpp").find("ON_WM_INITDIALOG"), std::string::npos);

    written.clear();
    // Unlike a handler found in the map, which a second update leaves out of the list, this one is
    // listed again.
    EXPECT_EQ(CLWAnaliser::AddNewHandlers(folder, about, aboutModel, written), 0);
    EXPECT_EQ(written, (std::vector<CLWHandlerRef>{{-1, 0}})) << "its code is there";
    EXPECT_EQ(Read("MyDlg.cpp"), expected);
    // An empty model asks for the removal of whatever it does not name, yet the virtual
    // declaration is kept.
    EXPECT_EQ(CLWAnaliser::RemoveDeletedHandlers(folder, about, CLWClassHandlers{}), 0);
    EXPECT_EQ(Read("MyDlg.cpp"), expected);
}

// Runs each test above once per copy; the values are also the folder names used in SetUp.
INSTANTIATE_TEST_SUITE_P(LineEnds, CLWHandlerWriterTest, ::testing::Values("crlf", "lf"));
} // namespace
