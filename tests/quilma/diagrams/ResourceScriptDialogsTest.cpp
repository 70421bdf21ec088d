// Dialog mock-ups read from resource-script lines: the words of a line, the
// fields of a CONTROL statement, the dialog blocks stacked 15 units apart,
// each control kind, statements over two lines, and scripts cut short or
// holding numbers beyond any dialog.

#include "DiagramTestSupport.h"

#include "quilma/diagrams/ResourceScriptDialogs.h"
#include "quilma/graphics/CControlObject.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/kernel/GarbageCollector.h"

#include <string>

namespace
{

// Checks the resource-script reader from single lines up to whole dialogs. The two splitters are
// tested on plain strings, then complete scripts go through ReadResourceDialogs and the resulting
// dialog and control objects are compared by id, keyword, text and rectangle. The objects come
// back as raw pointers that the test must delete. The fixture therefore keeps them in one vector,
// which TearDown frees and which a test reading several scripts has to empty between reads. The
// small converters here turn CString lists into std::string and back, so that expected values can
// be written as literals.
std::vector<std::string> Texts(const std::vector<CString>& words)
{
    std::vector<std::string> texts;
    for (const CString& word : words)
        texts.emplace_back(word.GetString());
    return texts;
}

std::vector<CString> Lines(std::initializer_list<const char*> lines)
{
    std::vector<CString> all;
    for (const char* line : lines)
        all.emplace_back(line);
    return all;
}

// Owns the dialogs of the latest read. TearDown deletes whatever is still in the vector, also
// after an ASSERT has left a test early, so a test that deletes them itself must clear the vector
// to avoid a second delete.
class ResourceScriptDialogsTest : public DiagramTest
{
protected:
    void TearDown() override
    {
        for (CDialogObject* dialog : dialogs)
            delete dialog;
        DiagramTest::TearDown();
    }
    const std::vector<CDialogObject*>& Read(std::initializer_list<const char*> lines)
    {
        // The assignment replaces the old pointers without deleting them, so a test that calls
        // this more than once frees the previous dialogs first.
        dialogs = ReadResourceDialogs(Lines(lines));
        return dialogs;
    }

    std::vector<CDialogObject*> dialogs;
};

TEST_F(ResourceScriptDialogsTest, LinesSplitIntoWordsAndControlStatementsIntoFields)
{
    struct Row
    {
        const char* line;
        std::vector<std::string> words;
    };
    // Spaces, commas and the bar between styles all separate words, but a quoted text stays whole
    // with its comma and loses its ampersand. An empty quoted text still counts as a word, while
    // an empty line gives none. The last row holds 23 letters and expects 20 words, a to t: what
    // follows the twentieth is dropped.
    const Row rows[] = {
        {"IDD_A DIALOG DISCARDABLE  0, 0, 100, 50", {"IDD_A", "DIALOG", "DISCARDABLE", "0", "0", "100", "50"}},
        {"STYLE DS_MODALFRAME | WS_POPUP", {"STYLE", "DS_MODALFRAME", "WS_POPUP"}},
        {"    DEFPUSHBUTTON   \"&OK\",IDOK,7,7,50,14", {"DEFPUSHBUTTON", "OK", "IDOK", "7", "7", "50", "14"}},
        {"CAPTION \"About, the shop\"", {"CAPTION", "About, the shop"}},
        {"LTEXT \"\",IDC_STATIC,7,7", {"LTEXT", "", "IDC_STATIC", "7", "7"}},
        {"", {}},
        {"a b c d e f g h i j k l m n o p q r s t u v w", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",
                                                          "m", "n", "o", "p", "q", "r", "s", "t"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Texts(SplitResourceLine(row.line)), row.words) << row.line;

    // Here commas alone separate the fields, so the keyword and the quoted text share field 0, and
    // the comma inside the quotes does not split it. The four numbers are then fields 4 to 7.
    EXPECT_EQ(Texts(SplitControlFields("CONTROL \"Check, me\",IDC_C,\"Button\",BS_AUTOCHECKBOX,7,25,40,10")),
              (std::vector<std::string>{"CONTROL Check, me", "IDC_C", "Button", "BS_AUTOCHECKBOX", "7", "25", "40",
                                        "10"}));
}

TEST_F(ResourceScriptDialogsTest, DialogBlocksAreStackedFifteenUnitsApart)
{
    Read({"A DIALOG DISCARDABLE 0, 0, 100, 50", "CAPTION \"First\"", "BEGIN", "END", "B DIALOGEX 0, 0, 80, 40",
          "BEGIN", "END"});
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0]->GetDialogId(), CString("A"));
    EXPECT_EQ(dialogs[0]->GetName(), CString("First"));
    EXPECT_EQ(dialogs[0]->GetDialogSize(), CSize(100, 50));
    EXPECT_EQ(dialogs[1]->GetDialogSize(), CSize(80, 40));
    // The blocks are stacked downwards into negative y, and top holds the lower number. Each
    // rectangle is 14 units taller than the script's height: 50 gives -64 to 0. The next one
    // starts 15 below, at -79, and its 40 + 14 = 54 units end at -133.
    EXPECT_EQ(dialogs[0]->GetRect(), CRect(0, -64, 100, 0));
    EXPECT_EQ(dialogs[1]->GetRect(), CRect(0, -133, 80, -79));
    EXPECT_EQ(dialogs[0]->GetRect().top - dialogs[1]->GetRect().bottom, 15);
}

