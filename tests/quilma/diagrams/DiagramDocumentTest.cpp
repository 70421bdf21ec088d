// The document's own operations: the object array, hits, the selection, the
// editing of the selection, drags and their undo, deletion and saving.

#include "DiagramTestSupport.h"

#include "framework/core/Assert.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"
#include "quilma/commands/CmdCommand.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/CRelatieGraficaSimpla.h"
#include "quilma/graphics/CSimbol.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMLibraryCollector.h"
#include "quilma/kernel/QLMProject.h"

#include <filesystem>

namespace
{
// The vertical axis points up and diagrams lie below zero, so t is the smaller number and b, the
// larger, is the upper edge on screen. The node joins the end of the object array, which puts it
// in front of those added before it. The returned pointer is for looking at the node: it now
// belongs to the document's array.
CNod* NodeAt(CGraficDoc& doc, int l, int t, int r, int b)
{
    auto* node = new CNod;
    node->SetRect(l, t, r, b);
    doc.AddObject(node);
    return node;
}

// A symbol whose deletion is refused.
class RefusingSymbol : public CNod
{
public:
    BOOL PrepareToDelete() override { return FALSE; }
};

// The result follows the order of the argument, not the drawing order, so a caller can compare
// positions with a literal list.
std::vector<int> Lefts(const std::vector<CObiectGrafic*>& objects)
{
    std::vector<int> lefts;
    for (CObiectGrafic* object : objects)
        lefts.push_back(object->GetRect().left);
    return lefts;
}
} // namespace

TEST_F(DiagramTest, MoveObjectIndexPutsTheObjectJustAfterTheTarget)
{
    CUseCaseDiagDoc doc;
    std::vector<CObiectGrafic*> made;
    for (int i = 0; i < 7; ++i)
        made.push_back(NodeAt(doc, i, -10, i + 10, 0));
    // The object at index 5 lands at index 3, just behind the one at index 2, and the two in
    // between move up by one.
    doc.MoveObjectIndex(5, 2);
    const std::vector<CObiectGrafic*> expected = {made[0], made[1], made[2], made[5], made[3], made[4], made[6]};
    EXPECT_EQ(doc.GetObjectArray(), expected);
    // Moving forward differs, because taking the object out shifts its target. The array is 0, 1,
    // 2, 5, 3, 4, 6; without made[1] the target made[3] slides from index 4 to 3, so made[1] ends
    // at index 4 itself.
    doc.MoveObjectIndex(1, 4);
    EXPECT_EQ(doc.GetObjectArray()[4], made[1]);

    // A bad index is reported and changes nothing.
    const std::vector<CObiectGrafic*> before = doc.GetObjectArray();
    int reports = 0;
    // The handler holds a local counter by reference, so it has to be taken out again before the
    // test returns.
    AfxSetAssertHandler([&](const AssertReport&) { ++reports; });
    // With seven objects 7 is the first index past the end. The insertion further down uses an
    // object already in the array, so if it went through the object would be listed twice.
    doc.MoveObjectIndex(7, 0);
    doc.MoveObjectIndex(-1, 2);
    doc.InsertObjectAt(made[0], 99);
    AfxSetAssertHandler({});
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(doc.GetObjectArray(), before);
}

// Additions, entity changes, moves and removals are mixed with lookups, so an answer remembered
// from an earlier lookup and not brought up to date would show up at the next check.
TEST_F(DiagramTest, TheSymbolsOfAnEntityAreFoundAsTheObjectListHoldsThemThroughEveryChange)
{
    CUseCaseDiagDoc doc;
    std::vector<CNod*> made;
    auto add = [&](QLMKERNELID id)
    {
        // The node is in the document before it gets its entity, so each addition also covers an
        // id set on a symbol already listed.
        made.push_back(NodeAt(doc, int(made.size()), -10, int(made.size()) + 10, 0));
        made.back()->SetEntityId(id);
    };
    // The expected answer comes from a plain scan of the object array, which fixes both the
    // members and their order. Ids 0 to 5 include some that no symbol has at that step; for those
    // the list must be empty and the single lookup null.
    auto check = [&](const char* step)
    {
        for (QLMKERNELID id = 0; id <= 5; ++id)
        {
            std::vector<CObiectGrafic*> listed;
            for (CObiectGrafic* object : doc.GetObjectArray())
                if (object->GetEntityId() == id)
                    listed.push_back(object);
            EXPECT_EQ(doc.SymbolsOfEntity(id), listed) << step << ", entity " << id;
            EXPECT_EQ(doc.FindSymbolOf(id), listed.empty() ? nullptr : listed.front()) << step << ", entity " << id;
        }
    };
    for (QLMKERNELID id : {1, 2, 1, 3})
        add(id);
    check("added before any question");
    for (QLMKERNELID id : {2, 4, 1})
        add(id);
    check("added after a question");
    // Entity 2 keeps one symbol, made[4], so its first symbol changes while entity 5 gains its
    // first.
    made[1]->SetEntityId(5);
    check("an entity set on a symbol in the list");
    // The last symbol, of entity 1, moves to index 1. Entity 1 is then listed as made[0], made[6],
    // made[2], no longer in the order of creation.
    doc.MoveObjectIndex(6, 0);
    add(3);
    check("moved, then one more added");
    // RemoveObject only takes the symbol out of the array, so the test deletes it. The vector
    // keeps the stale pointer, which nothing reads afterwards, and its size still spaces out the
    // next node.
    doc.RemoveObject(made[2]);
    delete made[2];
    add(1);
    check("removed, then one more added");
}

