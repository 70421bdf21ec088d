// Dialog and control mock-ups and activation bars: their layout in dialog
// units, what each control kind draws, the dialog's parts, selection carried
// to the controls, and their archive records.

#include "GraphicsFakes.h"

#include "quilma/graphics/CControlObject.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/graphics/COMTActivation.h"
#include "quilma/kernel/GarbageCollector.h"
#include "tests/framework/gdi/GdiTestSupport.h"

namespace
{

// Builds small dialogs around one control and checks where the control lands, what it draws and
// what a store and load keep. Sizes are given in dialog units with y downward from the client
// area's upper edge, while the placed rectangles have y upward, so a rectangle's top is its lower
// edge on screen. Most tests build a dialog through one helper and then read the control's bounds,
// a recorded drawing or real pixels. The last test does the same for an activation bar, which
// stands alone without a dialog.
class DialogMockupTest : public GraphicsTest
{
protected:
    // A 100 x 60 dialog at (200, -200) holding one control of the kind.
    CDialogObject* DialogWith(const char* keyword, const char* caption, CRect rect = CRect(7, 7, 57, 21))
    {
        auto* dialog = new CDialogObject("About", "IDD_ABOUT", 100, 60);
        auto* control = new CControlObject("IDC_ONE", keyword, rect);
        control->SetName(caption);
        dialog->AddControl(control);
        dialog->Place(200, -200);
        return dialog;
    }
    // FreeAll runs before the base class's teardown, while what the base set up still stands.
    void TearDown() override
    {
        GarbageCollector::GetInstance()->FreeAll();
        GraphicsTest::TearDown();
    }
};

TEST_F(DialogMockupTest, ADialogIsItsSizePlusTheCaptionBarAndItsControlsHangFromTheBar)
{
    struct Row
    {
        const char* keyword;
        CRect rect;
        CRect bounds;
    };
    // The client area starts 14 units under the dialog's upper edge of -163, at -177. A control
    // from 7 to 21 therefore spans -177 - 7 = -184 down to -177 - 21 = -198, and its x runs from
    // 150 + 7 to 150 + 57. Both combo boxes come out 13 high, whether 14 or 83 was asked for.
    const Row rows[] = {
        {"PUSHBUTTON", CRect(7, 7, 57, 21), CRect(157, -198, 207, -184)},
        {"COMBOBOX", CRect(7, 7, 57, 21), CRect(157, -197, 207, -184)},
        {"COMBOBOX", CRect(7, 7, 57, 90), CRect(157, -197, 207, -184)}, // its height is fixed
        {"EDITTEXT", CRect(0, 0, 100, 60), CRect(150, -237, 250, -177)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.keyword);
        CDialogObject* dialog = DialogWith(row.keyword, "", row.rect);
        // The height is 60 plus a caption bar of 14, so 74, of which 37 lie on each side of y =
        // -200.
        EXPECT_EQ(dialog->GetRect(), CRect(150, -237, 250, -163));
        EXPECT_EQ(dialog->GetControls().front()->GetRect(), row.bounds);
        EXPECT_EQ(dialog->ControlAt(row.bounds.CenterPoint().x, row.bounds.CenterPoint().y),
                  dialog->GetControls().front());
        // One unit left of the dialog's edge at 150, so no control can be there.
        EXPECT_EQ(dialog->ControlAt(149, -200), nullptr);
    }
}

TEST_F(DialogMockupTest, EachControlKindDrawsItsFillFrameAndCaption)
{
    struct Row
    {
        const char* keyword;
        const char* caption;
        COLORREF fill;
        COLORREF frame; // pen of the control's own rectangle
        // Radio buttons and check boxes draw no rectangle of the control's own size; for them the
        // fill and frame columns are not looked at.
        bool framed;
        // Compared only when the caption is not empty. A COLORREF keeps red in its low byte, so
        // 0x0000FF is red.
        COLORREF text;
        const char* mark; // "ellipse", "rectangle" or nothing
    };
    // A static text without a caption shows a grey outline, while one with a caption gets a white
    // frame that blends into its fill.
    const Row rows[] = {
        {"PUSHBUTTON", "OK", 0xC0C0C0, 0, true, 0, nullptr},
        {"DEFPUSHBUTTON", "OK", 0xC0C0C0, 0, true, 0, nullptr},
        {"LTEXT", "", 0xFFFFFF, 0xC0C0C0, true, 0, nullptr},
        {"LTEXT", "Name:", 0xFFFFFF, 0xFFFFFF, true, 0, nullptr},
        {"EDITTEXT", "", 0xFFFFFF, 0, true, 0, nullptr},
        {"CONTROL", "msctls_progress32", 0xFFFFFF, 0, true, 0x0000FF, nullptr},
        {"RADIO", "One", 0xFFFFFF, 0, false, 0, "ellipse"},
        {"CHECK", "Two", 0xFFFFFF, 0, false, 0, "rectangle"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.keyword) + " " + row.caption);
        CDialogObject* dialog = DialogWith(row.keyword, row.caption);
        CControlObject* control = dialog->GetControls().front();
        RecordingDC recording;
        control->Draw(&recording.dc, TRUE);
        const CRect bounds = control->GetRect();
        bool framed = false;
        // A control may draw several rectangles, so its own box is picked out by left edge, right
        // edge and height. Top and bottom can be recorded in either order because y runs upward,
        // hence the normalizing.
        for (const GdiRecord& r : recording.device.Find("rectangle"))
        {
            CRect drawn = r.rect;
            drawn.NormalizeRect();
            if (drawn.left == bounds.left && drawn.right == bounds.right && std::abs(drawn.Height()) == bounds.Height())
            {
                framed = true;
                EXPECT_EQ(r.brushColor, row.fill);
                EXPECT_EQ(r.penColor, row.frame);
            }
        }
        // The colour checks above run only on a match, so this is what fails when the box was not
        // drawn at all.
        EXPECT_EQ(framed, row.framed);
        const std::vector<GdiRecord> texts = recording.device.Find("text");
        if (*row.caption != 0)
        {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].text, row.caption);
            EXPECT_EQ(texts[0].textColor, row.text);
        }
        if (row.mark != nullptr)
        {
            // For a check box this also says that the mark is the only rectangle drawn.
            EXPECT_EQ(recording.device.Find(row.mark).size(), 1u);
        }
    }
}

