// The deletion of a diagram's selection on a real class diagram: the symbols
// leave the document, their entities the model, as one undoable step;
// undo gives back the drawing order, the selection, the identifiers and the
// modified flag; the clients dialog, reference boxes, labels and an empty
// selection decide what goes.

#include "DeletionTestSupport.h"

#include "quilma/commands/CmdDelGraficDoc.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMLibraryCollector.h"

// The diagram holds five symbols in the drawing order a, b, c, line, label. The line joins A and
// B, so C is the class whose box can go without taking anything else along.
class SelectionDeletionTest : public DeletionTest
{
protected:
    void SetUp() override
    {
        DeletionTest::SetUp();
        aId = kernel->AddClass(shopId, 0, "A");
        bId = kernel->AddClass(shopId, 0, "B");
        cId = kernel->AddClass(shopId, 0, "C");
        // The kernel returns a pair here, and its first member is the identifier of the
        // association that the line will stand for.
        associationId = kernel->AddAssociation(aId, bId).first;
        a = Box(aId, 100, -100);
        b = Box(bId, 300, -100);
        c = Box(cId, 500, -100);
        // The line is wired by hand in both directions: it knows its two boxes, and both boxes
        // list it. Deleting a box finds the line through that list, and undo has to fill the list
        // again.
        line = new COMTAssociation;
        line->SetEntityId(associationId);
        line->SetSource(a);
        line->SetTarget(b);
        // The ends lie 30 units inside the positions of the boxes: 100 + 30 = 130 on the left and
        // 300 - 30 = 270 on the right.
        line->AddPoint(130, -100);
        line->AddPoint(270, -100);
        a->AddLine(line);
        b->AddLine(line);
        doc.AddObject(line);
        // The label is tied to the line both ways, yet it is also a symbol of the document in its
        // own right. That is why it can be selected alone and has its own place in the drawing
        // order.
        label = new CRelText(line, "owns", 200, -90);
        line->SetLabel(label);
        doc.AddObject(label);
        // Building the diagram may have marked the document as changed. Starting from FALSE lets a
        // test see the deletion set the flag and the undo put it back.
        doc.SetModifiedFlag(FALSE);
    }

    COMTClass* Box(QLMKERNELID id, int x, int y)
    {
        auto* box = new COMTClass;
        box->SetEntityId(id);
        doc.AddObject(box);
        box->Place(x, y);
        return box;
    }
    // The order of the arguments becomes the order of the selection list, which undo has to give
    // back along with the drawing order.
    void Select(std::initializer_list<CObiectGrafic*> objects)
    {
        for (CObiectGrafic* object : objects)
            doc.SelectObject(nullptr, nullptr, object, FALSE);
    }
    // Builds the deletion of the selection and hands it to the manager.
    int DeleteSelection(int noClients = 0)
    {
        // With noClients at 0 the shell is asked about the selected classes. With 1 no dialog
        // comes up and the deletion goes ahead.
        return Run(DeletionCommands::MakeDeleteSelection(&doc, &view, noClients, *manager));
    }
    // The list is returned by value, so one kept before a deletion still holds the old order
    // afterwards.
    std::vector<CObiectGrafic*> Objects() { return doc.GetObjectArray(); }

    CClassDiagDoc doc;
    RecordingView view;
    QLMKERNELID aId = 0;
    QLMKERNELID bId = 0;
    QLMKERNELID cId = 0;
    QLMKERNELID associationId = 0;
    COMTClass* a = nullptr;
    COMTClass* b = nullptr;
    COMTClass* c = nullptr;
    COMTAssociation* line = nullptr;
    CRelText* label = nullptr;
};

