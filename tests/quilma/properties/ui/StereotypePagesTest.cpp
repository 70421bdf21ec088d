// The stereotype sheet's kind pages: what they show for a stereotype
// without a kind record, which record class Apply stores, and read-only
// stereotypes.

#include "StereoSheetTestSupport.h"

#include "framework/ui/CommonDialogs.h"
#include "quilma/dialogs/controls/CColorPickBtn.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CModuleGraphicalInfo.h"
#include "quilma/kernel/CRelationGraphicalInfo.h"
#include "quilma/properties/ui/CColorEdit.h"
#include "quilma/properties/ui/CStereoEntityPage.h"

#include <cstring>

namespace
{

using Page = CStereoGeneralPage;

// These tests look at the page that belongs to the stereotype's kind. They select entries and
// change pages from code and press the buttons with the mouse, and their colour and font dialogs
// are answered by the hook.
class StereotypePagesTest : public StereoWindowsTest
{
protected:
    // The kind page, made active as a click on its tab does.
    CPropertyPage* KindPage()
    {
        // Page 0 is the general page and page 1 the kind page, so a stereotype with a kind has to
        // be selected before this is called.
        EXPECT_EQ(sheet->GetPageCount(), 2);
        sheet->SetActivePage(1);
        AfxPumpMessages();
        return sheet->GetPage(1);
    }
    COLORREF ButtonColour(CPropertyPage* on, int id)
    {
        auto* button = dynamic_cast<CColorPickBtn*>(on->GetDlgItem(id));
        // The fallback has its top byte set, which RGB never does, so a missing button cannot pass
        // for a colour.
        return button != nullptr ? button->GetColor() : 0xFFFFFFFF;
    }
    void AnswerColour(COLORREF colour)
    {
        // The colour is captured by value because the hook keeps the lambda after this function
        // has returned.
        hook.onCommon = [colour](CCommonDialog* dialog) -> INT_PTR
        {
            auto* chooser = dynamic_cast<CColorDialog*>(dialog);
            if (chooser == nullptr)
                return IDCANCEL;
            chooser->SetCurrentColor(colour);
            return IDOK;
        };
    }
};

// With no record to read, the page has to show defaults: the six member boxes, 1481 to 1486, on
// "Show", a white fill and a black border.
TEST_F(StereotypePagesTest, AClassStereotypeWithoutRecordShowsEveryMemberWhiteFillAndBlackBorder)
{
    Stereotype* entity = Make(Project(), StereotypeClass, "Entity");
    ASSERT_EQ(entity->GetGraphicalInfo(), nullptr);
    RunSheet([&] {
        Select(entity);
        CPropertyPage* kind = KindPage();
        for (int id = 1481; id <= 1486; ++id)
            EXPECT_EQ(ComboText(kind, id), "Show") << id;
        EXPECT_EQ(ButtonColour(kind, 1472), COLORREF(0xFFFFFF));
        EXPECT_EQ(ButtonColour(kind, 1366), COLORREF(0));
        for (int id : {1472, 1366, 1475, 1477, 1481})
            EXPECT_TRUE(Enabled(kind, id)) << id;
        EXPECT_EQ(Text(kind, 1475), "Text");
    });
}

TEST_F(StereotypePagesTest, ApplyStoresTheRecordClassOfThePage)
{
    struct Row
    {
        int kind;
        // Compared by address. RUNTIME_CLASS names one object per class, so a record of a derived
        // class would not pass for its base.
        const CRuntimeClass* record;
        int colourButton;
    };
    // The first two kinds share a record class and the colour button 1496. The last two share the
    // button id 1472 but must store different records, so the kind decides and not the button.
    const Row rows[] = {
        {StereotypeAssociationClass, RUNTIME_CLASS(CRelationGraphicalInfo), 1496},
        {StereotypeGeneralization, RUNTIME_CLASS(CRelationGraphicalInfo), 1496},
        {StereotypeClass, RUNTIME_CLASS(CClassGraphicalInfo), 1472},
        {StereotypeModule, RUNTIME_CLASS(CModuleGraphicalInfo), 1472},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.kind);
        Stereotype* stereotype = Make(Project(), row.kind, "S");
        AnswerColour(RGB(255, 0, 0));
        RunSheet([&] {
            Select(stereotype);
            CPropertyPage* kind = KindPage();
            Click(kind, row.colourButton);
            // Checked before the tick: the button shows the new colour right after the dialog,
            // while the Apply button is checked once the timer has run.
            EXPECT_EQ(ButtonColour(kind, row.colourButton), RGB(255, 0, 0));
            Tick();
            EXPECT_TRUE(Enabled(sheet, int(ID_APPLY_NOW)));
            Click(sheet, int(ID_APPLY_NOW));
            EXPECT_FALSE(dynamic_cast<CStereoEntityPage*>(kind)->IsPageModified());
        });
        CGraphicalInfo* record = stereotype->GetGraphicalInfo();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetRuntimeClass(), row.record);
        // The casts pick the colour check that fits the record, a line colour for relations and a
        // fill for classes.
        if (auto* relation = dynamic_cast<CRelationGraphicalInfo*>(record))
        {
            EXPECT_EQ(COLORREF(relation->GetLineColor()), RGB(255, 0, 0));
        }
        if (auto* cls = dynamic_cast<CClassGraphicalInfo*>(record))
        {
            EXPECT_EQ(COLORREF(cls->GetFillColor()), RGB(255, 0, 0));
        }
        // Every row uses the name "S", so it has to be free again before the next one.
        StereotypeManager::GetInstance()->Remove(stereotype);
    }
}

