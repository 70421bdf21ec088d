// What deleting does in the class and state diagrams, and the association
// commands of the class diagram.

#include "DiagramTestSupport.h"

#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"
#include "quilma/commands/CmdCommand.h"
#include "quilma/commands/CmdDelAttribute.h"
#include "quilma/commands/CmdDelMethod.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/DeleteCommandFactory.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/commands/KernelCommands.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/resources/QuilmaCommands.h"

#include <memory>

namespace
{
// A shell whose command manager runs what it is handed and keeps it.
class RunningShell : public ArchiveShell
{
public:
    BOOL ExecuteCommand(CmdCommand* command) override
    {
        commands.push_back(command);
        command->Execute();
        return TRUE;
    }
    BOOL CmdTranslateToAttribute(CObiectGrafic* line, IGraficDoc* document) override
    {
        translated.push_back({line, document});
        return TRUE;
    }
    // The clients dialog confirmed.
    BOOL ShowClients(QLMKERNELID, CObiectGrafic*) override { return TRUE; }
    std::vector<std::pair<CObiectGrafic*, IGraficDoc*>> translated;
};

class KindEditingTest : public DiagramTest
{
protected:
    void SetUp() override
    {
        DiagramTest::SetUp();
        SetDiagramShell(&running);
        dc.SetDevice(&device);
    }
    RunningShell running;
    RecordingDevice device;
    CDC dc;
    QuietView view;
};

class ClassDeletionTest : public KindEditingTest
{
protected:
    void SetUp() override
    {
        KindEditingTest::SetUp();
        kernel = std::make_unique<QLMKernelInterface>();
        // The command manager and the kernel's command port as the program
        // builds them: deleting a box deletes through a recorded command.
        CommandManager::ResetInstanceCount();
        manager = std::make_unique<CommandManager>(100);
        DeleteCommandFactory factory;
        DeletionCommands::FillFactory(factory, *manager);
        commands = std::make_unique<KernelCommands>(*manager, factory);
        kernel->SetCommands(commands.get());
        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("P");
        kernel->NewProject(arguments);
        module = kernel->AddTopModule(0);
        account = kernel->AddClass(module, 0, "Account");
        balance = kernel->AddAttributeTyped("balance", "int", account);
        owner = kernel->AddAttributeTyped("owner", "int", account);
        deposit = kernel->AddMethod("deposit", 0, account);
        doc.CreateGraphicalInfo();
        doc.SetElementId(module);
        doc.UpdateFromModel();
        box = dynamic_cast<COMTClass*>(doc.FindSymbolOf(account));
    }
    void TearDown() override
    {
        manager.reset();
        doc.DeleteContents();
        kernel.reset();
        commands.reset();
        CommandManager::ResetInstanceCount();
        KindEditingTest::TearDown();
    }
    QLMClass* Class() { return dynamic_cast<QLMClass*>(kernel->GetEntity(account)); }

    std::unique_ptr<CommandManager> manager;
    std::unique_ptr<KernelCommands> commands;
    std::unique_ptr<QLMKernelInterface> kernel;
    QLMKERNELID module = 0, account = 0, balance = 0, owner = 0, deposit = 0;
    CClassDiagDoc doc;
    COMTClass* box = nullptr;
};
} // namespace

TEST_F(ClassDeletionTest, TheChosenMemberGoesAndTheClassStays)
{
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(Class()->GetAttributes().GetSize(), 2);
    ASSERT_EQ(Class()->GetMethods().GetSize(), 1);

    // A click on the attribute made it the current entity.
    doc.SelectObject(&view, &dc, box, TRUE);
    doc.SetCurrentEntity(owner);
    EXPECT_TRUE(doc.DeleteSelection(&view, &dc));
    ASSERT_EQ(running.commands.size(), 1u);
    EXPECT_NE(dynamic_cast<CmdDelAttribute*>(running.commands[0]), nullptr);
    ASSERT_EQ(Class()->GetAttributes().GetSize(), 1);
    EXPECT_EQ(Class()->GetAttributes()[0]->GetId(), balance);
    EXPECT_EQ(doc.FindSymbolOf(account), box); // the box stays, still selected
    EXPECT_EQ(doc.GetSelectionList().size(), 1u);
    EXPECT_FALSE(view.invalidated.empty());

    // A method the same way, through its own command.
    doc.SetCurrentEntity(deposit);
    EXPECT_TRUE(doc.DeleteSelection(&view, &dc));
    ASSERT_EQ(running.commands.size(), 2u);
    EXPECT_NE(dynamic_cast<CmdDelMethod*>(running.commands[1]), nullptr);
    EXPECT_EQ(Class()->GetMethods().GetSize(), 0);
    EXPECT_EQ(doc.GetObjectArray().size(), 1u);
}