TEST_F(SelectionDeletionTest, TwoClassesAndTheirAssociationGoAndComeBackAsOneStep)
{
    // The drawing order is not the order of creation: c below a.
    doc.RemoveObject(c);
    // The drawing order is now c, a, b, line, label. An undo that simply appended the symbols in
    // the order of their creation would be caught.
    doc.InsertObjectAt(c, 0);
    // The selection runs b, line, a, unlike the drawing order, so the two lists cannot be mistaken
    // for each other. The label is left out on purpose.
    Select({b, line, a});
    const std::vector<CObiectGrafic*> order = Objects();
    const std::vector<CObiectGrafic*> selection = doc.GetSelectionList();
    const std::vector<BYTE> before = Store();

    ASSERT_TRUE(DeleteSelection());
    ASSERT_EQ(manager->GetUndoCount(), 1);
    EXPECT_EQ(manager->GetUndoList().GetTail()->GetDescription(), " delete");
    // The label goes too although it was not selected, because its line does.
    EXPECT_EQ(Objects(), (std::vector<CObiectGrafic*>{c}));
    for (QLMKERNELID id : {aId, bId, associationId})
        EXPECT_FALSE(IsRegistered(id)) << id;
    EXPECT_TRUE(IsRegistered(cId));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.GetSelectionList().empty());
    EXPECT_EQ(a->GetLines().size(), 0u);
    const std::vector<BYTE> after = Store();

    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(Objects(), order) << round;
        EXPECT_EQ(doc.GetSelectionList(), selection) << round;
        // The selection is kept twice, as the document's list and as a flag in the symbol. Both
        // have to agree after an undo.
        for (CObiectGrafic* object : Objects())
            EXPECT_EQ(object->IsSelected() != FALSE,
                      std::find(selection.begin(), selection.end(), object) != selection.end())
                << round;
        for (QLMKERNELID id : {aId, bId, associationId})
            EXPECT_TRUE(IsRegistered(id)) << id;
        EXPECT_EQ(Get<QLMClass>(aId)->GetRelations().GetSize(), 1);
        EXPECT_EQ(a->GetLines(), (std::vector<CRelatieGrafica*>{line}));
        // The deletion marks the line as pending. If the mark outlived the undo, the line would be
        // back on the diagram but still count as being deleted.
        EXPECT_FALSE(line->IsDeletePending());
        // The flag was FALSE before the deletion, so undo must restore that value and not mark the
        // document as changed by the undo itself.
        EXPECT_FALSE(doc.IsModified()) << round;
        const std::vector<BYTE> undone = Store();
        EXPECT_TRUE(undone == before) << Difference(undone, before);

        ASSERT_TRUE(manager->Redo());
        EXPECT_EQ(Objects(), (std::vector<CObiectGrafic*>{c}));
        EXPECT_TRUE(doc.IsModified());
        const std::vector<BYTE> redone = Store();
        EXPECT_TRUE(redone == after) << Difference(redone, after);
    }
}

TEST_F(SelectionDeletionTest, AReferenceBoxGoesAndItsClassStays)
{
    // A box that does not own its class is a mere reference to it, so its deletion must not reach
    // the class in the model.
    a->SetOwn(FALSE);
    Select({a});
    ASSERT_TRUE(DeleteSelection(1));
    // The box and its line go (the line takes its association along); the class stays.
    EXPECT_EQ(doc.IndexOf(a), -1);
    EXPECT_EQ(doc.IndexOf(line), -1);
    EXPECT_TRUE(IsRegistered(aId));
    EXPECT_TRUE(IsRegistered(bId));
    EXPECT_FALSE(IsRegistered(associationId));
    ASSERT_TRUE(manager->Undo());
    // The box was the first symbol added, so index 0 is its old place in the drawing order.
    EXPECT_EQ(doc.IndexOf(a), 0);
    EXPECT_TRUE(IsRegistered(associationId));
}

