// The automatic placement and the arranging of a diagram, and the class
// diagram's part of bringing a diagram in step with the model.

#include "DiagramTestSupport.h"

#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CClassDiagGraphicalInfo.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTDerivation.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/diagrams/DiagramArranging.h"
#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMRole.h"

#include <algorithm>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

namespace
{

class LayoutTest : public DiagramTest
{
protected:
    // A 22 x 22 node at the point.
    CNod* AddNode(CGraficDoc& doc, int x, int y)
    {
        auto* node = new CNod;
        doc.AddObject(node);
        node->Place(x, y);
        return node;
    }
    template <class Line = CRelatieGraficaCompusa> Line* Join(CGraficDoc& doc, CNod* source, CNod* target)
    {
        auto* line = new Line(source, target);
        source->AddLine(line);
        if (target != source)
            target->AddLine(line);
        doc.AddObject(line);
        return line;
    }
    static bool Orthogonal(const CRelatieGraficaCompusa* line)
    {
        const CPunct* before = nullptr;
        for (const CPunct* p : line->GetPoints())
        {
            if (before != nullptr && before->x != p->x && before->y != p->y)
                return false;
            before = p;
        }
        return true;
    }
};

TEST_F(LayoutTest, UnconnectedNodesAreGroupsSideBySideThenOnANewRow)
{
    CUseCaseDiagDoc doc;
    doc.CreateGraphicalInfo();
    CNod* a = AddNode(doc, 300, -300);
    CNod* b = AddNode(doc, 500, -100);
    doc.AutoPlace();
    // The last node starts; the next group starts 10 to the right of it.
    EXPECT_EQ(b->GetRect(), CRect(10, -32, 32, -10));
    EXPECT_EQ(a->GetRect(), CRect(42, -32, 64, -10));

    // Three nodes: two groups to a row, the third on the next row at X = 10.
    CNod* c = AddNode(doc, 0, 0);
    doc.AutoPlace();
    EXPECT_EQ(c->GetRect(), CRect(10, -32, 32, -10));
    EXPECT_EQ(b->GetRect(), CRect(42, -32, 64, -10));
    EXPECT_EQ(a->GetRect().left, 10);
    EXPECT_EQ(a->GetRect().bottom, -10 - 32 - 10);
}

TEST_F(LayoutTest, AGeneralisationChainStartsAtTheMostSpecialNodeAndDescends)
{
    CUseCaseDiagDoc doc;
    doc.CreateGraphicalInfo();
    CNod* base = AddNode(doc, 0, 0);
    CNod* middle = AddNode(doc, 0, 0);
    CNod* leaf = AddNode(doc, 0, 0);
    auto* upper = Join<COMTGeneralization>(doc, leaf, middle);
    auto* lower = Join<COMTGeneralization>(doc, middle, base);
    doc.AutoPlace();
    EXPECT_EQ(leaf->GetRect().bottom, -10);
    EXPECT_LT(middle->GetRect().bottom, leaf->GetRect().top);
    EXPECT_LT(base->GetRect().bottom, middle->GetRect().top);
    for (CRelatieGraficaCompusa* line : {static_cast<CRelatieGraficaCompusa*>(upper),
                                         static_cast<CRelatieGraficaCompusa*>(lower)})
    {
        EXPECT_GE(line->GetPoints().size(), 2u);
        EXPECT_TRUE(Orthogonal(line));
    }
    // Laying out again gives the same places.
    const CRect before = base->GetRect();
    doc.AutoPlace();
    EXPECT_EQ(base->GetRect(), before);
}

TEST_F(LayoutTest, SelfLoopsNestAboveTheMiddleOfTheUpperEdge)
{
    CUseCaseDiagDoc doc;
    doc.CreateGraphicalInfo();
    CNod* node = AddNode(doc, 0, 0);
    std::vector<CRelatieGraficaCompusa*> loops;
    for (int i = 0; i < 3; ++i)
        loops.push_back(Join(doc, node, node));
    doc.AutoPlace();
    const int top = node->GetRect().bottom;
    int highest = top;
    for (CRelatieGraficaCompusa* loop : loops)
        for (const CPunct* p : loop->GetPoints())
            highest = std::max(highest, int(p->y));
    EXPECT_EQ(highest - top, 9); // 3 x (10 / 3)
}

TEST_F(LayoutTest, AnEmptyDiagramOnlyLosesItsBreakPoints)
{
    CUseCaseDiagDoc doc;
    doc.CreateGraphicalInfo();
    auto* line = new CRelatieGraficaCompusa;
    line->AddPoint(0, 0);
    line->AddPoint(0, -50);
    doc.AddObject(line);
    doc.AutoPlace();
    EXPECT_TRUE(line->HasNoPoints());
    doc.ArrangeDiagram();
    EXPECT_EQ(doc.CollectNodes(), 0);
    EXPECT_EQ(doc.CollectPolylines(), 1);
}

TEST_F(LayoutTest, StateAndObjectDiagramsKeepTheirPlaces)
{
    CStateDiagDoc doc;
    doc.CreateGraphicalInfo();
    CNod* node = AddNode(doc, 300, -300);
    doc.UpdateFromModel();
    EXPECT_EQ(node->GetCenter(), CPoint(300, -300));
}

// A diagram just read holds its symbols at the sizes they were saved with,
// which the views' layout may change (a class box's settings, a template's
// parameter box): arranging pushes the nodes apart at the sizes they are
// drawn with, so a second arranging finds nothing more to do.
TEST_F(LayoutTest, ArrangingTwiceMovesNothingTheSecondTimeWhenTheSavedSizesWereOthers)
{
    CUseCaseDiagDoc doc;
    doc.CreateGraphicalInfo();
    std::vector<CNod*> column;
    for (int i = 0; i < 5; ++i)
    {
        // Laid out 22 high, three apart; saved 12 high, thirteen apart.
        CNod* node = AddNode(doc, 100, -25 * i);
        node->SetRect(89, -25 * i - 6, 111, -25 * i + 6);
        column.push_back(node);
    }
    doc.ArrangeDiagram();
    std::vector<CRect> first;
    for (CNod* node : column)
    {
        first.push_back(node->GetRect());
        EXPECT_EQ(node->GetRect().Height(), 22) << "drawn at the size its layout gives";
    }
    for (std::size_t i = 1; i < first.size(); ++i)
        EXPECT_GE(first[i - 1].top - first[i].bottom, 10) << "a gap apart";
    doc.ArrangeDiagram();
    for (std::size_t i = 0; i < column.size(); ++i)
        EXPECT_EQ(column[i]->GetRect(), first[i]) << i;
}

TEST_F(LayoutTest, ArrangingPushesOverlappingNodesApartVerticallyOnly)
{
    CUseCaseDiagDoc doc;
    doc.CreateGraphicalInfo();
    CNod* upper = AddNode(doc, 100, -100); // (89, -111, 111, -89)
    CNod* lower = AddNode(doc, 105, -110); // overlaps, lower on screen
    CNod* below = AddNode(doc, 400, -200); // lower still, far to the right
    CNod* apart = AddNode(doc, 200, -60);  // higher on screen, 78 to the right
    doc.ArrangeDiagram();
    EXPECT_EQ(upper->GetCenter(), CPoint(100, -100));
    EXPECT_EQ(apart->GetCenter(), CPoint(200, -60));
    EXPECT_EQ(lower->GetRect().bottom, upper->GetRect().top - 10);
    EXPECT_EQ(lower->GetCenter().x, 105);
    // Everything lower than the moved node moved with it.
    EXPECT_EQ(below->GetCenter(), CPoint(400, -200 - 22));
}

// The arranging as first written: a bubble sort by (top, left), then every
// pair (j < i) tested and, when too close, a walk of every node, each move
// made at once. The indexed arranging must give the very same moves.
std::vector<int> ArrangingMovesByEveryPair(const std::vector<CRect>& start)
{
    std::vector<CRect> rects = start;
    std::vector<std::size_t> nodes(rects.size());
    for (std::size_t k = 0; k < nodes.size(); ++k)
        nodes[k] = k;
    for (bool swapped = true; swapped;)
    {
        swapped = false;
        for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
        {
            const CRect a = rects[nodes[i]], b = rects[nodes[i + 1]];
            if (b.top < a.top || (b.top == a.top && b.left < a.left))
            {
                std::swap(nodes[i], nodes[i + 1]);
                swapped = true;
            }
        }
    }
    auto within = [](int low, int value, int high) { return low < value + 10 && value < high + 10; };
    auto edgeWithin = [&](const CRect& q, const CRect& r)
    {
        return (within(r.left, q.left, r.right) || within(r.left, q.right, r.right)) &&
               (within(r.top, q.bottom, r.bottom) || within(r.top, q.top, r.bottom));
    };
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
        {
            const CRect A = rects[nodes[j]], P = rects[nodes[i]];
            if (!edgeWithin(P, A) && !edgeWithin(A, P))
                continue;
            const int dy = A.bottom - P.top + 10;
            bool passed = false;
            for (std::size_t node : nodes)
            {
                const int top = rects[node].top;
                if (top == P.top && !passed)
                {
                    passed = true;
                    continue;
                }
                if (top <= P.top)
                    rects[node].OffsetRect(0, -dy);
            }
        }
    std::vector<int> moves;
    for (std::size_t k = 0; k < rects.size(); ++k)
        moves.push_back(rects[k].top - start[k].top);
    return moves;
}

TEST(ArrangingTest, TheIndexedPushesEqualThoseOfEveryPairTested)
{
    // Rows of boxes of a few heights (namesakes in height share a top),
    // some overlapping, some 10 units apart, some wide.
    std::mt19937 random(94);
    struct Shape
    {
        const char* what;
        int count;
        int spread; // the area's side
        int step;   // coordinates on multiples of it
    };
    for (const Shape shape : {Shape{"sparse", 60, 2000, 10}, Shape{"crowded", 80, 600, 10},
                              Shape{"on a coarse grid", 120, 1500, 50}, Shape{"many", 300, 4000, 10}})
        for (int round = 0; round < 12; ++round)
        {
            std::vector<CRect> rects;
            for (int k = 0; k < shape.count; ++k)
            {
                const int x = int(random() % unsigned(shape.spread / shape.step)) * shape.step;
                const int y = -int(random() % unsigned(shape.spread / shape.step)) * shape.step;
                const int w = (random() % 8 == 0) ? 700 : 40 + int(random() % 3) * 30;
                const int h = 30 + int(random() % 3) * 20;
                rects.emplace_back(x, y - h, x + w, y);
            }
            ASSERT_EQ(ArrangingMoves(rects), ArrangingMovesByEveryPair(rects)) << shape.what << " " << round;
        }
    EXPECT_TRUE(ArrangingMoves({}).empty());
}

class ClassModelTest : public LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        kernel = std::make_unique<QLMKernelInterface>();
        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("P");
        kernel->NewProject(arguments);
        moduleId = kernel->AddTopModule(0);
        otherId = kernel->AddTopModule(0);
        doc.CreateGraphicalInfo();
        doc.SetElementId(moduleId);
    }
    void TearDown() override
    {
        doc.DeleteContents();
        kernel.reset();
        LayoutTest::TearDown();
    }
    std::unique_ptr<QLMKernelInterface> kernel;
    QLMKERNELID moduleId = 0;
    QLMKERNELID otherId = 0;
    CClassDiagDoc doc;
};

