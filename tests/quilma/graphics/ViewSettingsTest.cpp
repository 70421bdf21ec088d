// The "View settings" page of the symbol that draws an entity: which
// symbols give one, its rows, and what a changed row writes into the
// symbol's drawing attributes. Rows are changed as the grid reports them.

#include "GraphicsFakes.h"

#include "framework/com/OleFont.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/SymbolViewSettings.h"
#include "quilma/kernel/CAssociationGraphicalInfo.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CModuleGraphicalInfo.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "tests/quilma/properties/PropertiesFakes.h"

namespace
{

// Exercises the settings page end to end: a symbol is registered for an entity, the page is filled
// and shown in a fake grid, and a changed row is reported back so that its effect on the symbol
// can be read. The fixture prepares a project with one module and one class. Show has to run
// before a row is changed, because it rebuilds the property set that Choose and Color work on.
// Both put the new value into the grid first and then raise the change notification.
class ViewSettingsTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        kernel = MakeKernelWithNewProject(&application);
        moduleId = kernel->AddTopModule(0);
        classId = kernel->AddClass(moduleId, 0, "Account");
    }
    void TearDown() override
    {
        // The kernel was created with a pointer to the application member, so it is released
        // first.
        kernel.reset();
        GraphicsTest::TearDown();
    }
    // Shows the entity's view settings in the recording grid; the page's index, or -1.
    int Show(QLMKERNELID id)
    {
        set.Clear();
        window.shown = kernel->GetEntity(id);
        // A first page is added so that the view settings are appended behind it: they get index
        // 1, and without them the count stays at 1.
        set.AddPage("General properties");
        _QLMPropertiesPage* page = FillSymbolViewSettings(id, &set);
        set.ShowInGrid(&window.grid);
        return page == nullptr ? -1 : set.GetPageCount() - 1;
    }
    int Row(int page, const char* name)
    {
        for (int i = 0; i < set.GetPage(page)->GetPropertyCount(); ++i)
            if (set.GetProperty(page, i)->GetName() == name)
                return i;
        // Reports the missing name but returns a usable index, so the test goes on with row 0
        // after the failure.
        ADD_FAILURE() << name;
        return 0;
    }
    void Choose(int page, const char* row, const char* choice)
    {
        const int item = Row(page, row);
        // The value must be in the grid before the notification, which carries only the page and
        // item and no value.
        window.grid.values[{page, item}] = choice;
        set.OnItemChanged(&window, page, item);
    }
    void Color(int page, const char* row, COLORREF color)
    {
        const int item = Row(page, row);
        // The fake grid keys its variants by one number: item 8 of page 1 is stored under 108.
        // Pages stay distinct as long as they have fewer than 100 rows.
        window.grid.variants[{page * 100 + item, 0}] = VARIANT(LONG(color), VT_UI4);
        set.OnItemChanged(&window, page, item);
    }

    RecordingApplication application;
    std::unique_ptr<QLMKernelInterface> kernel;
    QLMKERNELID moduleId = 0;
    QLMKERNELID classId = 0;
    FakeWindow window;
    _QLMProperties set;
};

} // namespace

// The page depends on a symbol being registered for the entity, not on the entity alone. The same
// class gives -1 before the registration and page 1 after it.
TEST_F(ViewSettingsTest, OnlyADrawnEntityHasThePage)
{
    EXPECT_EQ(Show(classId), -1);
    EXPECT_EQ(set.GetPageCount(), 1);
    COMTClass symbol;
    symbol.SetEntityId(classId);
    application.symbols[classId] = &symbol;
    const int page = Show(classId);
    ASSERT_EQ(page, 1);
    EXPECT_EQ(std::string(set.GetPage(page)->GetText()),
              "View settings#{#Public attributes\\ComboBox\\Enable#Protected attributes\\ComboBox\\Enable#"
              "Private attributes\\ComboBox\\Enable#\\Edit\\Grayed#Public methods\\ComboBox\\Enable#"
              "Protected methods\\ComboBox\\Enable#Private methods\\ComboBox\\Enable#\\Edit\\Grayed#"
              "Fill Color\\ColorComboBox\\Enable#Border Color\\ColorComboBox\\Enable#Text Font\\Font\\Enable#"
              "Attributes Font\\Font\\Enable#Methods Font\\Font\\Enable#Template Formals Font\\Font\\Enable#"
              "Method parameters\\ComboBox\\Enable#}#");
}