TEST_F(SelectionDeletionTest, ALoneLabelRefusesAndNothingGoes)
{
    Select({label});
    const std::vector<CObiectGrafic*> order = Objects();
    const std::vector<BYTE> before = Store();
    // The command itself succeeds and is put on the undo list, although its one symbol refuses.
    // The line of this label is not selected, so the label may not go.
    ASSERT_TRUE(DeleteSelection());
    EXPECT_EQ(Objects(), order);
    // A symbol that refuses is taken out of the selection.
    EXPECT_FALSE(label->IsSelected());
    EXPECT_EQ(Store(), before);
    // The cast relies on the newest step being the one that MakeDeleteSelection has just built.
    auto* command = static_cast<CmdDelGraficDoc*>(manager->GetUndoList().GetTail());
    // An empty macro and an empty list of removed symbols mean that undoing this step has nothing
    // to bring back.
    EXPECT_EQ(command->GetRecordedMacro()->GetCommands().GetCount(), 0);
    EXPECT_TRUE(command->GetRemovedSymbols().empty());
}

TEST_F(SelectionDeletionTest, NothingSelectedIsRefused)
{
    const QLMKERNELID diagram = 4242;
    // The document's element id is expected as the last field of the error line, which ties the
    // message to this diagram.
    doc.SetElementId(diagram);
    // Unlike a selection whose symbols refuse, an empty selection fails as a whole and leaves no
    // undo step.
    EXPECT_FALSE(DeleteSelection());
    EXPECT_EQ(manager->GetUndoCount(), 0);
    ASSERT_EQ(output.lines.size(), 1u);
    EXPECT_EQ(output.lines[0], (OutputLine{"error", "There are no objects selected.", 0, diagram}));
    EXPECT_EQ(Objects().size(), 5u);
}

TEST_F(SelectionDeletionTest, ACancelledClientsDialogKeepsThatClassAlone)
{
    Select({a, b});
    // The answers are used up in the order of the selection, so A is cancelled and B is confirmed.
    shell.clientsAnswers = {FALSE, TRUE};
    ASSERT_TRUE(DeleteSelection());
    EXPECT_EQ(shell.clientsAsked, (std::vector<QLMKERNELID>{aId, bId}));
    // Only the second goes, with the line its node preparation took along
    // (and the line its label).
    EXPECT_EQ(Objects(), (std::vector<CObiectGrafic*>{a, c}));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(IsRegistered(aId));
    EXPECT_FALSE(IsRegistered(bId));
    EXPECT_FALSE(IsRegistered(associationId));
    // The association went with B, so A must no longer list it, although A itself was kept.
    EXPECT_EQ(Get<QLMClass>(aId)->GetRelations().GetSize(), 0);
    // The wait display has to be closed as often as it was opened, also on the way through a
    // cancelled dialog.
    EXPECT_EQ(ports.dialogs.waitDepth, 0);
    EXPECT_EQ(ports.frame.invalidated, (std::vector<IGraficView*>{&view}));

    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Objects(), (std::vector<CObiectGrafic*>{a, b, c, line, label}));
    // A was dropped from the selection when its dialog was cancelled, yet undo restores the
    // selection from before the command, with both boxes.
    EXPECT_EQ(doc.GetSelectionList(), (std::vector<CObiectGrafic*>{a, b}));
    EXPECT_EQ(Get<QLMClass>(aId)->GetRelations().GetSize(), 1);
    // The flag 1 shows no dialog at all.
    ASSERT_TRUE(manager->Redo());
    ASSERT_TRUE(manager->Undo());
    // The earlier questions are still recorded, so the list is cleared before checking that the
    // next deletion asks none.
    shell.clientsAsked.clear();
    ASSERT_TRUE(DeleteSelection(1));
    EXPECT_TRUE(shell.clientsAsked.empty());
    EXPECT_FALSE(IsRegistered(aId));
}

