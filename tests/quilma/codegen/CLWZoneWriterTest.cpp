// Rewriting the zones of a framework class's header and implementation file:
// the dialog data zones and this program's own zones. Every case runs on a
// CR LF file and on its LF copy.

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWProjectFiles.h"
#include "tests/quilma/codegen/ClwTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// ZonesOfTheTable and the header loop of HostileZonesLeaveTheBytes pass each entry to WithEnds for
// the input and the expected text alike, so a row is spelled once with \n and checked in both
// forms.
const std::string lineEnds[] = {"\r\n", "\n"};

// The base text that most header cases derive from through Replace. The keys there repeat its
// lines byte for byte, tabs included, so a line changed here has to change in those keys too.
const std::string header = "class CMyDlg : public CDialog\n"
                           "{\n"
                           "\t//{{AFX_DATA(CMyDlg)\n"
                           "\tenum { IDD = IDD_MY_DIALOG };\n"
                           "\tCListCtrl\tm_list;\n"
                           "\t//}}AFX_DATA\n"
                           "protected:\n"
                           "\t//{{AFX_MSG(CMyDlg)\n"
                           "\tafx_msg void OnPaint();\n"
                           "\t//}}AFX_MSG\n"
                           "\tDECLARE_MESSAGE_MAP()\n"
                           "};\n";

// What a write of "\n\tint m_count;" with TRUE has to produce. The newline that opens the passed
// text ends the notice line, and the text brings no newline of its own before the END line. The
// tab before BEGIN belongs to this constant, which matters in the row that removes the zone.
const std::string attributesZone = "\t//{QUILMA BEGIN CMyDlg ATTRIBUTES\n"
                                   "\t//HANDS OFF! QUILMA teritory. It's for your own good. :)\n"
                                   "\tint m_count;\n"
                                   "\t//}QUILMA END CMyDlg ATTRIBUTES\n";

// Holds two anchors: END_MESSAGE_MAP, after which the definitions zone goes, and the AFX_DATA_MAP
// pair inside DoDataExchange. The base class named in BEGIN_MESSAGE_MAP counts as well, because a
// class record with another base gets code 4.
const std::string implementation = "#include \"stdafx.h\"\n"
                                   "BEGIN_MESSAGE_MAP(CMyDlg, CDialog)\n"
                                   "\t//{{AFX_MSG_MAP(CMyDlg)\n"
                                   "\tON_WM_PAINT()\n"
                                   "\t//}}AFX_MSG_MAP\n"
                                   "END_MESSAGE_MAP()\n"
                                   "void CMyDlg::DoDataExchange(CDataExchange* pDX)\n"
                                   "{\n"
                                   "\t//{{AFX_DATA_MAP(CMyDlg)\n"
                                   "\tDDX_Control(pDX, IDC_LIST1, m_list);\n"
                                   "\t//}}AFX_DATA_MAP\n"
                                   "}\n";

// Unlike the header zone it stands at column 0, has another notice line, and takes a text that
// ends with a newline instead of starting with one.
const std::string definitionsZone = "//{QUILMA BEGIN CMyDlg METHODS DEFINITIONS\n"
                                    "//Keep out. QUILMA teritory. It's for your own good. :)\n"
                                    "int CMyDlg::Count()\n{\n\treturn m_count;\n}\n"
                                    "//}QUILMA END CMyDlg METHODS DEFINITIONS\n";

// Builds an expected or a damaged text by changing the first occurrence of a key. A key that is
// not there fails the test, so a row cannot quietly run on an unedited base text.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // EXPECT and not ASSERT, since GoogleTest's fatal assertions only compile in functions
    // returning void.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // std::string::replace throws std::out_of_range for npos, so a missing key leaves the text as
    // it came.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The file names are relative to the folder that the Write functions take as their first argument.
// The base class has to be the one in the message map of the implementation text.
const CLWClassFiles myDlg{"CMyDlg", "CDialog", "MyDlg.h", "MyDlg.cpp"};