TEST_F(DiagramTest, AddObjectsInRowsStartsTheSecondRowAfterSevenSymbols)
{
    CUseCaseDiagDoc doc;
    std::vector<CObiectGrafic*> symbols;
    for (int i = 0; i < 8; ++i)
        symbols.push_back(new CNod);
    doc.AddObjectsInRows(symbols);
    ASSERT_EQ(doc.GetObjectArray().size(), 8u);
    // Each node is 22 wide and high.
    for (int i = 0; i < 7; ++i)
    {
        // The step of 37 is the width of 22 plus a gap of 15, so the seventh symbol starts at 10 +
        // 37 * 6 = 232.
        EXPECT_EQ(symbols[std::size_t(i)]->GetRect().left, 10 + 37 * i) << i;
        EXPECT_EQ(symbols[std::size_t(i)]->GetRect().bottom, -100) << i;
    }
    // The second row starts at 0, not at the 10 of the first row. Its upper edge lies one height
    // and one gap lower, at -137.
    EXPECT_EQ(symbols[7]->GetRect().left, 0);
    EXPECT_EQ(symbols[7]->GetRect().bottom, -100 - 22 - 15);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DiagramTest, ObjectAtHitsTheTopmostVisibleObject)
{
    CUseCaseDiagDoc doc;
    CNod* lower = NodeAt(doc, 0, -50, 50, 0);
    CNod* upper = NodeAt(doc, 20, -70, 70, -20);
    // The point lies in both rectangles and the node added later wins; the next point lies in the
    // lower one alone.
    EXPECT_EQ(doc.ObjectAt(30, -30), upper);
    EXPECT_EQ(doc.ObjectAt(5, -5), lower);
    // A hidden object stays in the array but lets hits through: the shared point now finds the
    // lower node, and a point that only the hidden node covers finds nothing.
    upper->SetVisible(FALSE);
    EXPECT_EQ(doc.ObjectAt(30, -30), lower);
    EXPECT_EQ(doc.ObjectAt(65, -65), nullptr);
}

TEST_F(DiagramTest, TheRubberBandSelectsWhatLiesWhollyInside)
{
    CUseCaseDiagDoc doc;
    CNod* a = NodeAt(doc, 10, -40, 40, -10);
    CNod* b = NodeAt(doc, 200, -240, 240, -200);
    auto* line = new CRelatieGraficaSimpla(a, b);
    // The line is entered at both of its ends and also added to the document as an object of its
    // own.
    a->AddLine(line);
    b->AddLine(line);
    doc.AddObject(line);
    // This node crosses the right border of the first band at 100 and its lower border at -100, so
    // touching the band is not enough.
    CNod* partly = NodeAt(doc, 90, -120, 130, -80);

    // The two null arguments stand where a view and a device context go; the selection works
    // without either.
    doc.SelectInRect(CRect(0, -100, 100, 0), nullptr, nullptr);
    EXPECT_EQ(doc.GetSelectionList(), std::vector<CObiectGrafic*>{a});
    doc.DeselectAll(nullptr, nullptr);

    // With the line alone selected, a band not holding both ends changes nothing.
    doc.SelectObject(nullptr, nullptr, line, TRUE);
    // The band holds a but not b, so the line does not lie between two enclosed ends and remains
    // the only selected object.
    doc.SelectInRect(CRect(0, -100, 100, 0), nullptr, nullptr);
    EXPECT_EQ(doc.GetSelectionList(), std::vector<CObiectGrafic*>{line});
    // A symbol does not join a lone line by a click either.
    doc.SelectObject(nullptr, nullptr, a, FALSE);
    EXPECT_EQ(doc.GetSelectionList(), std::vector<CObiectGrafic*>{line});
    doc.DeselectAll(nullptr, nullptr);

    // Everything: symbols from the top down, then the line.
    doc.SelectInRect(CRect(0, -300, 300, 0), nullptr, nullptr);
    // The object array reads a, b, line, partly. Symbols come out in reverse of that order and the
    // line goes last, although it lies above a and b.
    const std::vector<CObiectGrafic*> all = {partly, b, a, line};
    EXPECT_EQ(doc.GetSelectionList(), all);
    EXPECT_EQ(doc.GetSelectionBounds(), CRect(10, -240, 240, -10));
}

