// The class diagram's creation tools driven by mouse events: what each
// gesture creates through the command manager, the refusals and their
// output lines or message boxes, the tool kept with Shift, and undo.

#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewTemplateClass.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/resources/QuilmaCommands.h"
#include "tests/quilma/diagrams/ui/ViewTestSupport.h"

#include <algorithm>

namespace
{

// Drives the creation tools as a user would: a command selects the tool, a click or drag performs
// the gesture, and the test then counts boxes and lines in the diagram or classes in the model. A
// tool command is needed before each gesture, since a gesture without Shift puts the view back to
// the select tool, numbered 0. A refusal shows in one of three ways: nothing happens, an output
// line appears, or a message box opens. The fixture's module already holds one class, so the class
// counts start at 1.
class ClassToolsTest : public ViewTest
{
protected:
    template <class T> int Count() const
    {
        // The dynamic_cast also counts objects of classes derived from T.
        return int(std::count_if(diagram->GetObjectArray().begin(), diagram->GetObjectArray().end(),
                                 [](CObiectGrafic* object) { return dynamic_cast<T*>(object) != nullptr; }));
    }
    int Classes() const { return shop->GetClasses().GetSize(); }
    COMTTemplateClass* AddTemplate(int x, int y)
    {
        auto* command = new CmdNewTemplateClass(diagram, x, y, 1);
        // The command already has its box before it runs, so the pointer is fetched first and the
        // command then goes to the manager.
        auto* box = static_cast<COMTTemplateClass*>(command->GetGraphicObject());
        EXPECT_TRUE(manager->Execute(command));
        return box;
    }
    COMTAssociation* AddAssociation(COMTClass* from, COMTClass* to)
    {
        const int before = Count<COMTAssociation>();
        Command(ID_TOOL_ASSOCIATION);
        Drag(from->GetCenter(), to->GetCenter());
        EXPECT_EQ(Count<COMTAssociation>(), before + 1);
        COMTAssociation* line = nullptr;
        // Keeps the last association in the array, taken as the one just drawn, or null if there
        // is none.
        for (CObiectGrafic* object : diagram->GetObjectArray())
            if (auto* association = dynamic_cast<COMTAssociation*>(object))
                line = association;
        return line;
    }
};

TEST_F(ClassToolsTest, ClassToolCreatesAtTheReleasePointReturnsToSelectAndUndoRemovesIt)
{
    Open(diagram);
    Command(ID_TOOL_CLASS);
    EXPECT_EQ(view->GetTool(), 7);
    EXPECT_EQ(Checked(ID_TOOL_CLASS), 1);
    Click(CPoint(200, -150));
    ASSERT_EQ(Classes(), 2);
    auto* box = dynamic_cast<COMTClass*>(diagram->GetObjectArray().back());
    ASSERT_NE(box, nullptr);
    // One unit of tolerance allows for rounding between diagram units and pixels. Diagram y is
    // negative below the top, hence the plus 150.
    EXPECT_LE(std::abs(box->GetRect().CenterPoint().x - 200), 1);
    EXPECT_LE(std::abs(box->GetRect().CenterPoint().y + 150), 1);
    EXPECT_EQ(diagram->GetSelection(), std::vector<CObiectGrafic*>{box})
        << "the new box alone is selected: the properties show the class, not the diagram";
    EXPECT_EQ(view->GetTool(), 0) << "without Shift the tool goes back to select";
    EXPECT_EQ(view->GetCursorId(), 900u);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(manager->GetUndoText(), CString("Undo add simple class"));

    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Classes(), 1);
    // After the undo the box is only looked up by its pointer, not used.
    EXPECT_EQ(diagram->IndexOf(box), -1);
}

TEST_F(ClassToolsTest, ShiftAtTheReleaseKeepsTheToolForTheNextClick)
{
    Open(diagram);
    Command(ID_TOOL_TEMPLATE_CLASS);
    // Shift is held at this release only, so tool 9 is still active for the second click, which
    // places the second box and ends the tool.
    Click(CPoint(150, -150), Qt::ShiftModifier);
    EXPECT_EQ(view->GetTool(), 9);
    Click(CPoint(450, -150));
    EXPECT_EQ(view->GetTool(), 0);
    EXPECT_EQ(Count<COMTTemplateClass>(), 2);
}

TEST_F(ClassToolsTest, ClassesGoWhereReleasedEvenOnTopOfAnotherOrBeyondThePages)
{
    Open(diagram);
    COMTClass* order = AddClass(200, -200);
    const CSize before = diagram->GetDiagramSize();
    Command(ID_TOOL_CLASS);
    // Releases right on the first box: the tool must create another class there and not select the
    // one below.
    Click(order->GetCenter());
    Command(ID_TOOL_CLASS);
    // Below the first page: the view scrolls there, the diagram grows a row of pages.
    view->ScrollTo(0, -1200);
    // The target lies 100 units under the diagram's lower edge. With a height of 1000 it is y =
    // -1100, and the view scrolls to -1000 times the zoom, as scroll positions are in pixels. The
    // click then falls about 100 units below the top of the window.
    const int farY = -(before.cy + 100);
    view->ScrollTo(0, int(float(farY + 100) * view->GetZoom()));
    Click(CPoint(200, farY));
    // The fixture's class, the one placed first, and one for each of the two clicks.
    EXPECT_EQ(Classes(), 4);
    EXPECT_GT(diagram->GetDiagramSize().cy, before.cy);
}