TEST_F(SelectionDeletionTest, LibraryObjectsOutsideTheCollectorsAreReadOnly)
{
    // The flag alone marks C as part of a library. It sits in the shop module and not in a
    // collector, and that makes it read only.
    Get<QLMClass>(cId)->SetLibraryFlag(TRUE);
    Select({c, a});
    ASSERT_TRUE(DeleteSelection());
    EXPECT_EQ(ports.dialogs.boxes, (std::vector<RecordingDialogs::Box>{{"Read only object", MB_OK | MB_ICONEXCLAMATION}}));
    // The refusal concerns C alone. The command goes on to A, which was selected after it.
    EXPECT_GE(doc.IndexOf(c), 0);
    EXPECT_TRUE(IsRegistered(cId));
    EXPECT_FALSE(IsRegistered(aId));
}

TEST_F(SelectionDeletionTest, ACollectedLibraryClassGoesAndUndoMakesItALibraryClassAgain)
{
    QLMComposedModule* root = Project()->GetRootModule();
    auto* collector = new QLMLibraryCollector("Lib.prj", "", root);
    // The collector is added to the root module and registered by hand, as is the class below. A
    // library class inside a collector may be deleted, unlike one in an ordinary module.
    root->AddSubModule(collector);
    Project()->RegisterEntity(collector);
    auto* libraryClass = new QLMSimpleClass("Shelf", "", collector);
    collector->AddClass(libraryClass);
    const QLMKERNELID shelfId = Project()->RegisterEntity(libraryClass);
    libraryClass->SetLibraryFlag(TRUE);
    COMTClass* shelf = Box(shelfId, 700, -100);
    Select({shelf});
    const std::vector<BYTE> before = Store();

    ASSERT_TRUE(DeleteSelection());
    EXPECT_TRUE(ports.dialogs.boxes.empty());
    EXPECT_FALSE(IsRegistered(shelfId));
    // The deletion also clears the library flag. Undo therefore has to set it again, besides
    // putting the class back, or the stored bytes would differ.
    EXPECT_FALSE(libraryClass->IsLibraryEntity());
    const std::vector<BYTE> after = Store();
    ASSERT_TRUE(manager->Undo());
    EXPECT_TRUE(libraryClass->IsLibraryEntity());
    const std::vector<BYTE> undone = Store();
    EXPECT_TRUE(undone == before) << Difference(undone, before);
    ASSERT_TRUE(manager->Redo());
    const std::vector<BYTE> redone = Store();
    EXPECT_TRUE(redone == after) << Difference(redone, after);
}

TEST_F(SelectionDeletionTest, ASymbolThatRefusesShowsThePendingMessage)
{
    // A label of a line that is not deleted refuses; the model left a message.
    Project()->SetPendingMessage("Cannot delete it now.");
    // The label is selected first, so its refusal comes before C has its turn. C must still go.
    Select({label, c});
    ASSERT_TRUE(DeleteSelection());
    EXPECT_EQ(ports.dialogs.boxes,
              (std::vector<RecordingDialogs::Box>{{"Cannot delete it now.", MB_OK | MB_ICONSTOP}}));
    // Showing the message uses it up. If it stayed, a later refusal could show an old text.
    EXPECT_TRUE(Project()->GetPendingMessage().IsEmpty());
    EXPECT_GE(doc.IndexOf(label), 0);
    EXPECT_EQ(doc.IndexOf(c), -1);
}

TEST_F(SelectionDeletionTest, AHiddenDiagramWindowComesBackOnUndo)
{
    RecordingView moduleView;
    CClassDiagDoc moduleDiagram;
    // The application double finds the window of a document through this map, and the command
    // reaches the view to hide through it.
    ports.application.firstViews[&moduleDiagram] = &moduleView;
    ASSERT_TRUE(manager->Execute(DeletionCommands::MakeCloseDocument(&moduleDiagram)));
    EXPECT_TRUE(ports.frame.hidden[&moduleView]);
    // Hiding the window also moves on to the next MDI window, once.
    EXPECT_EQ(ports.frame.mdiNext, 1);
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(ports.frame.hidden.count(&moduleView), 0u);
    EXPECT_EQ(ports.frame.shown.back(), (RecordingFrame::Show{&moduleView, SW_SHOW}));
}
