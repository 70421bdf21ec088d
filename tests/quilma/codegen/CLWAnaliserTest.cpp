// Reading the ClassWizard file's tables and the ClassWizard zones of the
// sources.

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWClassLine.h"
#include "tests/quilma/codegen/ClwTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Copies the map into an ordered one, so comparisons do not depend on the order in which the
// original hands out its entries.
std::map<std::string, std::string> Table(CMapStringToString* map)
{
    std::map<std::string, std::string> entries;
    for (POSITION p = map->GetStartPosition(); p != nullptr;)
    {
        CString key, value;
        // Moves p on to the next entry and makes it null after the last, which ends the loop.
        map->GetNextAssoc(p, key, value);
        entries[key.str()] = value.str();
    }
    return entries;
}

// Holds the irregular cases side by side: CMyDlg has two sections, CNoBase names no base,
// IDD_ORPHAN names no class, and the menu's line has a second "=".
const std::string clwFile = "; CLW file contains information for the MFC ClassWizard\n"
                            "\n"
                            "[General Info]\n"
                            "Version=1\n"
                            "LastClass=CMyDlg\n"
                            "\n"
                            "[CLS:CMyDlg]\n"
                            "Type=0\n"
                            "BaseClass=CDialog\n"
                            "HeaderFile=MyDlg.h\n"
                            "ImplementationFile=MyDlg.cpp\n"
                            "\n"
                            "[CLS:CNoBase]\n"
                            "HeaderFile=NoBase.h\n"
                            "ImplementationFile=NoBase.cpp\n"
                            "\n"
                            "[DLG:IDD_MY_DIALOG]\n"
                            "Type=1\n"
                            "Class=CMyDlg\n"
                            "ControlCount=1\n"
                            "Control1=IDC_BUTTON1,button,1342242816\n"
                            "\n"
                            "[DLG:IDD_ORPHAN]\n"
                            "Type=1\n"
                            "\n"
                            "[MNU:IDR_MENU]\n"
                            "Command1=ID_=broken\n"
                            "\n"
                            "[CLS:CMyDlg]\n"
                            "BaseClass=CFormView\n"
                            "HeaderFile=MyDlg.h\n"
                            "ImplementationFile=MyDlg.cpp\n";

struct ClwCase
{
    const char* name;
    std::string clw;
    int result;
    // Class name to "base|header|implementation", where a single blank stands for a value the
    // section does not give.
    std::map<std::string, std::string> classes;
    // Class name to dialog identifier; a dialog that names no class is filed under the empty name.
    std::map<std::string, std::string> dialogs;
};

TEST(CLWAnaliserTest, ClassAndDialogTablesOfTheTable)
{
    // The later section of a class replaces the earlier one, which is why CMyDlg ends up with
    // CFormView. When the analysis stops, what was read up to then stays: CA is kept with its base
    // although its HeaderFile line is the one that fails, and CB is not reached. Quotes around a
    // value are kept while an "&" in it is dropped. The menu's odd line does not stop anything.
    const ClwCase cases[] = {
        {"sections of every kind",
         clwFile,
         0,
         {{"CMyDlg", "CFormView|MyDlg.h|MyDlg.cpp"}, {"CNoBase", " |NoBase.h|NoBase.cpp"}},
         {{"CMyDlg", "IDD_MY_DIALOG"}, {"", "IDD_ORPHAN"}}},
        {"a key line without a value stops the analysis",
         "[General Info]\n[CLS:CA]\nBaseClass=CWnd\nHeaderFile=\n[CLS:CB]\nBaseClass=CWnd\n",
         1,
         {{"CA", "CWnd| | "}},
         {}},
        {"a header of three words stops it",
         "[General Info]\n[CLS:CA:x]\nBaseClass=CWnd\n",
         1,
         {},
         {}},
        {"the first section is never read",
         "[CLS:CFirst]\nBaseClass=CWnd\n",
         0,
         {},
         {}},
        {"lines before the first header join the first section",
         "Loose=1\n[General Info]\n[CLS:CA]\nBaseClass=\"CW&nd\"\n",
         0,
         {{"CA", "\"CWnd\"| | "}},
         {}},
        {"an empty file", "", 0, {}, {}},
    };
    for (const std::string lineEnd : {"\r\n", "\n"})
        for (const ClwCase& c : cases)
        {
            // A new folder and analyser for each case, so no file or table carries over from the
            // one before.
            ProjectFolder folder;
            folder.Write("My.clw", WithEnds(c.clw, lineEnd));
            CLWAnaliser analiser(folder.Path().c_str(), "My.clw", 0);
            EXPECT_EQ(analiser.Analyse(), c.result) << c.name;
            EXPECT_EQ(Table(analiser.GetMap1()), c.classes) << c.name;
            EXPECT_EQ(Table(analiser.GetMap2()), c.dialogs) << c.name;
        }
}