// One write on the bytes: which file, what it did, what the file holds after.
struct WriteCase
{
    const char* name;
    std::string before;
    // A plain function pointer, so a row's lambda cannot capture. That is why the lambdas spell
    // out their texts and use myDlg, which is reachable without capture at namespace scope.
    int (*write)(CString& file);
    // 0 also stands for a call that had nothing to change. For the constructor rows 1 means that
    // the zone's start line is absent and 3 that its end line is.
    int result;
    // Written with \n and converted by the loop. In the rows that expect a refusal it is the same
    // text as before.
    std::string after;
};

// m_nMode holds 2 where WriteStarts offers -1, m_old is on its list of members to drop, and
// m_hIcon stands behind the zone, where nothing may change.
const std::string constructor = "CMyDlg::CMyDlg(CWnd* pParent /*=NULL*/)\n"
                                "\t: CDialog(CMyDlg::IDD, pParent)\n"
                                "{\n"
                                "\t//{{AFX_DATA_INIT(CMyDlg)\n"
                                "\tm_nMode = 2; // the user's own\n"
                                "\tm_old = 5;\n"
                                "\t//}}AFX_DATA_INIT\n"
                                "\tm_hIcon = 0;\n"
                                "}\n";

// The first list gives members with their start values, the second the members that are gone. On
// the constructor above, m_nMode keeps its 2 and its remark, m_old loses its line, and m_bAway and
// m_strName are added before the end line. m_gone has no line in the zone, which is no error.
int WriteStarts(CString& file)
{
    return CLWAnaliser::RewriteDataInitZone(file, "CMyDlg",
                                            {{"m_nMode", "-1"}, {"m_bAway", "FALSE"}, {"m_strName", "_T(\"\")"}},
                                            {"m_old", "m_gone"});
}

