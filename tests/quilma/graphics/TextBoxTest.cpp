// Text boxes, comment notes and relation labels: measuring in the default
// fonts, drawing, in-place editing, the font dialog, notes that carry their
// link vertex, and labels that go only with their line.

#include "GraphicsFakes.h"

#include "quilma/graphics/CComentariu.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGraficaSimpla.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/graphics/TextLines.h"

namespace
{

// Adds nothing to GraphicsTest; the boxes, notes and labels are built in the tests and driven
// through the fake view, document and shell. A text box takes font and colour from its document
// when it is placed, which is why AddObject comes before Place. Rectangles are in diagram
// coordinates, where y grows upward and top is the smaller value.
class TextBoxTest : public GraphicsTest
{
};

TEST_F(TextBoxTest, TextSplitsAtEveryKindOfLineEnd)
{
    const struct
    {
        const char* text;
        // CR LF is one line end, CR or LF alone is one too. So LF CR counts twice and leaves an
        // empty line between, as does CR CR LF, and a text that ends in a line end has an empty
        // last line.
        std::vector<std::string> lines;
    } rows[] = {
        {"", {""}},
        {"one", {"one"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"end\r\n", {"end", ""}},
    };
    for (const auto& row : rows)
    {
        std::vector<std::string> lines;
        for (const CString& line : SplitTextLines(row.text))
            lines.emplace_back(line.GetString());
        EXPECT_EQ(lines, row.lines) << "text " << row.text;
    }
}

TEST_F(TextBoxTest, DefaultTextsInTheDefaultFonts)
{
    CBoxaText box;
    EXPECT_EQ(box.GetText(), "TEXT...");
    // The box's own default; Place exchanges it for the document's text-box font, whose height is
    // -10.
    EXPECT_EQ(box.GetFont().lfHeight, -18);
    EXPECT_EQ(box.GetCursorId(), 902u);
    doc.AddObject(&box);
    box.Place(100, -100);
    EXPECT_EQ(box.GetRect(), CRect(80, -107, 120, -93));

    CComentariu note;
    EXPECT_EQ(note.GetText(), "Comment...");
    EXPECT_EQ(note.GetLinkVertex(), nullptr);
    doc.AddObject(&note);
    note.Place(100, -100);
    // The qualified call gives the text area, GetRect of a note the sheet: 58 + 2 * 10 = 78 and 14
    // + 2 * 10 = 34.
    const CRect text = note.CBoxaText::GetRect();
    EXPECT_EQ(text.Width(), 58);
    EXPECT_EQ(text.Height(), 14);
    EXPECT_EQ(note.GetRect().Width(), 78);
    EXPECT_EQ(note.GetRect().Height(), 34);
    CRect sheet = text;
    sheet.InflateRect(10, 10);
    EXPECT_EQ(note.GetNoteRect(), sheet);
}

TEST_F(TextBoxTest, TwoLinesMeasureTheWiderLineAndOneLeading)
{
    CRect one, two;
    const LOGFONT font = ArialFont(-10);
    ASSERT_TRUE(CBoxaText::MeasureText("gT", font, 0, -100, one));
    ASSERT_TRUE(CBoxaText::MeasureText("gT\r\ngTgTgT", font, 0, -100, two));
    CRect wide;
    ASSERT_TRUE(CBoxaText::MeasureText("gTgTgT", font, 0, -100, wide));
    // "gT" is 12 x 13 in Arial -10 with no external leading.
    EXPECT_EQ(one, CRect(-9, -107, 9, -93));
    EXPECT_EQ(two.Width(), wide.Width());
    // The 2 is added once for the text: 13 + 13 + 2 = 28, where adding it per line would give 30.
    EXPECT_EQ(two.Height(), 2 * 13 + 2);
    // Lone CR and lone LF end lines as CR LF does.
    CRect cr, lf;
    CBoxaText::MeasureText("gT\rgTgTgT", font, 0, -100, cr);
    CBoxaText::MeasureText("gT\ngTgTgT", font, 0, -100, lf);
    EXPECT_EQ(cr, two);
    EXPECT_EQ(lf, two);
}

TEST_F(TextBoxTest, AFaceFromAFileWithoutTerminatorIsUsedThroughACopy)
{
    LOGFONT font = ArialFont(-10);
    // Fills the whole field, so no terminating zero is left and the name cannot be read as a C
    // string as it stands.
    std::memset(font.lfFaceName, 'A', sizeof(font.lfFaceName));
    CRect bounds;
    EXPECT_TRUE(CBoxaText::MeasureText("TEXT...", font, 0, 0, bounds));
}

TEST_F(TextBoxTest, ATextBoxDrawsCentredTransparentTextWithoutFrame)
{
    RecordingDC recording(true);
    CBoxaText box;
    box.SetTextColor(RGB(0, 128, 0));
    doc.AddObject(&box);
    box.Place(100, -100);
    box.Draw(&recording.dc, TRUE);
    EXPECT_TRUE(recording.device.Find("rectangle").empty());
    const std::vector<GdiRecord> texts = recording.device.Find("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "TEXT...");
    EXPECT_EQ(texts[0].textColor, 0u); // placing took the document's text-box colour
    EXPECT_FALSE(texts[0].opaque);
    // The transparent mode needed for the text must not stay set in the context.
    EXPECT_EQ(recording.dc.GetBkMode(), OPAQUE);

    recording.device.Clear();
    box.SetTextColor(RGB(0, 128, 0));
    box.DrawAlternate(&recording.dc, TRUE);
    const std::vector<GdiRecord> raised = recording.device.Find("text");
    ASSERT_EQ(raised.size(), 2u);
    // White goes first and the box's colour over it; in the reverse order the white copy would
    // cover the text.
    EXPECT_EQ(raised[0].textColor, 0xFFFFFFu);
    EXPECT_EQ(raised[1].textColor, RGB(0, 128, 0));
}

TEST_F(TextBoxTest, EditingInPlaceOpensOneEditorAndCommitsOnDeselect)
{
    RecordingDC recording(true);
    CBoxaText box;
    doc.AddObject(&box);
    box.Place(100, -100);
    const CPoint centre = box.GetCenter();
    box.OnDoubleClick(&view, &recording.dc, 0, 100, -100);
    // The second double click comes while the editor is open and must not open another.
    box.OnDoubleClick(&view, &recording.dc, 0, 100, -100);
    ASSERT_EQ(view.editors.size(), 1u);
    EXPECT_EQ(view.editorStyle, 0x500011C5u);
    EXPECT_EQ(view.editorId, 101u);
    FakeEditor& editor = *view.editors[0];
    EXPECT_EQ(editor.text, "TEXT...");
    EXPECT_TRUE(editor.focused && editor.enabled);
    EXPECT_NE(editor.font, nullptr);
    EXPECT_TRUE(box.IsEditing());
    EXPECT_GT(box.GetFont().lfHeight, 0); // device units while editing (y runs down there)

    editor.text = "first line\r\nsecond";
    // Dropping the selection ends the edit: the text is taken over, the font goes back to diagram
    // units and the box is measured anew around its old centre.
    box.Deselect();
    // The view's list still holds the fake editor, so it can be read after the box has let go of
    // it.
    EXPECT_TRUE(editor.destroyed);
    EXPECT_FALSE(box.IsEditing());
    EXPECT_FALSE(box.HasEditor());
    EXPECT_EQ(box.GetText(), "first line\r\nsecond");
    EXPECT_EQ(box.GetFont().lfHeight, -10);
    EXPECT_NEAR(box.GetCenter().x, centre.x, 1);
    EXPECT_NEAR(box.GetCenter().y, centre.y, 1);
    EXPECT_EQ(box.GetRect().Height(), 2 * 13 + 2);
}

TEST_F(TextBoxTest, DeleteInTheEditorTakesTheSelectionOrTheNextCharacter)
{
    RecordingDC recording(true);
    CBoxaText box;
    box.OnDoubleClick(&view, &recording.dc, 0, 0, 0);
    FakeEditor& editor = *view.editors[0];
    // An empty selection at 0 takes the T, leaving EXT...; then the range from 1 up to but not
    // including 3 takes XT.
    editor.selStart = editor.selEnd = 0;
    box.ClearEditSelection();
    EXPECT_EQ(editor.text, "EXT...");
    editor.selStart = 1;
    editor.selEnd = 3;
    box.ClearEditSelection();
    EXPECT_EQ(editor.text, "E...");
}

TEST_F(TextBoxTest, TheFontDialogWorksInScreenPointsAndMarksTheDocument)
{
    CBoxaText box;
    doc.AddObject(&box);
    box.ChooseFont(); // cancelled: font and colour stay, the document is still marked
    // The height goes to the dialog multiplied by 4/3, -18 * 4 / 3 = -24, while the box keeps its
    // own value.
    EXPECT_EQ(shell.dialogHeights, std::vector<LONG>{-24});
    EXPECT_EQ(box.GetFont().lfHeight, -18);
    EXPECT_TRUE(doc.modified);
    shell.fontAnswer = true;
    box.ChooseFont();
    EXPECT_EQ(box.GetFont().lfHeight, -12);
    EXPECT_EQ(box.GetTextColor(), RGB(255, 0, 0));
}

TEST_F(TextBoxTest, TheContextMenuIsTextBoxSubmenuAtTheScreenPoint)
{
    RecordingDC recording;
    CBoxaText box;
    box.OnContextMenu(&view, &recording.dc, 0, 10, 20);
    ASSERT_EQ(view.menus.size(), 1u);
    EXPECT_EQ(view.menus[0].first, 17);
    // A menu needs screen coordinates; the fake view's conversion turns (10, 20) into this point.
    EXPECT_EQ(view.menus[0].second, CPoint(1010, 2020));
    CComentariu note;
    note.OnContextMenu(&view, &recording.dc, 0, 10, 20);
    // The count stays at 1: the note opened no menu.
    EXPECT_EQ(view.menus.size(), 1u);
}

TEST_F(TextBoxTest, ANoteDrawsItsSheetWithTheFoldedCorner)
{
    RecordingDC recording;
    CComentariu note;
    doc.AddObject(&note);
    note.Place(100, -100);
    note.Draw(&recording.dc, TRUE);
    const std::vector<GdiRecord> sheets = recording.device.Find("polygon");
    ASSERT_EQ(sheets.size(), 1u);
    const CRect r = note.GetNoteRect();
    EXPECT_EQ(sheets[0].brushColor, doc.commentFillColor);
    const std::vector<GdiRecord> folds = recording.device.Find("polyline");
    ASSERT_FALSE(folds.empty());
    // r.top is the lower edge on the diagram, so the fold starts on the right edge 11 units above
    // the lower corner.
    EXPECT_EQ(folds.back().points.front(), CPoint(r.right, r.top + 11));
    EXPECT_EQ(recording.device.Find("text").size(), 1u);
}

TEST_F(TextBoxTest, DraggingANoteCarriesItsVertexAndTheCommentLine)
{
    RecordingDC recording;
    // TRUE gives the note its link vertex; the default constructor leaves it null.
    CComentariu note(TRUE);
    ASSERT_NE(note.GetLinkVertex(), nullptr);
    EXPECT_EQ(note.GetLinkVertex()->GetParent(), &note);
    doc.AddObject(&note);
    note.Place(100, -100);
    EXPECT_EQ(note.GetLinkVertex()->GetRect(), note.GetNoteRect());
    CNod other;
    other.Place(400, -100);
    // The line hangs on the vertex, not on the note, so it follows just because the note moves its
    // vertex.
    auto* line = new CRelatieGraficaSimpla(note.GetLinkVertex(), &other);
    note.GetLinkVertex()->AddLine(line);
    other.AddLine(line);
    const CPoint startBefore = line->GetStart();

    const CRect sheet = note.GetNoteRect();
    note.OnButtonDown(&view, &recording.dc, 0, 100, -100);
    note.OnMouseMove(&view, &recording.dc, 0, 100, -200);
    note.OnButtonUp(&view, &recording.dc, 0, 100, -200);
    CRect moved = sheet;
    moved.OffsetRect(0, -100);
    EXPECT_EQ(note.GetNoteRect(), moved);
    EXPECT_EQ(note.GetLinkVertex()->GetRect(), moved);
    CRect text = moved;
    text.DeflateRect(10, 10);
    EXPECT_EQ(note.CBoxaText::GetRect(), text);
    EXPECT_LT(line->GetStart().y, startBefore.y);

    // Without a change everything stays, but the text area comes from the sheet.
    note.SetRect(0, 0, 1, 1);
    // Drops the repaints of the drag, so the last check sees just the click without a move.
    view.invalidated.clear();
    note.OnButtonDown(&view, &recording.dc, 0, 100, -200);
    note.OnButtonUp(&view, &recording.dc, 0, 100, -200);
    EXPECT_EQ(note.GetNoteRect(), moved);
    // SetRect had spoiled the text area; the click rebuilds it from the sheet even though nothing
    // moved.
    EXPECT_EQ(note.CBoxaText::GetRect(), text);
    EXPECT_TRUE(view.invalidated.empty());
}

TEST_F(TextBoxTest, ANotesHandlesAndHitsAreOnItsSheetAndItsLinkGoesFirstOnDeletion)
{
    CComentariu note(TRUE);
    doc.AddObject(&note);
    note.Place(100, -100);
    const CRect sheet = note.GetNoteRect();
    EXPECT_EQ(note.GetHandlePoint(1), CPoint(sheet.left, sheet.top));
    EXPECT_EQ(note.GetHandlePoint(5), CPoint(sheet.right, sheet.bottom));
    EXPECT_EQ(note.HitTestHandle(sheet.right, sheet.bottom), 5);
    EXPECT_TRUE(note.HitTest(sheet.left, sheet.top));
    EXPECT_EQ(note.HitTestPart(sheet.left, sheet.top), 0); // the sheet's margin, not the text
    EXPECT_NE(note.HitTestPart(100, -100), 0);

    CNod other;
    other.Place(400, -100);
    auto* line = new CRelatieGraficaSimpla(note.GetLinkVertex(), &other);
    note.GetLinkVertex()->AddLine(line);
    other.AddLine(line);
    EXPECT_TRUE(note.PrepareToDelete());
    // The line is attached to the vertex, so the note has to pass the deletion on to it; the line
    // then goes to the shell as it does for a node.
    EXPECT_EQ(shell.deletedLines, std::vector<CRelatieGrafica*>{line});
    EXPECT_TRUE(line->IsSelected());
}

TEST_F(TextBoxTest, ANoteEditsInTheCommentFontAndTellsTheDocument)
{
    RecordingDC recording(true);
    CComentariu note;
    doc.AddObject(&note);
    note.Place(100, -100);
    note.OnDoubleClick(&view, &recording.dc, 0, 100, -100);
    EXPECT_EQ(doc.activeEditor, &note);
    EXPECT_FALSE(note.AcceptsKeys());
    EXPECT_EQ(note.GetFont().lfHeight, -18); // its own font does not change
    note.OnButtonDown(&view, &recording.dc, 0, 100, -100); // ends the edit first
    EXPECT_EQ(doc.activeEditor, nullptr);
    EXPECT_TRUE(note.AcceptsKeys());
}

TEST_F(TextBoxTest, ALabelGoesOnlyWithItsLine)
{
    CNod a, b;
    a.Place(100, -100);
    b.Place(300, -100);
    CRelatieGraficaSimpla line(&a, &b);
    CRelText label(&line, "role", 200, -90);
    line.SetLabel(&label);
    label.Select();
    // The label is selected but its line is not, so the deletion is refused and the label drops
    // out of the selection.
    EXPECT_FALSE(label.PrepareToDelete());
    EXPECT_FALSE(label.IsSelected());
    line.Select();
    EXPECT_TRUE(label.PrepareToDelete());
    // A label read without its line is deleted as any text box.
    CRelText orphan;
    EXPECT_TRUE(orphan.PrepareToDelete());
}

TEST_F(TextBoxTest, ALabelTakesTheLinesFontAndPlacesAtItsAnchor)
{
    CNod a, b;
    CRelatieGraficaSimpla line(&a, &b);
    CRelText label(&line, "TEXT...", 100, -100);
    label.Place(100, -100);
    // Without a document the line supplies the font.
    EXPECT_EQ(label.GetFont().lfHeight, -18);
    const CRect own = label.GetRect();
    label.SetDocument(&doc); // the document's text-box font wins
    // The same rectangle as a plain text box with this text at this point.
    EXPECT_EQ(label.GetRect(), CRect(80, -107, 120, -93));
    // own was measured at height 18, the document's font is 10 high.
    EXPECT_GT(own.Height(), label.GetRect().Height());
}

TEST_F(TextBoxTest, DeselectingALabelWithoutEditorKeepsTheLinesName)
{
    CNod a, b;
    CRelatieGraficaSimpla line(&a, &b);
    line.SetName("owns");
    CRelText label(&line, "owns", 0, 0);
    label.Select();
    label.Deselect();
    // With no editor there is no edited text to take over; Deselect must not write an empty name
    // into the line.
    EXPECT_EQ(line.GetName(), "owns");
    // A double click goes to the line: no editor opens on a label.
    RecordingDC recording;
    label.OnDoubleClick(&view, &recording.dc, 0, 0, 0);
    EXPECT_TRUE(view.editors.empty());
}

} // namespace