// A file that does not read to its end, or that lost a class section it
// lists, tells where and what was expected.
TEST(CLWAnaliserTest, FormatErrorsNameTheLineAndWhatWasExpected)
{
    const std::string general = "; comment\n\n[General Info]\nVersion=1\nClassCount=2\nClass1=CTinyApp\nClass2=CTinyDlg\n";
    const std::string app = "\n[CLS:CTinyApp]\nHeaderFile=Tiny.h\nImplementationFile=Tiny.cpp\nBaseClass=CWinApp\n";
    const std::string dlg = "\n[CLS:CTinyDlg]\nHeaderFile=TinyDlg.h\nImplementationFile=TinyDlg.cpp\nBaseClass=CDialog\n";
    const struct
    {
        const char* name;
        std::string clw;
        // The result of Analyse: 1 where the file does not read to its end.
        int analysed;
        // The result of CheckListedClasses, which is called only when Analyse returned 0; in the
        // other rows the value is not compared.
        int listed;
        const char* error;
    } cases[] = {
        {"a whole file", general + app + dlg, 0, 0, ""},
        {"cut short before a listed class", general + app, 0, 1,
         "Tiny.clw, line 12: expected the section [CLS:CTinyDlg] that line 7 lists; the file ends without it."},
        {"cut inside a key line", general + app + "\n[CLS:CTinyDlg]\nHeaderFile=", 1, 0,
         "Tiny.clw, line 15: expected \"key=value\" in section [CLS:CTinyDlg]."},
        {"a broken section header", general + "[CLS:CTinyApp:x]\n", 1, 0,
         "Tiny.clw, line 8: expected a section header such as [CLS:name]."},
        {"a class gone from the list and the sections", "[General Info]\nClassCount=1\nClass1=CTinyApp\n" + app, 0,
         0, ""},
        {"a general section that lists nothing", "[General Info]\n" + app, 0, 0, ""},
    };
    for (const std::string lineEnd : {"\r\n", "\n"})
        for (const auto& c : cases)
        {
            ProjectFolder folder;
            folder.Write("Tiny.clw", WithEnds(c.clw, lineEnd));
            CLWAnaliser analiser(folder.Path().c_str(), "Tiny.clw", 0);
            EXPECT_EQ(analiser.Analyse(), c.analysed) << c.name;
            // The two checks find different errors. A file that ends cleanly between sections
            // passes Analyse, and only the comparison with the list in the general section shows
            // that a class is gone. A class missing from both places is no error.
            if (c.analysed == 0)
            {
                EXPECT_EQ(analiser.CheckListedClasses(), c.listed) << c.name;
            }
            EXPECT_EQ(analiser.DescribeError().str(), c.error) << c.name;
        }
}

TEST(CLWAnaliserTest, SectionsStartAtTheirHeaders)
{
    ProjectFolder folder;
    folder.Write("My.clw", WithEnds(clwFile, "\r\n"));
    CLWAnaliser analiser(folder.Path().c_str(), "My.clw", 7);
    // An ASSERT, because the lines below dereference the sections. The seven include both sections
    // of CMyDlg.
    ASSERT_EQ(analiser.GetSectionCount(), 7);
    // The comment and the blank line at the top of the file do not appear ahead of the header.
    EXPECT_EQ(analiser.GetSection(0)->GetLine(0), CString("[General Info]"));
    EXPECT_EQ(analiser.GetSection(1)->GetLine(0), CString("[CLS:CMyDlg]"));
    // The header and its four key lines; the blank line before the next section is not counted.
    EXPECT_EQ(analiser.GetSection(1)->GetLineCount(), 5);
    // Lines outside the section read as empty strings, while a section index past the end gives a
    // null pointer.
    EXPECT_EQ(analiser.GetSection(1)->GetLine(5), CString());
    EXPECT_EQ(analiser.GetSection(1)->GetLine(-1), CString());
    EXPECT_EQ(analiser.GetSection(7), nullptr);
    // Simply the constructor's third argument, handed back; that it equals the number of sections
    // is chance.
    EXPECT_EQ(analiser.GetOwner(), 7u);
}