TEST_F(ResourceScriptDialogsTest, EachStatementKindMakesItsControl)
{
    struct Row
    {
        const char* statement;
        const char* id;
        const char* keyword;
        const char* text;
        CRect rect;
    };
    // The script gives x, y, width and height, the rectangle left, top, right and bottom:
    // 7,7,50,14 becomes 7, 7, 57, 21. EDITTEXT and COMBOBOX carry no text, so their id comes
    // first. A CONTROL becomes RADIO or CHECK by its button style and otherwise stays CONTROL. Its
    // text ends at the first space, "Keep it" giving "Keep", and an empty text is replaced by the
    // window class name.
    const Row rows[] = {
        {"    DEFPUSHBUTTON   \"&OK\",IDOK,7,7,50,14", "IDOK", "DEFPUSHBUTTON", "OK", CRect(7, 7, 57, 21)},
        {"    PUSHBUTTON      \"Cancel\",IDCANCEL,60,7,50,14", "IDCANCEL", "PUSHBUTTON", "Cancel", CRect(60, 7, 110, 21)},
        {"    LTEXT           \"Name:\",IDC_STATIC,7,30,30,8", "IDC_STATIC", "LTEXT", "Name:", CRect(7, 30, 37, 38)},
        {"    EDITTEXT        IDC_NAME,40,28,60,12,ES_AUTOHSCROLL", "IDC_NAME", "EDITTEXT", "", CRect(40, 28, 100, 40)},
        {"    COMBOBOX        IDC_KIND,7,45,60,80,CBS_DROPDOWN", "IDC_KIND", "COMBOBOX", "", CRect(7, 45, 67, 125)},
        {"    CONTROL \"One\",IDC_ONE,\"Button\",BS_AUTORADIOBUTTON,7,60,40,10", "IDC_ONE", "RADIO", "One",
         CRect(7, 60, 47, 70)},
        {"    CONTROL \"Keep it\",IDC_KEEP,\"Button\",BS_AUTOCHECKBOX,7,72,40,10", "IDC_KEEP", "CHECK", "Keep",
         CRect(7, 72, 47, 82)},
        {"    CONTROL \"\",IDC_BAR,\"msctls_progress32\",WS_BORDER,7,85,80,8", "IDC_BAR", "CONTROL",
         "msctls_progress32", CRect(7, 85, 87, 93)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.statement);
        // The GROUPBOX after each statement makes the count of one control below prove two things:
        // the statement was read and the group box was skipped.
        Read({"D DIALOGEX 0, 0, 200, 150", "BEGIN", row.statement, "    GROUPBOX \"x\",IDC_G,1,1,2,2", "END"});
        ASSERT_EQ(dialogs.size(), 1u);
        ASSERT_EQ(dialogs[0]->GetControls().size(), 1u) << "a GROUPBOX is not read";
        CControlObject* control = dialogs[0]->GetControls()[0];
        EXPECT_EQ(control->GetControlId(), CString(row.id));
        EXPECT_EQ(control->GetKeyword(), CString(row.keyword));
        EXPECT_EQ(control->GetName(), CString(row.text));
        EXPECT_EQ(control->GetDialogRect(), row.rect);
        EXPECT_EQ(control->GetParent(), dialogs[0]);
        // Each row reads a new script into the same vector, so this row's dialogs are freed here
        // and the vector emptied before the next read.
        for (CDialogObject* dialog : dialogs)
            delete dialog;
        dialogs.clear();
    }
}

