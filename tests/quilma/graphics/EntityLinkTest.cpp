// What symbols and lines ask of the model by identifier: properties, the
// stereotype caption, and showing a relation's end symbols.

#include "GraphicsFakes.h"

#include "framework/core/Assert.h"

#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/CRelatieGraficaSimpla.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/CStereotypeGraphicalInfo.h"
#include "quilma/kernel/Stereotype.h"

namespace
{

// Sets up a kernel with one registered project, so that symbols and lines holding only an entity's
// identifier can look the entity up. Each test registers its entities first, gives their
// identifiers to symbols, and then checks what the symbols show, draw or pass on. Identifiers
// raised by 1000 play the part of entities that are gone. The last test needs no entity and checks
// the static drawing options.
class EntityLinkTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        kernel = std::make_unique<QLMKernelInterface>();
        kernel->SetApplication(&application);
        project = new QLMProject("P");
        kernel->SetCurrentProject(project);
        project->RegisterEntity(project);
    }
    // The kernel goes first, before the base class takes down what it set up.
    void TearDown() override
    {
        kernel.reset();
        GraphicsTest::TearDown();
    }
    // The owner is set before the entity is registered. Tests read the entity's identifier only
    // after this call.
    template <class T> T* Register(T* entity)
    {
        entity->SetOwner(project);
        project->RegisterEntity(entity);
        return entity;
    }

    // Declared before the kernel, which is given its address: members are destroyed in reverse
    // order, so the application outlives the kernel.
    RecordingApplication application;
    std::unique_ptr<QLMKernelInterface> kernel;
    QLMProject* project = nullptr;
};

TEST_F(EntityLinkTest, ASymbolShowsThePropertiesOfItsEntityWhileItExists)
{
    QLMDiagramEntity* entity = Register(new QLMDiagramEntity("Shape"));
    CObiectGrafic symbol;
    symbol.SetEntityId(entity->GetId());
    EXPECT_TRUE(symbol.HasProperties());
    // The symbol is not touched here; its answer changes because it asks the entity anew.
    entity->SetHasProperties(FALSE);
    EXPECT_FALSE(symbol.HasProperties());
    symbol.SetEntityId(entity->GetId() + 1000); // no longer resolves
    EXPECT_FALSE(symbol.HasProperties());
    EXPECT_EQ(symbol.FillProperties(nullptr), nullptr);
}

TEST_F(EntityLinkTest, AStereotypedLineDrawsItsCaptionAboveAHorizontalStretch)
{
    QLMRelation* relation = Register(new QLMRelation("uses"));
    auto* stereotype = new Stereotype;
    ASSERT_TRUE(stereotype->SetName("implicit"));
    relation->SetStereotype(stereotype);

    CRelatieGraficaSimpla line;
    line.SetEndPoints(0, -100, 200, -100);
    RecordingDC recording(true);
    line.DrawStereotype(&recording.dc); // no entity: nothing
    EXPECT_TRUE(recording.device.Records().empty());
    line.SetEntityId(relation->GetId());
    line.DrawStereotype(&recording.dc);
    const std::vector<GdiRecord> texts = recording.device.Find("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "<< implicit >>");
    EXPECT_EQ(texts[0].textColor, 0x0000FFu);
    // The text leaves its background unpainted, so what lies behind the caption stays visible.
    EXPECT_FALSE(texts[0].opaque);
    // Above the line: the text's cell lies over y = -100 (device rows above).
    CPoint onLine(100, -100);
    recording.dc.LPtoDP(&onLine, 1);
    // Device rows grow downward, so a bottom no greater than the line's row means the text is
    // above it; one row of rounding is allowed.
    EXPECT_LE(texts[0].rect.bottom, onLine.y + 1);

    // A line whose anchor is (0, 0) draws nothing.
    recording.device.Clear();
    line.SetEndPoints(0, 0, 0, 0);
    line.DrawStereotype(&recording.dc);
    EXPECT_TRUE(recording.device.Records().empty());
}

TEST_F(EntityLinkTest, ShowingARelationLineShowsItsHiddenEndSymbols)
{
    QLMDiagramEntity* from = Register(new QLMDiagramEntity("From"));
    QLMDiagramEntity* to = Register(new QLMDiagramEntity("To"));
    QLMRelation* relation = Register(new QLMRelation("r"));
    relation->SetSource(from);
    relation->SetTarget(to);
    CNod a, b;
    a.SetEntityId(from->GetId());
    b.SetEntityId(to->GetId());
    // The fake application maps each entity's identifier to the symbol that stands for it.
    application.symbols[from->GetId()] = &a;
    application.symbols[to->GetId()] = &b;
    a.Show(FALSE, TRUE);
    b.Show(FALSE, TRUE);
    CRelatieGraficaCompusa line(&a, &b);
    line.SetEntityId(relation->GetId());
    // Hidden first, so that the next call really changes the line from hidden to shown.
    line.Show(FALSE, TRUE);
    line.Show(TRUE, TRUE);
    EXPECT_TRUE(a.IsVisible());
    EXPECT_TRUE(b.IsVisible());
    // Hiding the line leaves its ends.
    line.Show(FALSE, TRUE);
    EXPECT_TRUE(a.IsVisible());

    // A line whose entity is gone is reported and touches nothing.
    std::vector<AssertReport> reports;
    AfxSetAssertHandler([&](const AssertReport& report) { reports.push_back(report); });
    // Hidden again, so that a line which still reached its ends would be seen to show this one.
    a.Show(FALSE, TRUE);
    line.SetEntityId(relation->GetId() + 1000);
    line.Show(TRUE, TRUE);
    // The handler refers to the local list of reports, so it is removed before the assertion
    // below, which can leave the test early.
    AfxResetDiagnostics();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].file, "Relatii");
    EXPECT_FALSE(a.IsVisible());
}

TEST_F(EntityLinkTest, TheProcessWideOptionsStartAndResetAsTheProgramDoes)
{
    // The options are static and outlive a single test, so these defaults hold only if whatever
    // changed them earlier has been reset.
    EXPECT_FALSE(GraphicsOptions::GetShowBack());
    EXPECT_TRUE(GraphicsOptions::GetRedimensionClasses());
    EXPECT_TRUE(GraphicsOptions::GetGraphicAccessSpecificators());
    EXPECT_EQ(GraphicsOptions::GetDiagramsStyle(), 1);
    EXPECT_EQ(GraphicsOptions::GetShowNames(), 0);
    EXPECT_EQ(GraphicsOptions::GetIconSize(), 16);
    GraphicsOptions::SetShowBack(TRUE);
    GraphicsOptions::SetDiagramsStyle(0);
    GraphicsOptions::SetIconSize(32);
    GraphicsOptions::Reset();
    EXPECT_FALSE(GraphicsOptions::GetShowBack());
    EXPECT_EQ(GraphicsOptions::GetDiagramsStyle(), 1);
    EXPECT_EQ(GraphicsOptions::GetIconSize(), 16);
}

} // namespace
