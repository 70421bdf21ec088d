// Class creation on a real class diagram: default names, the same objects
// and identifiers across undo and redo, who frees what, and a creation
// without a symbol.

#include "quilma/commands/CmdNewInstantiatedClass.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/commands/CmdNewTemplateClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMGenericDerivation.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/kernel/CRelationGraphicalInfo.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/diagrams/CClassDiagGraphicalInfo.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMTransition.h"
#include "tests/quilma/commands/ModelCommandTestSupport.h"

namespace
{

// Runs the class creation commands on a kernel project and a class diagram and checks the model,
// the diagram and the garbage collector after each step. Building a command already makes the
// class and, when asked for, its symbol, while nothing else lists them yet. Execute links them,
// Undo unlinks them but keeps the objects with the command, and Redo links the same objects under
// the same identifiers. Who frees them follows from that: the command while its creation is
// undone, and not the command once the creation is done.
class ClassCreationTest : public ModelCommandTest
{
protected:
    // The caller owns the returned command until a successful Execute hands it to the manager.
    // With addShape 0 the command makes no symbol and GetGraphicObject returns null.
    CmdNewSimpleClass* NewClass(int addShape = 1, int x = 100, int y = -100)
    {
        return new CmdNewSimpleClass(diagram, x, y, addShape);
    }
    // Compares pointers, not names or identifiers, so a redo passes only if it links the very
    // object that was undone and not an equal copy.
    static bool InModule(QLMBasicModule* module, QLMClass* cls)
    {
        for (int i = 0; i < module->GetClasses().GetSize(); ++i)
            if (module->GetClasses()[i] == cls)
                return true;
        return false;
    }
};

TEST_F(ClassCreationTest, NamesTakeTheFirstFreeNumberAndAnUndoneClassGivesItsNameBack)
{
    ASSERT_TRUE(manager->Execute(NewClass()));
    // Built after the first command has run, so the name search already finds Type1 taken and goes
    // on to Type2.
    ASSERT_TRUE(manager->Execute(NewClass()));
    // Index 0 is already taken in the fixture's module, so the new classes start at index 1, while
    // the numbering still starts at 1.
    EXPECT_EQ(shop->GetClasses()[1]->GetName(), CString("Type1"));
    EXPECT_EQ(shop->GetClasses()[2]->GetName(), CString("Type2"));
    ASSERT_TRUE(manager->Undo());
    auto* third = NewClass();
    // Asked before Execute, because the name is chosen while the command is built. The undo above
    // took Type2 out of the module, so the first free number is 2 again and not 3.
    EXPECT_EQ(third->GetEntity()->GetName(), CString("Type2"));
    ASSERT_TRUE(manager->Execute(third));
    // The undone second command sat in the redo list; running a new command emptied it.
    EXPECT_EQ(manager->GetRedoCount(), 0);
    EXPECT_EQ(manager->GetUndoText(), CString("Undo add simple class"));
}

TEST_F(ClassCreationTest, ExecuteLinksClassMembersAndSymbolIntoModelAndDiagram)
{
    auto* command = NewClass(1, 200, -150);
    auto* cls = static_cast<QLMClass*>(command->GetEntity());
    auto* symbol = static_cast<COMTClass*>(command->GetGraphicObject());
    // Built: nobody knows the class yet.
    EXPECT_EQ(cls->GetId(), 0u);
    // Together with the zero identifier and the missing symbol this shows that building a command
    // leaves model and diagram alone, so it can be dropped without an undo.
    EXPECT_FALSE(InModule(shop, cls));
    EXPECT_EQ(diagram->IndexOf(symbol), -1);
    ASSERT_TRUE(manager->Execute(command));
    EXPECT_TRUE(InModule(shop, cls));
    EXPECT_TRUE(IsRegistered(cls));
    // Stops the test here if a member is missing, because the lines below dereference the
    // destructor and the first constructor.
    ASSERT_NE(cls->GetDestructor(), nullptr);
    ASSERT_EQ(cls->GetConstructors().GetSize(), 1);
    // Destructor and constructor are entities of their own, so registering the class alone would
    // leave them out of the project's lookup.
    EXPECT_TRUE(IsRegistered(cls->GetDestructor()));
    EXPECT_TRUE(IsRegistered(cls->GetConstructors()[0]));
    EXPECT_EQ(cls->GetDestructor()->GetName(), CString("~"));
    EXPECT_EQ(cls->GetDestructor()->GetType(), Project()->GetUndefinedType());
    EXPECT_EQ(cls->GetConstructors()[0]->GetName(), CString(""));
    // The symbol refers to its class by identifier. That is still 0 while the command is being
    // built, so the link can only be made once Execute has registered the class.
    EXPECT_EQ(symbol->GetEntityId(), cls->GetId());
    EXPECT_EQ(diagram->GetObjectArray().back(), symbol);
    // The x given to the command is the middle of the box and not its left edge: 200 in, centre at
    // 200.
    EXPECT_EQ(symbol->GetRect().CenterPoint().x, 200);
    EXPECT_TRUE(diagram->IsModified());
    // One creation asks for exactly one overview refresh.
    EXPECT_EQ(ports.application.overviewInvalidations, 1);
}

TEST_F(ClassCreationTest, UndoAndRedoKeepClassIdentifierAndSymbolWhichComesBackOnTop)
{
    auto* command = NewClass();
    ASSERT_TRUE(manager->Execute(command));
    auto* cls = static_cast<QLMClass*>(command->GetEntity());
    CObiectGrafic* symbol = command->GetGraphicObject();
    // Saved now, because after the undo the project has to be asked for these numbers to show that
    // they no longer lead anywhere.
    const QLMKERNELID id = cls->GetId();
    const QLMKERNELID destructorId = cls->GetDestructor()->GetId();

    ASSERT_TRUE(manager->Undo());
    EXPECT_FALSE(InModule(shop, cls));
    EXPECT_EQ(Project()->GetEntity(id), nullptr);
    // The members leave the registry with their class; a destructor left behind would be found
    // under its old number.
    EXPECT_EQ(Project()->GetEntity(destructorId), nullptr);
    EXPECT_EQ(diagram->IndexOf(symbol), -1);
    // Something else is drawn meanwhile; the redone box goes above it.
    auto* other = new COMTClass(10, -10);
    // With a second object present, a symbol put back at its old index 0 can be told from one
    // appended at the end.
    diagram->AddObject(other);

    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(command->GetEntity(), cls);
    EXPECT_EQ(command->GetGraphicObject(), symbol);
    // A fresh number on redo would break whatever refers to the class by identifier, starting with
    // its own symbol.
    EXPECT_EQ(cls->GetId(), id);
    EXPECT_EQ(Project()->GetEntity(id), cls);
    EXPECT_EQ(Project()->GetEntity(destructorId), cls->GetDestructor());
    EXPECT_EQ(symbol->GetEntityId(), id);
    // Two objects, the other box and the redone one, so the redo did not add the symbol twice.
    ASSERT_EQ(diagram->GetObjectArray().size(), 2u);
    EXPECT_EQ(diagram->GetObjectArray().back(), symbol);
    EXPECT_TRUE(InModule(shop, cls));
}

// The states and the transition are made directly on the class after the command ran, so no
// command of their own stands in the undo list. Undoing the creation therefore has to reach
// everything the class holds by then, not just what Execute registered.
TEST_F(ClassCreationTest, AnUndoneCreationTakesTheChartsIdentifiersAlongAndARedoBringsThemBack)
{
    auto* command = NewClass();
    ASSERT_TRUE(manager->Execute(command));
    auto* cls = static_cast<QLMClass*>(command->GetEntity());
    QLMConcreteState* first = cls->CreateState(0);
    Project()->RegisterEntity(first);
    QLMConcreteState* second = cls->CreateState(0);
    Project()->RegisterEntity(second);
    QLMTransition* transition = first->CreateTransitionTo(second);
    ASSERT_NE(transition, nullptr);
    Project()->RegisterEntity(transition);
    // Holds the top state and its region too, which the class has without this test making them.
    // The pointers stay usable over the undo because the undone command keeps the class alive.
    const std::vector<QLMProjectEntity*> chart{cls->GetTopState(), cls->GetTopState()->GetRegions()[0], first,
                                               second, transition};
    std::vector<QLMKERNELID> ids;
    for (QLMProjectEntity* entity : chart)
    {
        ASSERT_TRUE(IsRegistered(entity));
        // Pushed in chart order, so ids[i] belongs to chart[i] in the loop after the redo.
        ids.push_back(entity->GetId());
    }

    ASSERT_TRUE(manager->Undo());
    for (QLMKERNELID id : ids)
        EXPECT_EQ(Project()->GetEntity(id), nullptr) << id;
    ASSERT_TRUE(manager->Redo());
    for (std::size_t i = 0; i < chart.size(); ++i)
    {
        // Both directions are checked: the entity still carries its old number, and the registry
        // leads back to the entity.
        EXPECT_EQ(chart[i]->GetId(), ids[i]);
        EXPECT_TRUE(IsRegistered(chart[i])) << ids[i];
    }
}

// Clear destroys the command in either row. A done creation has handed class and symbol to module
// and diagram, so they must live on; an undone one is their last holder and has to free them.
TEST_F(ClassCreationTest, AnUndoneCommandFreesClassAndSymbolADoneOneNothing)
{
    struct Row
    {
        const char* name;
        bool undo;
        int expectedKind; // of class and symbol after the command went
    };
    const Row rows[] = {
        {"done", false, GarbageCollector::kindObject},
        {"undone", true, GarbageCollector::kindReleased},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto* command = NewClass();
        ASSERT_TRUE(manager->Execute(command));
        // Fetched before Clear, since the command can't be asked once it is gone.
        QLMProjectEntity* cls = command->GetEntity();
        CObiectGrafic* symbol = command->GetGraphicObject();
        if (row.undo)
        {
            ASSERT_TRUE(manager->Undo());
        }
        manager->Clear();
        // In the undone row both pointers are stale by now; they serve just as addresses to look
        // up and must not be dereferenced.
        EXPECT_EQ(Kind(cls), row.expectedKind);
        EXPECT_EQ(Kind(symbol), row.expectedKind);
    }
}

// The class still enters module and registry, but the diagram's modified flag and the overview
// must stay untouched, on undo as well.
TEST_F(ClassCreationTest, WithoutAShapeOnlyTheModelAndTheBrowserChange)
{
    auto* command = NewClass(0);
    EXPECT_EQ(command->GetGraphicObject(), nullptr);
    ASSERT_TRUE(manager->Execute(command));
    auto* cls = static_cast<QLMClass*>(command->GetEntity());
    EXPECT_TRUE(InModule(shop, cls));
    EXPECT_TRUE(IsRegistered(cls));
    EXPECT_TRUE(diagram->GetObjectArray().empty());
    EXPECT_FALSE(diagram->IsModified());
    EXPECT_EQ(ports.application.overviewInvalidations, 0);
    ASSERT_TRUE(manager->Undo());
    EXPECT_FALSE(IsRegistered(cls));
    EXPECT_FALSE(diagram->IsModified());
    EXPECT_EQ(ports.application.overviewInvalidations, 0);
}

// With module 0 there is nowhere to put a class, so the constructor makes no entity and Execute
// refuses with one output line.
TEST_F(ClassCreationTest, ADiagramWithoutAModuleRefusesWithInternalError)
{
    CClassDiagDoc* orphan = NewClassDiagram(0);
    auto* command = new CmdNewSimpleClass(orphan, 0, 0, 1);
    EXPECT_EQ(command->GetEntity(), nullptr);
    EXPECT_EQ(manager->Execute(command), 0);
    EXPECT_EQ(ports.output.lines, (std::vector<OutputLine>{{"error", "Internal Error", 0, 0}}));
    EXPECT_TRUE(orphan->GetObjectArray().empty());
    // A refused command is not taken over by the manager, so it has to be freed here.
    GarbageCollector::GetInstance()->Free(command);
}

// T is deduced from both arguments, so the item's static type must match the list's element type
// exactly; a pointer to a derived class needs a cast first.
template <class T> bool Lists(CArray<T*, T*>& list, T* item)
{
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i] == item)
            return true;
    return false;
}