TEST(CLWZoneWriterTest, ZonesOfTheTable)
{
    // Both the result of the first row and the input of later ones. The new zone is set off by one
    // blank line before it and two after it.
    const std::string withZone =
        Replace(header, "\t//}}AFX_MSG\n", "\t//}}AFX_MSG\n\n" + attributesZone + "\n\n");
    // The zone goes between the message map and DoDataExchange, not to the end of the file.
    const std::string withDefinitions = Replace(implementation, "END_MESSAGE_MAP()\n",
                                                "END_MESSAGE_MAP()\n\n" + definitionsZone + "\n\n");
    // Has no enum line to insert after, and a declaration behind the end line, so members written
    // past the zone would show up after "int tail;" or before it.
    const std::string emptyDataZone = "\t//{{AFX_DATA(CX)\n\t//}}AFX_DATA\nint tail;\n";
    // The last argument of RewriteHeaderZone picks the zone: TRUE the ATTRIBUTES one, FALSE the
    // METHODS one, which goes directly after the message zone and so ahead of existing attributes.
    // Removing a zone does not restore the original header: the blank lines around it stay, and so
    // does the tab that stood before BEGIN, hence the "\t" as replacement.
    const WriteCase cases[] = {
        {"a new header zone goes after the message declarations", header,
         [](CString& f) { return CLWAnaliser::RewriteHeaderZone(f, "CMyDlg", "\n\tint m_count;", TRUE); }, 0,
         withZone},
        {"the same zone again changes nothing", withZone,
         [](CString& f) { return CLWAnaliser::RewriteHeaderZone(f, "CMyDlg", "\n\tint m_count;", TRUE); }, 0,
         withZone},
        {"another text replaces only the zone", withZone,
         [](CString& f) { return CLWAnaliser::RewriteHeaderZone(f, "CMyDlg", "\n\tint m_a;\n\tint m_b;", TRUE); }, 0,
         Replace(withZone, "\tint m_count;\n", "\tint m_a;\n\tint m_b;\n")},
        {"no text removes the zone", withZone,
         [](CString& f) { return CLWAnaliser::RewriteHeaderZone(f, "CMyDlg", "", TRUE); }, 0,
         Replace(withZone, attributesZone, "\t")},
        {"no text and no zone writes nothing", header,
         [](CString& f) { return CLWAnaliser::RewriteHeaderZone(f, "CMyDlg", "", FALSE); }, 0, header},
        {"the methods zone is another zone", withZone,
         [](CString& f) { return CLWAnaliser::RewriteHeaderZone(f, "CMyDlg", "\n\tvoid Run();", FALSE); }, 0,
         Replace(withZone, "\t//}}AFX_MSG\n",
                 "\t//}}AFX_MSG\n\n\t//{QUILMA BEGIN CMyDlg METHODS\n\t//HANDS OFF! QUILMA teritory. It's for your "
                 "own good. :)\n\tvoid Run();\n\t//}QUILMA END CMyDlg METHODS\n\n\n")},
        {"definitions go after the message map", implementation,
         [](CString& f) {
             return CLWAnaliser::RewriteImplementationZone(f, myDlg, "int CMyDlg::Count()\n{\n\treturn m_count;\n}\n");
         },
         0, withDefinitions},
        {"the same definitions again change nothing", withDefinitions,
         [](CString& f) {
             // The same text as in the row before, now on a file that has the zone. A second copy
             // of the zone or another pair of blank lines would break the comparison.
             return CLWAnaliser::RewriteImplementationZone(f, myDlg, "int CMyDlg::Count()\n{\n\treturn m_count;\n}\n");
         },
         0, withDefinitions},
        {"data members replace the zone's lines after the enum", header,
         [](CString& f) { return CLWAnaliser::RewriteDataMembersZone(f, "CMyDlg", "\tCString\tm_name;\n"); }, 0,
         Replace(header, "\tCListCtrl\tm_list;\n", "\tCString\tm_name;\n")},
        {"no members empty the zone but the enum", header,
         [](CString& f) { return CLWAnaliser::RewriteDataMembersZone(f, "CMyDlg", ""); }, 0,
         Replace(header, "\tCListCtrl\tm_list;\n", "")},
        {"an empty data zone gets its members inside", emptyDataZone,
         [](CString& f) { return CLWAnaliser::RewriteDataMembersZone(f, "CX", "\tint m_a;\n"); }, 0,
         "\t//{{AFX_DATA(CX)\n\tint m_a;\n\t//}}AFX_DATA\nint tail;\n"},
        {"an empty data zone stays empty without members", emptyDataZone,
         [](CString& f) { return CLWAnaliser::RewriteDataMembersZone(f, "CX", ""); }, 0, emptyDataZone},
        {"the data map is replaced whole", implementation,
         [](CString& f) {
             // The data map has no enum line to spare. The new text names only m_name, so the
             // exchange of m_list goes.
             return CLWAnaliser::RewriteDataMapZone(f, "CMyDlg", "\tDDX_Text(pDX, IDC_EDIT1, m_name);\n");
         },
         0, Replace(implementation, "\tDDX_Control(pDX, IDC_LIST1, m_list);\n", "\tDDX_Text(pDX, IDC_EDIT1, m_name);\n")},
        {"start values for the members the zone does not set; a member's own line stays, a gone one's goes",
         constructor, &WriteStarts, 0,
         Replace(constructor, "\tm_old = 5;\n", "\tm_bAway = FALSE;\n\tm_strName = _T(\"\");\n")},
        {"a constructor without the zone is left alone", Replace(constructor, "\t//{{AFX_DATA_INIT(CMyDlg)\n", ""),
         &WriteStarts, 1, Replace(constructor, "\t//{{AFX_DATA_INIT(CMyDlg)\n", "")},
        {"a zone without its end line is left alone", Replace(constructor, "\t//}}AFX_DATA_INIT\n", ""),
         &WriteStarts, 3, Replace(constructor, "\t//}}AFX_DATA_INIT\n", "")},
    };
    for (const std::string& lineEnd : lineEnds)
        for (const WriteCase& c : cases)
        {
            // The write edits the CString in place, so each row and line end starts from a fresh
            // copy.
            CString file(WithEnds(c.before, lineEnd));
            EXPECT_EQ(c.write(file), c.result) << c.name;
            // Compares the whole file, so a bare \n written into a CR LF file fails here even when
            // the zone reads right.
            EXPECT_EQ(file.str(), WithEnds(c.after, lineEnd)) << c.name << (lineEnd.size() == 2 ? " (CR LF)" : " (LF)");
        }
}

