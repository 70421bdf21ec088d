// The object diagram document over a real scenario: the symbols of objects,
// links and messages in both representations, the lifeline columns and
// their layout values, message numbering, the link's message lines, the
// exchange of the representations and the ".dob" file part.

#include "DiagramTestSupport.h"

#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"

#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CObjectDiagGraphicalInfo.h"
#include "quilma/graphics/CInteractionMessage.h"
#include "quilma/graphics/COMTInteractionInstantiatedActor.h"
#include "quilma/graphics/COMTInteractionObject.h"
#include "quilma/graphics/COMTLink.h"
#include "quilma/graphics/COMTObject.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMSimpleClass.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include "tests/TestPaths.h"

namespace
{

// Drives one object diagram document against a live kernel and checks what both sides hold after
// each step. The kernel owns the model, so a helper first creates an entity there and then hands
// its id to the document, which makes the symbols. An object gets two symbols joined through
// GetLink: a box in one array and a lifeline in the other. Links go with the boxes, message lines
// and their labels with the lifelines. ExchangeRepresentations swaps which array is on show, so a
// test must know the current side before it asks IndexOf or IndexInOtherRepresentation. In all
// coordinates y grows upward, so a CRect's bottom is the edge higher on screen.
class ObjectDiagramTest : public DiagramTest
{
protected:
    // The order follows the ids: the scenario needs its module and the module needs the project.
    // The document is given its two ids after OnNewDocument, once it has been started afresh.
    void SetUp() override
    {
        DiagramTest::SetUp();
        kernel = std::make_unique<QLMKernelInterface>();
        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("P");
        kernel->NewProject(arguments);
        moduleId = kernel->AddTopModule(0);
        scenarioId = kernel->AddObjectScenario(moduleId);
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetElementId(scenarioId);
        doc.SetParentElementId(moduleId);
    }
    // The symbols go while the kernel they refer to by id still exists; resetting the kernel first
    // would leave them naming entities of a model that is gone.
    void TearDown() override
    {
        doc.DeleteContents();
        kernel.reset();
        DiagramTest::TearDown();
    }

    // What the object tool makes at the point.
    COMTObject* NewObject(int x, int y)
    {
        return doc.AddObjectSymbols(kernel->AddObject(scenarioId), CPoint(x, y));
    }
    // Follows the box to its twin on the interaction side. Gives null when the twin is absent or
    // not a lifeline, so callers that dereference the result rely on a box made by
    // AddObjectSymbols.
    static COMTInteractionInstance* Lifeline(CObiectGrafic* box)
    {
        return dynamic_cast<COMTInteractionInstance*>(box->GetLink());
    }
    // Source and target may be the same box, which gives a link from an object to itself.
    COMTLink* NewLink(COMTObject* source, COMTObject* target)
    {
        return doc.AddLinkSymbol(kernel->AddInstanceLink(source->GetEntityId(), target->GetEntityId()), source,
                                 target);
    }
    // A message drawn from the source's lifeline to the target's at height y.
    CInteractionMessage* NewMessage(COMTLink* link, COMTObject* from, COMTObject* to, int y)
    {
        // The message belongs to the link, but its direction comes from the two lifelines passed
        // below, so it may run against the link.
        const QLMKERNELID id = kernel->AddMessage(link->GetEntityId());
        COMTInteractionInstance* source = Lifeline(from);
        COMTInteractionInstance* target = Lifeline(to);
        // Both ends take the same y, so the line is horizontal, and each x is the centre of its
        // lifeline's column.
        return doc.AddInteractionMessage(id, source, target, source->GetCenter().x, y, target->GetCenter().x, y);
    }
    // Counts by dynamic_cast, so an object of a class derived from T counts as well.
    template <class T> int CountOf(const std::vector<CObiectGrafic*>& objects)
    {
        return int(std::count_if(objects.begin(), objects.end(),
                                 [](CObiectGrafic* o) { return dynamic_cast<T*>(o) != nullptr; }));
    }

