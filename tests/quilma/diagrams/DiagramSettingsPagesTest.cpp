// The display settings in the properties window: the pages each kind of
// diagram shows, and what a changed row does to the settings, the symbols
// and the first view. Rows are changed as the grid reports them, through a
// recording grid.

#include "DiagramTestSupport.h"

#include "../properties/PropertiesFakes.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CClassDiagGraphicalInfo.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CObjectDiagGraphicalInfo.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/CAssociationGraphicalInfo.h"
#include "quilma/kernel/CClassGraphicalInfo.h"

#include "framework/com/OleFont.h"
#include "framework/ui/CDocument.h"

#include <cstring>

namespace
{

// A view that records what the settings ask of it.
class SettingsView : public CView, public IGraficView
{
public:
    // The overrides down to CreateEditor leave no trace: no menu is shown and no editor is made.
    // What a test can read from this view is the title count and the list of repaints.
    void OnDraw(CDC*) override {}
    void InvalidateRect(const CRect&) override {}
    void UpdateWindow() override {}
    void ClientToScreen(CPoint&) override {}
    BOOL TrackPopupMenu(int, CPoint, const std::vector<UINT>&, const std::vector<UINT>&) override { return FALSE; }
    IInPlaceEditor* CreateEditor(const CRect&, DWORD, UINT) override { return nullptr; }
    BOOL UpdateFrameTitle() override
    {
        ++titles;
        return TRUE;
    }
    // Adds one entry per call, in call order, so a test can check both how many repaints came and
    // whether each one asked for erasing.
    void InvalidateView(BOOL erase) override { invalidations.push_back(erase != 0); }
    int titles = 0;
    std::vector<bool> invalidations;
};

// The settings of a document shown in a recording grid.
class Shown
{
public:
    // The document is held by reference and must outlive this object. Refill runs in the body,
    // when the window and the property set declared below already exist.
    explicit Shown(CGraficDoc& document) : m_document(document) { Refill(); }

    // Builds the rows from the document's current settings object, which must have been created
    // before. SetObject has to come before ShowInGrid, since the grid is filled from the set.
    void Refill()
    {
        m_window.shown = m_document.GetGraphicalInfo();
        m_window.SetObject(m_window.shown, &m_set);
        m_set.ShowInGrid(&m_window.grid);
    }
    // The names come in page order, so comparing the result checks the order of the pages as well
    // as their presence.
    std::vector<std::string> PageNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < m_set.GetPageCount(); ++i)
            names.push_back(m_set.GetPage(i)->GetName().GetString());
        return names;
    }
    std::string PageText(int page) { return m_set.GetPage(page)->GetText().GetString(); }
    // A plain question: a missing row gives false and no test failure, unlike At. The indices
    // found are thrown away.
    bool Has(const char* page, const char* row)
    {
        int p = 0;
        int i = 0;
        return Find(page, row, p, i);
    }
    // Reads the text the property itself holds, not what Type put into the recording grid.
    std::string Text(const char* page, const char* row)
    {
        const auto [p, i] = At(page, row);
        return m_set.GetProperty(p, i)->GetText().GetString();
    }
    // Picks a choice or types a text.
    void Type(const char* page, const char* row, const char* text)
    {
        const auto [p, i] = At(page, row);
        // The value must be in the grid before the change is reported: OnItemChanged is given only
        // the window and the two indices, so it has to fetch the new value itself.
        m_window.grid.values[{p, i}] = text;
        m_set.OnItemChanged(&m_window, p, i);
    }
    void Color(const char* page, const char* row, COLORREF color)
    {
        const auto [p, i] = At(page, row);
        // Variants are keyed by page and row folded into one number, then by a slot: page 2, row 2
        // gives 202. The keys stay distinct as long as a page has fewer than 100 rows.
        m_window.grid.variants[{p * 100 + i, 0}] = VARIANT(LONG(color), VT_UI4);
        m_set.OnItemChanged(&m_window, p, i);
    }
    // A font row carries two values, the font in slot 0 and its colour in slot 1. Both are put in
    // place before the single change report, so one edit delivers them together.
    void Font(const char* page, const char* row, const LOGFONT& font, COLORREF color)
    {
        const auto [p, i] = At(page, row);
        // The grid's variant takes an IDispatch pointer, not a LOGFONT, so m_fontSource first
        // turns the record into a font object.
        m_fontSource.SetFont(font);
        m_window.grid.variants[{p * 100 + i, 0}] =
            VARIANT(static_cast<IDispatch*>(m_fontSource.GetFontValue()->GetFont()));
        m_window.grid.variants[{p * 100 + i, 1}] = VARIANT(LONG(color), VT_UI4);
        m_set.OnItemChanged(&m_window, p, i);
    }

