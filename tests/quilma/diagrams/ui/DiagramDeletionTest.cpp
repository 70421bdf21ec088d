// Deleting in a class diagram as a user does it: select with the mouse, the
// Delete key or Edit/Delete. The deletion is one undoable step: undo gives
// back the symbols, their drawing order, the selection, the entities under
// their identifiers and the modified flag; redo deletes again; nothing a
// command holds is freed (the sanitizer build checks every step).

#include "quilma/commands/DeleteCommandFactory.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/commands/KernelCommands.h"
#include "quilma/diagrams/CDiagramDocuments.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/ui/CModuleDiagView.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/resources/QuilmaCommands.h"
#include "tests/quilma/diagrams/ui/ViewTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <string>

namespace
{

// The program's shell hands a line's deletion to the manager: recorded
// inside a deletion, detached at once outside one.
class DeletingShell : public ViewShell
{
public:
    // The base sees the call first, so whatever ViewShell does with a line's deletion still
    // happens. Only then does the line go to the manager, and without a manager the base call is
    // all there is.
    void CmdDelRelatieGrafica(CRelatieGrafica* line) override
    {
        ViewShell::CmdDelRelatieGrafica(line);
        if (manager != nullptr)
            DeletionCommands::DeleteRelationLine(*manager, line);
    }
    // Hands out a copy of the list, which is empty unless a test fills it. A test that expects a
    // deletion to reach a second diagram has to list that diagram here first.
    std::vector<IGraficDoc*> GetOpenDocuments() override { return open; }
    std::vector<IGraficDoc*> open;
};

// The shell and the kernel's commands are both wired to the one manager of the fixture, so what
// the view deletes and what the kernel deletes land in the same history, which the tests then step
// through with Undo and Redo.
class DeletionViewTest : public ViewTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the lines below already use the manager and the kernel it
        // sets up.
        ViewTest::SetUp();
        // Set before the shell is installed, so that no line deletion can reach it while its
        // manager is still null.
        deleting.manager = manager.get();
        SetDiagramShell(&deleting);
        // The kernel's command port as the program builds it.
        DeleteCommandFactory factory;
        DeletionCommands::FillFactory(factory, *manager);
        commands = std::make_unique<KernelCommands>(*manager, factory);
        // The kernel gets a bare pointer; the fixture remains the owner and must keep the object
        // alive as long as the kernel may call it.
        kernel->SetCommands(commands.get());
    }
    void TearDown() override
    {
        // The base takes its part down while the command port still exists, since the kernel was
        // given only a bare pointer to it. Releasing the port first would leave that pointer
        // dangling during the teardown.
        ViewTest::TearDown();
        commands.reset();
    }

    // Returned by value, so a list kept from before a deletion stays as it was and can be compared
    // after the undo. The comparison is by pointer and position: the same symbols in the same
    // order.
    std::vector<CObiectGrafic*> Objects() const { return diagram->GetObjectArray(); }
    std::vector<CObiectGrafic*> Selection() const { return diagram->GetSelectionList(); }
    int Classes() const { return shop->GetClasses().GetSize(); }
    // Draws with the mouse and then looks the line up. The loop runs to the end, so with several
    // associations in the diagram the last in drawing order is returned. If the drag made none,
    // the failure is recorded but the test goes on with null, which is why the callers assert the
    // result again.
    COMTAssociation* Associate(COMTClass* from, COMTClass* to)
    {
        Command(ID_TOOL_ASSOCIATION);
        Drag(from->GetCenter(), to->GetCenter());
        COMTAssociation* found = nullptr;
        for (CObiectGrafic* object : Objects())
            if (auto* line = dynamic_cast<COMTAssociation*>(object))
                found = line;
        EXPECT_NE(found, nullptr);
        return found;
    }
    // A point on the straight line between two boxes, clear of both and of
    // the line's middle.
    static CPoint Between(CNod* from, CNod* to)
    {
        const CPoint p = from->GetCenter(), q = to->GetCenter();
        // The difference is multiplied before it is divided, as 2 / 5 alone would be 0 in
        // integers. Centres at x 150 and 450 give 150 + 300 * 2 / 5 = 270, short of the middle at
        // 300.
        return CPoint(p.x + (q.x - p.x) * 2 / 5, p.y + (q.y - p.y) * 2 / 5);
    }
    // Compares pointers only and never looks into the line, so it can also be asked about a line
    // that has been taken out of the diagram.
    bool Attached(CNod* node, CRelatieGrafica* line) const
    {
        const std::vector<CRelatieGrafica*>& lines = node->GetLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Stores the diagram as saving would, but into memory. Comparing two such results covers
    // everything the document writes, without a check for each attribute of each symbol.
    std::vector<BYTE> DiagramBytes()
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            // MFC sets this member itself when it saves a document; with an archive made by hand
            // it has to be done here, before Serialize.
            ar.m_pDocument = diagram;
            diagram->Serialize(ar);
            // The archive buffers what is written, so it must be closed before the file's memory
            // is read below, or the last part could be missing.
            ar.Close();
        }
        const BYTE* p = file.GetBufferPtr();
        // The bytes are copied out because the file and its memory end with this function.
        return std::vector<BYTE>(p, p + file.GetLength());
    }
    // The counterpart of DiagramBytes for the model: it catches entities that come back changed or
    // in another order although the drawing looks the same.
    std::vector<BYTE> ProjectBytes()
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            kernel->StoreProject(ar);
            ar.Close();
        }
        const BYTE* p = file.GetBufferPtr();
        return std::vector<BYTE>(p, p + file.GetLength());
    }
    // Paints the whole view now, every symbol drawing itself.
    void Repaint()
    {
        view->Invalidate(FALSE);
        // UpdateWindow paints at once and does not wait for the message queue, so a symbol wrongly
        // left in the drawing is touched at this very step of the test and not at some later one.
        view->UpdateWindow();
    }

    DeletingShell deleting;
    std::unique_ptr<KernelCommands> commands;
};