    // Declared before doc, so it would also be destroyed after doc if TearDown had not already
    // released it.
    std::unique_ptr<QLMKernelInterface> kernel;
    QLMKERNELID moduleId = 0, scenarioId = 0;
    CObjectDiagDoc doc;
};

TEST_F(ObjectDiagramTest, ANewDocumentShowsObjectsWithTheLifelineDefaults)
{
    EXPECT_FALSE(doc.IsInteractionDiagram());
    EXPECT_EQ(doc.GetLifelineSpacing(), 150);
    // The depth stays 50 more than the half-length, here 200 + 50; the layout steps tested further
    // down keep that difference.
    EXPECT_EQ(doc.GetLifelineDepth(), 250);
    EXPECT_EQ(doc.GetHalfLength(), 200);
    EXPECT_EQ(doc.GetLifelineCount(), 0);
    EXPECT_EQ(doc.GetObjectRowOffset(), 0);
}

TEST_F(ObjectDiagramTest, EachNewObjectTakesTheNextLifelineSlot)
{
    // Slot n has its centre at 50 + n * 150, with 150 the default spacing: 50, 200, 350. The y is
    // the negated depth, -250.
    for (int x : {50, 200, 350})
    {
        // All three boxes are dropped on one point, which shows that the lifeline's column comes
        // from the slot and not from where the box lands.
        COMTObject* box = NewObject(400, -400);
        COMTInteractionInstance* lifeline = Lifeline(box);
        ASSERT_NE(lifeline, nullptr);
        EXPECT_TRUE(dynamic_cast<COMTInteractionObject*>(lifeline) != nullptr);
        EXPECT_EQ(lifeline->GetLink(), box);
        EXPECT_EQ(lifeline->GetEntityId(), box->GetEntityId());
        EXPECT_EQ(lifeline->GetCenter(), CPoint(x, -250));
        EXPECT_GE(doc.IndexInOtherRepresentation(lifeline), 0);
        EXPECT_GE(doc.IndexOf(box), 0);
        // The strip runs from y - 201 to y + 201, 4 wide; the name box's
        // lower edge is at y + 200.
        const struct
        {
            int dx, y;
            bool hit;
        } points[] = {{0, -451, true}, {0, -452, false}, {2, -300, true}, {3, -300, false}, {-2, -49, true}};
        // HitTest returns a BOOL, so it is turned into a bool before the comparison; a nonzero
        // value other than TRUE would still count as a hit.
        for (const auto& p : points)
            EXPECT_EQ(lifeline->HitTest(x + p.dx, p.y) != FALSE, p.hit) << x << " " << p.dx << "," << p.y;
        // The top member holds the lower edge: -250 + 200 = -50.
        EXPECT_EQ(lifeline->GetNameBox().top, -50);
        EXPECT_GT(lifeline->GetNameBox().Height(), 4);
        // Inside the name box, outside the strip: the lifeline, part 1.
        const CPoint inName(x + 10, -40);
        EXPECT_TRUE(lifeline->HitTest(inName.x, inName.y));
        EXPECT_EQ(lifeline->HitTestPart(inName.x, inName.y), 1);
        // On the strip the part is 0 although HitTest reports a hit there, so part 0 does not by
        // itself mean a miss.
        EXPECT_EQ(lifeline->HitTestPart(x, -300), 0);
    }
    EXPECT_EQ(doc.GetLifelineCount(), 3);
}

TEST_F(ObjectDiagramTest, ObjectsAddedFromTheInteractionSideStackTheirBoxes)
{
    // Exchanging first puts the lifelines on show, so new boxes land in the hidden array without a
    // point chosen by the user and need places of their own.
    doc.ExchangeRepresentations();
    // Each box sits 50 below the one before: -23, -23 - 50, -23 - 100. After three boxes the row
    // offset is therefore 3 * 50 = 150.
    const int rows[] = {-23, -73, -123};
    for (int y : rows)
    {
        COMTInteractionObject* lifeline = doc.AddLifelineSymbols(kernel->AddObject(scenarioId));
        EXPECT_GE(doc.IndexOf(lifeline), 0);
        CObiectGrafic* box = lifeline->GetLink();
        ASSERT_TRUE(dynamic_cast<COMTObject*>(box) != nullptr);
        EXPECT_GE(doc.IndexInOtherRepresentation(box), 0);
        EXPECT_EQ(box->GetCenter(), CPoint(50, y));
    }
    EXPECT_EQ(doc.GetObjectRowOffset(), 150);
    // The exchange starts the row again.
    doc.ExchangeRepresentations();
    EXPECT_EQ(doc.GetObjectRowOffset(), 0);
}

TEST_F(ObjectDiagramTest, ExchangingTwiceGivesEverythingBack)
{
    COMTObject* a = NewObject(100, -100);
    COMTObject* b = NewObject(300, -100);
    COMTLink* link = NewLink(a, b);
    NewMessage(link, a, b, -300);
    // Selection and background are changed on the object side alone, to show that each side keeps
    // its own.
    doc.SetSelection({b});
    CObjectDiagGraphicalInfo* settings = doc.GetKindGraphicalInfo();
    settings->m_background = RGB(1, 2, 3);
    // These are copies of the pointer lists, so the later comparisons demand the very same symbols
    // in the same order, not merely equal ones.
    const std::vector<CObiectGrafic*> shown = doc.GetObjectArray();
    const std::vector<CObiectGrafic*> other = doc.GetOtherSymbols();

    doc.ExchangeRepresentations();
    EXPECT_TRUE(doc.IsInteractionDiagram());
    EXPECT_EQ(doc.GetObjectArray(), other);
    EXPECT_EQ(doc.GetOtherSymbols(), shown);
    EXPECT_TRUE(doc.GetSelectionList().empty());
    // The settings pointer was fetched before the exchange and still serves: the values inside the
    // object are swapped, not the object. The interaction side was never touched and shows its
    // default grey.
    EXPECT_EQ(settings->m_background, RGB(192, 192, 192));
    // The same entity id now leads to the lifeline, because the search answers with the symbol on
    // show; after the second exchange it leads to the box again.
    EXPECT_EQ(doc.FindSymbolOf(a->GetEntityId()), Lifeline(a));

    doc.ExchangeRepresentations();
    EXPECT_FALSE(doc.IsInteractionDiagram());
    EXPECT_EQ(doc.GetObjectArray(), shown);
    EXPECT_EQ(doc.GetOtherSymbols(), other);
    EXPECT_EQ(doc.GetSelectionList(), std::vector<CObiectGrafic*>{b});
    EXPECT_EQ(settings->m_background, RGB(1, 2, 3));
    EXPECT_EQ(doc.FindSymbolOf(a->GetEntityId()), a);
}

TEST_F(ObjectDiagramTest, LifelineLayoutStepsAndTheirLimits)
{
    // The rows build on each other, so their order matters: 250/200 shrinks to 240/190 and grows
    // back, then the spacing goes from 150 to 140 and back.
    const struct
    {
        const char* what;
        void (CObjectDiagDoc::*step)();
        int spacing, depth, half;
    } rows[] = {
        {"shorten", &CObjectDiagDoc::ShortenLifelines, 150, 240, 190},
        {"lengthen", &CObjectDiagDoc::LengthenLifelines, 150, 250, 200},
        {"narrow", &CObjectDiagDoc::NarrowLifelineSpacing, 140, 250, 200},
        {"widen", &CObjectDiagDoc::WidenLifelineSpacing, 150, 250, 200},
    };
    for (const auto& row : rows)
    {
        (doc.*row.step)();
        EXPECT_EQ(doc.GetLifelineSpacing(), row.spacing) << row.what;
        EXPECT_EQ(doc.GetLifelineDepth(), row.depth) << row.what;
        EXPECT_EQ(doc.GetHalfLength(), row.half) << row.what;
    }
    // Down to a half-length of 0 and no further; spacing likewise.
    for (int i = 0; i < 30; ++i)
    {
        // With steps of 10 the half-length needs 20 calls to get from 200 to 0 and the spacing 15
        // calls from 150, so 30 rounds pass both limits and the extra calls must change nothing.
        doc.ShortenLifelines();
        doc.NarrowLifelineSpacing();
    }
    EXPECT_EQ(doc.GetHalfLength(), 0);
    // The depth stops together with the half-length, at 0 + 50, and does not go on to 0 by itself.
    EXPECT_EQ(doc.GetLifelineDepth(), 50);
    EXPECT_EQ(doc.GetLifelineSpacing(), 0);
}

TEST_F(ObjectDiagramTest, RelayoutPutsLifelinesInColumnsByTheirPlaceAndNumbersMessagesTopDown)
{
    COMTObject* a = NewObject(100, -100);
    COMTObject* b = NewObject(300, -100);
    COMTObject* c = NewObject(500, -100);
    COMTLink* ab = NewLink(a, b);
    COMTLink* bc = NewLink(b, c);
    // The lower message is created first on purpose: numbering by creation would give it 1,
    // numbering by height gives it 2.
    CInteractionMessage* lower = NewMessage(ab, a, b, -300);
    CInteractionMessage* upper = NewMessage(bc, b, c, -120);
    doc.ExchangeRepresentations();
    // The first lifeline dragged beyond the third takes the last column.
    Lifeline(a)->MoveBy(400, 0);
    doc.RelayoutAll();
    // The first lifeline went from 50 to 450, past the third at 350. The order from left to right
    // is now b, c, a, and the columns are dealt out again from 50 in steps of 150, which closes
    // the gap a left behind.
    EXPECT_EQ(Lifeline(b)->GetCenter(), CPoint(50, -250));
    EXPECT_EQ(Lifeline(c)->GetCenter(), CPoint(200, -250));
    EXPECT_EQ(Lifeline(a)->GetCenter(), CPoint(350, -250));
    EXPECT_EQ(doc.GetLifelineCount(), 3);
    auto* first = dynamic_cast<QLMMessage*>(kernel->GetEntity(upper->GetEntityId()));
    auto* second = dynamic_cast<QLMMessage*>(kernel->GetEntity(lower->GetEntityId()));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetNumber(), 1);
    EXPECT_EQ(second->GetNumber(), 2);
    ASSERT_NE(upper->GetLabel(), nullptr);
    // Just the number at the start of the label is compared, since the rest depends on the
    // message's text.
    EXPECT_EQ(CString(upper->GetLabel()->GetText().Left(2)), CString("1."));
    // Dragging the lower message above the other renumbers both.
    lower->MoveBy(0, 250);
    doc.RenumberMessages();
    EXPECT_EQ(second->GetNumber(), 1);
    EXPECT_EQ(first->GetNumber(), 2);
    // The lowest message line's centre (y grows upward).
    EXPECT_EQ(doc.GetTopMessageY(), std::min(lower->GetCenter().y, upper->GetCenter().y));
    EXPECT_LT(doc.GetTopMessageY(), -100);
}