TEST_F(ClassCreationTest, ATemplateClassBringsItsFormalArgumentAndUndoTakesItAway)
{
    auto* command = new CmdNewTemplateClass(diagram, 0, 0, 0);
    auto* cls = dynamic_cast<QLMTemplateClass*>(command->GetEntity());
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetName(), CString("Type1"));
    ASSERT_EQ(cls->GetFormalArguments().GetSize(), 1);
    QLMDummyType* argument = cls->GetFormalArguments()[0];
    EXPECT_EQ(argument->GetName(), CString("G"));
    // The argument exists as soon as the command is built, but module and project learn of it only
    // through Execute.
    EXPECT_FALSE(Lists(*shop->GetDummyTypes(), argument));
    ASSERT_TRUE(manager->Execute(command));
    EXPECT_TRUE(InModule(shop, cls));
    EXPECT_TRUE(Lists(*shop->GetDummyTypes(), argument));
    // Formal arguments are listed twice, in the module and in the project; undo has to clear both.
    EXPECT_TRUE(Lists(Project()->GetDummyTypeArray(), argument));
    // The label is the name with the formal arguments in brackets: Type1 and G give Type1[G].
    EXPECT_EQ(cls->GetLabel(), CString("Type1[G]"));
    ASSERT_TRUE(manager->Undo());
    EXPECT_FALSE(InModule(shop, cls));
    EXPECT_FALSE(Lists(*shop->GetDummyTypes(), argument));
    EXPECT_FALSE(Lists(Project()->GetDummyTypeArray(), argument));
    manager->Clear();
    // The argument goes with its class: undone, neither is listed any more, so clearing the
    // manager releases both.
    EXPECT_EQ(Kind(argument), GarbageCollector::kindReleased);
    EXPECT_EQ(Kind(cls), GarbageCollector::kindReleased);
}