TEST_F(DeletionViewTest, ANewClassDeletedByKeyComesBackOnUndoAndGoesAgainOnRedo)
{
    Open(diagram);
    Command(ID_TOOL_CLASS);
    Click(CPoint(200, -150));
    // The shop starts with one class, so the one made by the click is the second. That is where
    // the 1 after the deletion and the 2 after the undo come from.
    ASSERT_EQ(Classes(), 2);
    auto* box = dynamic_cast<COMTClass*>(Objects().back());
    ASSERT_NE(box, nullptr);
    const QLMKERNELID id = box->GetEntityId();
    // Creating the class came before this, so the flag is cleared here. Otherwise undo could not
    // be seen to restore it: the deletion must set it, and the undo must bring back this FALSE.
    diagram->SetModifiedFlag(FALSE);
    const std::vector<BYTE> diagramBefore = DiagramBytes();
    const std::vector<BYTE> projectBefore = ProjectBytes();

    Click(box->GetCenter());
    ASSERT_EQ(Selection(), std::vector<CObiectGrafic*>{box});
    Key(Qt::Key_Delete);
    EXPECT_EQ(diagram->IndexOf(box), -1);
    EXPECT_EQ(Classes(), 1) << "the class leaves the model with its own box";
    EXPECT_EQ(kernel->GetEntity(id), nullptr);
    EXPECT_TRUE(diagram->IsModified());
    EXPECT_EQ(manager->GetUndoText(), CString("Undo  delete"));
    Repaint();

    // Undoes the deletion alone. The creation lies one step deeper in the history and stays done,
    // so the class count returns to 2 and not to 1.
    ASSERT_TRUE(manager->Undo());
    // The very same object is expected, not an equal copy, and at the back, where it stood before.
    EXPECT_EQ(Objects().back(), box);
    EXPECT_EQ(Selection(), std::vector<CObiectGrafic*>{box});
    EXPECT_EQ(Classes(), 2);
    ASSERT_NE(kernel->GetEntity(id), nullptr);
    EXPECT_FALSE(diagram->IsModified());
    EXPECT_EQ(DiagramBytes(), diagramBefore);
    EXPECT_EQ(ProjectBytes(), projectBefore);
    Repaint();

    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(diagram->IndexOf(box), -1);
    EXPECT_EQ(Classes(), 1);
    Repaint();
    // A second undo after the redo shows that the command can be run back and forth more than
    // once, again down to the same bytes.
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Classes(), 2);
    EXPECT_EQ(DiagramBytes(), diagramBefore);
}