TEST_F(ObjectDiagramTest, AMessageGoesToItsTargetsObjectAndPointsAtIt)
{
    COMTObject* a = NewObject(100, -100);
    COMTObject* b = NewObject(300, -100);
    COMTLink* link = NewLink(a, b);
    // Drawn from b's lifeline to a's: a receives it, the tip is at a.
    CInteractionMessage* back = NewMessage(link, b, a, -300);
    EXPECT_EQ(kernel->GetMessageObject(back->GetEntityId()), a->GetEntityId());
    CPoint tip, neighbour;
    ASSERT_TRUE(back->GetArrowTip(tip, neighbour));
    EXPECT_EQ(tip, CPoint(back->GetPoints().back()->x, back->GetPoints().back()->y));
    // Lifeline a stands at 50 and b at 200, so an arrow pointing at a has its tip left of the
    // neighbouring point.
    EXPECT_LT(tip.x, neighbour.x);
    EXPECT_GE(doc.IndexInOtherRepresentation(back), 0);
    // The label is a symbol of its own in the array, beside the line that refers to it.
    EXPECT_GE(doc.IndexInOtherRepresentation(back->GetLabel()), 0);
    EXPECT_EQ(doc.GetTopMessageY(), back->GetCenter().y);
    // Without messages the answer is -50.
    CObjectDiagDoc empty;
    EXPECT_EQ(empty.GetTopMessageY(), -50);
}