// The data zones as a user's editor left them: tabs, trailing blanks, CR LF
// or bare LF, comments. A line the model does not change keeps every byte;
// only the lines it changes differ. The bytes are given as they are on disk.
TEST(CLWZoneWriterTest, UnchangedDataZoneLinesKeepTheirBytes)
{
    // The CButton line has two blanks before the name and three after the semicolon, while the
    // model's text has one blank and none. Equal declarations therefore have to be recognised by
    // their words, not their bytes.
    const std::string members = "class CTinyDlg : public CDialog\r\n{\r\n"
                                "\t//{{AFX_DATA(CTinyDlg)\r\n"
                                "\tenum { IDD = IDD_TINY_DIALOG };\r\n"
                                "\tCString\tm_strName;\r\n"
                                "\tCButton  m_btnPress;   \r\n"
                                "\t//}}AFX_DATA\r\n"
                                "};\r\n";
    const std::string bareLf = "\t//{{AFX_DATA(CTinyDlg)\n\tenum { IDD = IDD_TINY_DIALOG };\n"
                               "\tCString\t\tm_strName;\n\t//}}AFX_DATA\n";
    // Only the m_strName line ends in a bare LF. In the row that puts m_total in place of m_count
    // the new line gets CR LF, like the line it replaces, and the bare LF stays.
    const std::string mixed = "\t//{{AFX_DATA(CTinyDlg)\r\n\tenum { IDD = IDD_TINY_DIALOG };\r\n"
                              "\tCString\tm_strName;\n\tint m_count;\r\n\t//}}AFX_DATA\r\n";
    // Holds what the model's text does not carry: an exchange without blanks after its commas, a
    // DDV line, a comment and trailing blanks. When m_strName loses its exchange the DDV line goes
    // too, but the comment stays.
    const std::string map = "void CTinyDlg::DoDataExchange(CDataExchange* pDX)\r\n{\r\n"
                            "\t//{{AFX_DATA_MAP(CTinyDlg)\r\n"
                            "\tDDX_Text(pDX,IDC_EDIT1,m_strName);\r\n"
                            "\tDDV_MaxChars(pDX, m_strName, 20);\r\n"
                            "\t// the button's control\r\n"
                            "\tDDX_Control(pDX, IDC_BUTTON1, m_btnPress);  \r\n"
                            "\t//}}AFX_DATA_MAP\r\n"
                            "}\r\n";
    // DDX_CBStringExact in the file against DDX_CBString in the model's text counts as the same
    // kind and is kept. DDX_Radio against DDX_Control does not, and that line is rewritten.
    const std::string radio = "\t//{{AFX_DATA_MAP(CTinyDlg)\r\n"
                              "\tDDX_Radio(pDX, IDC_NEW, m_nCondition);\r\n"
                              "\tDDX_CBStringExact(pDX, IDC_EDIT1, m_strName);\r\n"
                              "\t//}}AFX_DATA_MAP\r\n";
    // UINT in the file satisfies a model that says int, so the line stays. A model that says
    // double replaces it.
    const std::string counts = "\t//{{AFX_DATA(CTinyDlg)\r\n\tenum { IDD = IDD_TINY_DIALOG };\r\n"
                               "\tUINT\tm_nCount;\r\n\tCString\tm_strName;\r\n\t//}}AFX_DATA\r\n";
    // The model's spelling of the members above, always with a bare \n. Passing it for the CR LF
    // text must return that text unchanged.
    const char* const tinyMembers = "\tCString m_strName;\n\tCButton m_btnPress;\n";
    const char* const tinyMap = "\tDDX_Text(pDX, IDC_EDIT1, m_strName);\n\tDDX_Control(pDX, IDC_BUTTON1, m_btnPress);\n";
    struct Case
    {
        const char* name;
        std::string before;
        // True runs the text through RewriteDataMembersZone, false through RewriteDataMapZone.
        bool header;
        const char* text;
        std::string after;
    };
    // In each row that changes something, the changed or added line takes the model's spelling
    // with the line end of the file. The rewritten CButton line, for example, loses its double
    // blank and its trailing blanks but ends in \r\n.
    const Case cases[] = {
        {"unchanged members", members, true, tinyMembers, members},
        {"a changed type changes its line alone", members, true, "\tCString m_strName;\n\tCEdit m_btnPress;\n",
         Replace(members, "\tCButton  m_btnPress;   \r\n", "\tCEdit m_btnPress;\r\n")},
        {"a new member goes in its place", members, true,
         "\tCString m_strName;\n\tint m_count;\n\tCButton m_btnPress;\n",
         Replace(members, "\tCButton  m_btnPress;", "\tint m_count;\r\n\tCButton  m_btnPress;")},
        {"a removed member takes its line alone", members, true, "\tCButton m_btnPress;\n",
         Replace(members, "\tCString\tm_strName;\r\n", "")},
        {"a bare LF file stays bare LF", bareLf, true, "\tCString m_strName;\n", bareLf},
        {"mixed line ends stay as they are", mixed, true, "\tCString m_strName;\n\tint m_count;\n", mixed},
        {"a line end of another kind is not a change", mixed, true, "\tCString m_strName;\n\tint m_total;\n",
         Replace(mixed, "\tint m_count;\r\n", "\tint m_total;\r\n")},
        {"unchanged exchange keeps spacing, validation and comments", map, false, tinyMap, map},
        {"a member's exchange changes its line alone", map, false,
         "\tDDX_Text(pDX, IDC_EDIT1, m_strName);\n\tDDX_Text(pDX, IDC_BUTTON1, m_btnPress);\n",
         Replace(map, "\tDDX_Control(pDX, IDC_BUTTON1, m_btnPress);  \r\n",
                 "\tDDX_Text(pDX, IDC_BUTTON1, m_btnPress);\r\n")},
        {"the user's exchange of the same kind stays", radio, false,
         "\tDDX_Radio(pDX, IDC_NEW, m_nCondition);\n\tDDX_CBString(pDX, IDC_EDIT1, m_strName);\n", radio},
        {"an exchange that binds otherwise is rewritten", radio, false,
         "\tDDX_Control(pDX, IDC_NEW, m_nCondition);\n\tDDX_CBString(pDX, IDC_EDIT1, m_strName);\n",
         Replace(radio, "DDX_Radio(pDX, IDC_NEW, m_nCondition)", "DDX_Control(pDX, IDC_NEW, m_nCondition)")},
        {"a member's type the model reads the same stays", counts, true, "\tint m_nCount;\n\tCString m_strName;\n",
         counts},
        {"a member of another model type is rewritten", counts, true, "\tdouble m_nCount;\n\tCString m_strName;\n",
         Replace(counts, "\tUINT\tm_nCount;", "\tdouble m_nCount;")},
        {"a member's validation goes with its exchange", map, false,
         "\tDDX_Control(pDX, IDC_BUTTON1, m_btnPress);\n",
         Replace(map, "\tDDX_Text(pDX,IDC_EDIT1,m_strName);\r\n\tDDV_MaxChars(pDX, m_strName, 20);\r\n", "")},
    };
    for (const Case& c : cases)
    {
        // No WithEnds here: converting the line ends would wipe out the mixed ones these cases are
        // about.
        CString file(c.before);
        const int result = c.header ? CLWAnaliser::RewriteDataMembersZone(file, "CTinyDlg", c.text)
                                    : CLWAnaliser::RewriteDataMapZone(file, "CTinyDlg", c.text);
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_EQ(file.str(), c.after) << c.name;
    }
}