private:
    // Leaves the indices of the match in p and i. A page of the right name that lacks the row does
    // not end the search; later pages are still tried.
    bool Find(const char* page, const char* row, int& p, int& i)
    {
        for (p = 0; p < m_set.GetPageCount(); ++p)
        {
            if (m_set.GetPage(p)->GetName() != page)
                continue;
            for (i = 0; i < m_set.GetPage(p)->GetPropertyCount(); ++i)
                if (m_set.GetProperty(p, i)->GetName() == row)
                    return true;
        }
        return false;
    }
    std::pair<int, int> At(const char* page, const char* row)
    {
        int p = 0;
        int i = 0;
        // EXPECT and not ASSERT, because a GoogleTest ASSERT returns without a value and so cannot
        // stand in a function that returns one. The message names the page and row that were
        // looked for.
        EXPECT_TRUE(Find(page, row, p, i)) << page << " / " << row;
        return {p, i};
    }

    CGraficDoc& m_document;
    FakeWindow m_window;
    // Declared after the window whose grid it is given, so it is destroyed before that window.
    _QLMProperties m_set;
    // Belongs to no page of the set; it serves only to convert fonts for the Font method.
    _QLMPropertyStruct m_fontSource{"", "", 0, nullptr, PropertyEditorKind::Font, 0, nullptr};
};

// A bold font record built on MakeRecordFont. strncpy fills the rest of its range with zeros, so
// no tail of a longer earlier face name remains; a face name too long for the field is cut.
LOGFONT Font(LONG height, const char* face)
{
    LOGFONT font = MakeRecordFont(height);
    std::strncpy(font.lfFaceName, face, sizeof(font.lfFaceName) - 1);
    font.lfWeight = 700;
    return font;
}

// Compares height, weight and face name only; a difference in italics or character set goes
// unnoticed.
bool SameFont(const LOGFONT& a, const LOGFONT& b)
{
    return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && std::strcmp(a.lfFaceName, b.lfFaceName) == 0;
}

} // namespace

// Gives each document two views, so that a test can tell a repaint of the first view from a
// repaint of all of them.
class DiagramSettingsTest : public DiagramTest
{
protected:
    template <class Document>
    void Prepare(Document& document)
    {
        document.CreateGraphicalInfo();
        // The documents are the test's: they never close themselves.
        document.m_bAutoDelete = FALSE;
        // The order counts: the view added first is the one the tests expect to be repainted, and
        // the second must stay untouched.
        document.AddView(&first);
        document.AddView(&second);
    }
    // As fixture members the views outlive the documents, which are local to the test bodies. They
    // also keep their records when one test prepares several documents in turn.
    SettingsView first;
    SettingsView second;
};