TEST_F(DiagramTest, MovingTheSelectionStopsAtTheBorders)
{
    CUseCaseDiagDoc doc;
    CNod* a = NodeAt(doc, 10, -40, 40, -20);
    CNod* b = NodeAt(doc, 60, -90, 80, -60);
    doc.SelectAll(nullptr, nullptr);
    // The shift is cut for the selection as a whole. Its left edge is at 10 and its upper edge at
    // -20, so only -10 and +20 remain of -100 and +100, and both nodes move by that same amount,
    // keeping their distance.
    doc.MoveSelection(nullptr, nullptr, -100, 100);
    EXPECT_EQ(a->GetRect(), CRect(0, -20, 30, 0));
    EXPECT_EQ(b->GetRect(), CRect(50, -70, 70, -40));
    EXPECT_EQ(doc.GetSelectionBounds(), CRect(0, -70, 70, 0));
}

TEST_F(DiagramTest, ASelectedLabelMovesOnceWithItsLine)
{
    CUseCaseDiagDoc doc;
    doc.CreateGraphicalInfo();
    CNod* a = NodeAt(doc, 100, -140, 140, -100);
    CNod* b = NodeAt(doc, 300, -140, 340, -100);
    auto* line = new CRelatieGraficaCompusa(a, b);
    line->SetName("uses");
    a->AddLine(line);
    b->AddLine(line);
    doc.AddObject(line);
    // The ends are brought up to date first, then the decorations are made, and only then is there
    // a label to add to the document as a separate object.
    line->UpdateEnds();
    line->CreateDecorations();
    ASSERT_NE(line->GetLabel(), nullptr);
    doc.AddObject(line->GetLabel());
    const CPoint before = line->GetLabel()->GetCenter();
    // Now the line and its label are both selected, so the label could be moved twice: once with
    // its line and once for itself.
    doc.SelectAll(nullptr, nullptr);
    ASSERT_TRUE(line->GetLabel()->IsSelected());
    doc.MoveSelection(nullptr, nullptr, 10, -20);
    // A second move would put the centre 20 to the right and 40 down.
    EXPECT_EQ(line->GetLabel()->GetCenter(), CPoint(before.x + 10, before.y - 20));
    EXPECT_EQ(a->GetRect(), CRect(110, -160, 150, -120));
}

TEST_F(DiagramTest, AlignmentAndDistributionMoveOnlySymbols)
{
    CUseCaseDiagDoc doc;
    CNod* a = NodeAt(doc, 0, -30, 10, 0);
    CNod* b = NodeAt(doc, 30, -50, 50, -20);
    CNod* c = NodeAt(doc, 90, -40, 100, -10);
    doc.SelectAll(nullptr, nullptr);
    // The outer nodes stay. The span of 100 less the widths 10, 20 and 10 leaves 60, so each of
    // the two gaps is 30 and b starts at 10 + 30 = 40.
    doc.DistributeSelection(nullptr, nullptr, 1);
    EXPECT_EQ(Lefts({a, b, c}), (std::vector<int>{0, 40, 90}));
    // Mode 1 brings the upper edges to the highest one, here 0, and mode 4 below brings the left
    // edges to the leftmost one.
    doc.AlignSelection(nullptr, nullptr, 1);
    for (CNod* node : {a, b, c})
        EXPECT_EQ(node->GetRect().bottom, 0);
    doc.AlignSelection(nullptr, nullptr, 4);
    EXPECT_EQ(Lefts({a, b, c}), (std::vector<int>{0, 0, 0}));

    // Lines alone: nothing moves.
    CUseCaseDiagDoc lines;
    CNod* p = NodeAt(lines, 0, -20, 20, 0);
    CNod* q = NodeAt(lines, 100, -120, 120, -100);
    auto* line = new CRelatieGraficaSimpla(p, q);
    p->AddLine(line);
    q->AddLine(line);
    lines.AddObject(line);
    const CRect before = line->GetRect();
    lines.SelectObject(nullptr, nullptr, line, TRUE);
    for (int mode = 1; mode <= 4; ++mode)
        lines.AlignSelection(nullptr, nullptr, mode);
    EXPECT_EQ(line->GetRect(), before);
    EXPECT_EQ(p->GetRect(), CRect(0, -20, 20, 0));
}

