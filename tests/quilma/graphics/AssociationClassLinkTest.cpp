// The association-class link line follows the association line and the
// association class's box; the association line shows the role of the end
// under a point in the properties window.

#include "GraphicsFakes.h"

#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTClassAsoc.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"

namespace
{

// Keeps every object handed to the properties window, in call order, so that a test can check
// which ones were shown and how often.
class PropertiesShell : public FakeShell
{
public:
    void ShowInProperties(CObjectWithProperties* object) override { shown.push_back(object); }
    std::vector<CObjectWithProperties*> shown;
};

class AssociationClassLinkTest : public GraphicsTest
{
protected:
    // The model is built before the symbols: the association needs both end classes, the
    // association class needs the association, and the line and the link take their entity ids
    // from these two. The line runs along y = -50 from x = 0 to x = 300.
    void SetUp() override
    {
        GraphicsTest::SetUp();
        SetDiagramShell(&properties);
        kernel = MakeKernelWithNewProject(&application);
        const QLMKERNELID basicId = kernel->AddTopModule(0);
        auto* basic = dynamic_cast<QLMBasicModule*>(kernel->GetEntity(basicId));
        basic->SetName("BasicTypes");
        // Constructed directly and not through the kernel's AddClass, so it is put into its module
        // and registered with the project by hand.
        auto* undefined = new QLMSimpleClass("Undefined", "", basic);
        basic->AddClass(undefined);
        kernel->GetProject()->RegisterEntity(undefined);
        moduleId = kernel->AddTopModule(0);
        const QLMKERNELID a = kernel->AddClass(moduleId, 0, "Car");
        const QLMKERNELID b = kernel->AddClass(moduleId, 0, "Wheel");
        linkClassId = kernel->AddClass(moduleId, 0, "Mount");
        association = dynamic_cast<QLMAssociation*>(kernel->GetEntity(kernel->AddAssociation(a, b).first));
        // Two ids must be kept apart: linkClassId is the class Mount, linkId the association class
        // that ties Mount to the association. Class boxes carry the first, the link line the
        // second.
        linkId = kernel->CreateAssociationClass(association,
                                                dynamic_cast<QLMSimpleClass*>(kernel->GetEntity(linkClassId)),
                                                dynamic_cast<QLMBasicModule*>(kernel->GetEntity(moduleId)));
        line = new COMTAssociation;
        line->SetEntityId(association->GetId());
        line->AddPoint(0, -50);
        line->AddPoint(300, -50);
        doc.AddObject(line);
        link = new COMTClassAsoc;
        link->SetEntityId(linkId);
        doc.AddObject(link);
        // Only the link is entered here; a test that needs other symbols found by entity id enters
        // them itself.
        application.symbols[linkId] = link;
    }
    void TearDown() override
    {
        // The kernel was made with a pointer to application, so it goes first, while application
        // and the base fixture still stand.
        kernel.reset();
        GraphicsTest::TearDown();
    }

