// Reading the dialog templates of a resource script.

#include "quilma/codegen/RCAnaliser.h"
#include "tests/quilma/codegen/ClwTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Feeds resource scripts to RCAnaliser and checks the dialog templates, error texts and numbers it
// reads. A test writes My.rc into a ProjectFolder and calls Analyse, or passes text to
// AnalyseText, and then looks at GetDialogs and DescribeError. Describe turns a control into one
// string so that whole control lists can be compared in order. The shared script below holds a
// string entry whose value is the word DIALOG, controls continued on a second line, and a last
// template without END.
const std::string script = "// Microsoft Developer Studio generated resource script.\n"
                           "STRINGTABLE DISCARDABLE\n"
                           "BEGIN\n"
                           "    IDS_WORD    DIALOG\n"
                           "END\n"
                           "IDD_ABOUTBOX DIALOG DISCARDABLE  0, 0, 235, 55\n"
                           "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                           "CAPTION \"About &My\"\n"
                           "FONT 8, \"MS Sans Serif\"\n"
                           "BEGIN\n"
                           "    ICON            IDR_MAINFRAME,IDC_STATIC,11,17,20,20\n"
                           "    LTEXT           \"My Version 1.0\",IDC_STATIC,40,10,119,8,SS_NOPREFIX\n"
                           "    DEFPUSHBUTTON   \"OK\",IDOK,178,7,50,14,WS_GROUP\n"
                           "END\n"
                           "\n"
                           "IDD_MY_DIALOG DIALOGEX 0, 0, 320, 100\n"
                           "STYLE DS_MODALFRAME | WS_POPUP\n"
                           "BEGIN\n"
                           "    EDITTEXT        IDC_EDIT1,7,7,100,14,ES_AUTOHSCROLL |   \n"
                           "                    WS_DISABLED\n"
                           "    PUSHBUTTON      \"&Button1\",IDC_BUTTON1,7,30,50,14\n"
                           "    CONTROL         \"Check1\",IDC_CHECK1,\"Button\",BS_AUTOCHECKBOX | WS_TABSTOP,7,50,\n"
                           "                    50,10\n"
                           "    CONTROL         \"Radio1\",IDC_RADIO1,\"Button\",BS_AUTORADIOBUTTON,7,62,50,10\n"
                           "    CONTROL         \"List1\",IDC_LIST1,\"SysListView32\",LVS_REPORT | WS_BORDER,120,7,\n"
                           "                    100,50\n"
                           "    SCROLLBAR       IDC_SCROLLBAR1,230,7,10,40,SBS_VERT\n"
                           "    SCROLLBAR       IDC_SCROLLBAR2,230,50,40,10\n"
                           "    COMBOBOX        IDC_COMBO1,7,75,60,30,CBS_DROPDOWN\n"
                           "    GROUPBOX        \"Group\",IDC_STATIC,7,90,100,10\n"
                           "    RTEXT           \"Right\",IDC_RIGHT,-5,x,+7,12\n"
                           "END\n"
                           "IDD_SMALL DIALOG 0, 0, 80, 40\n"
                           "BEGIN\n"
                           "END\n"
                           "IDD_CUT DIALOG DISCARDABLE 0, 0, 10, 10\n"
                           "BEGIN\n"
                           "    PUSHBUTTON \"A\",IDA,1,1,1,1\n";

// The script gives position and size, while right and bottom are sums: LTEXT at 40,10 with size
// 119,8 is described as 40,10,159,18.
std::string Describe(const RCControlTemplate& c)
{
    return c.kind.str() + " " + c.identifier.str() + " '" + c.text.str() + "' " + std::to_string(c.left) + "," +
           std::to_string(c.top) + "," + std::to_string(c.right) + "," + std::to_string(c.bottom);
}

