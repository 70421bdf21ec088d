// The use-case diagram as a user meets it: "Create Use Case diagram" on
// Shop's class diagram, an actor and two use cases placed with the tools, a
// communication dragged from the actor and an include between the use cases,
// an invalid drag, Ctrl+Z and Ctrl+Y, a new scenario for UseCase1 and the
// communication's new interface object in its object diagram, then save,
// reopen and save again with the same bytes. A communication's page opened
// by a double click on its line.

#include "RoadTestSupport.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"
#include "framework/ui/CMenu.h"

#include "quilma/commands/CommandManager.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/diagrams/ui/CObjectDiagView.h"
#include "quilma/diagrams/ui/CUseCaseDiagView.h"
#include "quilma/graphics/COMTActor.h"
#include "quilma/graphics/COMTCommunicates.h"
#include "quilma/graphics/COMTInteractionObject.h"
#include "quilma/graphics/COMTObject.h"
#include "quilma/graphics/COMTUseCase.h"
#include "quilma/graphics/COMTUseCaseInclude.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"
#include "quilma/kernel/QLMUseCaseModule.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <map>

namespace
{

class UseCaseDiagramRoad : public RoadTest
{
protected:
    CString NameOf(CObiectGrafic* symbol) { return Kernel().GetEntity(symbol->GetEntityId())->GetName(); }
};

TEST_F(UseCaseDiagramRoad, ActorsUseCasesAndRelationsThroughTheWindowsThenScenarioInterfaceObjectAndSave)
{
    // 1. Shop's class diagram offers "Create Use Case diagram" and makes it.
    const QLMKERNELID shopId = Kernel().AddTopModule(0);
    auto* shop = dynamic_cast<QLMModule*>(Kernel().GetEntity(shopId));
    ASSERT_NE(shop, nullptr);
    shop->Rename("Shop");
    ASSERT_NE(app->OpenClassDiagramOf(shopId), nullptr);
    auto* classView = dynamic_cast<CClassDiagView*>(ActiveView());
    ASSERT_NE(classView, nullptr);
    ChooseAt(classView, EmptyClientPoint(classView), ID_GO_TO_USECASE_DIAGRAM);
    EXPECT_NE(std::find(menuTexts.begin(), menuTexts.end(), "Create Use Case diagram"), menuTexts.end());
    auto* view = dynamic_cast<CUseCaseDiagView*>(ActiveView());
    ASSERT_NE(view, nullptr) << "use-case diagrams open in the use-case view";
    CUseCaseDiagDoc* doc = view->GetUseCaseDiagDoc();
    QLMUseCaseModule* model = shop->GetUseCaseModule();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetName(), CString("UseCaseModule"));
    EXPECT_EQ(doc->GetElementId(), model->GetId());
    EXPECT_EQ(doc->GetParentElementId(), shopId);
    CommandManager* manager = CommandManager::GetCurrent();
    ASSERT_NE(manager, nullptr);
    const int undoBefore = manager->GetUndoCount();

    // 2. An actor and two use cases, each one step.
    ClickTool(ID_TOOL_USECASE_ACTOR);
    ClickAt(view, CPoint(100, 300));
    ClickTool(ID_TOOL_USE_CASE);
    ClickAt(view, CPoint(350, 300));
    ClickTool(ID_TOOL_USE_CASE);
    ClickAt(view, CPoint(350, 100));
    const std::vector<COMTActor*> actors = Symbols<COMTActor>(doc->GetObjectArray());
    const std::vector<COMTUseCase*> useCases = Symbols<COMTUseCase>(doc->GetObjectArray());
    ASSERT_EQ(actors.size(), 1u);
    ASSERT_EQ(useCases.size(), 2u);
    EXPECT_EQ(NameOf(actors[0]), CString("Actor1"));
    EXPECT_EQ(NameOf(useCases[0]), CString("UseCase1"));
    EXPECT_EQ(NameOf(useCases[1]), CString("UseCase2"));
    EXPECT_EQ(manager->GetUndoCount(), undoBefore + 3);

    // 3. A communication dragged from the actor: its head at the use case.
    ClickTool(ID_TOOL_COMMUNICATES);
    DragBetween(view, ClientOf(view, actors[0]->GetCenter()), ClientOf(view, useCases[0]->GetCenter()));
    const std::vector<COMTCommunicates*> communications = Symbols<COMTCommunicates>(doc->GetObjectArray());
    ASSERT_EQ(communications.size(), 1u);
    auto* communicates = dynamic_cast<QLMUseCaseCommunicates*>(Kernel().GetEntity(communications[0]->GetEntityId()));
    ASSERT_NE(communicates, nullptr);
    EXPECT_EQ(communicates->GetNavigation(), 1);
    EXPECT_EQ(communications[0]->GetTarget(), useCases[0]);
    {
        RecordingDevice device(CSize(1600, 1200));
        CDC dc;
        dc.SetDevice(&device);
        view->OnPrepareDC(&dc);
        communications[0]->Draw(&dc, TRUE);
        const std::vector<GdiRecord> heads = device.Find("polygon");
        ASSERT_EQ(heads.size(), 1u);
        CPoint tip = heads[0].points[1];
        dc.DPtoLP(&tip);
        const CPunct* last = communications[0]->GetPoints().back();
        EXPECT_LE(std::abs(tip.x - last->x) + std::abs(tip.y - last->y), 2) << "the head at the last point";
        CRect border = useCases[0]->GetRect();
        border.InflateRect(3, 3);
        EXPECT_TRUE(border.left <= last->x && last->x <= border.right && border.top <= last->y &&
                    last->y <= border.bottom)
            << "the last point on the use case";
    }