TEST_F(DeletionViewTest, ALineAndEitherOfItsClassesGoWithTheirLinesAndComeBackAttached)
{
    struct Case
    {
        const char* name;
        int deleted; // 0 the first class, 1 the second, 2 the line
    };
    for (const Case c : {Case{"first class", 0}, Case{"second class", 1}, Case{"the line", 2}})
    {
        SCOPED_TRACE(c.name);
        Open(diagram);
        COMTClass* a = AddClass(150, -150);
        COMTClass* b = AddClass(450, -150);
        COMTAssociation* line = Associate(a, b);
        ASSERT_NE(line, nullptr);
        const QLMKERNELID association = line->GetEntityId();
        ASSERT_NE(kernel->GetEntity(association), nullptr);
        // Drawing may leave something selected. Clearing that makes the click below select exactly
        // one symbol, as the assertion after it demands.
        diagram->DeselectAll(nullptr, nullptr);
        Repaint();
        const std::vector<CObiectGrafic*> before = Objects();
        const std::vector<BYTE> diagramBefore = DiagramBytes();

        // The click decides the case: a box's centre for the classes, and for the line a point on
        // it that lies outside both boxes.
        Click(c.deleted == 0 ? a->GetCenter() : c.deleted == 1 ? b->GetCenter() : Between(a, b));
        ASSERT_EQ(Selection().size(), 1u);
        Command(ID_EDIT_DELETE);
        EXPECT_EQ(diagram->IndexOf(line), -1);
        EXPECT_EQ(kernel->GetEntity(association), nullptr);
        // The box that stays no longer holds the line.
        if (c.deleted != 0)
        {
            // Reached when the second class or the line was deleted. If the first class went, it
            // is no longer in the diagram and only the other box is asked, so deleting the line
            // checks both.
            EXPECT_FALSE(Attached(a, line));
        }
        if (c.deleted != 1)
        {
            EXPECT_FALSE(Attached(b, line));
        }
        // IndexOf gives -1 for an absent symbol, so each box must be present exactly when it was
        // not the one deleted. In the line's case both comparisons expect presence.
        EXPECT_EQ(diagram->IndexOf(a) >= 0, c.deleted != 0);
        EXPECT_EQ(diagram->IndexOf(b) >= 0, c.deleted != 1);
        Repaint();

        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(Objects(), before);
        EXPECT_TRUE(Attached(a, line));
        EXPECT_TRUE(Attached(b, line));
        EXPECT_NE(kernel->GetEntity(association), nullptr);
        EXPECT_EQ(DiagramBytes(), diagramBefore);
        Repaint();
        ASSERT_TRUE(manager->Redo());
        EXPECT_EQ(diagram->IndexOf(line), -1);
        Repaint();
        // Leaves boxes and line in the diagram again, so that the clean-up below finds all of them
        // there and not in a command.
        ASSERT_TRUE(manager->Undo());
        Repaint();

        // Start the next case on an empty diagram, its history dropped.
        manager->Clear();
        diagram->SelectAll(nullptr, nullptr);
        diagram->DeleteSelectedSymbols();
        for (CFrameWnd* frame : frames)
            frame->DestroyWindow();
        frames.clear();
        // The view is destroyed along with its frame, so the pointers kept by the fixture are
        // cleared before the next case calls Open.
        view = nullptr;
        active = nullptr;
    }
}

TEST_F(DeletionViewTest, ALabelledLineTakesItsLabelAlongAndALabelAloneIsRefused)
{
    const QLMKERNELID other = kernel->AddClass(shopId, 0, "Customer");
    // The first part of the result is the association's identifier; 0 would mean that none was
    // made, which the next line rules out.
    const QLMKERNELID association = kernel->AddAssociation(orderId, other).first;
    ASSERT_NE(association, 0u);
    // The class and the association were added straight to the kernel and not drawn with a tool,
    // so the diagram has to be brought in line with the model before their symbols can be looked
    // up.
    diagram->UpdateFromModel();
    auto* line = dynamic_cast<COMTAssociation*>(diagram->FindSymbolOf(association));
    ASSERT_NE(line, nullptr);
    CRelText* label = line->GetLabel();
    ASSERT_NE(label, nullptr);
    ASSERT_GE(diagram->IndexOf(label), 0);
    Open(diagram);
    diagram->DeselectAll(nullptr, nullptr);

    // The label alone: it refuses, stays and is deselected.
    diagram->SetSelection({label});
    Command(ID_EDIT_DELETE);
    EXPECT_GE(diagram->IndexOf(label), 0);
    EXPECT_FALSE(label->IsSelected());
    EXPECT_NE(kernel->GetEntity(association), nullptr);

    diagram->SetSelection({line});
    // Only the line is selected this time. The label, which has just refused to go alone, must now
    // leave because of its line.
    Command(ID_EDIT_DELETE);
    EXPECT_EQ(diagram->IndexOf(line), -1);
    EXPECT_EQ(diagram->IndexOf(label), -1) << "the label goes with its line";
    Repaint();
    ASSERT_TRUE(manager->Undo());
    EXPECT_GE(diagram->IndexOf(label), 0);
    // The label was not selected when the deletion ran, so undo must not select it, even though it
    // returns together with a line that was.
    EXPECT_EQ(label->IsSelected(), FALSE);
    Repaint();
}