TEST_F(ObjectDiagramTest, AMessageReleasedOnItsStartBecomesALoop)
{
    CInteractionMessage bare;
    // Equal start and end would give a line of no length, so the route becomes a loop: 80 to the
    // right, 10 down and back to the starting x.
    bare.SetRouteAndBounds(CPoint(50, -300), CPoint(50, -300));
    std::vector<CPoint> route;
    for (CPunct* p : bare.GetPoints())
        route.emplace_back(p->x, p->y);
    EXPECT_EQ(route, (std::vector<CPoint>{{50, -300}, {130, -300}, {130, -310}, {50, -310}}));
    // Drawn on one lifeline: attached to it once, still a loop.
    COMTObject* a = NewObject(100, -100);
    COMTLink* self = NewLink(a, a);
    const QLMKERNELID id = kernel->AddMessage(self->GetEntityId());
    CInteractionMessage* loop = doc.AddInteractionMessage(id, Lifeline(a), Lifeline(a), 50, -300, 50, -300);
    EXPECT_EQ(loop->GetPoints().size(), 4u);
    // The lifeline is source and target at once; listing the line twice there would make it count
    // as two.
    EXPECT_EQ(Lifeline(a)->GetLineCount(), 1);
}

TEST_F(ObjectDiagramTest, ALinksMessageLinesFollowItsMessages)
{
    COMTObject* a = NewObject(100, -100);
    COMTObject* b = NewObject(300, -100);
    COMTLink* link = NewLink(a, b);
    // The messages are added to the model alone, so the lines counted below can have come from
    // nowhere but UpdateLinkMessages.
    kernel->AddMessage(link->GetEntityId());
    kernel->AddMessage(link->GetEntityId());
    doc.UpdateLinkMessages(link);
    EXPECT_EQ(CountOf<CInteractionMessage>(doc.GetOtherSymbols()), 2);
    // Again: nothing doubled; a third message gets its line.
    kernel->AddMessage(link->GetEntityId());
    doc.UpdateLinkMessages(link);
    EXPECT_EQ(CountOf<CInteractionMessage>(doc.GetOtherSymbols()), 3);
    // Counting on the lifeline as well catches a line that is in the document's array but not
    // attached to its end.
    EXPECT_EQ(Lifeline(a)->GetLineCount(), 3);
    // A line whose message the link no longer has leaves both lifelines.
    auto* stray = new CInteractionMessage(Lifeline(a), Lifeline(b));
    // An id that none of the link's messages has.
    stray->SetEntityId(0xFFFFF);
    Lifeline(a)->AddLine(stray);
    Lifeline(b)->AddLine(stray);
    doc.AddToOtherRepresentation(stray);
    doc.UpdateLinkMessages(link);
    EXPECT_EQ(doc.IndexInOtherRepresentation(stray), -1);
    EXPECT_EQ(Lifeline(a)->GetLineCount(), 3);
    EXPECT_EQ(Lifeline(b)->GetLineCount(), 3);
}