TEST_F(ResourceScriptDialogsTest, StatementsOverTwoLinesAreReadAsOne)
{
    // Two ways of breaking a statement: after the bar between two styles, and after a comma. In
    // the first, both styles must end up in one field, or the numbers behind them would shift and
    // the rectangle 7, 25, 47, 35 would come out wrong.
    Read({"D DIALOG DISCARDABLE 0, 0, 200, 150", "BEGIN",
          "    CONTROL         \"Keep\",IDC_KEEP,\"Button\",BS_AUTOCHECKBOX |", "                    WS_TABSTOP,7,25,40,10",
          "    PUSHBUTTON      \"Go\",IDC_GO,", "                    7,40,50,14", "END"});
    ASSERT_EQ(dialogs.size(), 1u);
    ASSERT_EQ(dialogs[0]->GetControls().size(), 2u);
    EXPECT_EQ(dialogs[0]->GetControls()[0]->GetKeyword(), "CHECK");
    EXPECT_EQ(dialogs[0]->GetControls()[0]->GetDialogRect(), CRect(7, 25, 47, 35));
    EXPECT_EQ(dialogs[0]->GetControls()[1]->GetControlId(), CString("IDC_GO"));
    EXPECT_EQ(dialogs[0]->GetControls()[1]->GetDialogRect(), CRect(7, 40, 57, 54));
}

TEST_F(ResourceScriptDialogsTest, ScriptsCutShortOrHostileKeepWhatWasWhole)
{
    struct Row
    {
        const char* what;
        std::vector<const char*> lines;
        std::size_t dialogs;
    };
    // A dialog counts only once its END has been read, so a block that is cut off yields nothing,
    // while a whole block before it is kept. A header with only two words opens no dialog.
    // Oversized numbers do not reject the dialog: it is still returned, and its extent is checked
    // below.
    const Row rows[] = {
        {"no BEGIN", {"A DIALOGEX 0, 0, 10, 10", "CAPTION \"x\""}, 0},
        {"no END", {"A DIALOGEX 0, 0, 10, 10", "BEGIN", "PUSHBUTTON \"x\",IDOK,1,1,1,1"}, 0},
        {"a whole one, then one cut", {"A DIALOGEX 0, 0, 10, 10", "BEGIN", "END", "B DIALOGEX 0, 0, 10, 10", "BEGIN"}, 1},
        {"no third word", {"A DIALOG", "BEGIN", "END"}, 0},
        {"a CONTROL short of fields at the end", {"A DIALOGEX 0,0,10,10", "BEGIN", "CONTROL \"x\",IDC_X"}, 0},
        {"numbers beyond any dialog",
         {"A DIALOGEX 0, 0, 99999999999, -99999999999", "BEGIN", "PUSHBUTTON \"x\",IDOK,2147483647,2147483647,2147483647,1",
          "END"},
         1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        std::vector<CString> lines;
        for (const char* line : row.lines)
            lines.emplace_back(line);
        dialogs = ReadResourceDialogs(lines);
        EXPECT_EQ(dialogs.size(), row.dialogs);
        for (CDialogObject* dialog : dialogs)
        {
            const CRect rect = dialog->GetBoundingRect();
            // The limit is 65554: room for a position and a width of 32767 each, plus 20 units.
            // Adding the script's own 2147483647 twice would overflow an int, so the reader has to
            // bound the numbers before it computes with them.
            EXPECT_LE(rect.Width(), 2 * 32767 + 20);
            delete dialog;
        }
        dialogs.clear();
    }
}

} // namespace
