// The diagram view's select and comment tools driven by mouse and key
// events: the rubber band and its clamp, Shift, moving and resizing (also by
// a handle that another symbol covers), comments linked to what lies under
// the press, automatic scrolling, nudges and the read-only diagram.

#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/CComentariu.h"
#include "quilma/graphics/CRelatieDeComentariu.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/resources/QuilmaCommands.h"
#include "tests/quilma/diagrams/ui/ViewTestSupport.h"

#include <QTest>
#include <QToolTip>

#include <algorithm>

namespace
{

// The tests open a class diagram in the view, usually place symbols with AddClass, and feed the
// view mouse, key and command events; they then compare the selection, the rectangles, the undo
// list or the scroll position with what the gesture should give. Press, Move, Release, Drag and
// Click take diagram coordinates, in which y grows upwards and the drawing area lies at negative
// y, while MouseAt takes window coordinates, for which Client converts a diagram point. A gesture
// runs from press to release, and the drag mode read in between tells which kind the view has
// chosen.
class ViewToolsTest : public ViewTest
{
protected:
    std::vector<CObiectGrafic*> Selection() const { return diagram->GetSelectionList(); }
    // The handle of the first symbol that lies under the second one (0: none).
    static int CoveredHandle(COMTClass* below, COMTClass* above)
    {
        // Handles are numbered from 1, so 0 is free to mean that none was found. A point counts
        // only if the upper symbol covers it and the lower one also recognises it as a grip of its
        // own.
        for (int n = 1; n <= 8; ++n)
        {
            const CPoint p = below->GetHandlePoint(n);
            if (above->HitTest(p.x, p.y) && below->HitTestSizeHandle(p.x, p.y) != 0)
                return n;
        }
        return 0;
    }
};

TEST_F(ViewToolsTest, RubberBandSelectsWhatItEnclosesAndIsHeldInsideTheDiagram)
{
    Open(diagram);
    COMTClass* a = AddClass(150, -150);
    COMTClass* b = AddClass(450, -150);
    diagram->DeselectAll(nullptr, nullptr);

    // Dragged from below-right of the first class to beyond the top-left corner.
    const CRect ra = a->GetRect();
    // The rectangle's top is its smaller y, and y grows upwards, so top - 20 lies below the class
    // on the screen. The press has to fall on empty space, or the view would start a move instead
    // of the band, which is mode 1.
    Press(CPoint(ra.right + 20, ra.top - 20));
    EXPECT_EQ(view->GetDragMode(), 1);
    Move(CPoint(-40, 30));
    EXPECT_EQ(view->GetLastPoint(), CPoint(0, 0)) << "x below 1 and y above 0 are clamped";
    Release(CPoint(-40, 30));
    // The band ends 20 units right of the first class, so the second one, centred further right,
    // stays out of the selection.
    EXPECT_EQ(Selection(), std::vector<CObiectGrafic*>{a});

    // Shift on empty space keeps the selection and adds what the band holds.
    const CRect rb = b->GetRect();
    Drag(CPoint(rb.left - 20, rb.bottom + 10), CPoint(rb.right + 20, rb.top - 20), Qt::ShiftModifier);
    EXPECT_EQ(Selection(), (std::vector<CObiectGrafic*>{a, b}));
    // Without Shift a band over nothing clears it.
    Drag(CPoint(300, -500), CPoint(320, -520));
    EXPECT_TRUE(Selection().empty());
}

TEST_F(ViewToolsTest, ClickSelectsShiftClickAddsAndDraggingMovesAsOneUndoableStep)
{
    Open(diagram);
    COMTClass* a = AddClass(150, -150);
    COMTClass* b = AddClass(450, -150);
    Click(a->GetCenter());
    EXPECT_EQ(Selection(), std::vector<CObiectGrafic*>{a});
    Click(b->GetCenter(), Qt::ShiftModifier);
    EXPECT_EQ(Selection(), (std::vector<CObiectGrafic*>{a, b}));

    const CRect before = b->GetRect();
    // The count is read before the click as well as the drag. The single extra step expected below
    // therefore also shows that a click which moves nothing leaves no entry in the undo list.
    const int undo = manager->GetUndoCount();
    Click(b->GetCenter());
    Drag(b->GetCenter(), b->GetCenter() + CPoint(60, -40));
    const CRect after = b->GetRect();
    // One unit of tolerance absorbs the rounding between diagram units and window pixels. Undo, in
    // contrast, has to bring back exactly the old rectangle.
    EXPECT_NEAR(after.left - before.left, 60, 1);
    EXPECT_NEAR(after.top - before.top, -40, 1);
    EXPECT_EQ(manager->GetUndoCount(), undo + 1);
    EXPECT_EQ(manager->GetUndoText(), CString("Undo move"));
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(b->GetRect(), before);
}

TEST_F(ViewToolsTest, AHandleCoveredByAnotherSymbolStillResizesItsOwnSymbol)
{
    // Both ways of dragging must end in the same result. The view is opened in the first pass
    // only; the second reuses it, after the symbols left by the first have been deleted.
    for (BOOL live : {FALSE, TRUE})
    {
        SCOPED_TRACE(live ? "live drag" : "outline drag");
        shell.liveDrag = live;
        diagram->SelectAll(nullptr, nullptr);
        diagram->DeleteSelectedSymbols();
        if (view == nullptr)
            Open(diagram);
        COMTClass* below = AddClass(200, -200);
        const CRect r = below->GetRect();
        // The second class is placed near the lower right corner of the first, so that it covers
        // at least one of the grips there; CoveredHandle finds out which.
        COMTClass* above = AddClass(r.right + 10, r.top);
        diagram->DeselectAll(nullptr, nullptr);
        // The click goes 3 units inside the left edge, the side that the upper class leaves free,
        // so that it selects the lower one.
        Click(CPoint(r.left + 3, r.CenterPoint().y));
        ASSERT_EQ(Selection(), std::vector<CObiectGrafic*>{below});
        const int handle = CoveredHandle(below, above);
        ASSERT_NE(handle, 0);
        const CPoint grip = below->GetHandlePoint(handle);
        // Without this condition the test would prove little: a plain hit test at the grip yields
        // the upper class, so mode 3 below can only come from the selected symbol's handles being
        // tried before the symbol on top.
        ASSERT_EQ(diagram->ObjectAt(grip.x, grip.y), above) << "the other symbol lies on top";
        const CRect aboveBefore = above->GetRect();

        Press(grip);
        EXPECT_EQ(view->GetDragMode(), 3);
        Move(grip + CPoint(40, -30));
        Release(grip + CPoint(40, -30));
        const CRect resized = below->GetRect();
        EXPECT_NE(resized, r);
        EXPECT_EQ(above->GetRect(), aboveBefore);
        EXPECT_EQ(Selection(), std::vector<CObiectGrafic*>{below});

        // Pressing elsewhere on the symbol on top moves it instead.
        Press(above->GetCenter());
        EXPECT_EQ(view->GetDragMode(), 2);
        Release(above->GetCenter());
    }
}

TEST_F(ViewToolsTest, ACommentDroppedFromALineLinksToItsVertexAndFromEmptySpaceStandsAlone)
{
    Open(diagram);
    COMTClass* a = AddClass(150, -150);
    COMTClass* b = AddClass(550, -150);
    Command(ID_TOOL_ASSOCIATION);
    Drag(a->GetCenter(), b->GetCenter());
    COMTAssociation* line = nullptr;
    // The drag with the association tool returns nothing, so the new line is looked up by type
    // among the diagram's objects; it is the only association there.
    for (CObiectGrafic* object : diagram->GetObjectArray())
        if (auto* found = dynamic_cast<COMTAssociation*>(object))
            line = found;
    ASSERT_NE(line, nullptr);
    // The two classes are at x 150 and 550 on the same height, so the line passes through their
    // midpoint, (150 + 550) / 2 = 350.
    ASSERT_TRUE(line->HitTest(350, -150));

    Command(ID_TOOL_COMMENT);
    EXPECT_EQ(Checked(ID_TOOL_COMMENT), 1);
    Drag(CPoint(350, -150), CPoint(350, -400));
    // The note is added before its link, so the link is the last object and the note the last but
    // one. A change in that order breaks both lookups.
    auto* link = dynamic_cast<CRelatieDeComentariu*>(diagram->GetObjectArray().back());
    ASSERT_NE(link, nullptr);
    // The link does not end on the line as a whole but on its control vertex, and it starts from a
    // vertex of the note.
    EXPECT_EQ(link->GetTarget(), line->GetControlVertex());
    auto* note = dynamic_cast<CComentariu*>(diagram->GetObjectArray()[diagram->GetObjectArray().size() - 2]);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(link->GetSource(), note->GetLinkVertex());
    EXPECT_EQ(Selection(), std::vector<CObiectGrafic*>{link});
    EXPECT_EQ(view->GetTool(), 0);

    const size_t count = diagram->GetObjectArray().size();
    Command(ID_TOOL_COMMENT);
    Drag(CPoint(300, -600), CPoint(300, -650));
    // Just one more object means that no link was made along with the note, which is also why the
    // note has no link vertex.
    ASSERT_EQ(diagram->GetObjectArray().size(), count + 1) << "a note alone";
    auto* alone = dynamic_cast<CComentariu*>(diagram->GetObjectArray().back());
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->GetLinkVertex(), nullptr);
}