TEST_F(ClassToolsTest, RelationToolsJoinOnlyClassBoxes)
{
    Open(diagram);
    COMTClass* a = AddClass(150, -150);
    COMTClass* b = AddClass(450, -150);
    struct Case
    {
        const char* name;
        UINT tool;
        CPoint from;
        CPoint to;
        int generalizations;
        int associations;
    };
    // The two counts are totals after the row, not what the row adds, so the order matters: the
    // last row still sees the generalization of the row before it. A class can be associated with
    // itself but cannot generalize itself.
    const Case cases[] = {
        {"generalization on the same class", ID_TOOL_GENERALIZATION, a->GetCenter(), a->GetCenter(), 0, 0},
        {"generalization released on empty space", ID_TOOL_GENERALIZATION, a->GetCenter(), CPoint(300, -400), 0,
         0},
        {"association pressed on empty space", ID_TOOL_ASSOCIATION, CPoint(300, -400), b->GetCenter(), 0, 0},
        {"generalization between two classes", ID_TOOL_GENERALIZATION, a->GetCenter(), b->GetCenter(), 1, 0},
        {"association on the same class", ID_TOOL_ASSOCIATION, b->GetCenter(), b->GetCenter(), 1, 1},
    };
    for (const Case& c : cases)
    {
        Command(c.tool);
        Drag(c.from, c.to);
        // The tool falls back to select after a refused gesture just as after a successful one.
        EXPECT_EQ(view->GetTool(), 0) << c.name;
        EXPECT_EQ(Count<COMTGeneralization>(), c.generalizations) << c.name;
        EXPECT_EQ(Count<COMTAssociation>(), c.associations) << c.name;
    }
    // The refused gestures in this table are silent.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ClassToolsTest, InstantiatedClassToolStartsOnlyOnTemplatesOfTheDiagramsModule)
{
    Open(diagram);
    COMTClass* plain = AddClass(150, -150);
    COMTTemplateClass* pattern = AddTemplate(450, -150);

    Command(ID_TOOL_INSTANTIATED_CLASS);
    Press(plain->GetCenter());
    // Mouse capture is the sign that a gesture has begun. Here the tool refuses at the press,
    // unlike the instantiated class below, which is refused at the release.
    EXPECT_EQ(CWnd::GetCapture(), nullptr) << "a plain class starts no gesture";
    Release(plain->GetCenter());
    EXPECT_EQ(Count<COMTInstantiatedClass>(), 0);

    Command(ID_TOOL_INSTANTIATED_CLASS);
    Drag(pattern->GetCenter(), CPoint(450, -500));
    ASSERT_EQ(Count<COMTInstantiatedClass>(), 1);
    COMTInstantiatedClass* instance = nullptr;
    for (CObiectGrafic* object : diagram->GetObjectArray())
        if (auto* found = dynamic_cast<COMTInstantiatedClass*>(object))
            instance = found;

    // Bound to a template: the gesture starts, the release refuses.
    Command(ID_TOOL_INSTANTIATED_CLASS);
    Drag(instance->GetCenter(), CPoint(150, -500));
    EXPECT_EQ(Count<COMTInstantiatedClass>(), 1);
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{"Only template classes can be instantiated"});

    // A template of another module.
    QLMKERNELID otherId = kernel->AddTopModule(0);
    Get<QLMModule>(otherId)->Rename("Stock");
    CClassDiagDoc* stock = NewClassDiagram(otherId);
    CClassDiagView* stockView = Open(stock);
    // The test goes on in the second diagram, so the member is switched to its view before points
    // are converted and clicks are sent.
    view = stockView;
    // Puts a box for the first module's template into the other module's diagram. PlaceClassEntity
    // is given a screen point, so the diagram point is turned into client and then screen
    // coordinates.
    auto* placed = dynamic_cast<COMTTemplateClass*>(view->PlaceClassEntity(pattern->GetEntityId(), [&] {
        CPoint screen = Client(CPoint(200, -200));
        view->CWnd::ClientToScreen(&screen);
        return screen;
    }()));
    ASSERT_NE(placed, nullptr);
    Command(ID_TOOL_INSTANTIATED_CLASS);
    Press(placed->GetCenter());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    Release(placed->GetCenter());
    // This refusal comes at the press and goes to the output as an error line, not into a message
    // box.
    const std::vector<OutputLine> expected{{"error", "Class Type2 is not visible from Stock", 1, 1}};
    EXPECT_EQ(ports.output.lines, expected);
}