TEST_F(ClassCreationTest, ADrawnTemplateClassKeepsItsBoxAcrossUndoAndRedoAndAnUndoneOneFreesIt)
{
    auto* command = new CmdNewTemplateClass(diagram, 200, -150, 1);
    // The dynamic cast shows that the template command draws its own kind of box.
    auto* symbol = dynamic_cast<COMTTemplateClass*>(command->GetGraphicObject());
    ASSERT_NE(symbol, nullptr);
    QLMProjectEntity* cls = command->GetEntity();
    ASSERT_TRUE(manager->Execute(command));
    EXPECT_EQ(diagram->GetObjectArray().back(), symbol);
    EXPECT_EQ(symbol->GetEntityId(), cls->GetId());
    // Read after Execute, which assigns the identifier.
    const QLMKERNELID id = cls->GetId();
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(diagram->IndexOf(symbol), -1);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(command->GetGraphicObject(), symbol);
    EXPECT_EQ(diagram->GetObjectArray().back(), symbol);
    EXPECT_EQ(symbol->GetEntityId(), id);
    EXPECT_EQ(Project()->GetEntity(id), cls);
    // Undone once more so that Clear meets the command in the redo list, where it still owns class
    // and box.
    ASSERT_TRUE(manager->Undo());
    manager->Clear();
    EXPECT_EQ(Kind(cls), GarbageCollector::kindReleased);
    EXPECT_EQ(Kind(symbol), GarbageCollector::kindReleased);
}