TEST_F(ObjectDiagramTest, SymbolsShowTheirEntitysNameAndClass)
{
    COMTObject* box = NewObject(100, -100);
    auto* object = dynamic_cast<QLMObject*>(kernel->GetEntity(box->GetEntityId()));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(kernel->GetObjectClassName(object->GetId()), CString("Undefined"));
    // Measured while the class line still shows "Undefined", the text for an object without a
    // class.
    const int narrow = box->GetRect().Width();
    // This class is made outside the kernel and belongs to the test, which deletes it at the end.
    auto* cls = new QLMSimpleClass("AVeryLongClassNameIndeed", "", nullptr);
    object->SetClass(cls);
    // Placing the box again at the same point makes it measure its text anew, now with the long
    // class name.
    box->Place(100, -100);
    EXPECT_GT(box->GetRect().Width(), narrow);
    // The object must let go of the class before the delete, or the model would keep a pointer to
    // freed memory until TearDown.
    object->SetClass(nullptr);
    delete cls;
}

TEST_F(ObjectDiagramTest, TheFileKeepsBothRepresentationsTheLayoutAndTheFlag)
{
    COMTObject* a = NewObject(100, -100);
    COMTObject* b = NewObject(300, -100);
    COMTLink* link = NewLink(a, b);
    NewMessage(link, a, b, -300);
    // Each stored layout value is moved off its default first, so a field that was not read back
    // would show: 150 becomes 160, 250/200 become 240/190, and the exchange sets the flag.
    doc.WidenLifelineSpacing();
    doc.ShortenLifelines();
    doc.ExchangeRepresentations();
    const std::vector<BYTE> first = Store(doc);

    CObjectDiagDoc copy;
    bool usedUp = false;
    ASSERT_EQ(Load(copy, first, &usedUp), "");
    EXPECT_TRUE(usedUp);
    EXPECT_TRUE(copy.IsInteractionDiagram());
    EXPECT_EQ(copy.GetLifelineSpacing(), 160);
    EXPECT_EQ(copy.GetLifelineDepth(), 240);
    EXPECT_EQ(copy.GetHalfLength(), 190);
    EXPECT_EQ(copy.GetLifelineCount(), 2);
    // The diagram was stored with the interaction side on show, so lifelines and messages are
    // expected in the shown array, boxes and links in the other.
    EXPECT_EQ(CountOf<COMTInteractionObject>(copy.GetObjectArray()), 2);
    EXPECT_EQ(CountOf<CInteractionMessage>(copy.GetObjectArray()), 1);
    EXPECT_EQ(CountOf<COMTObject>(copy.GetOtherSymbols()), 2);
    EXPECT_EQ(CountOf<COMTLink>(copy.GetOtherSymbols()), 1);
    // The twins know each other across the two arrays.
    for (CObiectGrafic* object : copy.GetObjectArray())
        if (auto* lifeline = dynamic_cast<COMTInteractionObject*>(object))
        {
            ASSERT_NE(lifeline->GetLink(), nullptr);
            // Following the link there and back must end at the same lifeline; a twin restored in
            // one direction alone would fail here.
            EXPECT_EQ(lifeline->GetLink()->GetLink(), lifeline);
            EXPECT_GE(copy.IndexInOtherRepresentation(lifeline->GetLink()), 0);
        }
    // Symbols in the hidden array need their document too, since an exchange can bring them on
    // show at any time.
    for (CObiectGrafic* object : copy.GetOtherSymbols())
        EXPECT_EQ(object->GetDocument(), &copy);
    // Storing the copy must give the same bytes, which also covers fields that have no check of
    // their own above.
    EXPECT_EQ(Store(copy), first);
    copy.DeleteContents();
}

