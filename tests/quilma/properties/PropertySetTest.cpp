// Property sets: the page text the grid receives, the rows' values and
// choices, and edits reported by the grid.

#include "PropertiesFakes.h"

#include "framework/com/OleFont.h"
#include "framework/core/Assert.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/CGraphicalInfo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using namespace PropertyEditorKind;
using namespace PropertyState;

// What the callbacks saw.
struct Seen
{
    int calls = 0;
    CObjectWithProperties* object = nullptr;
    std::string text;
    // No row in these tests carries -1, so this value means that no callback has run.
    INT_PTR number = -1;
    // What the callback returns: nonzero accepts the edit, 0 refuses it.
    int answer = 1;
    // Serves only as a switch: when it is not null, the callback rebuilds the set that was passed
    // to it.
    _QLMProperties* refill = nullptr;
};
// The callback receives no context of its own, so it reports through this global, which SetUp
// resets before each test.
Seen g_seen;

// Copies the text into g_seen before a possible Clear, so the record does not depend on rows that
// the refill removes.
int Record(CObjectWithProperties* object, const char* text, INT_PTR number, _QLMProperties* properties)
{
    ++g_seen.calls;
    g_seen.object = object;
    g_seen.text = text;
    g_seen.number = number;
    if (g_seen.refill != nullptr)
    {
        properties->Clear();
        properties->AddPage("Refilled")->AddProperty("Again", "x", 0, Record);
    }
    return g_seen.answer;
}

class PropertySetTest : public ::testing::Test
{
protected:
    void SetUp() override { g_seen = Seen{}; }
    void TearDown() override { GarbageCollector::Destroy(); }
};

TEST_F(PropertySetTest, PageTextListsEveryRowWithItsKindAndState)
{
    _QLMProperties set;
    EXPECT_EQ(set.GetText(), CString("")); // no pages
    _QLMPropertiesPage* page = set.AddPage("General properties");
    page->AddProperty("Name", "Diagram", 0, Record, Edit, Enable);
    page->AddProperty("Background", "", 0, Record, ColorComboBox, Enable);
    page->AddProperty("Comment Font", "", 0, Record, Font, Enable);
    page->AddProperty("Comment Color", "", 0, Record, ColorComboBox, Enable);
    page->AddProperty("Orientation", "", 0, Record, ComboBox, Enable);
    page->AddProperty("Paper size", "", 0, Record, ComboBox, Enable);
    page->AddProperty("Show tooltips", "", 0, Record, ComboBox, Enable);
    // A page is its name, "#{#", then name\kind\state and "#" for each row, then "}#". Values are
    // not part of it: "Diagram" does not appear, because ShowInGrid sends values separately.
    EXPECT_EQ(set.GetText(),
              CString("General properties#{#Name\\Edit\\Enable#Background\\ColorComboBox\\Enable#Comment "
                      "Font\\Font\\Enable#Comment Color\\ColorComboBox\\Enable#Orientation\\ComboBox\\Enable#Paper "
                      "size\\ComboBox\\Enable#Show tooltips\\ComboBox\\Enable#}#"));

    _QLMProperties other;
    _QLMPropertiesPage* second = other.AddPage("A");
    second->AddProperty("", "", 0, nullptr, Edit, Grayed); // a blank separator row
    second->AddProperty("Go", "", 0, nullptr, Button, UserEnable);
    // A page without rows still gets both braces, giving "Empty#{#}#".
    other.AddPage("Empty");
    EXPECT_EQ(other.GetText(), CString("A#{#\\Edit\\Grayed#Go\\Button\\UserEnable#}#Empty#{#}#"));
}