TEST_F(StereotypePagesTest, AModuleStereotypeWithoutRecordShowsAGreenUseWhichApplyStores)
{
    Stereotype* layer = Make(Project(), StereotypeModule, "layer");
    RunSheet([&] {
        Select(layer);
        // Green is the middle byte, so 0x00FF00 is the same as RGB(0, 255, 0).
        EXPECT_EQ(ButtonColour(KindPage(), 1488), COLORREF(0x00FF00));
        sheet->SetActivePage(0);
        // The description is the one thing changed, and it gives Apply something to store. The
        // green use colour is not touched, yet it must be in the record afterwards, so the default
        // shown on the page is stored with it.
        Control(page, Page::kDescription)->SetWindowText("the layers");
        Apply();
    });
    auto* record = dynamic_cast<CModuleGraphicalInfo*>(layer->GetGraphicalInfo());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(COLORREF(record->GetUseColor()), COLORREF(0x00FF00));
    EXPECT_EQ(layer->GetDescription(), "the layers");
}

TEST_F(StereotypePagesTest, AFontChosenOnAPageReachesTheRecordAndThePreview)
{
    Stereotype* entity = Make(Project(), StereotypeClass, "Entity");
    hook.onCommon = [](CCommonDialog* dialog) -> INT_PTR
    {
        auto* fonts = dynamic_cast<CFontDialog*>(dialog);
        if (fonts == nullptr)
            return IDCANCEL;
        // The braces set the remaining fields to zero, so the height, weight and face name are all
        // that the dialog answers for the font itself.
        LOGFONT chosen{};
        chosen.lfHeight = -20;
        chosen.lfWeight = 700;
        std::strcpy(chosen.lfFaceName, "Arial");
        fonts->SetResult(chosen, 150, RGB(0, 0, 255));
        return IDOK;
    };
    RunSheet([&] {
        Select(entity);
        CPropertyPage* kind = KindPage();
        Click(kind, 1478);
        auto* preview = dynamic_cast<CColorEdit*>(kind->GetDlgItem(1473));
        ASSERT_NE(preview, nullptr);
        // The preview takes the colour before the timer and Apply have run. The record is checked
        // after the sheet has closed.
        EXPECT_EQ(preview->GetTextColor(), RGB(0, 0, 255));
        Tick();
        Click(sheet, int(ID_APPLY_NOW));
    });
    auto* record = dynamic_cast<CClassGraphicalInfo*>(entity->GetGraphicalInfo());
    ASSERT_NE(record, nullptr);
    LOGFONT font{};
    record->GetAttributesFont(&font);
    // The exact height of -20 must come back, so the font may not be rounded or converted on its
    // way through the page.
    EXPECT_EQ(font.lfHeight, -20);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(COLORREF(record->GetAttributesColor()), RGB(0, 0, 255));
}

TEST_F(StereotypePagesTest, APredefinedStereotypesPageIsDisabled)
{
    // Created before the sheet opens, so that they are in the manager when the list is filled.
    manager->CreatePredefinedStereotypes();
    RunSheet([&] {
        Choose(page, Page::kFilter, "Module use");
        Tick();
        // Without a selection the disabled controls below would prove nothing about predefined
        // stereotypes. A failure here leaves the lambda, and the sheet then closes as usual.
        ASSERT_NE(page->GetSelectedStereotype(), nullptr);
        EXPECT_FALSE(Enabled(page, Page::kName));
        CPropertyPage* kind = KindPage();
        for (int id : {1496, 1497})
            EXPECT_FALSE(Enabled(kind, id)) << id;
    });
}

} // namespace