TEST_F(ClassModelTest, UpdateFromModelAddsClassesAndRelationsOnce)
{
    const QLMKERNELID account = kernel->AddClass(moduleId, 0, "Account");
    const QLMKERNELID bank = kernel->AddClass(moduleId, 0, "Bank");
    const QLMKERNELID foreign = kernel->AddClass(otherId, 0, "Ledger");
    const QLMKERNELID holds = kernel->AddAssociation(bank, account).first;
    const QLMKERNELID books = kernel->AddAssociation(account, foreign).first;
    ASSERT_NE(holds, 0u);
    ASSERT_NE(books, 0u);
    doc.UpdateFromModel();
    auto* accountBox = dynamic_cast<COMTClass*>(doc.FindSymbolOf(account));
    auto* foreignBox = dynamic_cast<COMTClass*>(doc.FindSymbolOf(foreign));
    ASSERT_NE(accountBox, nullptr);
    ASSERT_NE(doc.FindSymbolOf(bank), nullptr);
    ASSERT_NE(foreignBox, nullptr);
    EXPECT_TRUE(accountBox->IsOwn());
    EXPECT_FALSE(foreignBox->IsOwn()); // another module's class, not principal
    auto* line = dynamic_cast<COMTAssociation*>(doc.FindSymbolOf(holds));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetSource(), doc.FindSymbolOf(bank));
    EXPECT_NE(doc.FindSymbolOf(books), nullptr);
    EXPECT_FALSE(line->HasNoPoints());

    // The second run adds nothing and lays nothing out.
    const std::size_t count = doc.GetObjectArray().size();
    accountBox->MoveBy(500, -500);
    const CRect moved = accountBox->GetRect();
    doc.UpdateFromModel();
    EXPECT_EQ(doc.GetObjectArray().size(), count);
    EXPECT_EQ(accountBox->GetRect(), moved);
}