TEST_F(ViewToolsTest, HoldingTheButtonOutsideTheWindowScrollsTowardsThePointer)
{
    // The window is kept small so that the diagram is larger than it and there is room to scroll
    // in both directions.
    Open(diagram, 320, 240);
    view->ScrollTo(200, -200);
    const CPoint start = view->GetScrollPosition();
    CRect client;
    view->GetClientRect(&client);
    Press(CPoint(350, -250));
    // Below the bottom edge and right of the right edge: down and right.
    MouseAt(QEvent::MouseMove, CPoint(client.right + 30, client.bottom + 30), Qt::NoButton, Qt::LeftButton);
    CPoint now = view->GetScrollPosition();
    EXPECT_NEAR(now.x - start.x, 10, 1);
    EXPECT_NEAR(now.y - start.y, -10, 1);
    // Above and left of the window: up and left again.
    MouseAt(QEvent::MouseMove, CPoint(-30, -30), Qt::NoButton, Qt::LeftButton);
    MouseAt(QEvent::MouseMove, CPoint(-31, -31), Qt::NoButton, Qt::LeftButton);
    now = view->GetScrollPosition();
    EXPECT_NEAR(now.x - start.x, -10, 2);
    EXPECT_NEAR(now.y - start.y, 10, 2);
    // Inside the window nothing scrolls.
    const CPoint held = now;
    MouseAt(QEvent::MouseMove, CPoint(100, 100), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(view->GetScrollPosition(), held);
    MouseAt(QEvent::MouseButtonRelease, CPoint(100, 100), Qt::LeftButton, Qt::NoButton);
}

TEST_F(ViewToolsTest, ArrowKeysMoveTheSelectionByOneUnitAndWithCtrlByTen)
{
    Open(diagram);
    COMTClass* a = AddClass(300, -300);
    Click(a->GetCenter());
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        CPoint shift;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, CPoint(-1, 0)},    {Qt::Key_Right, Qt::NoModifier, CPoint(1, 0)},
        {Qt::Key_Up, Qt::NoModifier, CPoint(0, 1)},       {Qt::Key_Down, Qt::NoModifier, CPoint(0, -1)},
        {Qt::Key_Left, Qt::ControlModifier, CPoint(-10, 0)}, {Qt::Key_Right, Qt::ControlModifier, CPoint(10, 0)},
        {Qt::Key_Up, Qt::ControlModifier, CPoint(0, 10)},    {Qt::Key_Down, Qt::ControlModifier, CPoint(0, -10)},
    };
    for (const Case& c : cases)
    {
        // The rectangle is read anew for every case, since the class stays where the previous key
        // has put it.
        const CRect before = a->GetRect();
        Key(c.key, c.modifiers);
        EXPECT_EQ(a->GetRect().TopLeft() - before.TopLeft(), CSize(c.shift.x, c.shift.y)) << c.key;
    }
    // Page keys scroll by an inch.
    view->ScrollTo(300, -300);
    // Starting 300 units in from the left edge tells the two meanings of Home apart: it goes left
    // by one inch, 100 units, and not all the way to the edge.
    const CPoint at = view->GetScrollPosition();
    Key(Qt::Key_PageDown);
    EXPECT_NEAR(view->GetScrollPosition().y - at.y, -100, 1);
    Key(Qt::Key_Home);
    EXPECT_NEAR(view->GetScrollPosition().x - at.x, -100, 1);
}