TEST_F(DeletionViewTest, TheClientsDialogDecidesForEachSelectedObject)
{
    Open(diagram);
    COMTClass* a = AddClass(150, -150);
    COMTClass* b = AddClass(450, -150);
    const QLMKERNELID first = a->GetEntityId();
    const QLMKERNELID second = b->GetEntityId();
    diagram->DeselectAll(nullptr, nullptr);
    Click(a->GetCenter());
    // Shift adds the second box to the selection and does not replace the first. The order of the
    // clicks is the order in which the questions are expected below.
    Click(b->GetCenter(), Qt::ShiftModifier);
    ASSERT_EQ(Selection().size(), 2u);
    // One answer is used for each object asked about, in order: FALSE goes to the first class and
    // TRUE to the second. A refusal must not end the deletion, only spare its own object and
    // deselect it.
    deleting.clientsAnswers = {FALSE, TRUE}; // Cancel for the first
    Key(Qt::Key_Delete);
    EXPECT_EQ(deleting.clientsAsked, (std::vector<QLMKERNELID>{first, second}));
    EXPECT_GE(diagram->IndexOf(a), 0);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_NE(kernel->GetEntity(first), nullptr);
    EXPECT_EQ(diagram->IndexOf(b), -1);
    EXPECT_EQ(kernel->GetEntity(second), nullptr);
}

TEST_F(DeletionViewTest, AReferenceBoxGoesAloneAndAnEmptySelectionIsReported)
{
    Open(diagram);
    COMTClass* own = AddClass(150, -150);
    const QLMKERNELID id = own->GetEntityId();
    auto* reference = new COMTClass;
    // Not the owner of its class: both boxes show the same entity, and this flag alone makes the
    // difference between removing a drawing and removing the class.
    reference->SetOwn(FALSE);
    diagram->AddObject(reference);
    reference->SetEntityId(id);
    reference->Place(450, -150);
    diagram->DeselectAll(nullptr, nullptr);

    // The view offers Delete only with a selection; the document reports an empty one.
    EXPECT_FALSE(Enabled(ID_EDIT_DELETE));
    // Called on the document directly because the command is disabled without a selection. The
    // call still returns TRUE, so an empty selection counts as handled and shows only in the error
    // line.
    EXPECT_TRUE(diagram->DeleteSelection(view, nullptr));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"There are no objects selected."});

    Click(reference->GetCenter());
    Key(Qt::Key_Delete);
    EXPECT_EQ(diagram->IndexOf(reference), -1);
    EXPECT_GE(diagram->IndexOf(own), 0);
    EXPECT_NE(kernel->GetEntity(id), nullptr) << "a reference box keeps its class";
}

TEST_F(DeletionViewTest, DeletingAClassTakesItsReferenceBoxesInOtherDiagramsAlongInOneUndoableStep)
{
    CClassDiagDoc* other = NewClassDiagram(shopId);
    // The shell reports both diagrams as open. Only the first has a view here, so the second must
    // change without being on screen.
    deleting.open = {diagram, other};
    Open(diagram);
    COMTClass* own = AddClass(150, -150);
    const QLMKERNELID id = own->GetEntityId();
    // The control: a reference box too, but of a class that is not deleted. It must stay, which
    // shows that boxes are chosen by their class and not by being references.
    auto* keep = new COMTClass;
    other->AddObject(keep);
    keep->SetEntityId(orderId);
    keep->SetOwn(FALSE);
    keep->Place(100, -100);
    auto* reference = new COMTClass;
    other->AddObject(reference);
    reference->SetEntityId(id);
    reference->SetOwn(FALSE);
    reference->Place(300, -100);
    // Cleared so that the modified flag found after the deletion can only come from the deletion.
    other->SetModifiedFlag(FALSE);
    const std::vector<CObiectGrafic*> otherBefore = other->GetObjectArray();
    diagram->DeselectAll(nullptr, nullptr);

    Click(own->GetCenter());
    Key(Qt::Key_Delete);
    EXPECT_EQ(kernel->GetEntity(id), nullptr);
    EXPECT_EQ(other->IndexOf(reference), -1) << "no box of a deleted class stays";
    EXPECT_GE(other->IndexOf(keep), 0);
    EXPECT_TRUE(other->IsModified());
    // The boxes put into the other diagram with AddObject left no step in the history. A third
    // step here would mean that the reference box had been removed on its own, and one undo would
    // no longer restore both diagrams.
    EXPECT_EQ(manager->GetUndoCount(), 2) << "the class, then its deletion";

    ASSERT_TRUE(manager->Undo());
    EXPECT_NE(kernel->GetEntity(id), nullptr);
    EXPECT_EQ(other->GetObjectArray(), otherBefore);
    EXPECT_GE(diagram->IndexOf(own), 0);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(other->IndexOf(reference), -1);
    EXPECT_EQ(diagram->IndexOf(own), -1);
}

