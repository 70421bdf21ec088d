// Deleting in an object diagram: a symbol of an object (either twin) takes
// its twin, its links and messages and all their lines along, a link line
// the message lines between its lifelines, all in one undoable step through
// the model's delete commands; undo gives back symbols, order, attachments,
// identifiers and bytes, also after the user switched representations.

#include "DeletionTestSupport.h"

#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/graphics/CInteractionMessage.h"
#include "quilma/graphics/COMTInteractionInstance.h"
#include "quilma/graphics/COMTLink.h"
#include "quilma/graphics/COMTObject.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/QLMObjectScenario.h"

namespace
{

class ObjectDiagramDeletionTest : public DeletionTest
{
protected:
    // Object1 and Object2 linked, one message from Object1 to Object2 drawn
    // in the interaction representation; the object representation on show.
    void SetUp() override
    {
        DeletionTest::SetUp();
        scenarioId = kernel->AddObjectScenario(shopId);
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetElementId(scenarioId);
        first = doc.AddObjectSymbols(kernel->AddObject(scenarioId), CPoint(100, -100));
        second = doc.AddObjectSymbols(kernel->AddObject(scenarioId), CPoint(300, -100));
        link = doc.AddLinkSymbol(kernel->AddInstanceLink(first->GetEntityId(), second->GetEntityId()), first,
                                 second);
        const QLMKERNELID messageId = kernel->AddMessage(link->GetEntityId());
        message = doc.AddInteractionMessage(messageId, Lifeline(first), Lifeline(second), 50, -300, 200, -300);
        ASSERT_NE(link->GetLabel(), nullptr);
        ASSERT_NE(message->GetLabel(), nullptr);
    }
    static COMTInteractionInstance* Lifeline(CObiectGrafic* box)
    {
        return dynamic_cast<COMTInteractionInstance*>(box->GetLink());
    }
    // The symbols of the object representation, on show or not.
    const std::vector<CObiectGrafic*>& ObjectSide()
    {
        return doc.IsInteractionDiagram() ? doc.GetOtherSymbols() : doc.GetObjectArray();
    }
    const std::vector<CObiectGrafic*>& InteractionSide()
    {
        return doc.IsInteractionDiagram() ? doc.GetObjectArray() : doc.GetOtherSymbols();
    }
    int Delete(CObiectGrafic* symbol)
    {
        doc.SetSelection({symbol});
        const int before = manager->GetUndoCount();
        doc.DeleteSelection(nullptr, nullptr);
        return manager->GetUndoCount() - before;
    }

    QLMKERNELID scenarioId = 0;
    CObjectDiagDoc doc;
    COMTObject* first = nullptr;
    COMTObject* second = nullptr;
    COMTLink* link = nullptr;
    CInteractionMessage* message = nullptr;
};

TEST_F(ObjectDiagramDeletionTest, EitherTwinOfAnObjectTakesEverythingOfItAlong)
{
    const struct
    {
        const char* what;
        bool interaction;
    } rows[] = {{"the box", false}, {"the lifeline", true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        if (doc.IsInteractionDiagram() != row.interaction)
            doc.ExchangeRepresentations();
        const std::vector<CObiectGrafic*> objects = ObjectSide();
        const std::vector<CObiectGrafic*> interaction = InteractionSide();
        const QLMKERNELID ids[] = {first->GetEntityId(), link->GetEntityId(), message->GetEntityId()};
        const QLMKERNELID kept = second->GetEntityId();
        CObiectGrafic* chosen = row.interaction ? static_cast<CObiectGrafic*>(Lifeline(first)) : first;
        ExpectUndoRedoBytes([&] { ASSERT_EQ(Delete(chosen), 1); }, row.what);
        // Redone: everything of Object1 gone from both sides and the model.
        EXPECT_EQ(ObjectSide(), std::vector<CObiectGrafic*>{second});
        EXPECT_EQ(InteractionSide(), std::vector<CObiectGrafic*>{Lifeline(second)});
        EXPECT_EQ(second->GetLineCount(), 0);
        EXPECT_EQ(Lifeline(second)->GetLineCount(), 0);
        for (QLMKERNELID id : ids)
            EXPECT_FALSE(IsRegistered(id)) << id;
        EXPECT_TRUE(IsRegistered(kept));
        // Undone: the same symbols in the same order, attached again, same ids.
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(ObjectSide(), objects);
        EXPECT_EQ(InteractionSide(), interaction);
        EXPECT_EQ(second->GetLineCount(), 1);
        EXPECT_EQ(Lifeline(second)->GetLineCount(), 1);
        EXPECT_EQ(Lifeline(first)->GetLineCount(), 1);
        for (QLMKERNELID id : ids)
            EXPECT_TRUE(IsRegistered(id)) << id;
        EXPECT_TRUE(doc.GetSelectionList().empty() || doc.GetSelectionList().front() == chosen);
    }
}

TEST_F(ObjectDiagramDeletionTest, ALinkLineTakesTheMessageLinesBetweenItsLifelines)
{
    const std::vector<CObiectGrafic*> interaction = InteractionSide();
    ExpectUndoRedoBytes([&] { ASSERT_EQ(Delete(link), 1); }, "link");
    EXPECT_EQ(ObjectSide(), (std::vector<CObiectGrafic*>{first, second}));
    EXPECT_EQ(InteractionSide(), (std::vector<CObiectGrafic*>{Lifeline(first), Lifeline(second)}));
    EXPECT_FALSE(IsRegistered(link->GetEntityId()));
    EXPECT_FALSE(IsRegistered(message->GetEntityId()));
    EXPECT_TRUE(IsRegistered(first->GetEntityId()));
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(InteractionSide(), interaction);
    EXPECT_EQ(Lifeline(first)->GetLineCount(), 1);
}

TEST_F(ObjectDiagramDeletionTest, AMessageLineTakesItsMessageOnly)
{
    doc.ExchangeRepresentations();
    ExpectUndoRedoBytes([&] { ASSERT_EQ(Delete(message), 1); }, "message");
    EXPECT_FALSE(IsRegistered(message->GetEntityId()));
    EXPECT_TRUE(IsRegistered(link->GetEntityId()));
    EXPECT_EQ(InteractionSide(), (std::vector<CObiectGrafic*>{Lifeline(first), Lifeline(second)}));
    EXPECT_EQ(ObjectSide().size(), 4u); // two boxes, the link and its label
}

TEST_F(ObjectDiagramDeletionTest, UndoAfterSwitchingPutsEachSymbolBackInItsRepresentation)
{
    const std::vector<CObiectGrafic*> objects = ObjectSide();
    const std::vector<CObiectGrafic*> interaction = InteractionSide();
    ASSERT_EQ(Delete(first), 1);
    doc.ExchangeRepresentations();
    ASSERT_TRUE(manager->Undo());
    EXPECT_TRUE(doc.IsInteractionDiagram());
    EXPECT_EQ(ObjectSide(), objects);
    EXPECT_EQ(InteractionSide(), interaction);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(InteractionSide(), std::vector<CObiectGrafic*>{Lifeline(second)});
    EXPECT_EQ(ObjectSide(), std::vector<CObiectGrafic*>{second});
}

} // namespace