TEST_F(ViewToolsTest, EscapeReturnsToSelectButNotDuringAGesture)
{
    Open(diagram);
    Command(ID_TOOL_COMMENT);
    Press(CPoint(200, -200));
    // This is the command Esc stands for. It is ignored while the button is down and obeyed after
    // the release, as the second half shows with the class tool.
    Command(ID_TOOL_DROP);
    EXPECT_EQ(view->GetTool(), 1) << "Esc during a drag keeps the tool";
    Release(CPoint(200, -200));
    Command(ID_TOOL_CLASS);
    Command(ID_TOOL_DROP);
    EXPECT_EQ(view->GetTool(), 0);
    EXPECT_EQ(view->GetCursorId(), 900u);
}

TEST_F(ViewToolsTest, RightClickWithACreationToolGoesBackToSelectBeforeTheMenuOpens)
{
    Open(diagram);
    // No tool has the number -1, so the test also fails if the menu never opens.
    int toolWhenShown = -1;
    std::vector<UINT> items;
    // The handler stands in for the user at the open menu: what it returns is the item chosen.
    modal.onMenu = [&](const CMenuTrackRequest& request) -> UINT {
        toolWhenShown = view->GetTool();
        for (UINT i = 0; i < request.pMenu->GetMenuItemCount(); ++i)
            items.push_back(request.pMenu->GetMenuItemID(int(i)));
        return ID_TOOL_CLASS;
    };
    Command(ID_TOOL_ASSOCIATION);
    RightClick(CPoint(300, -300));
    EXPECT_EQ(toolWhenShown, 0);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back(), UINT(ID_ADD_DESIGN_PATTERN)) << "the class diagram's popup";
    // The chosen command waits in the message queue, so the tool changes only after the messages
    // have been pumped.
    AfxPumpMessages();
    EXPECT_EQ(view->GetTool(), 7) << "the chosen item is delivered to the view";
}

