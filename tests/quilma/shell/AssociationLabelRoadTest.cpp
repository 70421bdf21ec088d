// An association's name label lives in the diagram with its line: drawn with
// the association tool, the label is a symbol of the document beside its line
// and shows the association's name; Ctrl+Z takes line and label away together,
// Ctrl+Y brings both back with the label where it was; a saved project opens
// again with the label at its line.

#include "RoadTestSupport.h"

#include "framework/ui/WindowDC.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/resources/QuilmaCommands.h"

#include <QImage>

#include <algorithm>

namespace
{

class AssociationLabelRoad : public RoadTest
{
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        showNames = COMTAssociation::GetShowNames();
    }
    void TearDown() override
    {
        COMTAssociation::SetShowNames(showNames);
        RoadTest::TearDown();
    }

    static bool Holds(CGraficDoc* document, CObiectGrafic* object)
    {
        const std::vector<CObiectGrafic*>& objects = document->GetObjectArray();
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    }
    // What the view shows, painted afresh.
    QImage Picture(CGraficView* view)
    {
        view->Invalidate(FALSE);
        view->UpdateWindow();
        AfxPumpMessages();
        const QImage* image = AfxGetBackingImage(view);
        EXPECT_NE(image, nullptr) << "the view has no picture";
        return image != nullptr ? image->copy() : QImage();
    }
    // The dark pixels (text and lines) the view shows inside a logical rectangle.
    int InkIn(CGraficView* view, CRect logical)
    {
        const QImage image = Picture(view);
        logical.NormalizeRect();
        const CPoint a = ClientOf(view, logical.TopLeft());
        const CPoint b = ClientOf(view, logical.BottomRight());
        const int left = std::max(0, std::min(a.x, b.x));
        const int right = std::min(image.width() - 1, std::max(a.x, b.x));
        const int top = std::max(0, std::min(a.y, b.y));
        const int bottom = std::min(image.height() - 1, std::max(a.y, b.y));
        int ink = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return ink;
    }
    // What the label itself adds to the picture in its rectangle (its line
    // may run through it too).
    int LabelInk(CGraficView* view, CRelText* label)
    {
        const int shown = InkIn(view, label->GetRect());
        label->SetVisible(FALSE);
        const int hidden = InkIn(view, label->GetRect());
        label->SetVisible(TRUE);
        return shown - hidden;
    }

    int showNames = 0;
};

struct AssociationCase
{
    const char* name;
    bool withItself;
};

TEST_F(AssociationLabelRoad, TheLabelGoesAndComesBackWithItsLineThroughUndoRedoAndReopen)
{
    const AssociationCase cases[] = {{"between two classes", false}, {"of a class with itself", true}};
    for (const AssociationCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        CClassDiagDoc* document = nullptr;
        const QLMKERNELID shown = Kernel().AddTopModule(0);
        CClassDiagView* view = OpenClassDiagram(shown, &document);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(document, nullptr);
        const CPoint first(120, 140);
        const CPoint second(420, 260);
        for (CPoint at : {first, second})
        {
            ClickTool(ID_TOOL_CLASS);
            ClickAt(view, at);
        }
        ASSERT_EQ(Symbols<COMTClass>(document).size(), 2u);
        // The names shown (opening a diagram file sets the program's choice
        // as that file stored it), so that a label in the diagram is drawn.
        COMTAssociation::SetShowNames(1);
        ClickTool(ID_TOOL_ASSOCIATION);
        DragBetween(view, first, row.withItself ? first + CPoint(12, 6) : second);
        const std::vector<COMTAssociation*> lines = Symbols<COMTAssociation>(document);
        ASSERT_EQ(lines.size(), 1u) << "the tool drew the association";
        COMTAssociation* line = lines.front();
        CRelText* label = line->GetLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(Holds(document, label)) << "the label is a symbol of the diagram";
        EXPECT_EQ(label->GetLine(), line);
        EXPECT_EQ(label->GetText(), Kernel().GetName(line->GetEntityId()));
        CRect near = line->GetRect();
        near.NormalizeRect();
        near.InflateRect(label->GetRect().Width(), label->GetRect().Height());
        EXPECT_TRUE(near.PtInRect(label->GetCenter())) << "the label is at its line";
        const CPoint placed = label->GetCenter();
        const int ink = LabelInk(view, label);
        const int drawn = InkIn(view, label->GetRect());
        EXPECT_GT(ink, 20) << "the name is drawn";
        const std::size_t symbols = document->GetObjectArray().size();

        Keys(view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(Symbols<COMTAssociation>(document).empty());
        EXPECT_FALSE(Holds(document, label)) << "the label went with its line";
        EXPECT_TRUE(Symbols<CRelText>(document).empty());
        EXPECT_LE(InkIn(view, label->GetRect()), drawn - ink) << "the name is no longer drawn";

        Keys(view, Qt::Key_Y, Qt::ControlModifier);
        ASSERT_EQ(Symbols<COMTAssociation>(document), lines);
        EXPECT_EQ(line->GetLabel(), label);
        EXPECT_TRUE(Holds(document, label)) << "the label came back with its line";
        EXPECT_EQ(document->GetObjectArray().size(), symbols) << "once";
        EXPECT_EQ(label->GetCenter(), placed) << "where it was";
        EXPECT_EQ(LabelInk(view, label), ink) << "drawn again";

        // Undone and redone once more, then saved, closed and opened again.
        Keys(view, Qt::Key_Z, Qt::ControlModifier);
        Keys(view, Qt::Key_Y, Qt::ControlModifier);
        const std::string project = std::string("Labels") + (row.withItself ? "Loop" : "Pair");
        chosenPaths = {(dir / project).string()};
        app->OnSaveProjectAs();
        const fs::path file = dir / project / (project + ".prj");
        ASSERT_TRUE(fs::exists(file));
        ASSERT_TRUE(app->CloseProject());
        ASSERT_TRUE(app->OpenProjectFile(file.string().c_str()));
        AfxPumpMessages();
        EXPECT_EQ(COMTAssociation::GetShowNames(), 1) << "as the diagram stored it";
        view = dynamic_cast<CClassDiagView*>(app->FindDiagramView(shown));
        ASSERT_NE(view, nullptr);
        CGraficDoc* reopened = view->GetGraficDoc();
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->GetObjectArray().size(), symbols);
        const std::vector<COMTAssociation*> read = Symbols<COMTAssociation>(reopened);
        ASSERT_EQ(read.size(), 1u);
        CRelText* readLabel = read.front()->GetLabel();
        ASSERT_NE(readLabel, nullptr);
        EXPECT_TRUE(Holds(reopened, readLabel));
        EXPECT_EQ(readLabel->GetLine(), read.front());
        EXPECT_EQ(readLabel->GetCenter(), placed);
        EXPECT_GT(LabelInk(view, readLabel), 20) << "drawn after reopening";

        answers = {IDNO};
        ASSERT_TRUE(app->CloseProject());
        app->OnNewProject();
        ASSERT_NE(Kernel().GetProject(), nullptr);
    }
}

} // namespace