// Sources whose zones cannot be trusted: the writer answers the
// inconsistency and leaves every byte.
TEST(CLWZoneWriterTest, HostileZonesLeaveTheBytes)
{
    // The bare marker lines, with neither notice nor body, so that the rows below can repeat, drop
    // and swap them.
    const std::string begin = "\t//{QUILMA BEGIN CMyDlg ATTRIBUTES\n";
    const std::string end = "\t//}QUILMA END CMyDlg ATTRIBUTES\n";
    const std::string withZone = Replace(header, "\t//}}AFX_MSG\n", "\t//}}AFX_MSG\n" + begin + end);
    // Every row asks for the ATTRIBUTES zone. The first three spoil the message zone that a new
    // zone is placed after, the others the markers of the zone itself. In the last one the two
    // zones overlap, so replacing the text between BEGIN and END would take the //}}AFX_MSG line
    // with it.
    const std::pair<const char*, std::string> headers[] = {
        {"no message zone", Replace(header, "\t//{{AFX_MSG(CMyDlg)\n", "")},
        {"message zone unclosed", Replace(header, "\t//}}AFX_MSG\n", "")},
        {"message zone of another class", Replace(header, "AFX_MSG(CMyDlg)", "AFX_MSG(COther)")},
        {"begin without end", Replace(withZone, end, "")},
        {"end without begin", Replace(withZone, begin, "")},
        {"reversed", Replace(header, "\t//}}AFX_MSG\n", "\t//}}AFX_MSG\n" + end + begin)},
        {"end, begin, end", Replace(header, "\t//}}AFX_MSG\n", "\t//}}AFX_MSG\n" + end + begin + end)},
        {"doubled begin", Replace(header, "\t//}}AFX_MSG\n", "\t//}}AFX_MSG\n" + begin + begin + end)},
        {"zone holding the message zone's end", Replace(header, "\t//}}AFX_MSG\n", begin + "\t//}}AFX_MSG\n" + end)},
    };
    for (const std::string& lineEnd : lineEnds)
        for (const auto& [name, text] : headers)
        {
            CString file(WithEnds(text, lineEnd));
            // All these faults share code 3, whether the zone's own markers or the message zone
            // are at fault.
            EXPECT_EQ(CLWAnaliser::RewriteHeaderZone(file, "CMyDlg", "\n\tint m_count;", TRUE), 3) << name;
            EXPECT_EQ(file.str(), WithEnds(text, lineEnd)) << name;
        }
    const std::pair<const char*, std::string> dataZones[] = {
        {"no data zone", "class CMyDlg {};\n"},
        {"start only", "\t//{{AFX_DATA(CMyDlg)\n\tint a;\n"},
        {"end only", "\tint a;\n\t//}}AFX_DATA\n"},
        {"reversed", "\t//}}AFX_DATA\n\tint a;\n\t//{{AFX_DATA(CMyDlg)\n"},
        {"doubled start", "\t//{{AFX_DATA(CMyDlg)\n\t//{{AFX_DATA(CMyDlg)\n\tint a;\n\t//}}AFX_DATA\n"},
        // The end line after the next class's zone is that zone's.
        {"end lost before another class's zone",
         "\t//{{AFX_DATA(CMyDlg)\n\tint a;\n\t//{{AFX_DATA(COther)\n\tint c;\n\t//}}AFX_DATA\n"},
    };
    for (const auto& [name, text] : dataZones)
    {
        CString file(text);
        EXPECT_EQ(CLWAnaliser::RewriteDataMembersZone(file, "CMyDlg", "\tint b;\n"), 3) << name;
        EXPECT_EQ(file.str(), text) << name;
        // None of these texts has an AFX_DATA_MAP marker, so the map writer answers 3 as well. An
        // AFX_DATA zone must not pass for a data map.
        EXPECT_EQ(CLWAnaliser::RewriteDataMapZone(file, "CMyDlg", "\tint b;\n"), 3) << name;
    }
    // An empty exchange written into a zone whose end line was lost would
    // take the next class's exchange lines with it.
    const std::string twoMaps = "\t//{{AFX_DATA_MAP(CAboutDlg)\n\t//{{AFX_DATA_MAP(CMyDlg)\n"
                                "\tDDX_Text(pDX, IDC_NAME, m_strName);\n\t//}}AFX_DATA_MAP\n";
    CString maps(twoMaps);
    EXPECT_EQ(CLWAnaliser::RewriteDataMapZone(maps, "CAboutDlg", ""), 3);
    EXPECT_EQ(maps.str(), twoMaps);
    CString noMap(implementation);
    // The text does have a message map, but for CMyDlg with CDialog. The record says CWnd, so the
    // pair is not found and the answer is 4, apart from the 3 for damaged zones.
    EXPECT_EQ(CLWAnaliser::RewriteImplementationZone(noMap, {"CMyDlg", "CWnd", "", ""}, "int x;\n"), 4);
    EXPECT_EQ(noMap.str(), implementation);
}