    PropertiesShell properties;
    RecordingApplication application;
    std::unique_ptr<QLMKernelInterface> kernel;
    QLMKERNELID moduleId = 0;
    QLMKERNELID linkClassId = 0;
    QLMKERNELID linkId = 0;
    QLMAssociation* association = nullptr;
    COMTAssociation* line = nullptr;
    COMTClassAsoc* link = nullptr;
};

TEST_F(AssociationClassLinkTest, TheLinkFollowsTheAssociationBothWaysAndTheClassWhenHidden)
{
    ASSERT_NE(linkId, 0u);
    line->Show(FALSE, TRUE);
    EXPECT_FALSE(link->IsVisible());
    line->Show(TRUE, TRUE);
    EXPECT_TRUE(link->IsVisible());

    auto* box = new COMTClass;
    box->SetEntityId(linkClassId);
    doc.AddObject(box);
    box->Show(FALSE, TRUE);
    EXPECT_FALSE(link->IsVisible());
    box->Show(TRUE, TRUE);
    EXPECT_FALSE(link->IsVisible()); // showing the class does not show the link
    // A reference to the class leaves the link alone.
    link->Show(TRUE, TRUE);
    auto* reference = new COMTClass;
    // This flag is what sets the symbol apart from the box above, as both carry the same entity
    // id. The link was shown again just before because the earlier steps left it hidden.
    reference->SetOwn(FALSE);
    reference->SetEntityId(linkClassId);
    doc.AddObject(reference);
    reference->Show(FALSE, TRUE);
    EXPECT_TRUE(link->IsVisible());
}

TEST_F(AssociationClassLinkTest, TheLinkShowsItsLineClassAndEndsAndHidesOnlyItsLine)
{
    // Makes a class box that is both in the document and in the application's symbol map, so that
    // the link can reach it from an entity id.
    auto box = [&](QLMKERNELID id)
    {
        auto* symbol = new COMTClass;
        symbol->SetEntityId(id);
        doc.AddObject(symbol);
        application.symbols[id] = symbol;
        return symbol;
    };
    COMTClass* car = box(association->GetSource()->GetId());
    COMTClass* wheel = box(association->GetTarget()->GetId());
    COMTClass* mount = box(linkClassId);
    application.symbols[association->GetId()] = line;
    struct Case
    {
        const char* what;
        BOOL others; // the line, the class box and the ends before
        BOOL shown;
        BOOL lineAfter, mountAfter, endsAfter;
    };
    // Showing brings back the line, the class box and both ends; hiding takes away the line alone.
    // The last row proves that hiding leaves the boxes as they were: they stay hidden and are not
    // turned on.
    const Case cases[] = {
        {"showing with everything hidden", FALSE, TRUE, TRUE, TRUE, TRUE},
        {"hiding with everything shown", TRUE, FALSE, FALSE, TRUE, TRUE},
        {"showing with everything shown", TRUE, TRUE, TRUE, TRUE, TRUE},
        {"hiding with everything hidden", FALSE, FALSE, FALSE, FALSE, FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The casts give the braced list one element type, without which the loop would not
        // compile.
        for (CObiectGrafic* symbol : {static_cast<CObiectGrafic*>(line), static_cast<CObiectGrafic*>(car),
                                      static_cast<CObiectGrafic*>(wheel), static_cast<CObiectGrafic*>(mount)})
            symbol->SetVisible(c.others);
        // The link starts in the opposite state, so that Show makes a real change in every row.
        link->SetVisible(!c.shown);
        link->Show(c.shown, TRUE);
        EXPECT_EQ(link->IsVisible(), c.shown);
        EXPECT_EQ(line->IsVisible(), c.lineAfter);
        EXPECT_EQ(mount->IsVisible(), c.mountAfter);
        EXPECT_EQ(car->IsVisible(), c.endsAfter);
        EXPECT_EQ(wheel->IsVisible(), c.endsAfter);
    }
}

TEST_F(AssociationClassLinkTest, AnEndThirdShowsItsRoleInThePropertiesWindow)
{
    const QLMKERNELID id = association->GetId();
    // The call also has a side effect: near an end it shows that end's role. On this line of
    // length 300, x = 40 is in the first third, 150 in the middle and 260 in the last, so three
    // calls leave only two objects, the client role first.
    EXPECT_EQ(line->GetEntityAt(40, -50), id);
    EXPECT_EQ(line->GetEntityAt(150, -50), id);
    EXPECT_EQ(line->GetEntityAt(260, -50), id);
    ASSERT_EQ(properties.shown.size(), 2u);
    EXPECT_EQ(properties.shown[0], association->GetClientRole());
    EXPECT_EQ(properties.shown[1], association->GetServerRole());
}

TEST_F(AssociationClassLinkTest, ALabelBesideTheRouteKeepsTheNameOfAnEntityWithoutDisplayText)
{
    line->CreateDecorations();
    ASSERT_NE(line->GetLabel(), nullptr);
    association->Rename("Mounting");
    // With no display text to use, the label can only pass the check below by taking the entity's
    // name.
    ASSERT_TRUE(kernel->GetDisplayText(association->GetId()).IsEmpty());
    line->PlaceLabelBesideRoute();
    EXPECT_EQ(line->GetLabel()->GetText(), CString("Mounting"));
}

} // namespace