// Class and derivation are two entities made by one command. Undo must also take the derivation
// out of the template's relations, or the template, which stays in the model, would point at an
// object that Clear releases.
TEST_F(ClassCreationTest, AnInstantiatedClassAndItsDerivationComeAndGoTogether)
{
    // Made through the kernel and not by a command, so the undos and Clear below leave the
    // template alone.
    auto* templ = Get<QLMTemplateClass>(kernel->AddClass(shopId, 1, "List"));
    templ->CreateFormalArgument();
    // Undrawn, the command takes the template itself and needs no box for it.
    auto* command = new CmdNewInstantiatedClass(diagram, nullptr, 0, 0, templ, 0);
    auto* instance = dynamic_cast<QLMInstantiatedClass*>(command->GetEntity());
    ASSERT_NE(instance, nullptr);
    QLMGenericDerivation* derivation = command->GetDerivation();
    EXPECT_EQ(instance->GetTemplateClass(), templ);
    EXPECT_FALSE(Lists(shop->GetInstantiatedClasses(), instance));
    ASSERT_TRUE(manager->Execute(command));
    EXPECT_TRUE(Lists(shop->GetInstantiatedClasses(), instance));
    // The cast gives the pointer the element type of the relation list, as Lists needs.
    EXPECT_TRUE(Lists(templ->GetRelations(), static_cast<QLMRelation*>(derivation)));
    EXPECT_TRUE(IsRegistered(instance));
    EXPECT_TRUE(IsRegistered(derivation));
    const QLMKERNELID id = instance->GetId();
    ASSERT_TRUE(manager->Undo());
    EXPECT_FALSE(Lists(shop->GetInstantiatedClasses(), instance));
    EXPECT_FALSE(Lists(templ->GetRelations(), static_cast<QLMRelation*>(derivation)));
    EXPECT_EQ(Project()->GetEntity(id), nullptr);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(Project()->GetEntity(id), instance);
    ASSERT_TRUE(manager->Undo());
    manager->Clear();
    EXPECT_EQ(Kind(instance), GarbageCollector::kindReleased);
    EXPECT_EQ(Kind(derivation), GarbageCollector::kindReleased);
    // Drawn, it needs the template's box.
    auto* drawn = new CmdNewInstantiatedClass(diagram, nullptr, 0, 0, templ, 1);
    // The error is set while the command is built, before any Execute. It never reaches the
    // manager and is freed by hand.
    EXPECT_EQ(drawn->GetErrorText(), CString("Internal Error"));
    GarbageCollector::GetInstance()->Free(drawn);
}