TEST(RCAnaliserTest, DialogTemplatesBecomeMockUpsOfTheTable)
{
    struct DialogRow
    {
        // The CAPTION text without its ampersand; a template that has no CAPTION line shows its
        // identifier instead.
        const char* caption;
        const char* identifier;
        // centreX is half the width, rounded down: 235 / 2 = 117. centreY is negative because the
        // mock-ups are stacked downwards from 0.
        int width, height, centreX, centreY;
        // In script order, without the ICON and GROUPBOX entries. A CONTROL of class Button takes
        // its kind from the style, CHECK or RADIO; the class SysListView32 supplies both kind and
        // text. SBS_VERT gives VSCROLLBAR. In the RTEXT row the word x reads as 0, so the edges
        // are -5, 0, -5 + 7 = 2 and 0 + 12 = 12.
        std::vector<std::string> controls;
    };
    const DialogRow expected[] = {
        {"About My", "IDD_ABOUTBOX", 235, 55, 117, -27,
         {"LTEXT IDC_STATIC 'My Version 1.0' 40,10,159,18", "DEFPUSHBUTTON IDOK 'OK' 178,7,228,21"}},
        {"IDD_MY_DIALOG", "IDD_MY_DIALOG", 320, 100, 160, -120,
         {"EDITTEXT IDC_EDIT1 '' 7,7,107,21", "PUSHBUTTON IDC_BUTTON1 'Button1' 7,30,57,44",
          "CHECK IDC_CHECK1 'Check1' 7,50,57,60", "RADIO IDC_RADIO1 'Radio1' 7,62,57,72",
          "SysListView32 IDC_LIST1 'SysListView32' 120,7,220,57", "VSCROLLBAR IDC_SCROLLBAR1 '' 230,7,240,47",
          "SCROLLBAR IDC_SCROLLBAR2 '' 230,50,270,60", "COMBOBOX IDC_COMBO1 '' 7,75,67,105",
          "RTEXT IDC_RIGHT 'Right' -5,0,2,12"}},
        // Without an option word the size is read one word late.
        {"IDD_SMALL", "IDD_SMALL", 40, 0, 20, -185, {}},
    };
    for (const std::string lineEnd : {"\r\n", "\n"})
    {
        ProjectFolder folder;
        folder.Write("My.rc", WithEnds(script, lineEnd));
        RCAnaliser analiser(folder.Path().c_str(), "My.rc", 0);
        ASSERT_EQ(analiser.Analyse(), 1);
        const auto& dialogs = analiser.GetDialogs();
        // The template cut off by the end of the script makes none.
        ASSERT_EQ(dialogs.size(), std::size(expected));
        // The size assertion above ends the test on a mismatch, so expected[i] stays within the
        // table.
        for (std::size_t i = 0; i < dialogs.size(); ++i)
        {
            const RCDialogTemplate& d = dialogs[i];
            const DialogRow& row = expected[i];
            EXPECT_EQ(d.caption.str(), row.caption);
            EXPECT_EQ(d.identifier.str(), row.identifier);
            EXPECT_EQ(d.width, row.width) << row.identifier;
            EXPECT_EQ(d.height, row.height) << row.identifier;
            EXPECT_EQ(d.centreX, row.centreX) << row.identifier;
            EXPECT_EQ(d.centreY, row.centreY) << row.identifier;
            std::vector<std::string> controls;
            for (const auto& c : d.controls)
                controls.push_back(Describe(c));
            EXPECT_EQ(controls, row.controls) << row.identifier;
        }
    }
}