    // 4. An include between the use cases, labelled.
    ClickTool(ID_TOOL_INCLUDE);
    DragBetween(view, ClientOf(view, useCases[0]->GetCenter()), ClientOf(view, useCases[1]->GetCenter()));
    std::vector<COMTUseCaseInclude*> includes = Symbols<COMTUseCaseInclude>(doc->GetObjectArray());
    ASSERT_EQ(includes.size(), 1u);
    ASSERT_NE(includes[0]->GetLabel(), nullptr);
    EXPECT_EQ(includes[0]->GetLabel()->GetText(), CString("<<Include>>"));
    EXPECT_EQ(manager->GetUndoCount(), undoBefore + 5);

    // 5. An include dragged on empty space is refused with its box.
    ClickTool(ID_TOOL_INCLUDE);
    const CPoint empty = EmptyClientPoint(view);
    DragBetween(view, empty, CPoint(empty.x + 20, empty.y));
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), "Invalid include relation.");
    EXPECT_EQ(manager->GetUndoCount(), undoBefore + 5);

    // 6. Ctrl+Z takes the include away, Ctrl+Y brings the same one back.
    const std::vector<CObiectGrafic*> withInclude = doc->GetObjectArray();
    const QLMKERNELID includeId = includes[0]->GetEntityId();
    Keys(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Symbols<COMTUseCaseInclude>(doc->GetObjectArray()).empty());
    EXPECT_EQ(Kernel().GetEntity(includeId), nullptr);
    Keys(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(doc->GetObjectArray(), withInclude);
    EXPECT_NE(Kernel().GetEntity(includeId), nullptr);

    // 7. "Create new scenario" on UseCase1 opens its object diagram.
    ChooseAt(view, ClientOf(view, useCases[0]->GetCenter()), ID_USECASE_NEW_SCENARIO);
    auto* useCase1 = dynamic_cast<QLMUseCase*>(Kernel().GetEntity(useCases[0]->GetEntityId()));
    ASSERT_NE(useCase1, nullptr);
    QLMObjectScenario* scenario = useCase1->GetScenario();
    ASSERT_NE(scenario, nullptr);
    auto* objectView = dynamic_cast<CObjectDiagView*>(ActiveView());
    ASSERT_NE(objectView, nullptr);
    CObjectDiagDoc* objects = objectView->GetObjectDiagDoc();
    EXPECT_EQ(objects->GetElementId(), scenario->GetId());
    EXPECT_EQ(objects->GetParentElementId(), shopId);

    // 8. Back to the use cases; the communication's new interface object.
    view->ActivateFrame();
    AfxPumpMessages();
    ASSERT_EQ(ActiveView(), view);
    const CPoint onLine = ClientOf(view, communications[0]->GetMidPoint());
    ChooseAt(view, onLine, ID_COMMUNICATES_NEW_INTERFACE);
    const std::vector<COMTObject*> boxes = Symbols<COMTObject>(objects->GetObjectArray());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->GetCenter(), CPoint(100, -100));
    ASSERT_NE(communicates->GetObject(), nullptr);
    EXPECT_EQ(communicates->GetObject()->GetId(), boxes[0]->GetEntityId());
    EXPECT_EQ(Symbols<COMTInteractionObject>(objects->GetOtherSymbols()).size(), 1u);

    // 9. The actor selected and deleted with the Delete key: its communication
    // goes with it; Ctrl+Z brings both back in place, same identifiers.
    view->ActivateFrame();
    AfxPumpMessages();
    const QLMKERNELID actorId = actors[0]->GetEntityId();
    const QLMKERNELID communicationId = communications[0]->GetEntityId();
    const std::vector<CObiectGrafic*> beforeDelete = doc->GetObjectArray();
    ClickAt(view, ClientOf(view, actors[0]->GetCenter()));
    ASSERT_EQ(doc->GetSelectionList(), std::vector<CObiectGrafic*>{actors[0]});
    Keys(view, Qt::Key_Delete);
    EXPECT_TRUE(Symbols<COMTActor>(doc->GetObjectArray()).empty());
    EXPECT_TRUE(Symbols<COMTCommunicates>(doc->GetObjectArray()).empty());
    EXPECT_EQ(Kernel().GetEntity(actorId), nullptr);
    EXPECT_EQ(Kernel().GetEntity(communicationId), nullptr);
    Keys(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc->GetObjectArray(), beforeDelete);
    EXPECT_NE(Kernel().GetEntity(actorId), nullptr);
    ASSERT_EQ(Kernel().GetEntity(communicationId), communicates);
    ASSERT_NE(communicates->GetObject(), nullptr);
    EXPECT_EQ(communicates->GetObject()->GetId(), boxes[0]->GetEntityId());

    // 10. Save, reopen, save: the same bytes. The diagram is on show first: a
    // relation label takes its line's font only when it is drawn.
    view->ActivateFrame();
    view->Invalidate(FALSE);
    view->UpdateWindow();
    AfxPumpMessages();
    chosenPaths = {(dir / "Cases").string()};
    app->OnSaveProjectAs();
    const fs::path folder = dir / "Cases";
    ASSERT_TRUE(fs::exists(folder / "Cases.prj"));
    const std::map<std::string, std::string> saved = Files(folder);
    int kinds = 0;
    for (const auto& [name, bytes] : saved)
        kinds += name.ends_with(".duc") || name.ends_with(".dob") ? 1 : 0;
    EXPECT_EQ(kinds, 2) << "the use-case and object diagrams are saved";
    ASSERT_TRUE(app->CloseProject());
    ASSERT_TRUE(app->OpenProjectFile((folder / "Cases.prj").string().c_str()));
    for (CGraficDoc* open : app->GetOpenDiagrams())
        open->SetModifiedFlag(TRUE);
    ASSERT_TRUE(app->OnSaveProject());
    const std::map<std::string, std::string> again = Files(folder);
    ASSERT_EQ(again.size(), saved.size());
    for (const auto& [name, bytes] : saved)
        EXPECT_TRUE(again.count(name) != 0 && again.at(name) == bytes) << name << " differs after reopening";
}