TEST_F(ClassCreationTest, ADrawnInstantiatedClassKeepsItsBoxAndDerivationLineAndAnUndoneOneFreesThem)
{
    const QLMKERNELID templateId = kernel->AddClass(shopId, 1, "List");
    Get<QLMTemplateClass>(templateId)->CreateFormalArgument();
    auto* templateBox = new COMTTemplateClass(10, -10);
    // The box knows its template by identifier. The command below gets a null template and has to
    // find it through this box.
    templateBox->SetEntityId(templateId);
    diagram->AddObject(templateBox);
    // The diagram's settings go to the box and the line.
    diagram->GetKindGraphicalInfo()->m_derivationInfo.SetLineColor(0x123456);
    diagram->GetKindGraphicalInfo()->m_classInfo.SetPrivateAttributes(0);
    auto* command = new CmdNewInstantiatedClass(diagram, templateBox, 300, -200, nullptr, 1);
    // Checked before anything is fetched, because a failed command need not have the objects used
    // below.
    ASSERT_FALSE(command->HasFailed());
    auto* box = dynamic_cast<COMTInstantiatedClass*>(command->GetGraphicObject());
    ASSERT_NE(box, nullptr);
    QLMProjectEntity* instance = command->GetEntity();
    QLMProjectEntity* derivation = command->GetDerivation();
    ASSERT_TRUE(manager->Execute(command));
    // The derivation line is tied to the template's box on Execute, and that is where the test
    // picks it up.
    ASSERT_EQ(templateBox->GetLines().size(), 1u);
    CRelatieGrafica* line = templateBox->GetLines()[0];
    ASSERT_NE(dynamic_cast<CRelationGraphicalInfo*>(line->GetGraphicalInfo()), nullptr);
    EXPECT_EQ(dynamic_cast<CRelationGraphicalInfo*>(line->GetGraphicalInfo())->GetLineColor(), 0x123456);
    EXPECT_EQ(box->GetClassInfo()->GetPrivateAttributes(), 0);
    // Holds the line's address from the first run, so comparing with it after a redo shows that
    // the same line came back.
    const std::vector<CRelatieGrafica*> joined{line};
    const std::vector<CRelatieGrafica*> none;
    // The first round starts from the state after Execute, the second from the state after a redo,
    // so both must look alike. Each round ends redone.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(box->GetEntityId(), instance->GetId());
        EXPECT_EQ(line->GetEntityId(), derivation->GetId());
        EXPECT_NE(diagram->IndexOf(box), -1);
        EXPECT_NE(diagram->IndexOf(line), -1);
        EXPECT_EQ(box->GetLines(), joined);
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(diagram->IndexOf(box), -1);
        EXPECT_EQ(diagram->IndexOf(line), -1);
        // The template's box stays on the diagram, so a line left in its list would dangle once
        // the undone command is freed.
        EXPECT_EQ(templateBox->GetLines(), none);
        EXPECT_EQ(box->GetLines(), none);
        ASSERT_TRUE(manager->Redo());
        EXPECT_EQ(command->GetGraphicObject(), box);
        EXPECT_EQ(templateBox->GetLines(), joined);
    }
    // The loop left the creation done; this undo gives instance, derivation, box and line back to
    // the command, so Clear releases all four.
    ASSERT_TRUE(manager->Undo());
    manager->Clear();
    EXPECT_EQ(Kind(instance), GarbageCollector::kindReleased);
    EXPECT_EQ(Kind(derivation), GarbageCollector::kindReleased);
    EXPECT_EQ(Kind(box), GarbageCollector::kindReleased);
    EXPECT_EQ(Kind(line), GarbageCollector::kindReleased);
}

} // namespace