TEST_F(DiagramSettingsTest, EachKindShowsTheGeneralPageThenItsOwn)
{
    CClassDiagDoc classes;
    CModuleDiagDoc modules;
    CStateDiagDoc states;
    CObjectDiagDoc objects;
    CObjectDiagDoc interactions;
    // Makes this an interaction diagram before its settings and pages are built. Its page names
    // equal those of the plain object diagram; the difference lies in the rows, checked at the
    // end.
    interactions.SetInteraction(TRUE);
    CUseCaseDiagDoc useCases;
    struct Case
    {
        CGraficDoc* document;
        std::vector<std::string> pages;
    } cases[] = {
        {&classes, {"General properties", "Class diagram", "Visibility settings"}},
        {&modules, {"General properties", "Module diagram"}},
        {&states, {"General properties", "State diagram"}},
        {&objects, {"General properties", "Object diagram"}},
        {&interactions, {"General properties", "Object diagram"}},
        {&useCases, {"General properties"}},
    };
    for (Case& c : cases)
    {
        c.document->CreateGraphicalInfo();
        Shown shown(*c.document);
        EXPECT_EQ(shown.PageNames(), c.pages) << c.pages.back();
        // The page text is the page's name, then between the braces one entry per row: name,
        // editor and state, parted by backslashes. The same text is expected for every kind of
        // diagram.
        EXPECT_EQ(shown.PageText(0), "General properties#{#Name\\Edit\\Enable#Background\\ColorComboBox\\Enable#"
                                     "Comment Font\\Font\\Enable#Comment Color\\ColorComboBox\\Enable#"
                                     "Orientation\\ComboBox\\Enable#Paper size\\ComboBox\\Enable#"
                                     "Show tooltips\\ComboBox\\Enable#}#");
    }
    // The settings were already created in the loop above. The nameless grayed Edit entries in the
    // expected text are rows too, so they count in the row indices.
    Shown shownClasses(classes);
    EXPECT_EQ(shownClasses.PageText(2),
              "Visibility settings#{#Public attributes\\ComboBox\\Enable#Protected attributes\\ComboBox\\Enable#"
              "Private attributes\\ComboBox\\Enable#\\Edit\\Grayed#Public methods\\ComboBox\\Enable#"
              "Protected methods\\ComboBox\\Enable#Private methods\\ComboBox\\Enable#\\Edit\\Grayed#"
              "Method parameters\\ComboBox\\Enable#Inheritance Visibility\\ComboBox\\Enable#"
              "Association Visibility\\ComboBox\\Enable#Derivation Visibility\\ComboBox\\Enable#}#");
    // An interaction diagram has no class font; an object diagram has.
    EXPECT_TRUE(Shown(objects).Has("Object diagram", "Class Font"));
    EXPECT_FALSE(Shown(interactions).Has("Object diagram", "Class Font"));
}

TEST_F(DiagramSettingsTest, GeneralRowsStoreTheirValueAndRepaintTheFirstViewOnly)
{
    CClassDiagDoc document;
    Prepare(document);
    CDocGraphicalInfo* settings = document.GetGraphicalInfo();
    Shown shown(document);

    // Choices are typed as their texts but stored as numbers: here Landscape becomes 2, and
    // further down B5 becomes 13 and No becomes 0.
    shown.Type("General properties", "Orientation", "Landscape");
    EXPECT_EQ(settings->m_orientation, 2);
    EXPECT_EQ(first.invalidations, std::vector<bool>{true});
    EXPECT_TRUE(second.invalidations.empty());

    shown.Type("General properties", "Paper size", "B5");
    shown.Type("General properties", "Show tooltips", "No");
    shown.Color("General properties", "Background", RGB(1, 2, 3));
    EXPECT_EQ(settings->m_paperSize, 13);
    EXPECT_EQ(settings->m_showTooltips, 0);
    EXPECT_EQ(settings->m_background, RGB(1, 2, 3));
    const LOGFONT comment = Font(-14, "Courier New");
    // One edit of the font row changes two settings, the font and the text colour, yet adds only
    // one repaint: the fifth entry in the list, and the only false one.
    shown.Font("General properties", "Comment Font", comment, RGB(0, 0, 200));
    EXPECT_TRUE(SameFont(settings->m_commentFont, comment));
    EXPECT_EQ(settings->m_commentTextColor, RGB(0, 0, 200));
    // A relayout repaints without erasing.
    EXPECT_EQ(first.invalidations, (std::vector<bool>{true, true, true, true, false}));
    // Checked after all five edits, so it covers the relayout as well as the plain repaints.
    EXPECT_TRUE(second.invalidations.empty());
    EXPECT_TRUE(document.IsModified());

}

// The Name row is the diagram's kind code text: it starts as the kind's
// code, the frame title follows an edit, the file keeps it, and another
// kind's code (which would make the file read as that kind's) is refused.
TEST_F(DiagramSettingsTest, TheNameRowNamesTheDiagramAndTheFileKeepsIt)
{
    CClassDiagDoc document;
    Prepare(document);
    Shown shown(document);
    EXPECT_EQ(shown.Text("General properties", "Name"), "CD");
    // Clears the flag first, so that finding it set afterwards proves the name edit did it.
    document.SetModifiedFlag(FALSE);
    shown.Type("General properties", "Name", "Accounts");
    EXPECT_EQ(document.GetKindCode(), CString("Accounts"));
    EXPECT_EQ(first.titles, 1);
    EXPECT_TRUE(document.IsModified());
    for (const char* other : {"SD", "MD", "UCD"})
    {
        shown.Type("General properties", "Name", other);
        EXPECT_EQ(document.GetKindCode(), CString("Accounts")) << other;
    }
    shown.Type("General properties", "Name", "CD");
    EXPECT_EQ(document.GetKindCode(), CString("CD")) << "the kind's own code is a name like another";
    // Renamed once more before storing: a new class diagram starts as CD, so only a different name
    // shows that the text came from the file.
    shown.Type("General properties", "Name", "Accounts");

    CClassDiagDoc reopened;
    ASSERT_EQ(Load(reopened, Store(document)), "");
    EXPECT_EQ(reopened.GetKindCode(), CString("Accounts"));
}