TEST_F(DiagramTest, ADragMakesOneMoveCommandAndAClickNone)
{
    // Both ways of dragging, with the objects moving along or with an outline only, must end in
    // the same geometry and the same single command.
    for (BOOL live : {TRUE, FALSE})
    {
        SCOPED_TRACE(live);
        shell.liveDrag = live;
        // The shell outlives the pass, so the command of the first pass would spoil the count in
        // the second.
        shell.commands.clear();
        // Declared before the device context that points to it, so it is destroyed after it.
        RecordingDevice device;
        CDC dc;
        dc.SetDevice(&device);
        QuietView view;
        CClassDiagDoc doc;
        doc.CreateGraphicalInfo();
        CNod* a = NodeAt(doc, 10, -40, 40, -10);
        CNod* b = NodeAt(doc, 60, -90, 90, -60);
        doc.SelectAll(&view, &dc);
        // A click.
        doc.BeginDrag(&view, &dc, 0, 20, -20);
        doc.EndDrag(&view, &dc, 0, 20, -20);
        EXPECT_TRUE(shell.commands.empty());
        // A drag of several steps.
        doc.BeginDrag(&view, &dc, 0, 20, -20);
        // The outline state is checked in mid-drag, because ending the drag resets it in both
        // modes.
        doc.DragSelection(&view, &dc, 0, 30, -30);
        EXPECT_EQ(doc.IsOutlineDrag(), !live);
        doc.DragSelection(&view, &dc, 0, 40, -40);
        doc.EndDrag(&view, &dc, 0, 40, -40);
        EXPECT_FALSE(doc.IsOutlineDrag());
        // Two steps of 10 give one command for the whole way from 20 to 40, so a single undo
        // returns to the start.
        ASSERT_EQ(shell.commands.size(), 1u);
        EXPECT_EQ(a->GetRect(), CRect(30, -60, 60, -30));
        {
            // Undo puts both back, redo moves them again.
            shell.commands[0]->Unexecute();
            EXPECT_EQ(a->GetRect(), CRect(10, -40, 40, -10));
            EXPECT_EQ(b->GetRect(), CRect(60, -90, 90, -60));
            shell.commands[0]->Execute();
            EXPECT_EQ(b->GetRect(), CRect(80, -110, 110, -80));
        }
        EXPECT_EQ(shell.commands[0]->GetDescription(), "move");
    }
}

TEST_F(DiagramTest, UndoAfterAChangeOfDrawingOrderRestoresEachObjectItsOwnGeometry)
{
    shell.liveDrag = TRUE;
    CClassDiagDoc doc;
    doc.CreateGraphicalInfo();
    CNod* a = NodeAt(doc, 10, -40, 40, -10);
    auto* other = new CRelatieGraficaSimpla(nullptr, nullptr);
    doc.AddObject(other);
    CNod* b = NodeAt(doc, 60, -90, 90, -60);
    doc.SelectObject(nullptr, nullptr, a, TRUE);
    doc.BeginDrag(nullptr, nullptr, 0, 20, -20);
    doc.DragSelection(nullptr, nullptr, 0, 120, -20);
    doc.EndDrag(nullptr, nullptr, 0, 120, -20);
    ASSERT_EQ(shell.commands.size(), 1u);
    // Outside the commands: a goes to the front and b leaves the document.
    doc.BringSelectionToFront(nullptr, nullptr);
    doc.RemoveObject(b);
    const CRect lineBefore = other->GetRect();
    shell.commands[0]->Unexecute();
    EXPECT_EQ(a->GetRect(), CRect(10, -40, 40, -10));
    EXPECT_EQ(other->GetRect(), lineBefore);
    // The removed node is still alive and has not been touched by the undo.
    EXPECT_EQ(b->GetRect(), CRect(60, -90, 90, -60));
    // The removal left b to the test, which hands it back to the document instead of deleting it.
    doc.AddObject(b);
}