TEST_F(ClassDeletionTest, WithoutAChosenMemberOfTheBoxTheBoxIsDeleted)
{
    ASSERT_NE(box, nullptr);
    // The current entity is the class itself, an entity of another class,
    // or one the facade does not know: none is a member of this box.
    const QLMKERNELID other = kernel->AddClass(module, 0, "Bank");
    const QLMKERNELID foreign = kernel->AddAttributeTyped("name", "int", other);
    for (QLMKERNELID current : {account, foreign, QLMKERNELID(0x00FFFFFF)})
    {
        SCOPED_TRACE(current);
        doc.SetCurrentEntity(current);
        EXPECT_EQ(doc.GetChosenMember(box), nullptr);
    }
    doc.SelectObject(&view, &dc, box, TRUE);
    doc.SetCurrentEntity(foreign);
    EXPECT_TRUE(doc.DeleteSelection(&view, &dc));
    EXPECT_TRUE(running.commands.empty());
    EXPECT_TRUE(doc.GetObjectArray().empty());
    // The box was the class's own: the class goes with it, undoably.
    EXPECT_EQ(kernel->GetEntity(account), nullptr);
    EXPECT_EQ(manager->GetUndoText(), CString("Undo  delete"));
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(doc.GetObjectArray(), std::vector<CObiectGrafic*>{box});
    ASSERT_NE(Class(), nullptr);
    EXPECT_EQ(Class()->GetAttributes().GetSize(), 2);
}

TEST_F(ClassDeletionTest, TwoSelectedSymbolsAreDeletedWhateverTheChosenMember)
{
    ASSERT_NE(box, nullptr);
    auto* other = new CNod;
    other->SetRect(300, -60, 340, -20);
    doc.AddObject(other);
    doc.SelectAll(&view, &dc);
    doc.SetCurrentEntity(balance);
    EXPECT_TRUE(doc.DeleteSelection(&view, &dc));
    EXPECT_TRUE(running.commands.empty());
    EXPECT_TRUE(doc.GetObjectArray().empty());
}

TEST_F(ClassDeletionTest, InstantiatedBoxesAreLaidOutAgainAfterADeletion)
{
    auto* instance = new COMTInstantiatedClass;
    doc.AddObject(instance);
    instance->SetRect(200, -100, 203, -97); // collapsed, not yet laid out
    const CPoint centre = instance->GetCenter();
    doc.SelectObject(&view, &dc, box, TRUE);
    doc.SetCurrentEntity(0);
    EXPECT_TRUE(doc.DeleteSelection(&view, &dc));
    ASSERT_EQ(doc.GetObjectArray(), std::vector<CObiectGrafic*>{instance});
    EXPECT_GT(instance->GetRect().Width(), 3);
    EXPECT_EQ(instance->GetCenter(), centre);
}