TEST_F(PropertySetTest, RowsShowAndParseTheirValuesByKind)
{
    _QLMProperties set;
    _QLMPropertiesPage* page = set.AddPage("P");
    // A BoolComboBox row takes its text from the number and not from the text argument, so any
    // nonzero number such as 5 shows "True".
    _QLMPropertyStruct* boolRow = page->AddProperty("B", "ignored", 5, Record, BoolComboBox);
    _QLMPropertyStruct* falseRow = page->AddProperty("F", "ignored", 0, Record, BoolComboBox);
    _QLMPropertyStruct* combo = page->AddProperty("C", "", 2, Record, ComboBox);
    combo->AddComboItem("Hide", 1);
    combo->AddComboItem("Show", 2);
    // No choice carries the number 9, so the row shows an empty text but keeps its number.
    _QLMPropertyStruct* unmatched = page->AddProperty("U", "", 9, Record, ComboBox);
    unmatched->AddComboItem("Hide", 1);
    _QLMPropertyStruct* shared = page->AddProperty("S", "", 1, Record, ComboBox);
    // The row uses the other row's choices with its own number, so 1 shows "Hide" while the lender
    // shows "Show".
    shared->ShareChoices(combo);
    _QLMPropertyStruct* edit = page->AddProperty("E", "text", 42, Record, Edit);

    EXPECT_EQ(boolRow->GetText(), CString("True"));
    EXPECT_EQ(falseRow->GetText(), CString("False"));
    EXPECT_EQ(combo->GetText(), CString("Show"));
    EXPECT_EQ(unmatched->GetText(), CString(""));
    EXPECT_EQ(shared->GetText(), CString("Hide"));
    EXPECT_EQ(shared->GetChoicesText(), CString("Hide\\Show"));
    EXPECT_EQ(page->AddProperty("N", "", 0, Record, ComboBox)->GetChoicesText(), CString(""));

    // Boolean texts match without regard to case but not with a trailing space, and whatever is
    // not "true" gives 0. Choices match with case, so "hide" finds nothing and the row's present
    // number 2 comes back; "Zap" likewise leaves 9. An Edit row has no number in its text and
    // keeps 42.
    const struct
    {
        _QLMPropertyStruct* row;
        const char* text;
        INT_PTR number;
    } cases[] = {
        {boolRow, "TRUE", 1}, {boolRow, "no", 0},    {boolRow, "True ", 0}, {combo, "Hide", 1},
        {combo, "hide", 2},   {unmatched, "Zap", 9}, {shared, "Show", 2},   {edit, "other", 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.row->ParseValue(c.text), c.number) << c.row->GetName().GetString() << " " << c.text;

    EXPECT_EQ(set.GetPage(1), nullptr);
    // The rows B to N take the indexes 0 to 6, so 7 is the first one past the end, and the set
    // must answer as the page does.
    EXPECT_EQ(set.GetProperty(0, 7), page->GetProperty(7));
    EXPECT_EQ(set.GetProperty(0, 70), nullptr);
    EXPECT_EQ(set.GetProperty(1, 0), nullptr);
    EXPECT_EQ(set.GetCurrentProperty(), nullptr);
}

TEST_F(PropertySetTest, ShowInGridSendsEveryValueWhileTheGridIsHidden)
{
    _QLMProperties set;
    _QLMPropertiesPage* page = set.AddPage("P");
    page->AddProperty("Name", "N1", 0, Record, Edit);
    page->AddProperty("Color", "", 0, Record, ColorComboBox)->SetColor(0x123456);
    _QLMPropertyStruct* font = page->AddProperty("Font", "", 0, Record, Font);
    font->SetFont(MakeRecordFont(-12));
    font->SetFontColor(0xFF);
    // Set before the grid is filled; it comes back as "Select 0,2" in the log, after the values
    // and before the grid is shown.
    set.SetViewPosition(0, 2);
    FakeGrid grid;
    // Starts shown, so that a missing Hide would leave the " visible" suffix on the writes.
    grid.visible = true;
    set.ShowInGrid(&grid);
    // A colour row sends one variant of type 3, VT_I4. A font row sends two: the font object as
    // type 9, VT_DISPATCH, under index 0, and its colour as type 19, VT_UI4, under index 1.
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"Hide", "SetText", "SetItemValue 0,0 N1",
                                                    "SetItemVariant 0,1 0 vt 3", "SetItemVariant 0,2 0 vt 9",
                                                    "SetItemVariant 0,2 1 vt 19", "Select 0,2", "Show",
                                                    "Repaint"}));
    EXPECT_EQ(grid.text, set.GetText().GetString());
    // The key is page 0 times 100 plus item 1, then index 0.
    EXPECT_EQ((grid.variants[{1, 0}].lVal), 0x123456);
}