TEST(CLWZoneWriterTest, NulBytesAndLongLinesOutsideTheZoneStay)
{
    // The explicit length of 10 carries the text past its NUL; built from the literal alone, the
    // string would end after "// ". The second line is over 200000 characters long, beyond what a
    // fixed line buffer would usually hold.
    const std::string odd = std::string("// \0 kept\n", 10) + "// " + std::string(200000, 'x') + "\n";
    const std::string before = odd + header + odd;
    CString file(before);
    ASSERT_EQ(CLWAnaliser::RewriteHeaderZone(file, "CMyDlg", "\n\tint m_count;", TRUE), 0);
    const std::string expected =
        odd + Replace(header, "\t//}}AFX_MSG\n", "\t//}}AFX_MSG\n\n" + attributesZone + "\n\n") + odd;
    // EXPECT_TRUE keeps a failure from printing two strings of some 400 KB each.
    EXPECT_TRUE(file.str() == expected);
}

// Runs the Write functions on real files, where the tests above work on strings in memory. SetUp
// gives each test its own CR LF copies of both files.
class ZoneFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.Write("MyDlg.h", WithEnds(header, "\r\n"));
        folder.Write("MyDlg.cpp", WithEnds(implementation, "\r\n"));
    }
    // The hook is not part of the fixture, so one left set would reach into the writes of later
    // tests. TearDown runs even after a failed ASSERT, which a reset at the end of a test body
    // would not.
    void TearDown() override { CLWProjectFiles::SetWriteHook(nullptr); }

    ProjectFolder folder;
    RecordingMessages messages;
};