TEST_F(ClassModelTest, TemplatesAndInstantiationsGetTheirOwnBoxes)
{
    const QLMKERNELID list = kernel->AddClass(moduleId, 1, "List");
    const QLMIdTuple made = kernel->InstantiateTemplate(moduleId, list);
    const QLMKERNELID instance = made.first;
    ASSERT_NE(list, 0u);
    ASSERT_NE(instance, 0u);
    doc.GetClassGraphicalInfo()->SetPublicMethods(0);
    doc.UpdateFromModel();

    auto* templateBox = dynamic_cast<COMTTemplateClass*>(doc.FindSymbolOf(list));
    auto* instanceBox = dynamic_cast<COMTInstantiatedClass*>(doc.FindSymbolOf(instance));
    ASSERT_NE(templateBox, nullptr);
    ASSERT_NE(instanceBox, nullptr);
    EXPECT_FALSE(templateBox->IsInstantiated());
    EXPECT_TRUE(instanceBox->IsPrincipal());
    // The template box copies the class settings; the instantiated box not.
    EXPECT_EQ(templateBox->GetClassInfo()->GetPublicMethods(), 0);
    // The derivation runs from the template's box to the instantiation's.
    COMTDerivation* line = nullptr;
    for (CObiectGrafic* object : doc.GetObjectArray())
        if (auto* found = dynamic_cast<COMTDerivation*>(object))
            line = found;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetSource(), templateBox);
    EXPECT_EQ(line->GetTarget(), instanceBox);
    EXPECT_NE(templateBox->GetRect(), instanceBox->GetRect()); // laid out apart

    const std::size_t count = doc.GetObjectArray().size();
    doc.UpdateFromModel();
    EXPECT_EQ(doc.GetObjectArray().size(), count);

    // A second, non-principal box of the instantiation drawn before the
    // principal one: the principal box is still the one found.
    auto* reference = new COMTInstantiatedClass;
    reference->SetPrincipal(FALSE);
    reference->SetEntityId(instance);
    doc.InsertObjectAt(reference, 0);
    EXPECT_EQ(doc.FindSymbolOf(instance), instanceBox);
}