TEST_F(PropertySetTest, ARecordFontAndAColourComeBackFromTheGridUnchanged)
{
    FakeWindow window;
    CObjectWithProperties object;
    // Set directly and not through SetObject, which would also clear and fill a set.
    window.shown = &object;
    _QLMProperties set;
    _QLMPropertiesPage* page = set.AddPage("P");
    _QLMPropertyStruct* color = page->AddProperty("Color", "", 0, Record, ColorComboBox);
    color->SetColor(0x00C0FFEE & 0xFFFFFF);
    _QLMPropertyStruct* font = page->AddProperty("Font", "", 0, Record, Font);
    LOGFONT sent = MakeRecordFont(-10);
    // Italic and weight are changed so that the comparison below covers more than the height and
    // the face.
    sent.lfItalic = 1;
    sent.lfWeight = 700;
    font->SetFont(sent);
    font->SetFontColor(0x0000FF);
    set.ShowInGrid(&window.grid);

    // The grid hands colours back unsigned, as the stand-in does.
    window.grid.variants[{0, 0}] = VARIANT(LONG(0x00ABCDEF), VT_UI4);
    // The edit carries only page and item; the set fetches the new value from the grid itself, so
    // the variant has to be in place first.
    set.OnItemChanged(&window, 0, 0);
    EXPECT_EQ(color->GetColor(), 0x00ABCDEFu);
    set.OnItemChanged(&window, 0, 1);
    EXPECT_EQ(g_seen.calls, 2);
    EXPECT_EQ(set.GetCurrentProperty(), font);
    const LOGFONT back = font->GetLogFont();
    // Compares the whole structure, including the bytes after the end of the face name, so the
    // conversion must not leave stray characters there.
    EXPECT_EQ(std::memcmp(&back, &sent, sizeof(LOGFONT)), 0);
    EXPECT_EQ(font->GetFontColor(), 0x0000FFu);
    // An OLE font holds its size as a CY amount and not as a pixel height, so each height is
    // converted on the way in and back again; a rounding error would show as a height that is off
    // by one.
    for (LONG height : {-8L, -10L, -12L, -27L})
    {
        font->SetFont(MakeRecordFont(height));
        EXPECT_EQ(font->GetLogFont().lfHeight, height);
    }
    // Without a font object the row answers the default font.
    _QLMPropertyStruct* empty = page->AddProperty("Empty", "", 0, Record, Font);
    const LOGFONT fallback = empty->GetLogFont();
    EXPECT_EQ(fallback.lfHeight, -8);
    EXPECT_STREQ(fallback.lfFaceName, "Arial");
    EXPECT_EQ(fallback.lfPitchAndFamily, 26);
}

TEST_F(PropertySetTest, EditsReachTheCallbackAndRefusalsSpringBack)
{
    FakeWindow window;
    CObjectWithProperties object;
    window.shown = &object;
    _QLMProperties set;
    _QLMPropertiesPage* page = set.AddPage("P");
    _QLMPropertyStruct* name = page->AddProperty("Name", "old", 0, Record, Edit);
    _QLMPropertyStruct* fixed = page->AddProperty("Fixed", "same", 0, nullptr, Edit);
    _QLMPropertyStruct* combo = page->AddProperty("Vis", "", 1, Record, ComboBox);
    combo->AddComboItem("Hide", 1);
    combo->AddComboItem("Show", 2);
    set.ShowInGrid(&window.grid);

    // Accepted: the grid keeps the new text.
    window.grid.values[{0, 0}] = "new";
    // Drops the calls made by ShowInGrid, so an empty log below means that the accepted edit wrote
    // nothing back.
    window.grid.calls.clear();
    set.OnItemChanged(&window, 0, 0);
    EXPECT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.object, &object);
    EXPECT_EQ(g_seen.text, "new");
    EXPECT_EQ(name->GetText(), CString("new"));
    EXPECT_TRUE(window.grid.calls.empty());
    EXPECT_EQ(set.GetReportingWindow(), &window);

    // Refused: row and grid are back at the old text.
    g_seen.answer = 0;
    window.grid.values[{0, 0}] = "refused";
    set.OnItemChanged(&window, 0, 0);
    EXPECT_EQ(name->GetText(), CString("new"));
    EXPECT_EQ((window.grid.values[{0, 0}]), "new");

    // A ComboBox choice hands its number over.
    g_seen.answer = 1;
    window.grid.values[{0, 2}] = "Show";
    // The row turns "Show" into its number 2 before the callback runs.
    set.OnItemChanged(&window, 0, 2);
    EXPECT_EQ(g_seen.number, 2);

    // No callback: nothing is called and the old text goes back.
    const int calls = g_seen.calls;
    window.grid.values[{0, 1}] = "typed";
    set.OnItemChanged(&window, 0, 1);
    EXPECT_EQ(g_seen.calls, calls);
    EXPECT_EQ(fixed->GetText(), CString("same"));
    EXPECT_EQ((window.grid.values[{0, 1}]), "same");

    // An item that does not exist is ignored.
    set.OnItemChanged(&window, 0, 9);
    // The missing page is tested as well as the missing item, since either lookup could fail
    // first.
    set.OnItemChanged(&window, 3, 0);
    EXPECT_EQ(g_seen.calls, calls);
}