TEST_F(ObjectDiagramTest, AnEmptyDiagramsKindPartByHand)
{
    // One step each from the defaults gives the words expected below: 150 + 10 = 160, 250 + 10 =
    // 260 and 200 + 10 = 210.
    doc.WidenLifelineSpacing();
    doc.LengthenLifelines();
    doc.SetLifelineCount(3);
    doc.ExchangeRepresentations();
    doc.SetElementId(0);
    doc.SetParentElementId(0);
    Bytes expected;
    expected.Word(0); // nothing in the object representation
    expected.Font(-12).Long(0).Font(-12).Long(0).Font(-10).Long(0xFFFFFF).Long(0);
    expected.Font(-12).Long(0).Font(-12).Long(0).Font(-10).Long(0xFFFFFF).Long(0);
    // 0xC0C0C0 is 192 in each channel, the same grey as RGB(192, 192, 192).
    expected.Long(0xC0C0C0);                                     // the object side's background
    expected.Word(160).Word(260).Word(210).Word(3).Word(1);      // layout, interaction on show
    std::vector<BYTE> bytes = Store(doc);
    // Without this check a shorter file would make the range below run past the end of bytes.
    ASSERT_GE(bytes.size(), expected.data.size());
    // Just the beginning is compared by hand; what follows it is covered by the round trip through
    // the copy.
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + std::ptrdiff_t(expected.data.size())),
              expected.data);
    CObjectDiagDoc copy;
    ASSERT_EQ(Load(copy, bytes), "");
    EXPECT_EQ(Store(copy), bytes);
}

TEST_F(ObjectDiagramTest, ClosingTheDiagramLeavesItsScenarioWholeInTheModel)
{
    // A document of its own on the heap, so that it can be closed and destroyed while the
    // fixture's kernel lives on.
    auto* closing = new CObjectDiagDoc;
    ASSERT_TRUE(closing->OnNewDocument());
    closing->SetElementId(scenarioId);
    std::vector<QLMKERNELID> ids;
    COMTObject* a = closing->AddObjectSymbols(kernel->AddObject(scenarioId), CPoint(100, -100));
    COMTObject* b = closing->AddObjectSymbols(kernel->AddObject(scenarioId), CPoint(300, -100));
    const QLMKERNELID linkId = kernel->AddInstanceLink(a->GetEntityId(), b->GetEntityId());
    closing->AddLinkSymbol(linkId, a, b);
    const QLMKERNELID messageId = kernel->AddMessage(linkId);
    // The ids are copied now because a and b go with the document's contents and cannot be asked
    // afterwards.
    ids = {a->GetEntityId(), b->GetEntityId(), linkId, messageId, scenarioId};
    closing->ExchangeRepresentations(); // both arrays hold symbols
    closing->DeleteContents();
    delete closing;
    for (QLMKERNELID id : ids)
        EXPECT_NE(kernel->GetEntity(id), nullptr) << id;
    // The text is put together from the message's number, an object's name and its class, so it
    // also shows that the entities still find each other.
    EXPECT_EQ(kernel->GetDisplayText(messageId), CString("1. Object1: Undefined()"));
}