TEST(CLWAnaliserTest, AMissingFileSaysSoAndReadsAsAnEmptyProject)
{
    // Has to exist before the analyser does, so that it catches a message raised as early as the
    // constructor.
    RecordingMessages messages;
    ProjectFolder folder;
    CLWAnaliser analiser(folder.Path().c_str(), "Missing.clw", 0);
    EXPECT_EQ(analiser.Analyse(), 0);
    EXPECT_EQ(analiser.GetMap1()->GetCount(), 0);
    // Exactly one message is expected, although both Analyse and GetMap1 run on the missing file.
    EXPECT_EQ(messages.messages, (std::vector<std::string>{"Could not open ClassWizard file\n\n" + folder.Path() +
                                                           "/Missing.clw is missing."}));
    EXPECT_EQ(messages.icons, (std::vector<CodeGenIcon>{CodeGenIcon::Stop}));
}

TEST(CLWAnaliserTest, ZoneLinesTurnIntoEntries)
{
    // Each reader must stop at the end marker of its own zone, so the timer entry and m_after are
    // lures placed behind it. The lines inside include some that give no entry: a blank one, one
    // with a trailing comment and a DDX call with too few arguments.
    const std::string implementation = "BEGIN_MESSAGE_MAP(CMyDlg, CDialog)\n"
                                       "\t//{{AFX_MSG_MAP(CMyDlg)\n"
                                       "\tON_WM_PAINT()\n"
                                       "\tON_BN_CLICKED(IDC_BUTTON1, OnButton1)\n"
                                       "\n"
                                       "\tON_NOTIFY(NM_CLICK, IDC_LIST1, OnClickList1)\n"
                                       "\tON_WM_SIZE() // a comment hides the line\n"
                                       "\tON_X\n"
                                       "\t//}}AFX_MSG_MAP\n"
                                       "\tON_WM_TIMER()\n"
                                       "END_MESSAGE_MAP()\n"
                                       "void CMyDlg::DoDataExchange(CDataExchange* pDX)\n"
                                       "{\n"
                                       "\t//{{AFX_DATA_MAP(CMyDlg)\n"
                                       "\tDDX_Control(pDX, IDC_LIST1, m_list);\n"
                                       "\tDDV_MaxChars(pDX, m_strName, 20);\n"
                                       "\tDDX_Short(pDX);\n"
                                       "\t//}}AFX_DATA_MAP extra\n"
                                       "\tDDX_Text(pDX, IDC_EDIT1, m_edit);\n"
                                       "\t//}}AFX_DATA_MAP\n"
                                       "\tDDX_Text(pDX, IDC_EDIT2, m_after);\n"
                                       "}\n";
    const std::string header = "\t//{{AFX_DATA(CMyDlg)\n"
                               "\tenum { IDD = IDD_MY_DIALOG };\n"
                               "\tCListCtrl\tm_list;\n"
                               "\tCString\tm_strName;\n"
                               "\tlonely;\n"
                               "\t//}}AFX_DATA\n"
                               "\tint m_after;\n";
    for (const std::string lineEnd : {"\r\n", "\n"})
    {
        const auto entries = CLWAnaliser::ReadMessageMapEntries(CString(WithEnds(implementation, lineEnd)), "CMyDlg");
        std::vector<std::string> seen;
        for (const auto& e : entries)
            seen.push_back(e.IsControlEntry() ? e.code.str() + "@" + e.controlId.str() : e.message.str());
        EXPECT_EQ(seen, (std::vector<std::string>{"WM_PAINT", "BN_CLICKED@IDC_BUTTON1", "NM_CLICK@IDC_LIST1", "X"}));

        const auto members = CLWAnaliser::ReadDataMemberEntries(CString(WithEnds(header, lineEnd)), "CMyDlg");
        std::vector<std::string> types;
        for (const auto& m : members)
            types.push_back(m.type.str() + " " + m.name.str());
        // The enum line and the single word "lonely" give no member, since a member needs both a
        // type and a name.
        EXPECT_EQ(types, (std::vector<std::string>{"CListCtrl m_list", "CString m_strName"}));

        const auto map = CLWAnaliser::ReadDataMapEntries(CString(WithEnds(implementation, lineEnd)), "CMyDlg");
        std::vector<std::string> pairs;
        // The pair is the call's third argument and its second, whatever the macro:
        // DDX_Control(pDX, IDC_LIST1, m_list) gives m_list->IDC_LIST1, and DDV_MaxChars(pDX,
        // m_strName, 20) gives 20->m_strName.
        for (const auto& [member, control] : map)
            pairs.push_back(member.str() + "->" + control.str());
        // The data map's end line must be the marker alone.
        EXPECT_EQ(pairs, (std::vector<std::string>{"m_list->IDC_LIST1", "20->m_strName", "m_edit->IDC_EDIT1"}));
    }
    // A zone belongs to the class named in its opening marker, so asking for another class finds
    // nothing, as does an empty text.
    EXPECT_TRUE(CLWAnaliser::ReadMessageMapEntries(CString(implementation), "COther").empty());
    EXPECT_TRUE(CLWAnaliser::ReadDataMemberEntries(CString(""), "CMyDlg").empty());
}
// A data zone that lost its end line runs into the class's function
// declarations: no member is made of "virtual" or "afx_msg".
TEST(CLWAnaliserTest, FunctionDeclarationsAreNoDataMembers)
{
    // The AFX_DATA zone has no end marker here, so the markers of the other zones, the access
    // label and three function declarations follow the one real member.
    const std::string header = "\t//{{AFX_DATA(CScheduleDlg)\n"
                               "\tenum { IDD = IDD_SCHEDULE };\n"
                               "\tCDateTimeCtrl\tm_start;\n"
                               "\n"
                               "\t//{{AFX_VIRTUAL(CScheduleDlg)\n"
                               "\tprotected:\n"
                               "\tvirtual void DoDataExchange(CDataExchange* pDX);    // DDX/DDV support\n"
                               "\t//}}AFX_VIRTUAL\n"
                               "\t//{{AFX_MSG(CScheduleDlg)\n"
                               "\tvirtual BOOL OnInitDialog();\n"
                               "\tafx_msg void OnClickPeriods(NMHDR* pNMHDR, LRESULT* pResult);\n"
                               "\t//}}AFX_MSG\n";
    std::vector<std::string> members;
    for (const auto& m : CLWAnaliser::ReadDataMemberEntries(CString(header), "CScheduleDlg"))
        members.push_back(m.type.str() + " " + m.name.str());
    EXPECT_EQ(members, (std::vector<std::string>{"CDateTimeCtrl m_start"}));
}