TEST_F(PropertySetTest, ACallbackThatRefillsTheSetLeavesGridAndRowsAlone)
{
    FakeWindow window;
    CObjectWithProperties object;
    window.shown = &object;
    _QLMProperties set;
    set.AddPage("P")->AddProperty("Name", "old", 0, Record, Edit);
    set.ShowInGrid(&window.grid);
    window.grid.values[{0, 0}] = "new";
    window.grid.calls.clear();
    g_seen.refill = &set;
    g_seen.answer = 0; // a refusal, which would otherwise write the old text back
    set.OnItemChanged(&window, 0, 0);
    EXPECT_EQ(g_seen.calls, 1);
    // Once the callback has rebuilt the set, the edited row no longer belongs to it. Writing "old"
    // back would hit a removed row or overwrite the new one, so the refusal must have no effect
    // and the new row keeps "x".
    EXPECT_TRUE(window.grid.calls.empty());
    ASSERT_NE(set.GetProperty(0, 0), nullptr);
    EXPECT_EQ(set.GetProperty(0, 0)->GetName(), CString("Again"));
    EXPECT_EQ(set.GetProperty(0, 0)->GetText(), CString("x"));
}

TEST_F(PropertySetTest, OleFontsAnswerTheirDescriptionThroughBothInterfaces)
{
    FONTDESC desc;
    desc.lpstrName = "Liberation Sans";
    // CY counts ten-thousandths, so 90000 is 9 points, the 9.0 that Invoke returns below.
    desc.cySize.int64 = 90000;
    // There is no bold flag in the description; get_Bold derives it from the weight.
    desc.sWeight = 700;
    desc.fUnderline = TRUE;
    IFontDisp* disp = nullptr;
    ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&disp)), S_OK);
    IFont* font = nullptr;
    // QueryInterface adds a reference, so both pointers need their own Release at the end.
    ASSERT_EQ(disp->QueryInterface(IID_IFont, reinterpret_cast<void**>(&font)), S_OK);
    std::string name;
    CY size;
    BOOL bold = FALSE;
    BOOL underline = FALSE;
    font->get_Name(&name);
    font->get_Size(&size);
    font->get_Bold(&bold);
    font->get_Underline(&underline);
    EXPECT_EQ(name, "Liberation Sans");
    EXPECT_EQ(size.int64, 90000);
    EXPECT_TRUE(bold);
    EXPECT_TRUE(underline);
    VARIANT result;
    DISPPARAMS none;
    ASSERT_EQ(disp->Invoke(DISPID_FONT_SIZE, 0, DISPATCH_PROPERTYGET, none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_R8);
    EXPECT_DOUBLE_EQ(result.dblVal, 9.0);
    DISPID id = 0;
    EXPECT_EQ(disp->GetIDsOfNames("Weight", 0, &id), S_OK);
    EXPECT_EQ(id, DISPID_FONT_WEIGHT);
    // Writing the size through the dispatch interface is answered as an unknown member.
    EXPECT_EQ(disp->Invoke(DISPID_FONT_SIZE, 0, DISPATCH_PROPERTYPUT, none, &result, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    font->Release();
    disp->Release();
    // The pointer still holds the released font here, so the null check that follows proves that a
    // failing call clears its output.
    EXPECT_EQ(OleCreateFontIndirect(nullptr, IID_IFont, reinterpret_cast<void**>(&font)), E_POINTER);
    EXPECT_EQ(font, nullptr);
}

} // namespace
