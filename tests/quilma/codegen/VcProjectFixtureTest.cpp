// A hand-written Visual C++ project (tests/quilma/codegen/data/VcProjects,
// with CR LF line ends and as an LF copy): its ClassWizard file, resource
// script and zones read as written, the zones written back unchanged leave
// every byte, and an update gives the same edits on both copies and changes
// nothing when repeated.

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/RCAnaliser.h"
#include "tests/quilma/codegen/ClwTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include "tests/TestPaths.h"

namespace
{
// Runs the ClassWizard and resource readers, the zone writers and the body search over a small
// project, once for each of two copies that differ in line ends. SetUp copies the project to a
// scratch folder; tests read and change that copy through Read and the CLWAnaliser functions, and
// compare it with Original, which reads the untouched fixture. Text is passed to the writers with
// plain LF, and the expected files hold the line ends of the copy under test, so the writers have
// to convert it.
const CLWClassFiles myDlg{"CMyDlg", "CDialog", "MyDlg.h", "MyDlg.cpp"};
// The about box is declared inside MyDlg.cpp, so header and source are the same file, and readers
// of that file must pick the right class by name.
const CLWClassFiles aboutDlg{"CAboutDlg", "CDialog", "MyDlg.cpp", "MyDlg.cpp"};
// This and exchange repeat what the two data zones of CMyDlg already hold, so writing them must
// change nothing.
const char* const members = "\tCListCtrl\tm_list;\n\tCString\tm_strName;\n";
const char* const exchange = "\tDDX_Control(pDX, IDC_LIST1, m_list);\n\tDDX_Text(pDX, IDC_EDIT_NAME, m_strName);\n"
                             "\tDDV_MaxChars(pDX, m_strName, 20);\n";
const char* const files[] = {"MyApp.clw", "MyApp.rc", "MyApp.h", "MyApp.cpp", "MyDlg.h", "MyDlg.cpp"};

class VcProjectFixtureTest : public ::testing::TestWithParam<const char*>
{
protected:
    // Tests write into the copy, never into the fixture. Without the recursive option
    // std::filesystem::copy takes the files directly in MyApp and leaves out any subfolders.
    void SetUp() override
    {
        const std::string source = QlmTestDataDir() + "/VcProjects/" + GetParam() + "/MyApp";
        std::filesystem::copy(source, root / "MyApp");
        folder = CString((root / "MyApp").c_str());
    }
    std::string Read(const std::string& name) const { return root.Read("MyApp/" + name); }
    std::string Original(const std::string& name) const
    {
        // Binary mode keeps CR LF as two characters on platforms that would translate it; the byte
        // comparisons depend on that.
        std::ifstream in(QlmTestDataDir() + "/VcProjects/" + GetParam() + "/MyApp/" + name,
                         std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ProjectFolder root;
    CString folder;
    RecordingMessages messages;
};

TEST_P(VcProjectFixtureTest, TheProjectReadsAsWritten)
{
    CLWAnaliser clw(folder, "MyApp.clw", 0);
    // The two readers report success differently: 0 here, 1 from RCAnaliser::Analyse below.
    ASSERT_EQ(clw.Analyse(), 0);
    // The contents are moved into sorted maps because the iteration order of the reader's own maps
    // is not something a test can rely on.
    std::map<std::string, std::string> classes, dialogs;
    // GetNextAssoc moves p on to the next entry and sets it to null after the last.
    for (POSITION p = clw.GetMap1()->GetStartPosition(); p != nullptr;)
    {
        CString key, value;
        clw.GetMap1()->GetNextAssoc(p, key, value);
        classes[key.str()] = value.str();
    }
    for (POSITION p = clw.GetMap2()->GetStartPosition(); p != nullptr;)
    {
        CString key, value;
        clw.GetMap2()->GetNextAssoc(p, key, value);
        dialogs[key.str()] = value.str();
    }
    EXPECT_EQ(classes, (std::map<std::string, std::string>{{"CMyApp", "CWinApp|MyApp.h|MyApp.cpp"},
                                                           {"CMyDlg", "CDialog|MyDlg.h|MyDlg.cpp"},
                                                           {"CAboutDlg", "CDialog|MyDlg.cpp|MyDlg.cpp"}}));
    // CMyApp is a class of the project but has no dialog, so it is missing from this map.
    EXPECT_EQ(dialogs, (std::map<std::string, std::string>{{"CAboutDlg", "IDD_ABOUTBOX"}, {"CMyDlg", "IDD_MY_DIALOG"}}));

    RCAnaliser rc(folder, "MyApp.rc", 0);
    ASSERT_EQ(rc.Analyse(), 1);
    std::vector<std::string> read;
    for (const RCDialogTemplate& d : rc.GetDialogs())
    {
        // The centres stack the dialogs downwards, with y negative. The first is 235x55, so its
        // centre is at 117,-27, the halves cut to whole numbers. The second is 320x200 and sits at
        // 160,-170, which is the 55 of the first, a gap of 15 and its own half height of 100.
        read.push_back(d.identifier.str() + " '" + d.caption.str() + "' " + std::to_string(d.width) + "x" +
                       std::to_string(d.height) + " at " + std::to_string(d.centreX) + "," + std::to_string(d.centreY));
        // Controls are given by their edges, not by position and size: IDOK at 178,7,228,21 is 50
        // wide and 14 high.
        for (const RCControlTemplate& c : d.controls)
            read.push_back("  " + c.kind.str() + " " + c.identifier.str() + " " + std::to_string(c.left) + "," +
                           std::to_string(c.top) + "," + std::to_string(c.right) + "," + std::to_string(c.bottom));
    }
    EXPECT_EQ(read, (std::vector<std::string>{
                        "IDD_ABOUTBOX 'About MyApp' 235x55 at 117,-27", "  LTEXT IDC_STATIC 40,10,159,18",
                        "  DEFPUSHBUTTON IDOK 178,7,228,21", "IDD_MY_DIALOG 'My Dialog' 320x200 at 160,-170",
                        "  DEFPUSHBUTTON IDOK 263,7,313,21", "  PUSHBUTTON IDCANCEL 263,23,313,37",
                        "  PUSHBUTTON IDC_BUTTON1 7,7,57,21", "  SysListView32 IDC_LIST1 7,28,167,118",
                        "  EDITTEXT IDC_EDIT_NAME 7,125,107,139"}));

    const CString implementation(Read("MyDlg.cpp"));
    std::vector<std::string> handlers;
    // An entry for a control is shown as its notification code and control id, any other as its
    // message alone.
    for (const auto& e : CLWAnaliser::ReadMessageMapEntries(implementation, "CMyDlg"))
        handlers.push_back(e.IsControlEntry() ? e.code.str() + " " + e.controlId.str() : e.message.str());
    EXPECT_EQ(handlers, (std::vector<std::string>{"WM_PAINT", "BN_CLICKED IDC_BUTTON1", "NM_CLICK IDC_LIST1"}));
    EXPECT_TRUE(CLWAnaliser::ReadMessageMapEntries(implementation, "CAboutDlg").empty());
    std::vector<std::string> variables;
    for (const auto& m : CLWAnaliser::ReadDataMemberEntries(CString(Read("MyDlg.h")), "CMyDlg"))
        variables.push_back(m.type.str() + " " + m.name.str());
    EXPECT_EQ(variables, (std::vector<std::string>{"CListCtrl m_list", "CString m_strName"}));
    std::vector<std::string> map;
    // The pair is the third and then the second argument of the call. DDX_Control(pDX, IDC_LIST1,
    // m_list) gives "m_list IDC_LIST1", and by the same rule DDV_MaxChars(pDX, m_strName, 20)
    // gives "20 m_strName".
    for (const auto& [member, control] : CLWAnaliser::ReadDataMapEntries(implementation, "CMyDlg"))
        map.push_back(member.str() + " " + control.str());
    EXPECT_EQ(map, (std::vector<std::string>{"m_list IDC_LIST1", "m_strName IDC_EDIT_NAME", "20 m_strName"}));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_P(VcProjectFixtureTest, DataZonesWrittenAsReadLeaveEveryByte)
{
    EXPECT_EQ(CLWAnaliser::WriteDataZones(folder, myDlg, members, exchange), 0);
    // The about box has no data map: reported, nothing written.
    EXPECT_EQ(CLWAnaliser::WriteDataZones(folder, aboutDlg, "", ""), 3);
    for (const char* name : files)
        EXPECT_EQ(Read(name), Original(name)) << name;
}

TEST_P(VcProjectFixtureTest, AnUpdateEditsOnlyItsZonesAndASecondChangesNothing)
{
    // One whole update: attributes, data zones, method declarations, then method definitions. The
    // data zones leave out m_strName, so its member and exchange lines must go.
    auto update = [this] {
        EXPECT_EQ(CLWAnaliser::WriteHeaderZone(folder, myDlg, "\n\tint m_count;", TRUE), 0);
        EXPECT_EQ(CLWAnaliser::WriteDataZones(folder, myDlg, "\tCListCtrl\tm_list;\n",
                                              "\tDDX_Control(pDX, IDC_LIST1, m_list);\n"),
                  0);
        // The last argument picks the zone: TRUE above writes ATTRIBUTES, FALSE writes METHODS.
        EXPECT_EQ(CLWAnaliser::WriteHeaderZone(folder, myDlg, "\n\tvoid Refresh();", FALSE), 0);
        EXPECT_EQ(CLWAnaliser::WriteImplementationZone(folder, myDlg, "void CMyDlg::Refresh()\n{\n}\n"), 0);
    };
    update();
    std::map<std::string, std::string> once;
    for (const char* name : files)
        once[name] = Read(name);
    // The zones now exist, so this run must replace them in place instead of adding a second set.
    update();
    for (const char* name : files)
        EXPECT_EQ(Read(name), once[name]) << name;
    // The same edits, line end for line end, on both copies.
    const std::string lineEnd = std::string(GetParam()) == "crlf" ? "\r\n" : "\n";
    // The expected header is the original with one line cut and two zones put in. The cut is 19
    // characters plus the line end: 20 for LF, 21 for CR LF. The second position is also searched
    // in the original, so the same 20 or 21 is taken off it. METHODS stands above ATTRIBUTES
    // although it was written later.
    EXPECT_EQ(once["MyDlg.h"],
              Original("MyDlg.h")
                  .replace(Original("MyDlg.h").find("\tCString\tm_strName;"), 20 + lineEnd.size() - 1, "")
                  .replace(Original("MyDlg.h").find("\tDECLARE_MESSAGE_MAP()") - 20 - lineEnd.size() + 1, 0,
                           WithEnds("\n\t//{QUILMA BEGIN CMyDlg METHODS\n\t//HANDS OFF! QUILMA teritory. It's for "
                                    "your own good. :)\n\tvoid Refresh();\n\t//}QUILMA END CMyDlg METHODS\n\n\n"
                                    "\n\t//{QUILMA BEGIN CMyDlg ATTRIBUTES\n\t//HANDS OFF! QUILMA teritory. It's "
                                    "for your own good. :)\n\tint m_count;\n\t//}QUILMA END CMyDlg ATTRIBUTES\n\n\n",
                                    lineEnd)));
    const std::string cpp = once["MyDlg.cpp"];
    // The definitions belong right after the message map and before the comment line of slashes
    // that follows it.
    const std::string definitions =
        WithEnds("END_MESSAGE_MAP()\n\n//{QUILMA BEGIN CMyDlg METHODS DEFINITIONS\n//Keep out. QUILMA teritory. "
                 "It's for your own good. :)\nvoid CMyDlg::Refresh()\n{\n}\n//}QUILMA END CMyDlg METHODS "
                 "DEFINITIONS\n\n\n\n/////",
                 lineEnd);
    EXPECT_NE(cpp.find(definitions), std::string::npos);
    EXPECT_EQ(cpp.find(WithEnds("\tDDX_Text(pDX, IDC_EDIT_NAME, m_strName);\n", lineEnd)), std::string::npos);
    // What ClassWizard keeps reads back the same.
    EXPECT_EQ(CLWAnaliser::ReadMessageMapEntries(CString(cpp), "CMyDlg").size(), 3u);
    // The update has no business outside MyDlg.h and MyDlg.cpp.
    for (const char* name : {"MyApp.clw", "MyApp.rc", "MyApp.h", "MyApp.cpp"})
        EXPECT_EQ(Read(name), Original(name)) << name;
}

TEST_P(VcProjectFixtureTest, MethodBodiesAreFoundInTheSources)
{
    struct Body
    {
        const char* file;
        const char* cls;
        const char* method;
        const char* inside;
    };
    // OnPaint is the hard case, as its body contains braces that are mere text.
    const Body bodies[] = {
        {"MyDlg.cpp", "CMyDlg", "OnButton1", "AfxMessageBox(\"Button1\");"},
        {"MyDlg.cpp", "CMyDlg", "OnPaint", "{ not a brace }"},
        {"MyDlg.cpp", "CMyDlg", "OnClickList1", "*pResult = 0;"},
        {"MyApp.cpp", "CMyApp", "InitInstance", "dlg.DoModal();"},
    };
    const std::string lineEnd = std::string(GetParam()) == "crlf" ? "\r\n" : "\n";
    for (const Body& body : bodies)
    {
        const std::string source = Read(body.file);
        // Needs no project folder here, because the source text is handed in with the call.
        CLWAnaliser analiser;
        const auto [begin, end] = analiser.LocateMethodBody(CString(source), body.cls, body.method);
        // Has to stop the test on failure, since begin and end are cast to unsigned offsets below.
        ASSERT_GT(begin, 0) << body.method;
        // The begin is the head line's end, the end two past the closing brace in column 0.
        EXPECT_EQ(source.substr(std::size_t(begin), lineEnd.size() + 1), lineEnd + "{") << body.method;
        // The brace is at end - 2 for both line ends. The piece starts one line end before it: at
        // end - 3 for LF, at end - 4 for CR LF.
        EXPECT_EQ(source.substr(std::size_t(end) - 2 - lineEnd.size(), lineEnd.size() + 1), lineEnd + "}")
            << body.method;
        EXPECT_NE(source.substr(std::size_t(begin), std::size_t(end - begin)).find(body.inside), std::string::npos)
            << body.method;
    }
}

// The values are folder names under VcProjects as well as the switch for the expected line ends.
INSTANTIATE_TEST_SUITE_P(LineEnds, VcProjectFixtureTest, ::testing::Values("crlf", "lf"));
} // namespace