TEST_F(ZoneFileTest, EachWriteEditsItsFileOnceAndKeepsItsMode)
{
    // If the writer puts a new file in place of the old one, the new one would get the default
    // mode. Setting 0640 first shows whether the mode is carried over.
    ASSERT_EQ(::chmod((folder / "MyDlg.h").c_str(), 0640), 0);
    EXPECT_EQ(CLWAnaliser::WriteHeaderZone(folder.Path().c_str(), myDlg, "\n\tint m_count;", TRUE), 0);
    EXPECT_EQ(folder.Read("MyDlg.h"),
              WithEnds(Replace(header, "\t//}}AFX_MSG\n", "\t//}}AFX_MSG\n\n" + attributesZone + "\n\n"), "\r\n"));
    struct stat status{};
    ASSERT_EQ(::stat((folder / "MyDlg.h").c_str(), &status), 0);
    // st_mode also holds the file type, so only the permission bits are compared.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // The third argument is the text for the header's data members, the fourth the one for the
    // data map in MyDlg.cpp, where the exchange of m_list gives way to that of m_e.
    EXPECT_EQ(CLWAnaliser::WriteDataZones(folder.Path().c_str(), myDlg, "", "\tDDX_Text(pDX, IDC_E, m_e);\n"), 0);
    EXPECT_EQ(folder.Read("MyDlg.cpp"),
              WithEnds(Replace(implementation, "DDX_Control(pDX, IDC_LIST1, m_list);", "DDX_Text(pDX, IDC_E, m_e);"),
                       "\r\n"));
    EXPECT_TRUE(messages.messages.empty());
    // Nothing is left beside the files.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    // The two files of SetUp. A temporary or backup file left behind would make it three.
    EXPECT_EQ(entries, 2);
}