TEST_F(KindEditingTest, AssociationCommandsActOnASingleSelectedAssociation)
{
    CClassDiagDoc doc;
    doc.CreateGraphicalInfo();
    auto* a = new CNod;
    auto* b = new CNod;
    doc.AddObject(a);
    doc.AddObject(b);
    a->SetRect(0, -40, 40, 0);
    b->SetRect(300, -40, 340, 0);
    auto* line = new COMTAssociation(a, b);
    a->AddLine(line);
    b->AddLine(line);
    doc.AddObject(line);
    line->UpdateEnds();
    ASSERT_EQ(line->GetPoints().size(), 2u);
    const int x0 = line->GetPoints().front()->x;
    const int x1 = line->GetPoints().back()->x;
    const int y = line->GetPoints().front()->y;

    // No selection, or a node: nothing happens.
    doc.OnCmdMsg(ID_ASSOC_VERTICAL_ROLE_NAME, 0, nullptr, nullptr);
    doc.OnCmdMsg(ID_ASSOC_REPRESENT_AS_ATTRIBUTE, 0, nullptr, nullptr);
    doc.SelectObject(&view, &dc, a, TRUE);
    doc.OnCmdMsg(ID_ASSOC_REPRESENT_AS_ATTRIBUTE, 0, nullptr, nullptr);
    EXPECT_TRUE(running.translated.empty());

    doc.SelectObject(&view, &dc, line, TRUE);
    doc.SetModifiedFlag(FALSE);
    // No end chosen yet: no flag turns.
    doc.OnCmdMsg(ID_ASSOC_VERTICAL_ROLE_NAME, 0, nullptr, nullptr);
    EXPECT_FALSE(line->IsRoleNameVertical(1));
    EXPECT_FALSE(line->IsRoleNameVertical(2));
    EXPECT_FALSE(doc.IsModified());
    // The context menu at the far end chooses end 2: only its flag turns,
    // back and forth.
    line->OnContextMenu(&view, &dc, 0, x0 + (x1 - x0) * 9 / 10, y);
    ASSERT_EQ(line->GetMenuEnd(), 2);
    doc.OnCmdMsg(ID_ASSOC_VERTICAL_ROLE_NAME, 0, nullptr, nullptr);
    EXPECT_TRUE(line->IsRoleNameVertical(2));
    EXPECT_FALSE(line->IsRoleNameVertical(1));
    EXPECT_TRUE(doc.IsModified());
    doc.OnCmdMsg(ID_ASSOC_VERTICAL_ROLE_NAME, 0, nullptr, nullptr);
    EXPECT_FALSE(line->IsRoleNameVertical(2));

    // The translation is handed to the command manager with this document.
    doc.OnCmdMsg(ID_ASSOC_REPRESENT_AS_ATTRIBUTE, 0, nullptr, nullptr);
    ASSERT_EQ(running.translated.size(), 1u);
    EXPECT_EQ(running.translated[0].first, line);
    EXPECT_EQ(running.translated[0].second, static_cast<IGraficDoc*>(&doc));
}

TEST_F(KindEditingTest, StatesAreDeletedOneAtATimeAndTheEditedTopBoxStays)
{
    // A refusing symbol for the middle one.
    class Refusing : public CNod
    {
    public:
        BOOL PrepareToDelete() override { return FALSE; }
    };
    CStateDiagDoc doc;
    doc.CreateGraphicalInfo();
    auto* top = new CNod;
    top->SetEditing(TRUE); // the top state box made with the diagram
    top->SetRect(0, -400, 400, 0);
    doc.AddObject(top);
    std::vector<CNod*> states = {new CNod, new Refusing, new CNod};
    int x = 20;
    for (CNod* state : states)
    {
        state->SetRect(x, -60, x + 40, -20);
        doc.AddObject(state);
        x += 100;
    }
    EXPECT_TRUE(doc.DeleteSelection(&view, &dc)); // nothing selected
    doc.SelectAll(&view, &dc);
    EXPECT_FALSE(doc.DeleteSelection(&view, &dc));
    EXPECT_EQ(doc.GetObjectArray(), (std::vector<CObiectGrafic*>{top, states[1]}));
    EXPECT_FALSE(states[1]->IsSelected());
    EXPECT_TRUE(doc.GetSelectionList().empty());

    // Alone and selected, the edited top box stays too.
    doc.SelectObject(&view, &dc, top, TRUE);
    EXPECT_TRUE(doc.DeleteSelection(&view, &dc));
    EXPECT_EQ(doc.GetObjectArray().front(), top);
}