// Selecting an entity's symbols (a deletion asks every open diagram for each
// entity) picks, in drawing order, the visible objects that show it: its
// boxes and lines, a class box for a member, an instantiation's principal
// box for its derivation.
TEST_F(ClassModelTest, SelectingAnEntitysSymbolsPicksEveryObjectThatShowsIt)
{
    const QLMKERNELID account = kernel->AddClass(moduleId, 0, "Account");
    const QLMKERNELID bank = kernel->AddClass(moduleId, 0, "Bank");
    const QLMKERNELID balance = kernel->AddAttribute("balance", 0, account);
    const QLMKERNELID holds = kernel->AddAssociation(bank, account).first;
    const QLMKERNELID list = kernel->AddClass(moduleId, 1, "List");
    const QLMIdTuple made = kernel->InstantiateTemplate(moduleId, list);
    ASSERT_NE(balance, 0u);
    ASSERT_NE(made.first, 0u);
    doc.UpdateFromModel();
    // A second box of the account, drawn first, and one more drawn last.
    for (int at : {0, -1})
    {
        auto* again = new COMTClass;
        again->SetEntityId(account);
        if (at == 0)
            doc.InsertObjectAt(again, 0);
        else
            doc.AddObject(again);
    }
    for (QLMKERNELID id : {account, bank, balance, holds, list, made.first, made.second, QLMKERNELID(999999)})
    {
        std::vector<CObiectGrafic*> expected;
        for (CObiectGrafic* object : doc.GetObjectArray())
            if (object->IsVisible() && object->Shows(id))
                expected.push_back(object);
        doc.SelectSymbolsOf(id);
        EXPECT_EQ(doc.GetSelectionList(), expected) << id;
        for (CObiectGrafic* object : doc.GetObjectArray())
            EXPECT_EQ(object->IsSelected() != FALSE,
                      std::find(expected.begin(), expected.end(), object) != expected.end())
                << id;
    }
    doc.SelectSymbolsOf(balance);
    EXPECT_EQ(doc.GetSelectionList().size(), 3u);
}