// A dialog block that does not close: the script says where, and which
// dialog lost its END; the complete dialogs before it are still read.
TEST(RCAnaliserTest, ADialogWithoutItsEndIsAnErrorAtItsLine)
{
    const std::string whole = "IDD_A DIALOG DISCARDABLE 0, 0, 10, 10\nBEGIN\n    PUSHBUTTON \"A\",IDA,1,1,1,1\nEND\n";
    const struct
    {
        const char* name;
        std::string script;
        // The complete dialogs that remain. The last case expects 0: IDD_A is well formed, but it
        // begins inside the open block of IDD_B and is not read either.
        std::size_t dialogs;
        // Empty for a whole script. The first line number is where the gap was noticed, either the
        // last line of the file or the line of the next dialog; the one in brackets is where the
        // open dialog began.
        const char* error;
    } cases[] = {
        {"whole", whole, 1, ""},
        {"no END before the end of the file", whole + "IDD_B DIALOGEX 0, 0, 20, 20\nBEGIN\n    EDITTEXT IDC_E,1,1,1,1\n",
         1, "My.rc, line 7: expected \"END\" of dialog IDD_B (line 5), not the end of the file."},
        {"no BEGIN before the end of the file", whole + "IDD_B DIALOGEX 0, 0, 20, 20\nCAPTION \"B\"\n", 1,
         "My.rc, line 6: expected \"BEGIN\" of dialog IDD_B (line 5), not the end of the file."},
        {"the next dialog begins inside the block",
         "IDD_B DIALOGEX 0, 0, 20, 20\nBEGIN\n    EDITTEXT IDC_E,1,1,1,1\n\n" + whole, 0,
         "My.rc, line 5: expected \"END\" of dialog IDD_B (line 1) before the next dialog."},
    };
    for (const std::string lineEnd : {"\r\n", "\n"})
        for (const auto& c : cases)
        {
            ProjectFolder folder;
            folder.Write("My.rc", WithEnds(c.script, lineEnd));
            RCAnaliser analiser(folder.Path().c_str(), "My.rc", 0);
            // An open block still gives 1, so the result alone does not reveal it; DescribeError
            // does.
            EXPECT_EQ(analiser.Analyse(), 1) << c.name;
            EXPECT_EQ(analiser.GetDialogs().size(), c.dialogs) << c.name;
            EXPECT_EQ(analiser.DescribeError().str(), c.error) << c.name;
        }
}

TEST(RCAnaliserTest, NumbersReadTheirLeadingDigits)
{
    // A leading blank and a sign are accepted, and reading stops at the first character that is
    // not a digit. A word without leading digits gives 0. Values outside the signed 16-bit range
    // are clamped to its ends, so -40000 becomes -32768.
    const std::pair<const char*, int> cases[] = {
        {"235", 235}, {" -12", -12}, {"+7", 7}, {"12px", 12}, {"x1", 0}, {"", 0}, {"-", 0},
        {"99999999999999999999", 32767}, {"-40000", -32768},
    };
    for (const auto& [word, value] : cases)
        EXPECT_EQ(RCAnaliser::ReadNumber(word), value) << word;
}

TEST(RCAnaliserTest, StackedDialogsOfTheGivenHeights)
{
    std::string text;
    for (int height : {100, 50, 80, 60, 40})
        text += "IDD_D" + std::to_string(height) + " DIALOG DISCARDABLE 0, 0, 10, " + std::to_string(height) +
                "\nBEGIN\nEND\n";
    RCAnaliser analiser("", "", 0);
    analiser.AnalyseText(CString(text));
    std::vector<int> centres;
    for (const auto& d : analiser.GetDialogs())
        centres.push_back(d.centreY);
    // After the first dialog, a centre is the bottom edge of the one above, less a gap of 15, less
    // half its own height. The first covers 0 to -100, so the second gets -100 - 15 - 25 = -140
    // and ends at -165; the third gets -165 - 15 - 40 = -220.
    EXPECT_EQ(centres, (std::vector<int>{-50, -140, -220, -305, -370}));
}

TEST(RCAnaliserTest, AScriptThatCannotBeOpenedGivesNothing)
{
    // The recorder must stay empty: a missing script is reported by the result 0, without a
    // message.
    RecordingMessages messages;
    ProjectFolder folder;
    RCAnaliser analiser(folder.Path().c_str(), "Missing.rc", 0);
    EXPECT_EQ(analiser.Analyse(), 0);
    EXPECT_TRUE(analiser.GetDialogs().empty());
    EXPECT_TRUE(messages.messages.empty());
    // Names from outside stay inside the project folder.
    folder.Write("inside/My.rc", "IDD_A DIALOG 0, 0, 1, 2\nBEGIN\nEND\n");
    // A step up, an absolute path, and a path that enters a folder and then climbs two levels.
    for (const char* name : {"../My.rc", "/etc/passwd", "inside/../../x.rc"})
    {
        RCAnaliser outside(folder.Path().c_str(), name, 0);
        EXPECT_EQ(outside.Analyse(), 0) << name;
    }
    // A backslash separates folders too: this names the file written as inside/My.rc.
    RCAnaliser inside(folder.Path().c_str(), "inside\\My.rc", 0);
    EXPECT_EQ(inside.Analyse(), 1);
    EXPECT_EQ(inside.GetDialogs().size(), 1u);
}
} // namespace