TEST_F(ObjectDiagramTest, AnActorLifelineIsReadBackAsItsOwnKind)
{
    auto* actor = new COMTInteractionInstantiatedActor;
    // The actor is entered directly, with no kernel entity behind it, so what is read back can
    // come from the file alone.
    doc.AddToOtherRepresentation(actor);
    actor->Place(50, -250);
    const std::vector<BYTE> first = Store(doc);
    CObjectDiagDoc copy;
    ASSERT_EQ(Load(copy, first), "");
    ASSERT_EQ(copy.GetOtherSymbols().size(), 1u);
    // The cast asks for the exact kind: an actor read back as a plain object lifeline would give
    // null here.
    auto* read = dynamic_cast<COMTInteractionInstantiatedActor*>(copy.GetOtherSymbols().front());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetNameBox(), actor->GetNameBox());
    EXPECT_EQ(read->GetTextHeight(), actor->GetTextHeight());
    EXPECT_EQ(Store(copy), first);
}

TEST_F(ObjectDiagramTest, TheFuzzSeedsHoldBothRepresentations)
{
    COMTObject* a = NewObject(100, -100);
    COMTObject* b = NewObject(300, -100);
    COMTLink* link = NewLink(a, b);
    CInteractionMessage* message = NewMessage(link, a, b, -300);
    CheckSeed("diagrams/fuzz/corpus/object_two_representations", Store(doc));
    // The symbol records alone, as the symbol reader's seed.
    CMemFile file;
    {
        // The archive lives in a block of its own, so it is closed and gone before the file's
        // buffer is read.
        CArchive ar(&file, CArchive::store);
        for (CObiectGrafic* object : std::vector<CObiectGrafic*>{a, Lifeline(a), b, link, message})
            ar.WriteObject(object);
        // Closing writes out what the archive still buffers; without it the file could be shorter
        // than the records.
        ar.Close();
    }
    // The length is taken from the file, since the buffer itself may be larger than what was
    // written.
    const BYTE* p = file.GetBufferPtr();
    CheckSeed("graphics/fuzz/corpus/interaction.bin", std::vector<BYTE>(p, p + file.GetLength()));
}