TEST_F(ClassModelTest, APrincipalBoxIsPreferredAndAReferenceIsTheLastResort)
{
    const QLMKERNELID account = kernel->AddClass(moduleId, 0, "Account");
    auto box = [&](BOOL own) {
        auto* b = new COMTClass;
        b->SetOwn(own);
        b->SetEntityId(account);
        doc.AddObject(b);
        return b;
    };
    COMTClass* first = box(FALSE);
    EXPECT_EQ(doc.FindSymbolOf(account), first);
    COMTClass* second = box(FALSE);
    EXPECT_EQ(doc.FindSymbolOf(account), second);
    COMTClass* principal = box(TRUE);
    box(FALSE);
    EXPECT_EQ(doc.FindSymbolOf(account), principal);
    EXPECT_EQ(doc.FindSymbolByName("Account", RUNTIME_CLASS(COMTClass)), first);
    EXPECT_EQ(doc.FindSymbolByName("Bank", RUNTIME_CLASS(COMTClass)), nullptr);
    EXPECT_EQ(doc.GetEntityAt(2), account);
    EXPECT_NE(doc.GetDiagramEntity(), 0u);
    EXPECT_EQ(doc.GetDiagramEntity(), doc.GetDiagramEntity());
}

TEST_F(ClassModelTest, TwoLoopsOfOneClassHaveTheirTextsApart)
{
    const QLMKERNELID part = kernel->AddClass(moduleId, 0, "Part");
    std::vector<QLMKERNELID> loops;
    CString message;
    for (const char* name : {"parts", "index"})
    {
        loops.push_back(kernel->AddAssociation(part, part).first);
        auto* association = dynamic_cast<QLMAssociation*>(kernel->GetEntity(loops.back()));
        ASSERT_NE(association, nullptr);
        for (auto [role, text, multiplicity] : {std::tuple(association->GetClientRole(), "owner", "1"),
                                                std::tuple(association->GetServerRole(), name, "0..n")})
        {
            role->SetName(text);
            role->SetMultiplicity(multiplicity, message);
            role->SetNavigable(TRUE);
        }
    }
    doc.UpdateFromModel();
    CObiectGrafic* box = doc.FindSymbolOf(part);
    ASSERT_NE(box, nullptr);
    std::vector<COMTAssociation*> lines;
    for (QLMKERNELID loop : loops)
    {
        lines.push_back(dynamic_cast<COMTAssociation*>(doc.FindSymbolOf(loop)));
        ASSERT_NE(lines.back(), nullptr);
        ASSERT_EQ(lines.back()->MeasureEndTexts().size(), 4u) << "both roles' names and multiplicities";
    }
    EXPECT_EQ(FindPlacementFaults(doc.GetObjectArray()), std::vector<std::string>{}) << "after the layout";

    // The loops as the layout alone nests them above the box's upper edge:
    // the texts at their four ends lie over each other.
    CRect r = box->GetRect();
    r.NormalizeRect();
    const int d = r.Width() / 6, centre = (r.left + r.right) / 2;
    for (int j = 1; j <= 2; ++j)
    {
        COMTAssociation* line = lines[std::size_t(j - 1)];
        line->DeleteAllPoints();
        for (const CPoint& p : {CPoint(centre - j * d, r.bottom), CPoint(centre - j * d, r.bottom + 5 * j),
                                CPoint(centre + j * d, r.bottom + 5 * j), CPoint(centre + j * d, r.bottom)})
            line->AddPoint(p.x, p.y);
    }
    ASSERT_NE(FindPlacementFaults(doc.GetObjectArray()), std::vector<std::string>{});
    EXPECT_TRUE(RepairPlacement(doc.GetObjectArray()));
    EXPECT_EQ(FindPlacementFaults(doc.GetObjectArray()), std::vector<std::string>{});
    for (COMTAssociation* line : lines)
    {
        // Still a loop from the box back to it.
        CPoint first(line->GetPoints().front()->x, line->GetPoints().front()->y);
        CPoint last(line->GetPoints().back()->x, line->GetPoints().back()->y);
        CRect b = box->GetRect();
        b.NormalizeRect();
        b.InflateRect(1, 1);
        EXPECT_TRUE(b.PtInRect(first) && b.PtInRect(last)) << "its ends on the box";
    }
}