TEST_F(DeletionViewTest, TheClientsPopupItemAsksAboutTheSymbolUnderTheRightClick)
{
    Open(diagram);
    COMTClass* a = AddClass(150, -150);
    COMTClass* b = AddClass(450, -150);
    // Stands in for the user: whatever menu is opened, the answer is the item for the class's
    // clients.
    modal.onMenu = [](const CMenuTrackRequest&) -> UINT { return ID_CLASS_CLIENTS; };
    RightClick(b->GetCenter());
    // The chosen command arrives through the message queue, so the messages are pumped before
    // anything is checked.
    AfxPumpMessages();
    modal.onMenu = nullptr;
    EXPECT_EQ(deleting.clientsAsked, std::vector<QLMKERNELID>{b->GetEntityId()});
    EXPECT_EQ(deleting.clientsSymbols, std::vector<CObiectGrafic*>{b}) << "the box it was asked from";
    // Were the two identifiers equal, the check above could not tell the box under the mouse from
    // the other one.
    EXPECT_NE(a->GetEntityId(), b->GetEntityId());
    // The first box has index 0 and the second index 1, so an unchanged 1 shows that neither was
    // removed.
    EXPECT_EQ(diagram->IndexOf(b), 1) << "asking deletes nothing";
}

TEST_F(DeletionViewTest, ArrangeDiagramPushesOverlappingBoxesApart)
{
    Open(diagram);
    COMTClass* a = AddClass(200, -200);
    COMTClass* b = AddClass(210, -205);
    // Reads both rectangles anew on each call, so the same test serves before and after the
    // arranging.
    auto overlap = [&]
    {
        CRect first = a->GetRect(), second = b->GetRect(), common;
        // Logical y runs downwards into negative values here, which can leave a rectangle's top
        // and bottom the other way round from what IntersectRect needs. Without normalising, boxes
        // that do overlap could be reported as apart.
        first.NormalizeRect();
        second.NormalizeRect();
        return common.IntersectRect(&first, &second) != FALSE;
    };
    ASSERT_TRUE(overlap());
    Command(ID_TOOLS_ARRANGE_DIAGRAM);
    EXPECT_FALSE(overlap());
    EXPECT_EQ(diagram->GetObjectArray().size(), 2u);
}

// Every line's nodes, every node's lines and every label's line live in the
// document: nothing drawn refers to a symbol the deletion took away.
std::string CheckDocument(CGraficDoc& document)
{
    // Returns the first fault found as text, or an empty text when the document is whole, so that
    // a test comparing the result with "" prints the reason when it fails.
    const std::vector<CObiectGrafic*>& objects = document.GetObjectArray();
    std::set<CObiectGrafic*> present(objects.begin(), objects.end());
    for (CObiectGrafic* object : objects)
    {
        if (auto* line = dynamic_cast<CRelatieGrafica*>(object))
        {
            // A line with a null end fails here as well, since null is not among the document's
            // symbols.
            if (present.count(line->GetSource()) == 0 || present.count(line->GetTarget()) == 0)
                return "a line with an end outside the diagram";
        }
        else if (auto* label = dynamic_cast<CRelText*>(object))
        {
            if (present.count(label->GetLine()) == 0)
                return "a label whose line is gone";
        }
        else if (auto* node = dynamic_cast<CNod*>(object))
        {
            for (CRelatieGrafica* line : node->GetLines())
                if (present.count(line) == 0)
                    return "a node holding a line that is gone";
        }
    }
    return "";
}