TEST_F(ClassToolsTest, AssociationRefusesAnInstantiatedClassAsClient)
{
    Open(diagram);
    COMTTemplateClass* pattern = AddTemplate(150, -150);
    COMTClass* target = AddClass(450, -150);
    Command(ID_TOOL_INSTANTIATED_CLASS);
    // An instantiated class can only be had from a template, so the tool itself makes it, by a
    // drag from the template to empty space.
    Drag(pattern->GetCenter(), CPoint(150, -500));
    COMTInstantiatedClass* instance = nullptr;
    for (CObiectGrafic* object : diagram->GetObjectArray())
        if (auto* found = dynamic_cast<COMTInstantiatedClass*>(object))
            instance = found;
    ASSERT_NE(instance, nullptr);
    Command(ID_TOOL_ASSOCIATION);
    // The class where the drag starts is the client, so starting on the instantiated class is what
    // gets refused.
    Drag(instance->GetCenter(), target->GetCenter());
    EXPECT_EQ(Count<COMTAssociation>(), 0);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"The client must be a simple or template class."});
}

TEST_F(ClassToolsTest, AssociationClassNeedsAnAssociationWithoutOneAndNotOfItsOwnEnds)
{
    Open(diagram);
    COMTClass* a = AddClass(150, -150);
    COMTClass* b = AddClass(550, -150);
    COMTClass* c = AddClass(350, -500);
    COMTAssociation* line = AddAssociation(a, b);
    ASSERT_NE(line, nullptr);
    auto* association = dynamic_cast<QLMAssociation*>(line->GetEntity());
    ASSERT_NE(association, nullptr);
    // The two ends sit at x 150 and 550 on the same height, so the middle of the line is x 350.
    // The third class is placed well below, clear of the line. The hit test after this makes sure
    // that the drags really end on the association.
    const CPoint onLine(350, -150);
    ASSERT_TRUE(line->HitTest(onLine.x, onLine.y));

    Command(ID_TOOL_ASSOCIATION_CLASS);
    Drag(a->GetCenter(), onLine);
    EXPECT_EQ(association->GetAssociationClass(), nullptr) << "an end class is refused";

    Command(ID_TOOL_ASSOCIATION_CLASS);
    Drag(c->GetCenter(), onLine);
    // A class that is not one of the ends is accepted, and the link is held by the association in
    // the model, not just drawn.
    EXPECT_EQ(association->GetAssociationClass(), c->GetEntity());

    Command(ID_TOOL_ASSOCIATION_CLASS);
    Drag(b->GetCenter(), onLine);
    EXPECT_EQ(association->GetAssociationClass(), c->GetEntity()) << "one association class at most";
}

TEST_F(ClassToolsTest, ReadOnlyDiagramRefusesEveryCreationTool)
{
    Open(diagram);
    diagram->SetReadOnly(TRUE);
    // The casts give all elements one type, which a braced list in a range-for needs.
    for (UINT tool : {UINT(ID_TOOL_CLASS), UINT(ID_TOOL_TEMPLATE_CLASS)})
    {
        Command(tool);
        Click(CPoint(200, -200));
        EXPECT_EQ(view->GetTool(), 0);
    }
    // Still just the fixture's class: neither tool has added one. Each attempt opened its own
    // message box, hence two equal texts.
    EXPECT_EQ(Classes(), 1);
    EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{"Read only diagram", "Read only diagram"}));
    // The select tool asks nothing.
    Click(CPoint(300, -300));
    // Still two: a click with the select tool adds no third box.
    EXPECT_EQ(MessageBoxes().size(), 2u);
}

TEST_F(ClassToolsTest, GeneralizationAndAssociationToolsFollowTheDocumentsToolFlags)
{
    Open(diagram);
    // No flag is changed here, so this checks the state right after opening: each of these
    // commands is enabled on a fresh class diagram.
    for (UINT id : {UINT(ID_TOOL_CLASS), UINT(ID_TOOL_GENERALIZATION), UINT(ID_TOOL_ASSOCIATION),
                    UINT(ID_TOOL_ASSOCIATION_CLASS), UINT(ID_TOOL_ASSOCIATION_CONSTRAINT), UINT(ID_CLASS_CLIENTS),
                    UINT(ID_ADD_DESIGN_PATTERN), UINT(33001), UINT(ID_TOOL_ENUMERATED), UINT(ID_TOOL_SUBDOMAIN),
                    UINT(ID_SELECT_IN_BROWSER), UINT(ID_STEREOTYPES), UINT(ID_CLASS_STEREOTYPED_MEMBERS),
                    UINT(ID_DIAGRAM_STEREOTYPED_MEMBERS), UINT(ID_GO_TO_USECASE_DIAGRAM)})
        EXPECT_TRUE(Enabled(id)) << id;
}

} // namespace