TEST_F(ViewToolsTest, AReadOnlyDiagramSelectsButNeitherMovesNorResizes)
{
    Open(diagram);
    COMTClass* a = AddClass(300, -300);
    diagram->DeselectAll(nullptr, nullptr);
    // Adding the class counts as a change. The flag is cleared before the diagram becomes
    // read-only, so that the last check speaks only of the refused gestures.
    diagram->SetModifiedFlag(FALSE);
    diagram->SetReadOnly(TRUE);
    const CRect before = a->GetRect();
    Drag(a->GetCenter(), a->GetCenter() + CPoint(80, -80));
    EXPECT_EQ(Selection(), std::vector<CObiectGrafic*>{a});
    EXPECT_EQ(a->GetRect(), before);
    const CPoint grip = a->GetHandlePoint(5);
    Drag(grip, grip + CPoint(50, 50));
    EXPECT_EQ(a->GetRect(), before);
    Key(Qt::Key_Delete);
    EXPECT_EQ(diagram->IndexOf(a), 0);
    // There is one message after three attempts: the two drags are refused silently and only the
    // Delete key reports it.
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{"Read only diagram"});
    EXPECT_FALSE(diagram->IsModified());
}

} // namespace

namespace
{

TEST_F(ViewToolsTest, TheTipShowsTheTextOfTheSymbolUnderThePointerWhileTheDiagramShowsTips)
{
    Open(diagram);
    COMTClass* a = AddClass(300, -300);
    const CString expected = a->GetToolTipText(a->GetCenter());
    // An empty text would make the comparison below pass even if no tip were ever set.
    ASSERT_FALSE(expected.IsEmpty());
    auto hover = [this](CPoint logical) { MouseAt(QEvent::MouseMove, Client(logical), Qt::NoButton, Qt::NoButton); };

    hover(a->GetCenter());
    // The view knows its text as soon as the pointer has moved, but the window of the tip appears
    // after a delay, hence the wait that follows.
    EXPECT_EQ(view->GetToolTip(), expected);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QToolTip::text() == QString::fromUtf8(expected.GetString()); }, 2000))
        << QToolTip::text().toStdString();

    // Empty space: no tip.
    hover(CPoint(900, -900));
    EXPECT_TRUE(view->GetToolTip().IsEmpty());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));

    // A diagram that shows no tips keeps the symbol's text to itself.
    diagram->GetGraphicalInfo()->m_showTooltips = 0;
    hover(a->GetCenter());
    EXPECT_TRUE(view->GetToolTip().IsEmpty());
    // That something does not appear cannot be waited for as a condition, so a fixed time passes
    // before the look.
    QTest::qWait(400);
    EXPECT_FALSE(QToolTip::isVisible());
}

} // namespace

namespace
{

TEST_F(ViewToolsTest, NoTipCoversAnOpenContextMenu)
{
    Open(diagram);
    COMTClass* a = AddClass(300, -300);
    const QString expected = QString::fromUtf8(a->GetToolTipText(a->GetCenter()).GetString());
    auto hover = [this](CPoint logical) { MouseAt(QEvent::MouseMove, Client(logical), Qt::NoButton, Qt::NoButton); };
    // The pointer rests on the class, its tip on the way, when the menu opens
    // over it; inside the menu the pointer moves on over the class.
    bool tipWhileOpen = true;
    modal.onMenu = [&](const CMenuTrackRequest&) -> UINT
    {
        hover(a->GetCenter() + CPoint(4, 0));
        QTest::qWait(900); // longer than the tip's delay
        tipWhileOpen = QToolTip::isVisible() || QToolTip::text() == expected;
        return 0;
    };
    hover(a->GetCenter());
    RightClick(a->GetCenter());
    EXPECT_FALSE(tipWhileOpen);
    // The handler refers to local variables of this test and is not needed any more.
    modal.onMenu = nullptr;
    // With the menu closed the tip shows again.
    hover(a->GetCenter() + CPoint(8, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::text() == expected; }, 2000));
}

} // namespace