TEST_F(DiagramSettingsTest, ClassFontReachesEveryClassAndLeavesItsOtherAttributes)
{
    CClassDiagDoc document;
    Prepare(document);
    auto* account = new COMTClass;
    auto* bank = new COMTClass;
    account->SetName("Account");
    bank->SetName("Bank");
    document.AddObject(account);
    document.AddObject(bank);
    account->Place(80, -80);
    bank->Place(320, -220);
    // Only one of the two classes gets a fill colour of its own. If the font row copied the whole
    // class settings to the symbols, this colour would be lost.
    bank->GetClassInfo()->SetFillColor(RGB(10, 20, 30));
    // Taken after placing and before the font edit, as the height to compare the new layout with.
    const CRect before = account->GetRect();
    Shown shown(document);

    const LOGFONT big = Font(-30, "Times New Roman");
    shown.Font("Class diagram", "Class Font", big, RGB(200, 0, 0));
    for (COMTClass* symbol : {account, bank})
    {
        LOGFONT font{};
        EXPECT_TRUE(SameFont(*symbol->GetClassInfo()->GetTextFont(&font), big));
        EXPECT_EQ(COLORREF(symbol->GetClassInfo()->GetTextColor()), RGB(200, 0, 0));
    }
    EXPECT_EQ(COLORREF(bank->GetClassInfo()->GetFillColor()), RGB(10, 20, 30));
    // Laid out again in the bigger font.
    EXPECT_GT(account->GetRect().Height(), before.Height());
}

TEST_F(DiagramSettingsTest, OneCallbackServesAGroupButSetsOnlyTheRowsFlag)
{
    // Each case pairs a row with the getter of the flag it must clear and the change code the
    // settings must then report.
    struct Case
    {
        const char* row;
        int (CClassGraphicalInfo::*get)();
        int code;
    } cases[] = {
        {"Protected methods", &CClassGraphicalInfo::GetProtectedMethods, 8},
        {"Public methods", &CClassGraphicalInfo::GetPublicMethods, 7},
        {"Private attributes", &CClassGraphicalInfo::GetPrivateAttributes, 6},
        {"Method parameters", &CClassGraphicalInfo::GetMethodParameters, 33},
    };
    // The full list of flags checked in each case, so that a row which also clears a neighbour's
    // flag is caught.
    int (CClassGraphicalInfo::*every[])() = {
        &CClassGraphicalInfo::GetPublicAttributes, &CClassGraphicalInfo::GetProtectedAttributes,
        &CClassGraphicalInfo::GetPrivateAttributes, &CClassGraphicalInfo::GetPublicMethods,
        &CClassGraphicalInfo::GetProtectedMethods, &CClassGraphicalInfo::GetPrivateMethods,
        &CClassGraphicalInfo::GetMethodParameters};
    for (const Case& c : cases)
    {
        // A new document for each case, so a flag hidden by one case cannot carry over into the
        // next.
        CClassDiagDoc document;
        Prepare(document);
        auto* symbol = new COMTClass;
        document.AddObject(symbol);
        Shown shown(document);
        shown.Type("Visibility settings", c.row, "Hide");
        auto* settings = static_cast<CClassDiagGraphicalInfo*>(document.GetGraphicalInfo());
        for (auto get : every)
        {
            // The member pointer picks out the row's own flag. For "Public methods",
            // GetPublicMethods must give 0 and the other six getters 1, both in the document's
            // settings and in the symbol.
            const int expected = get == c.get ? 0 : 1;
            EXPECT_EQ((settings->m_classInfo.*get)(), expected) << c.row;
            EXPECT_EQ((symbol->GetClassInfo()->*get)(), expected) << c.row;
        }
        // The code tells the rows of a group apart although they share a callback: 7 after public
        // methods, 8 after protected methods.
        EXPECT_EQ(settings->m_classInfo.GetChangeCode(), c.code) << c.row;
    }
}