TEST_F(UseCaseDiagramRoad, ACommunicationsPageOpenedByDoubleClickChangesItsNavigationUndoably)
{
    const QLMKERNELID shopId = Kernel().AddTopModule(0);
    auto* shop = dynamic_cast<QLMModule*>(Kernel().GetEntity(shopId));
    ASSERT_NE(shop, nullptr);
    shop->Rename("Shop");
    ASSERT_NE(app->OpenClassDiagramOf(shopId), nullptr);
    auto* classView = dynamic_cast<CClassDiagView*>(ActiveView());
    ASSERT_NE(classView, nullptr);
    ChooseAt(classView, EmptyClientPoint(classView), ID_GO_TO_USECASE_DIAGRAM);
    auto* view = dynamic_cast<CUseCaseDiagView*>(ActiveView());
    ASSERT_NE(view, nullptr);
    CUseCaseDiagDoc* doc = view->GetUseCaseDiagDoc();
    ClickTool(ID_TOOL_USECASE_ACTOR);
    ClickAt(view, CPoint(100, 300));
    ClickTool(ID_TOOL_USE_CASE);
    ClickAt(view, CPoint(400, 300));
    ClickTool(ID_TOOL_COMMUNICATES);
    DragBetween(view, CPoint(100, 300), CPoint(400, 300));
    const std::vector<COMTCommunicates*> lines = Symbols<COMTCommunicates>(doc->GetObjectArray());
    ASSERT_EQ(lines.size(), 1u);
    auto* communicates = dynamic_cast<QLMUseCaseCommunicates*>(Kernel().GetEntity(lines[0]->GetEntityId()));
    ASSERT_NE(communicates, nullptr);
    ASSERT_EQ(communicates->GetNavigation(), 1);
    CommandManager* manager = CommandManager::GetCurrent();
    const int undoBefore = manager->GetUndoCount();

    // The line's page from a double click on it; "Bidirectional" picked.
    DoubleClickAt(view, ClientOf(view, lines[0]->GetMidPoint()));
    RefreshProperties();
    ASSERT_EQ(PropertiesWindow().GetObject(), communicates);
    QComboBox* navigation = ComboRow("General properties", "Navigation");
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->currentText(), QString("Actor to Use Case"));
    Pick(navigation, "Bidirectional");
    EXPECT_EQ(communicates->GetNavigation(), 3);
    EXPECT_EQ(manager->GetUndoCount(), undoBefore + 1);
    EXPECT_EQ(manager->GetUndoText(), CString("Undo changing communication's navigation"));

    // Ctrl+Z in the diagram gives the old direction back, Ctrl+Y the new.
    view->ActivateFrame();
    AfxPumpMessages();
    Keys(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(communicates->GetNavigation(), 1);
    Keys(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(communicates->GetNavigation(), 3);
}

} // namespace