// The documents port as the program answers it over the documents given,
// one of them the module diagram of the composed module `key`.
class OpenDocuments : public CDiagramDocuments
{
public:
    // Appends to the caller's array and leaves what is already in it.
    void GetOpenDocuments(CArray<CGraficDoc*, CGraficDoc*>& documents) override
    {
        for (CGraficDoc* document : open)
            documents.Add(document);
    }
    CGraficDoc* OpenDocumentFile(const CString&) override { return nullptr; }
    void CloseDocument(CGraficDoc*) override {}
    CGraficDoc* NewModuleDiagram() override { return nullptr; }
    CGraficDoc* NewClassDiagram() override { return nullptr; }
    void DeleteFile(const CString&) override {}
    // Knows one module only; for others it answers null, as if their diagram were not open. With
    // key and modules left at their defaults the answer is null throughout.
    CGraficDoc* FindModuleDiagram(QLMKERNELID module) override { return module == key ? modules : nullptr; }
    QLMKERNELID key = 0;
    // Not owned: the test keeps the document and must keep it alive while the kernel uses this
    // port.
    CGraficDoc* modules = nullptr;
    std::vector<CGraficDoc*> open;
};

TEST_F(DeletionViewTest, AGeneralisationAcrossModulesTakesItsUseLineFromTheOpenModuleDiagramAlong)
{
    QLMModule* root = shop->GetOwner() != nullptr ? dynamic_cast<QLMModule*>(shop->GetOwner()) : nullptr;
    ASSERT_NE(root, nullptr);
    // A second module beside the shop. A generalisation from a class of one to a class of the
    // other needs a use between the two modules, and that use is what this test follows.
    const QLMKERNELID bankId = kernel->AddTopModule(0);
    const QLMKERNELID accountId = kernel->AddClass(bankId, 0, "Account");
    CModuleDiagDoc modules;
    modules.CreateGraphicalInfo();
    modules.SetElementId(root->GetId());
    // By default an MFC document deletes itself when its last view closes. This one is a local
    // variable, so that has to be switched off.
    modules.m_bAutoDelete = FALSE;
    OpenDocuments documents;
    documents.key = root->GetId();
    documents.modules = &modules;
    // Kept to be put back at the end, because the port set next is a local variable and must not
    // stay with the kernel after the test.
    IKernelDocuments* previous = kernel->GetDocuments();
    kernel->SetDocuments(&documents);
    deleting.open = {diagram, &modules};
    for (QLMKERNELID id : {shopId, bankId})
    {
        // One box for each module, side by side, so that the use's line has both its ends in this
        // diagram.
        auto* box = new COMTModule(FALSE);
        box->SetEntityId(id);
        modules.AddObject(box);
        box->Place(id == shopId ? 100 : 400, -300);
    }

    Open(diagram);
    deleting.views[root->GetId()] = OpenAs(RUNTIME_CLASS(CModuleDiagView), &modules);
    // A reference box for the class of the other module. The generalisation is drawn in the shop's
    // diagram and needs a symbol there for its base.
    auto* base = new COMTClass;
    base->SetOwn(FALSE);
    diagram->AddObject(base);
    base->SetEntityId(accountId);
    base->Place(450, -150);
    // Two identifiers come back: first the generalisation, second the use it brought about. Both
    // must be non-zero, or there would be no use whose removal could be checked.
    const QLMIdTuple made = kernel->AddInheritance(orderId, accountId);
    ASSERT_NE(made.first, 0u);
    ASSERT_NE(made.second, 0u);
    CClassDiagView::ShowModuleUseOnDiagram(made.second);
    diagram->UpdateFromModel();
    auto* generalisation = dynamic_cast<COMTGeneralization*>(diagram->FindSymbolOf(made.first));
    ASSERT_NE(generalisation, nullptr);
    CObiectGrafic* useLine = modules.FindSymbolOf(made.second);
    ASSERT_NE(dynamic_cast<COMTUse*>(useLine), nullptr);
    const std::vector<CObiectGrafic*> modulesBefore = modules.GetObjectArray();
    diagram->DeselectAll(nullptr, nullptr);
    Repaint();
    // Taken only once the generalisation and its use exist, so that each undo is measured against
    // the complete model.
    const std::vector<BYTE> projectBefore = ProjectBytes();
    auto* composed = dynamic_cast<QLMComposedModule*>(root);
    ASSERT_NE(composed, nullptr);
    // Reads the identifiers afresh from the composed module, in its own order, so a use that came
    // back at another place in the list would show.
    auto uses = [&]
    {
        std::vector<QLMKERNELID> ids;
        for (int i = 0; i < int(composed->GetModuleUses().GetSize()); ++i)
            ids.push_back(composed->GetModuleUses()[i]->GetId());
        return ids;
    };
    const std::vector<QLMKERNELID> usesBefore = uses();

    // Delete, undo, redo, undo: each deletion takes the generalisation, its
    // use and the use's line; each undo gives back all three as they were.
    diagram->SetSelection({generalisation});
    Key(Qt::Key_Delete);
    // Round 0 checks the first deletion, undoes it and redoes it; round 1 checks the redone
    // deletion and undoes that. The loop therefore ends with everything present.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "deleted" : "redone");
        EXPECT_EQ(kernel->GetEntity(made.first), nullptr);
        EXPECT_EQ(kernel->GetEntity(made.second), nullptr) << "the use leaves with its last user";
        EXPECT_EQ(modules.IndexOf(useLine), -1) << "and its line with it";
        EXPECT_EQ(CheckDocument(modules), "");
        EXPECT_TRUE(uses().empty());
        Repaint();

        ASSERT_TRUE(manager->Undo());
        EXPECT_NE(kernel->GetEntity(made.first), nullptr);
        EXPECT_NE(kernel->GetEntity(made.second), nullptr) << "the use is known again";
        // The deleted line has been used as a bare pointer until now. Here it is read again, and
        // it must carry its old identifier and not one newly given.
        EXPECT_EQ(useLine->GetEntityId(), made.second);
        EXPECT_EQ(uses(), usesBefore);
        EXPECT_EQ(modules.GetObjectArray(), modulesBefore);
        EXPECT_EQ(diagram->FindSymbolOf(made.first), generalisation);
        EXPECT_EQ(CheckDocument(modules), "");
        EXPECT_EQ(ProjectBytes(), projectBefore);
        Repaint();
        if (round == 0)
        {
            ASSERT_TRUE(manager->Redo());
        }
    }

    // The history goes first, since its commands deal with symbols of the module diagram, which is
    // a local variable and ends with this test. The windows follow while both documents still
    // exist.
    manager->Clear();
    for (CFrameWnd* frame : frames)
        frame->DestroyWindow();
    frames.clear();
    deleting.views.clear();
    kernel->SetDocuments(previous);
}