TEST_F(DiagramSettingsTest, AssociationColourReachesEveryLineWithTheVisibilitySetting)
{
    CClassDiagDoc document;
    Prepare(document);
    auto* a = new COMTClass;
    auto* b = new COMTClass;
    document.AddObject(a);
    document.AddObject(b);
    a->Place(80, -80);
    b->Place(320, -220);
    std::vector<COMTAssociation*> lines;
    for (int i = 0; i < 2; ++i)
    {
        auto* line = new COMTAssociation(a, b);
        // The line knows its ends from the constructor, but each box must also be told of the
        // line.
        a->AddLine(line);
        b->AddLine(line);
        document.AddObject(line);
        lines.push_back(line);
    }
    auto* own = static_cast<CAssociationGraphicalInfo*>(lines[1]->GetGraphicalInfo());
    // Gives the second line a colour that the edited row does not concern, to show at the end that
    // the line's other attributes survive.
    own->SetQualifierColor(int(RGB(9, 9, 9)));
    auto* settings = static_cast<CClassDiagGraphicalInfo*>(document.GetGraphicalInfo());
    // Set directly and not through a row. The colour edit below is expected to bring this setting
    // to the lines together with the colour, which is why both are checked on each line.
    settings->m_associationInfo.SetVisible(0);
    Shown shown(document);
    shown.Color("Class diagram", "Association Color", RGB(0, 128, 0));
    for (COMTAssociation* line : lines)
    {
        auto* info = static_cast<CAssociationGraphicalInfo*>(line->GetGraphicalInfo());
        EXPECT_EQ(COLORREF(info->GetLineColor()), RGB(0, 128, 0));
        EXPECT_FALSE(line->IsVisible());
    }
    EXPECT_EQ(COLORREF(own->GetQualifierColor()), RGB(9, 9, 9));
}

TEST_F(DiagramSettingsTest, ObjectAndInteractionSetsAreEditedApart)
{
    for (BOOL interaction : {FALSE, TRUE})
    {
        CObjectDiagDoc document;
        // Set before Prepare creates the settings and before the pages are built, since it decides
        // which of the two sets the rows edit.
        document.SetInteraction(interaction);
        Prepare(document);
        auto* settings = static_cast<CObjectDiagGraphicalInfo*>(document.GetGraphicalInfo());
        // Copies of both sets' values from before the edits. The settings object changes in place,
        // so the untouched set can only be checked against copies.
        const LOGFONT objectFont = settings->m_objectFont;
        const LOGFONT interactionFont = settings->m_interactionObjectFont;
        const COLORREF objectColor = settings->m_objectColor;
        const COLORREF interactionColor = settings->m_interactionObjectColor;
        Shown shown(document);
        const LOGFONT font = Font(-20, "Courier New");
        shown.Font("Object diagram", "Object Font", font, RGB(1, 1, 1));
        shown.Color("Object diagram", "Object Color", RGB(2, 2, 2));
        // The same row names lead to different members: the edited set must hold the new values
        // and the other set its old ones.
        if (interaction)
        {
            EXPECT_TRUE(SameFont(settings->m_interactionObjectFont, font));
            EXPECT_EQ(settings->m_interactionObjectColor, RGB(2, 2, 2));
            EXPECT_TRUE(SameFont(settings->m_objectFont, objectFont));
            EXPECT_EQ(settings->m_objectColor, objectColor);
        }
        else
        {
            EXPECT_TRUE(SameFont(settings->m_objectFont, font));
            EXPECT_EQ(settings->m_objectColor, RGB(2, 2, 2));
            EXPECT_TRUE(SameFont(settings->m_interactionObjectFont, interactionFont));
            EXPECT_EQ(settings->m_interactionObjectColor, interactionColor);
        }
        EXPECT_TRUE(second.invalidations.empty());
        // Both rounds share the fixture's views, so the first view's record is emptied for the
        // next one. The second view's is not, as it has to stay empty throughout.
        first.invalidations.clear();
    }
}