// Starts with the shown flags at 1, hides one and checks that the other six kept their value,
// which would catch a row wired to the wrong attribute.
TEST_F(ViewSettingsTest, AClassRowWritesOnlyItsAttributeAndUpdatesTheDiagrams)
{
    COMTClass symbol;
    symbol.SetEntityId(classId);
    application.symbols[classId] = &symbol;
    CClassGraphicalInfo& g = *symbol.GetClassInfo();
    const int page = Show(classId);
    Choose(page, "Protected methods", "Hide");
    EXPECT_EQ(g.GetProtectedMethods(), 0);
    for (int shown : {g.GetPublicMethods(), g.GetPrivateMethods(), g.GetPublicAttributes(),
                      g.GetProtectedAttributes(), g.GetPrivateAttributes(), g.GetMethodParameters()})
        EXPECT_EQ(shown, 1);
    Color(page, "Fill Color", RGB(1, 2, 3));
    EXPECT_EQ(COLORREF(g.GetFillColor()), RGB(1, 2, 3));
    // Two changes were made, one choice and one colour, and each must report the class once.
    EXPECT_EQ(application.updatedDocuments, (std::vector<QLMKERNELID>{classId, classId}));
}

TEST_F(ViewSettingsTest, ModulesAssociationsAndRelationLinesHaveTheirOwnRows)
{
    COMTModule module(FALSE);
    module.SetEntityId(moduleId);
    application.symbols[moduleId] = &module;
    const int modulePage = Show(moduleId);
    ASSERT_EQ(modulePage, 1);
    EXPECT_EQ(std::string(set.GetPage(modulePage)->GetText()),
              "View settings#{#Fill Color\\ColorComboBox\\Enable#Border Color\\ColorComboBox\\Enable#"
              "Text font\\Font\\Enable#}#");
    // Has to happen before the association is shown, since that call replaces the module's page in
    // the set.
    Color(modulePage, "Border Color", RGB(9, 8, 7));
    EXPECT_EQ(COLORREF(module.GetModuleInfo()->GetBorderColor()), RGB(9, 8, 7));

    const QLMKERNELID otherId = kernel->AddClass(moduleId, 0, "Bank");
    // The first member of the result is the association's id; 0 is ruled out before the line is
    // attached to it.
    const QLMKERNELID associationId = kernel->AddAssociation(classId, otherId).first;
    ASSERT_NE(associationId, 0u);
    COMTAssociation line;
    line.SetEntityId(associationId);
    application.symbols[associationId] = &line;
    const int linePage = Show(associationId);
    ASSERT_EQ(linePage, 1);
    EXPECT_EQ(std::string(set.GetPage(linePage)->GetText()),
              "View settings#{#Visibility\\ComboBox\\Enable#Server role\\ComboBox\\Enable#"
              "Client role\\ComboBox\\Enable#\\Edit\\Grayed#Color\\ColorComboBox\\Enable#"
              "Role Font\\Font\\Enable#Qualifier Font\\Font\\Enable#}#");
    auto* g = static_cast<CAssociationGraphicalInfo*>(line.GetGraphicalInfo());
    Choose(linePage, "Client role", "Hide");
    EXPECT_EQ(g->GetClientRole(), 0);
    // The two roles are stored separately, so hiding the client's must leave the server's at 1.
    EXPECT_EQ(g->GetServerRole(), 1);
    Choose(linePage, "Visibility", "Hide");
    EXPECT_EQ(g->GetVisible(), 0);
    // Hiding through the page also has to reach the symbol itself, not just the stored attribute
    // checked above.
    EXPECT_FALSE(line.IsVisible());
}