// The class line of a header names the base a ClassWizard file may leave out.
TEST(CLWClassLineTest, TheClassLineNamesTheBase)
{
    // The name must match as a whole word, so CAboutDlgEx is passed over, and so are a forward
    // declaration and a commented line. A macro before the name, a line break before the colon and
    // the words "virtual" and "protected" before the base do not get in the way. The answer is
    // empty when the class has no base, is declared as a struct, or breaks off after the colon.
    const std::pair<const char*, const char*> rows[] = {
        {"class CAboutDlg : public CDialog\n{\n};\n", "CDialog"},
        {"class CAboutDlg;\nclass CAboutDlg: public CDialog {", "CDialog"},
        {"class AFX_EXT_CLASS CAboutDlg\r\n\t: virtual protected CDialog\r\n{", "CDialog"},
        {"class CAboutDlgEx : public CPropertyPage {};\nclass CAboutDlg : public CDialog {};", "CDialog"},
        {"// class CAboutDlg : public CWnd\nclass CAboutDlg : public CDialog {};", "CDialog"},
        {"class CAboutDlg\n{\n};\n", ""},
        {"class COther : public CDialog {};", ""},
        {"struct CAboutDlg : CDialog {};", ""},
        {"class CAboutDlg :", ""},
        {"", ""},
    };
    for (const auto& [text, base] : rows)
        EXPECT_EQ(CLWBaseClassFromHeader(text, "CAboutDlg"), CString(base)) << text;
}
} // namespace