TEST_F(ClassModelTest, ALineTooShortForTheTextsAtItsEndsGrows)
{
    const QLMKERNELID order = kernel->AddClass(moduleId, 0, "Order");
    const QLMKERNELID orderLine = kernel->AddClass(moduleId, 0, "OrderLine");
    const QLMKERNELID holds = kernel->AddAssociation(order, orderLine).first;
    auto* association = dynamic_cast<QLMAssociation*>(kernel->GetEntity(holds));
    ASSERT_NE(association, nullptr);
    CString message;
    for (auto [role, name, multiplicity] : {std::tuple(association->GetClientRole(), "order", "1"),
                                            std::tuple(association->GetServerRole(), "lines", "1..n")})
    {
        role->SetName(name);
        role->SetMultiplicity(multiplicity, message);
        role->SetNavigable(TRUE);
    }
    doc.UpdateFromModel();
    auto* line = dynamic_cast<COMTAssociation*>(doc.FindSymbolOf(holds));
    CObiectGrafic* orderBox = doc.FindSymbolOf(order);
    CObiectGrafic* lineBox = doc.FindSymbolOf(orderLine);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(orderBox, nullptr);
    ASSERT_NE(lineBox, nullptr);
    ASSERT_EQ(line->MeasureEndTexts().size(), 4u) << "both roles' names and multiplicities";
    EXPECT_EQ(FindPlacementFaults(doc.GetObjectArray()), std::vector<std::string>{}) << "after the layout";

    // The two boxes as the layout alone puts them, the one 10 below the other:
    // the texts at the line's ends lie over the boxes and over each other.
    const CRect upper = orderBox->GetRect();
    const CRect lower = lineBox->GetRect();
    lineBox->MoveBy(upper.left - lower.left, upper.top - 10 - lower.bottom);
    static_cast<CNod*>(lineBox)->UpdateLines();
    const std::vector<std::string> faults = FindPlacementFaults(doc.GetObjectArray());
    ASSERT_FALSE(faults.empty());
    for (const std::string& fault : faults)
        EXPECT_NE(fault.find(" of Order -> OrderLine over "), std::string::npos) << fault;

    EXPECT_TRUE(RepairPlacement(doc.GetObjectArray()));
    EXPECT_EQ(FindPlacementFaults(doc.GetObjectArray()), std::vector<std::string>{});
    EXPECT_EQ(orderBox->GetRect(), upper) << "the box higher on screen keeps its place";
    EXPECT_LT(lineBox->GetRect().bottom, upper.top - 10) << "the line between them grew";
}

} // namespace

namespace
{
// Counts the full relayouts a diagram makes.
class CountingDiagram : public CClassDiagDoc
{
public:
    void RelayoutAll() override
    {
        ++relayouts;
        CClassDiagDoc::RelayoutAll();
    }
    int relayouts = 0;
};

// While a hold lives, the relayouts the views ask for wait: each diagram
// lays itself out once when the last hold ends, however often it was asked,
// and a diagram closed meanwhile is not touched.
TEST_F(LayoutTest, HeldRelayoutsRunOncePerDiagramWhenTheLastHoldEnds)
{
    CountingDiagram first;
    CountingDiagram second;
    first.RelayoutForViews();
    EXPECT_EQ(first.relayouts, 1) << "without a hold at once";
    {
        CGraficDoc::RelayoutHold outer;
        {
            CGraficDoc::RelayoutHold inner;
            for (int i = 0; i < 5; ++i)
            {
                first.RelayoutForViews();
                second.RelayoutForViews();
            }
            auto closed = std::make_unique<CountingDiagram>();
            closed->RelayoutForViews();
        }
        EXPECT_EQ(first.relayouts, 1) << "an outer hold still holds";
        EXPECT_EQ(second.relayouts, 0);
    }
    EXPECT_EQ(first.relayouts, 2);
    EXPECT_EQ(second.relayouts, 1);
}
} // namespace