TEST_F(ZoneFileTest, FilesThatCannotBeOpenedOrWrittenAnswerTheirCodes)
{
    const std::string before = folder.Read("MyDlg.h");
    // A sound header that exists just outside the folder, so the refusal below comes from where it
    // lies and not from a missing file or a bad zone.
    folder.Write("../qlm_outside_zone.h", WithEnds(header, "\r\n"));
    std::filesystem::create_symlink("/tmp", folder / "link");
    struct Row
    {
        CLWClassFiles cls;
        int header;
        int implementation;
    };
    // The rows cover missing files, paths that leave the folder by ".." or from the root, and
    // paths through a link that leads out. The last name collapses to MyDlg.cpp if "link\.." is
    // simply struck out, and that file exists, yet the answer must still be 2.
    const Row rows[] = {
        {{"CMyDlg", "CDialog", "Missing.h", "Missing.cpp"}, 1, 2},
        {{"CMyDlg", "CDialog", "../qlm_outside_zone.h", "/etc/hostname"}, 1, 2},
        {{"CMyDlg", "CDialog", "link/x.h", "link\\..\\MyDlg.cpp"}, 1, 2},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(CLWAnaliser::WriteHeaderZone(folder.Path().c_str(), row.cls, "\n\tint a;", TRUE), row.header);
        EXPECT_EQ(CLWAnaliser::WriteImplementationZone(folder.Path().c_str(), row.cls, "int a;\n"), row.implementation);
    }
    // Both files of this row are missing, and the implementation's code is the one returned.
    EXPECT_EQ(CLWAnaliser::WriteDataZones(folder.Path().c_str(), rows[0].cls, "\tint a;\n", ""), 2);
    // Seven failing calls leave two messages, each text once and the header's first.
    EXPECT_EQ(messages.messages, (std::vector<std::string>{"Could not open header file", "Could not open implementation file"}));
    // It lies beside the folder and not in it, so the test removes it by hand.
    std::filesystem::remove(folder / "../qlm_outside_zone.h");

    // A write that fails keeps the file and says it could not be opened.
    CLWProjectFiles::SetWriteHook([](int) { return FALSE; });
    // The codes are the same as for a file that cannot be opened, so a caller cannot tell the two
    // failures apart by the number.
    EXPECT_EQ(CLWAnaliser::WriteHeaderZone(folder.Path().c_str(), myDlg, "\n\tint a;", TRUE), 1);
    EXPECT_EQ(CLWAnaliser::WriteImplementationZone(folder.Path().c_str(), myDlg, "int a;\n"), 2);
    EXPECT_EQ(folder.Read("MyDlg.h"), before);
}

TEST_F(ZoneFileTest, ALinkInsideTheFolderIsWrittenThroughToItsFile)
{
    std::filesystem::create_directories(folder / "src");
    std::filesystem::rename(folder / "MyDlg.h", folder / "src/MyDlg.h");
    // A relative link target is resolved from the link's own directory, so this one leads to
    // src/MyDlg.h within the folder.
    std::filesystem::create_symlink("src/MyDlg.h", folder / "MyDlg.h");
    EXPECT_EQ(CLWAnaliser::WriteHeaderZone(folder.Path().c_str(), myDlg, "\n\tint m_count;", TRUE), 0);
    // A writer that renames a new file onto the given path would turn the link into a regular file
    // and leave src/MyDlg.h without the zone.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "MyDlg.h"));
    EXPECT_NE(folder.Read("src/MyDlg.h").find("//{QUILMA BEGIN CMyDlg ATTRIBUTES"), std::string::npos);
}

TEST_F(ZoneFileTest, AWriterKilledMidWriteLeavesTheOldBytes)
{
    const std::string before = folder.Read("MyDlg.h");
    // The write is cut off in a child process, so the hook set there does not exist in the parent,
    // whose own write at the end runs normally.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // _exit ends the process on the spot, without destructors or exit handlers, so the child
        // neither tidies up after its write nor destroys its copy of the fixture.
        CLWProjectFiles::SetWriteHook([](int) -> BOOL { ::_exit(9); });
        CLWAnaliser::WriteHeaderZone(folder.Path().c_str(), myDlg, "\n\tint m_count;", TRUE);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 9 proves that the hook was reached. If the write had run through or returned early, the
    // child would have ended with 0 and the unchanged bytes would prove nothing.
    EXPECT_EQ(WEXITSTATUS(status), 9);
    EXPECT_EQ(folder.Read("MyDlg.h"), before);
    // The next update works.
    EXPECT_EQ(CLWAnaliser::WriteHeaderZone(folder.Path().c_str(), myDlg, "\n\tint m_count;", TRUE), 0);
    // Whatever the interrupted write left behind must not block or alter this one.
    EXPECT_EQ(folder.Read("MyDlg.h"),
              WithEnds(Replace(header, "\t//}}AFX_MSG\n", "\t//}}AFX_MSG\n\n" + attributesZone + "\n\n"), "\r\n"));
}
} // namespace