// A text longer than its control, as a spin's window class in its narrow
// box, ends at the control's box: no ink lands outside it.
TEST_F(DialogMockupTest, NoControlsTextRunsOutOfItsBox)
{
    struct Row
    {
        const char* keyword;
        const char* caption;
        CRect rect;
    };
    const Row rows[] = {
        {"msctls_updown32", "msctls_updown32", CRect(60, 7, 70, 21)},
        {"CONTROL", "msctls_trackbar32", CRect(7, 30, 37, 45)},
        {"RADIO", "A radio button's long caption", CRect(7, 7, 47, 17)},
        {"CHECK", "A check box's long caption", CRect(7, 20, 47, 30)},
        {"LTEXT", "A static text longer than its box", CRect(50, 30, 80, 38)},
        {"PUSHBUTTON", "A button's long caption", CRect(50, 40, 80, 54)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.keyword);
        CDialogObject* dialog = DialogWith(row.keyword, row.caption, row.rect);
        CControlObject* control = dialog->GetControls().front();
        // Four pixels a unit, y upward, the dialog's corner near the image's.
        ImageDC image(480, 400);
        // Filled while the mapping is still in pixels, so the whole image turns white.
        image.dc.FillSolidRect(0, 0, 480, 400, RGB(255, 255, 255));
        // The extents below take effect only in a mode that lets them be set, so the mode comes
        // first.
        image.dc.SetMapMode(MM_ANISOTROPIC);
        image.dc.SetWindowExt(1, -1);
        image.dc.SetViewportExt(4, 4);
        // This point falls on pixel (0, 0). The dialog's upper left corner (150, -163) lands at
        // (40, 52) and its lower right corner (250, -237) at (440, 348), so all of it fits in the
        // image, and text that overruns its box has room to show.
        image.dc.SetWindowOrg(140, -150);
        control->Draw(&image.dc, TRUE);
        CRect box = control->GetRect();
        image.dc.LPtoDP(&box);
        // The conversion turns y round, so top and bottom come out swapped and PtInRect would find
        // nothing.
        box.NormalizeRect();
        // One pixel of slack, because PtInRect leaves out the right and bottom edges, where the
        // frame's pen may draw.
        box.InflateRect(1, 1);
        const QImage& pixels = image.Image();
        int inside = 0, outside = 0;
        // The mask drops the alpha byte, so each pixel that is not plain white counts as ink.
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                if ((pixels.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    ++(box.PtInRect(CPoint(x, y)) ? inside : outside);
        // Without ink inside, the check below would also pass for a control that drew nothing.
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(DialogMockupTest, AComboBoxHasAGreyDropDownButtonWithABlackArrow)
{
    CDialogObject* dialog = DialogWith("COMBOBOX", "");
    CControlObject* combo = dialog->GetControls().front();
    RecordingDC recording;
    combo->Draw(&recording.dc, TRUE);
    const CRect bounds = combo->GetRect();
    bool button = false;
    for (const GdiRecord& r : recording.device.Find("rectangle"))
    {
        CRect drawn = r.rect;
        drawn.NormalizeRect();
        // The button covers the last 13 units: with the combo's right edge at 207 its left edge is
        // 194. The result is gathered over all rectangles, since the combo's own box is among
        // them.
        button = button || (drawn.left == bounds.right - 13 && r.brushColor == 0xC0C0C0);
    }
    EXPECT_TRUE(button);
    const std::vector<GdiRecord> arrows = recording.device.Find("polygon");
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0].brushColor, 0u);
}

TEST_F(DialogMockupTest, TheDialogsPartsAreTheCaptionBarAndTheClientArea)
{
    CDialogObject* dialog = DialogWith("PUSHBUTTON", "OK");
    // Part 1 is the caption bar, from -163 down to -177, and part 2 the client area. A point just
    // inside the edge answers 0, the same as the point at x = 300, which lies beyond the right
    // edge at 250.
    const struct
    {
        int x, y;
        int part;
    } rows[] = {
        {153, -200, 0}, // 3 inside the left edge
        {200, -168, 1}, // 5 below the upper edge
        {200, -200, 2}, // the middle
        {300, -200, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dialog->HitTestPart(row.x, row.y), row.part) << row.x << "," << row.y;
}

TEST_F(DialogMockupTest, SelectionMovesAndTheDocumentReachTheControls)
{
    CDialogObject* dialog = DialogWith("PUSHBUTTON", "OK");
    CControlObject* control = dialog->GetControls().front();
    dialog->Select();
    EXPECT_TRUE(control->IsSelected());
    dialog->Deselect();
    EXPECT_FALSE(control->IsSelected());
    dialog->SetDocument(&doc);
    EXPECT_EQ(control->GetDocument(), &doc);
    const CRect before = control->GetRect();
    dialog->MoveBy(10, -20);
    // The bounds must shift by exactly the dialog's offset, so the control keeps its place within
    // the dialog.
    EXPECT_EQ(control->GetRect(), CRect(before.left + 10, before.top - 20, before.right + 10, before.bottom - 20));
    EXPECT_EQ(dialog->GetCursorId(), 284u);
    EXPECT_EQ(control->GetToolTipText(CPoint()), CString("IDC_ONE"));
    EXPECT_EQ(dialog->GetToolTipText(control->GetRect().CenterPoint()), CString("IDC_ONE"));
    // Six units in from the lower right corner, far from the control, so the dialog has no
    // identifier to show.
    EXPECT_EQ(dialog->GetToolTipText(CPoint(dialog->GetRect().right - 6, dialog->GetRect().top + 6)), CString());
}

TEST_F(DialogMockupTest, ADialogWithItsControlsIsStoredAndReadBack)
{
    CDialogObject* dialog = DialogWith("PUSHBUTTON", "OK");
    dialog->SetGraphicalInfo(nullptr);
    const std::vector<BYTE> first = Store(dialog);
    bool usedUp = false;
    auto* read = Load<CDialogObject>(first, &usedUp);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(usedUp);
    EXPECT_EQ(read->GetDialogId(), CString("IDD_ABOUT"));
    EXPECT_EQ(read->GetDialogSize(), CSize(100, 60));
    ASSERT_EQ(read->GetControls().size(), 1u);
    CControlObject* control = read->GetControls().front();
    // The parent must be the newly read dialog, not the one that was stored.
    EXPECT_EQ(control->GetParent(), read);
    EXPECT_EQ(control->GetControlId(), CString("IDC_ONE"));
    EXPECT_EQ(control->GetKeyword(), "PUSHBUTTON");
    EXPECT_EQ(control->GetDialogRect(), CRect(7, 7, 57, 21));
    EXPECT_EQ(control->GetName(), CString("OK"));
    EXPECT_EQ(read->GetRect(), dialog->GetRect());
    EXPECT_EQ(Store(read), first);
}

TEST_F(DialogMockupTest, AControlOfAnotherDialogIsRefused)
{
    // Two dialogs listing one control: the second one's list is refused.
    auto* first = new CDialogObject("A", "IDD_A", 50, 50);
    auto* second = new CDialogObject("B", "IDD_B", 50, 50);
    auto* control = new CControlObject("IDOK", "PUSHBUTTON", CRect(0, 0, 10, 10));
    first->AddControl(control);
    second->AddControl(control);
    // Set after both dialogs have taken the control, so that it names the first as its parent
    // although the second lists it too.
    control->SetParent(first);
    // Both dialogs go into one archive, where an object met again is written as a reference to the
    // first copy; two archives would give each dialog a control of its own.
    const std::vector<BYTE> bytes = StoreWith([&](CArchive& ar) {
        ar.WriteObject(first);
        ar.WriteObject(second);
    });
    bool refused = false;
    try
    {
        LoadFrom(bytes, [](CArchive& ar) {
            ar.ReadObject(RUNTIME_CLASS(CDialogObject));
            ar.ReadObject(RUNTIME_CLASS(CDialogObject));
        });
    }
    catch (CArchiveException&)
    {
        refused = true;
    }
    EXPECT_TRUE(refused);
}

TEST_F(DialogMockupTest, AnActivationBarKeepsOnlyItsClassAndHangsUnderItsPoint)
{
    COMTActivation bar;
    bar.SetHeight(30);
    bar.Place(100, -100);
    // The bar is 10 wide and centred on x = 100. Its upper edge is 14 below the point, at -114,
    // and with a height of 30 it spans 32 units, down to -146.
    EXPECT_EQ(bar.GetRect(), CRect(95, -146, 105, -114));
    Bytes expected;
    // Nothing follows the class header, so the height and the place are not stored.
    expected.newClass(37, "COMTActivation");
    EXPECT_EQ(Store(&bar), expected.data);
    bool usedUp = false;
    auto* read = Load<COMTActivation>(expected.data, &usedUp);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(usedUp);
    EXPECT_EQ(read->GetMessage(), nullptr);
    bar.MoveBy(50, 50);
    EXPECT_EQ(bar.GetRect(), CRect(95, -146, 105, -114)) << "a bar is not dragged";
    RecordingDC recording;
    bar.SetVisible(FALSE);
    // Both the hidden state and the FALSE draw flag would be reasons to skip or change the
    // drawing, yet one rectangle is expected.
    bar.Draw(&recording.dc, FALSE);
    EXPECT_EQ(recording.device.Find("rectangle").size(), 1u) << "drawn whatever its state";
}

} // namespace