TEST_F(DeletionViewTest, TheDocumentsTakeARelationsLineOutOfTheDiagramThatDrawsIt)
{
    OpenDocuments documents;
    // Here the diagram is found through the port's list of open documents, not through a selection
    // in the view.
    documents.open = {diagram};
    IKernelDocuments* previous = kernel->GetDocuments();
    kernel->SetDocuments(&documents);
    Open(diagram);
    COMTClass* a = AddClass(150, -150);
    COMTClass* b = AddClass(450, -150);
    COMTAssociation* line = Associate(a, b);
    ASSERT_NE(line, nullptr);
    const QLMKERNELID association = line->GetEntityId();
    const std::vector<CObiectGrafic*> before = Objects();

    // The open class diagram of Shop lists its symbols' entities in order.
    CArray<QLMKERNELID, QLMKERNELID> shown;
    // Asked by module and not by document: the port must find the class diagram of the shop among
    // the open ones and fill the array in drawing order.
    ASSERT_TRUE(kernel->GetDocuments()->GetOpenClassDiagramEntities(shopId, shown));
    std::vector<QLMKERNELID> ids(shown.begin(), shown.end());
    std::vector<QLMKERNELID> expected;
    for (CObiectGrafic* object : before)
        expected.push_back(object->GetEntityId());
    EXPECT_EQ(ids, expected);
    CArray<QLMKERNELID, QLMKERNELID> none;
    // A module just made has no diagram open, so the answer is FALSE and not an empty list
    // reported as success.
    EXPECT_FALSE(kernel->GetDocuments()->GetOpenClassDiagramEntities(kernel->AddTopModule(0), none));

    EXPECT_FALSE(kernel->GetDocuments()->DeleteRelationLine(0x00FFFFF0u, a->GetEntityId())) << "drawn nowhere";
    // The deletion starts from the kernel's side, with no click and no selection, yet it must be
    // recorded like one from the view: the single undo below brings back the line and its
    // association.
    ASSERT_TRUE(kernel->GetDocuments()->DeleteRelationLine(association, a->GetEntityId()));
    EXPECT_EQ(diagram->IndexOf(line), -1);
    EXPECT_EQ(kernel->GetEntity(association), nullptr);
    EXPECT_GE(diagram->IndexOf(a), 0) << "the kept end stays";
    EXPECT_GE(diagram->IndexOf(b), 0);
    EXPECT_TRUE(deleting.clientsAsked.empty()) << "no question";
    Repaint();
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Objects(), before);
    EXPECT_NE(kernel->GetEntity(association), nullptr);
    kernel->SetDocuments(previous);
}