TEST_F(DiagramTest, DeletingWithOneRefusalDeletesTheOthersAndAnswersFalse)
{
    CStateDiagDoc doc;
    CNod* first = NodeAt(doc, 0, -20, 20, 0);
    auto* refusing = new RefusingSymbol;
    refusing->SetRect(40, -20, 60, 0);
    doc.AddObject(refusing);
    CNod* third = NodeAt(doc, 80, -20, 100, 0);
    // FALSE adds each object to the selection instead of replacing it.
    for (CObiectGrafic* object : {static_cast<CObiectGrafic*>(first), static_cast<CObiectGrafic*>(refusing),
                                  static_cast<CObiectGrafic*>(third)})
        doc.SelectObject(nullptr, nullptr, object, FALSE);
    // One refusal makes the whole answer FALSE but does not stop the loop: the node after the
    // refusing one is deleted too. The pointers first and third are dead from here on.
    EXPECT_FALSE(doc.DeleteSelection(nullptr, nullptr));
    EXPECT_EQ(doc.GetObjectArray(), std::vector<CObiectGrafic*>{refusing});
    EXPECT_FALSE(refusing->IsSelected());
    EXPECT_TRUE(doc.GetSelectionList().empty());
    // The refusing symbol has also lost its selection, so there is nothing left to delete, and
    // that counts as success.
    EXPECT_TRUE(doc.DeleteSelection(nullptr, nullptr));
}

TEST_F(DiagramTest, DiagramSizeCountsWholePages)
{
    CUseCaseDiagDoc doc;
    doc.CreateGraphicalInfo();
    // A document without objects still takes one page.
    EXPECT_EQ(doc.GetDiagramSize(), CSize(826, 1169));
    // One unit too many in each direction, 827 over 826 and 1170 over 1169, already costs a second
    // page both ways.
    NodeAt(doc, 0, -1170, 827, 0);
    EXPECT_EQ(doc.GetDiagramSize(), CSize(2 * 826, 2 * 1169));
    NodeAt(doc, 0, -10, 2000000000, 0);
    // Adding 825 before dividing rounds up to whole pages. The result, 2421308 pages or 2000000408
    // units, still fits a 32-bit int, as must every step on the way to it.
    EXPECT_EQ(doc.GetDiagramSize().cx, 826 * ((2000000000 + 825) / 826));
}

TEST_F(DiagramTest, TheLibrariesDiagramsAreSavedThoughReadOnly)
{
    QLMKernelInterface kernel;
    CStringArray arguments;
    arguments.Add("new");
    arguments.Add("P");
    kernel.NewProject(arguments);
    QLMProject* project = kernel.GetProject();
    QLMComposedModule* libraries = project->GetOrCreateLibrariesModule();
    ASSERT_NE(libraries, nullptr);
    // The collector is made by hand, so it is both linked into the libraries module and registered
    // with the project before its id is read for the cases.
    auto* collector = new QLMLibraryCollector("Geometry", "", libraries);
    libraries->GetSubModules().Add(collector);
    project->RegisterEntity(collector);
    const QLMKERNELID other = kernel.AddTopModule(0);
    struct Case
    {
        const char* what;
        QLMKERNELID element;
        bool saved;
    };
    const Case cases[] = {
        {"the libraries module", libraries->GetId(), true},
        {"a library collector", collector->GetId(), true},
        {"another module", other, false},
        {"no element", 0, false},
    };
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "quilma_library_diagram.der";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts without the file, so its existence afterwards tells about this save
        // alone.
        std::filesystem::remove(path);
        CClassDiagDoc doc;
        doc.CreateGraphicalInfo();
        doc.SetElementId(c.element);
        doc.SetModifiedFlag(TRUE);
        doc.SetReadOnly(TRUE);
        EXPECT_EQ(doc.OnSaveDocument(path.c_str()) != FALSE, c.saved);
        EXPECT_EQ(std::filesystem::exists(path), c.saved);
        // The modified flag is cleared whether or not a file was written. The read-only flag goes
        // only with a successful save.
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.IsReadOnly() != FALSE, !c.saved);
    }
    std::filesystem::remove(path);
}

TEST_F(DiagramTest, SavingAReadOnlyDiagramWritesNothing)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "quilma_readonly.duc";
    std::filesystem::remove(path);
    CUseCaseDiagDoc doc;
    doc.CreateGraphicalInfo();
    doc.SetModifiedFlag(TRUE);
    doc.SetReadOnly(TRUE);
    // The save answers FALSE and leaves no file, yet the document no longer counts as modified.
    EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(std::filesystem::exists(path));
    doc.SetReadOnly(FALSE);
    // The same document can be saved once the flag is off, even though it is unmodified by now.
    EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
    // The exact size of an empty diagram pins the stored form: a field added, dropped or resized
    // shows here.
    EXPECT_EQ(std::filesystem::file_size(path), 151u);
    CUseCaseDiagDoc read;
    EXPECT_TRUE(read.OnOpenDocument(path.c_str()));
    EXPECT_EQ(read.GetKindCode(), "UCD");
    std::filesystem::remove(path);
}