TEST_F(ObjectDiagramTest, AnObjectBoxAnswersItsPartsAndFitsItsText)
{
    // Without entity: "a" over "(Clasa)", both narrower than 50: 50 + 2 + 4 wide.
    COMTObject bare;
    bare.SetName("a");
    bare.Place(0, 0);
    EXPECT_EQ(bare.GetRect().Width(), 56);
    COMTObject* box = NewObject(100, -100);
    // The points below are derived from the measured rectangle, because the size of the box
    // depends on the font. The bottom member is the upper edge: bottom - 6 lies just inside the
    // border zone of 5, bottom - 4 within it.
    const CRect r = box->GetRect();
    const int nameLine = box->GetNameLineHeight();
    // With a height of 0 the rows for the name line and the class line would no longer probe
    // different lines.
    ASSERT_GT(nameLine, 0);
    const struct
    {
        int x, y, part;
    } rows[] = {
        {100, r.bottom - 6, 2},              // on the name line
        {100, r.bottom - nameLine - 1, 1},   // below it: the class line
        {100, r.top + 6, 1},
        {r.left + 4, -100, 0},               // within 5 of the border
        {100, r.bottom - 4, 0},
        {r.right + 10, -100, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(box->HitTestPart(row.x, row.y), row.part) << row.x << "," << row.y;
}

TEST_F(ObjectDiagramTest, WithLiveDragTheLinkLabelsFollowAMovingObject)
{
    COMTObject* a = NewObject(100, -100);
    COMTObject* b = NewObject(400, -100);
    COMTLink* link = NewLink(a, b);
    ASSERT_NE(link->GetLabel(), nullptr);
    // Tells whether the label already stands where the line would put it, by placing it again and
    // comparing the centres. It also corrects the label, so each call leaves a right starting
    // position for the next move.
    const auto BesideRoute = [&] {
        const CPoint now = link->GetLabel()->GetCenter();
        link->PlaceLabelBesideRoute();
        const CPoint placed = link->GetLabel()->GetCenter();
        return now == placed;
    };
    shell.liveDrag = TRUE;
    // Moving one end while b stays slants the route and shifts its middle, so a label left behind
    // is noticed.
    a->MoveBy(0, -150);
    EXPECT_TRUE(BesideRoute()) << "re-centred while the object moves";
    shell.liveDrag = FALSE;
    a->MoveBy(0, -150);
    EXPECT_FALSE(BesideRoute()) << "left until the link is decorated again";
}

TEST_F(ObjectDiagramTest, DraggingAMessageMovesItsLabelOrItsSegmentByWhatIsSelected)
{
    // Each case gives the press point and the expected shifts of line and label; the drag itself
    // is 40 down in all of them.
    struct Case
    {
        const char* what;
        bool sourceSelected, targetSelected;
        int pressY; // the line runs at y = -300
        int lineDy, labelDy;
        BOOL live;
    };
    const Case cases[] = {
        {"both lifelines selected: the label alone", true, true, -300, 0, -40, FALSE},
        {"one lifeline selected: the segment and the label", true, false, -300, -40, -40, FALSE},
        {"nothing selected: the segment and the label", false, false, -300, -40, -40, FALSE},
        {"pressed beside the line: nothing", false, false, -260, 0, 0, FALSE},
        // Live drag moves the line itself; the release leaves the label
        // where the same drag without it does.
        {"live, both lifelines selected: the label alone", true, true, -300, 0, -40, TRUE},
        {"live, nothing selected: the segment and the label", false, false, -300, -40, -40, TRUE},
        {"live, pressed beside the line: nothing", false, false, -260, 0, 0, TRUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        shell.liveDrag = c.live;
        COMTObject* a = NewObject(100, -100);
        COMTObject* b = NewObject(300, -100);
        CInteractionMessage* line = NewMessage(NewLink(a, b), a, b, -300);
        ASSERT_NE(line->GetLabel(), nullptr);
        // Both states are set explicitly, so a case does not depend on whether a new symbol starts
        // out selected.
        c.sourceSelected ? Lifeline(a)->Select() : Lifeline(a)->Deselect();
        c.targetSelected ? Lifeline(b)->Select() : Lifeline(b)->Deselect();
        const int lineY = line->GetFirstPoint().y;
        const CPoint label = line->GetLabel()->GetCenter();
        // Halfway between the lifelines, so the press falls on the middle of the segment and away
        // from its ends.
        const int x = (Lifeline(a)->GetCenter().x + Lifeline(b)->GetCenter().x) / 2;
        // Declared before the dc, so the device outlives the context that draws on it.
        RecordingDevice device;
        CDC dc;
        dc.SetDevice(&device);
        line->OnButtonDown(nullptr, &dc, 0, x, c.pressY);
        // Two moves of 20 and a release at the last point must add up to 40; counting the release
        // as a further step would give more.
        line->OnMouseMove(nullptr, &dc, 0, x, c.pressY - 20);
        line->OnMouseMove(nullptr, &dc, 0, x, c.pressY - 40);
        line->OnButtonUp(nullptr, &dc, 0, x, c.pressY - 40);
        EXPECT_EQ(line->GetFirstPoint().y, lineY + c.lineDy);
        // Still two points: the segment moves as a whole and the drag adds no corner.
        EXPECT_EQ(line->GetPoints().size(), 2u);
        EXPECT_EQ(line->GetLabel()->GetCenter(), label + CPoint(0, c.labelDy));
        shell.liveDrag = FALSE;
        // Emptying and restarting the document gives the next case the first two lifeline slots
        // again. The kernel is kept, so objects of earlier cases stay in the scenario without
        // symbols here.
        doc.DeleteContents();
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetElementId(scenarioId);
    }
}

} // namespace