// A seeded walk through the view: the class and association tools, clicks,
// Select All, Delete, undo and redo, each step checked. QLM_DELETION_WALK_STEPS
// sets a longer walk, QLM_DELETION_WALK_SEED a given seed.
TEST_F(DeletionViewTest, ASeededWalkOfDrawingDeletingUndoingAndRedoingKeepsTheDiagramWhole)
{
    const char* stepsText = std::getenv("QLM_DELETION_WALK_STEPS");
    const char* seedText = std::getenv("QLM_DELETION_WALK_SEED");
    // Text that is not a number gives 0 steps, so the walk then ends at once without a failure.
    const int steps = stepsText != nullptr ? std::atoi(stepsText) : 40;
    const unsigned seed = seedText != nullptr ? unsigned(std::strtoul(seedText, nullptr, 10)) : 20261214u;
    // Any failure prints the seed, which is all that is needed to run the same walk again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The standard fixes the numbers this generator yields for a seed. The steps take them with a
    // plain remainder and no library distribution, whose results may differ between
    // implementations, so a seed means the same walk everywhere.
    std::mt19937 random(seed);
    Open(diagram);
    auto boxes = [&]
    {
        std::vector<COMTClass*> found;
        for (CObiectGrafic* object : Objects())
            if (auto* box = dynamic_cast<COMTClass*>(object))
                found.push_back(box);
        return found;
    };
    for (int step = 0; step < steps; ++step)
    {
        // Seven kinds, of which 4 and 5 both undo and 6 redoes. Undo is thus twice as likely as
        // any other step, which leaves more for redo to do.
        const int kind = int(random() % 7);
        SCOPED_TRACE("step " + std::to_string(step) + " kind " + std::to_string(kind));
        const std::vector<COMTClass*> shown = boxes();
        switch (kind)
        {
        case 0: // a class where there is room
            if (shown.size() < 8)
            {
                Command(ID_TOOL_CLASS);
                const int slot = int(shown.size());
                // Four boxes to a row, 160 apart, and a second row 200 lower. Slot 5 gives x = 100
                // + 1 * 160 = 260 and y = -100 - 1 * 200 = -300.
                Click(CPoint(100 + (slot % 4) * 160, -100 - (slot / 4) * 200));
            }
            break;
        case 1: // an association between two boxes
            if (shown.size() >= 2)
            {
                COMTClass* from = shown[random() % shown.size()];
                COMTClass* to = shown[random() % shown.size()];
                // Both ends are drawn independently and may be the same box; such a step does
                // nothing.
                if (from != to)
                {
                    Command(ID_TOOL_ASSOCIATION);
                    Drag(from->GetCenter(), to->GetCenter());
                }
            }
            break;
        case 2: // a box clicked and deleted
            if (!shown.empty())
            {
                diagram->DeselectAll(nullptr, nullptr);
                Click(shown[random() % shown.size()]->GetCenter());
                if (!Selection().empty())
                    Key(Qt::Key_Delete);
            }
            break;
        case 3: // everything deleted
            if (!Objects().empty())
            {
                // Takes in lines and labels as well as boxes, so symbols are selected that would
                // also go as a consequence of another one's deletion.
                Command(ID_QLM_EDIT_SELECT_ALL);
                Command(ID_EDIT_DELETE);
            }
            break;
        case 4:
        case 5:
            // With nothing to undo the step is passed over, so a refused Undo below is a real
            // failure. The redo step is guarded in the same way.
            if (manager->GetUndoCount() > 0)
            {
                ASSERT_TRUE(manager->Undo());
            }
            break;
        default:
            if (manager->GetRedoCount() > 0)
            {
                ASSERT_TRUE(manager->Redo());
            }
            break;
        }
        Repaint();
        // Checked after every step and not just at the end, so the walk stops at the first step
        // that does damage, and the trace names it.
        ASSERT_EQ(CheckDocument(*diagram), "");
        for (CObiectGrafic* object : Objects())
            if (object->GetEntityId() != 0)
            {
                // CheckDocument compares symbols only with each other; this ties them to the
                // model. An identifier of 0 marks a symbol without an entity and is passed over.
                ASSERT_NE(kernel->GetEntity(object->GetEntityId()), nullptr) << "a symbol of a deleted entity";
            }
    }
}

} // namespace
