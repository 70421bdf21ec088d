// The object diagram as a user meets it: a simple module drawn on the root
// diagram, its class diagram with a class named Order on its page, "&Add
// object diagram" on that class diagram's popup, two objects placed with the
// object tool, a link dragged between them, the switch to the interaction
// diagram, a message dragged between the lifelines, Object2 given the class
// Order on its page, Object1 deleted with the Delete key and brought back
// with Ctrl+Z, then save, reopen and save again with the same bytes. A message made on a link's page is drawn in the diagram;
// the drag timer carries the rubber line to a pointer that stands still.

#include "RoadTestSupport.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"
#include "framework/ui/CMenu.h"

#include "quilma/commands/CommandManager.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/dialogs/CEditToolBar.h"
#include "quilma/dialogs/DLGCommandList.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/diagrams/ui/CModuleDiagView.h"
#include "quilma/diagrams/ui/CObjectDiagView.h"
#include "quilma/graphics/CInteractionMessage.h"
#include "quilma/graphics/COMTInteractionObject.h"
#include "quilma/graphics/CControlObject.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/graphics/COMTLink.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTObject.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <fstream>
#include <map>
#include <type_traits>

namespace
{

class ObjectDiagramRoad : public RoadTest
{
protected:
    // The texts a symbol draws, each followed by "|".
    static std::string Drawn(CGraficView* view, CObiectGrafic* symbol)
    {
        RecordingDevice device(CSize(1600, 1200));
        CDC dc;
        dc.SetDevice(&device);
        view->OnPrepareDC(&dc);
        symbol->Draw(&dc, TRUE);
        std::string texts;
        for (const GdiRecord& record : device.Find("text"))
            texts += record.text + "|";
        return texts;
    }
};

TEST_F(ObjectDiagramRoad, ObjectsLinkAndMessageThroughTheWindowsThenDeleteUndoAndSave)
{
    // 1. A simple module drawn on the root diagram; its popup's "&Go to
    // class diagram"; a class drawn there and named Order on its page;
    // "&Add object diagram" on the class diagram's empty space.
    const QLMKERNELID rootId = Kernel().GetRootModule();
    auto* rootView = dynamic_cast<CModuleDiagView*>(app->FindDiagramView(rootId));
    ASSERT_NE(rootView, nullptr);
    const CPoint modulePoint = EmptyClientPoint(rootView);
    ClickTool(ID_TOOL_SIMPLE_MODULE);
    ClickAt(rootView, modulePoint);
    std::vector<COMTModule*> modules = Symbols<COMTModule>(rootView->GetGraficDoc()->GetObjectArray());
    ASSERT_FALSE(modules.empty());
    const QLMKERNELID moduleId = modules.back()->GetEntityId();
    ChooseAt(rootView, ClientOf(rootView, modules.back()->GetCenter()), ID_GO_TO_CLASS_DIAGRAM);
    auto* classView = dynamic_cast<CClassDiagView*>(ActiveView());
    ASSERT_NE(classView, nullptr);
    ASSERT_EQ(classView->GetGraficDoc()->GetElementId(), moduleId);
    ClickTool(ID_TOOL_CLASS);
    ClickAt(classView, CPoint(200, 150));
    std::vector<COMTClass*> classes = Symbols<COMTClass>(classView->GetGraficDoc()->GetObjectArray());
    ASSERT_EQ(classes.size(), 1u);
    const QLMKERNELID orderId = classes[0]->GetEntityId();
    ChooseAt(classView, ClientOf(classView, classes[0]->GetCenter()), ID_SYMBOL_PROPERTIES);
    RefreshProperties();
    Type(Row<QLineEdit>("Class properties", "Name"), "Order");
    ASSERT_EQ(Kernel().GetEntity(orderId)->GetName(), CString("Order"));
    ChooseAt(classView, EmptyClientPoint(classView), ID_ADD_OBJECT_DIAGRAM);
    AfxPumpMessages();
    auto* view = dynamic_cast<CObjectDiagView*>(ActiveView());
    ASSERT_NE(view, nullptr) << "object diagrams open in the object-diagram view";
    CObjectDiagDoc* doc = view->GetObjectDiagDoc();
    auto* scenario = dynamic_cast<QLMObjectScenario*>(Kernel().GetEntity(doc->GetElementId()));
    ASSERT_NE(scenario, nullptr);
    EXPECT_EQ(doc->GetParentElementId(), moduleId);
    EXPECT_FALSE(doc->IsInteractionDiagram());
    CommandManager* manager = CommandManager::GetCurrent();
    ASSERT_NE(manager, nullptr);
    const int undoBefore = manager->GetUndoCount();

    // 2. Two objects with the object tool.
    for (int i = 0; i < 2; ++i)
    {
        ClickTool(ID_TOOL_OBJECT);
        ClickAt(view, CPoint(120 + 200 * i, 120));
    }
    std::vector<COMTObject*> boxes = Symbols<COMTObject>(doc->GetObjectArray());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(Kernel().GetEntity(boxes[0]->GetEntityId())->GetName(), CString("Object1"));
    EXPECT_EQ(Kernel().GetEntity(boxes[1]->GetEntityId())->GetName(), CString("Object2"));
    std::vector<COMTInteractionObject*> lifelines = Symbols<COMTInteractionObject>(doc->GetOtherSymbols());
    ASSERT_EQ(lifelines.size(), 2u);
    EXPECT_EQ(lifelines[0]->GetCenter(), CPoint(50, -250));
    EXPECT_EQ(lifelines[1]->GetCenter(), CPoint(200, -250));
    EXPECT_EQ(manager->GetUndoCount(), undoBefore + 2) << "each placed object is one step";

    // 3. A link dragged from Object1 to Object2.
    ClickTool(ID_TOOL_LINK);
    DragBetween(view, ClientOf(view, boxes[0]->GetCenter()), ClientOf(view, boxes[1]->GetCenter()));
    ASSERT_EQ(Symbols<COMTLink>(doc->GetObjectArray()).size(), 1u);
    EXPECT_EQ(scenario->GetLinks().GetSize(), 1);
    EXPECT_EQ(manager->GetUndoCount(), undoBefore + 3);

    // 4. The empty diagram's popup switches to the interaction diagram.
    ChooseAt(view, EmptyClientPoint(view), ID_GO_TO_OTHER_OBJECT_VIEW);
    ASSERT_TRUE(doc->IsInteractionDiagram());
    lifelines = Symbols<COMTInteractionObject>(doc->GetObjectArray());
    ASSERT_EQ(lifelines.size(), 2u);

    // 5. A message dragged between the lifelines reuses the link.
    ClickTool(ID_TOOL_INTERACTION_MESSAGE);
    const CPoint from = ClientOf(view, CPoint(lifelines[0]->GetCenter().x, -300));
    const CPoint to = ClientOf(view, CPoint(lifelines[1]->GetCenter().x, -300));
    DragBetween(view, from, to);
    std::vector<CInteractionMessage*> messages = Symbols<CInteractionMessage>(doc->GetObjectArray());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(scenario->GetLinks().GetSize(), 1) << "the message goes along the existing link";
    auto* link = dynamic_cast<QLMInstanceLink*>(scenario->GetLinks()[0]);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetMessages().GetSize(), 1);
    EXPECT_EQ(Kernel().GetDisplayText(messages[0]->GetEntityId()), CString("1. Object2: Undefined()"));
    EXPECT_EQ(manager->GetUndoCount(), undoBefore + 4);

    // 6. Object2's lifeline popup "&Properties"; "Order" picked in "Class":
    // both of its symbols show ":Order", the message still names Object2.
    lifelines = Symbols<COMTInteractionObject>(doc->GetObjectArray());
    ChooseAt(view, ClientOf(view, lifelines[1]->GetCenter()), ID_SYMBOL_PROPERTIES);
    RefreshProperties();
    auto* object2 = dynamic_cast<QLMObject*>(Kernel().GetEntity(boxes[1]->GetEntityId()));
    ASSERT_NE(object2, nullptr);
    ASSERT_EQ(PropertiesWindow().GetObject(), object2);
    Pick(ComboRow("Object properties", "Class"), "Order");
    ASSERT_NE(object2->GetClass(), nullptr);
    EXPECT_EQ(object2->GetClass()->GetId(), orderId);
    EXPECT_EQ(manager->GetUndoCount(), undoBefore + 5);
    EXPECT_EQ(manager->GetUndoText(), CString("Undo changing object's class"));
    EXPECT_EQ(Drawn(view, lifelines[1]), "Object2|:Order|");
    EXPECT_EQ(Drawn(view, boxes[1]), "Object2 :|Order|");
    EXPECT_EQ(Kernel().GetDisplayText(messages[0]->GetEntityId()), CString("1. Object2: Undefined()"));
    ASSERT_NE(messages[0]->GetLabel(), nullptr);
    EXPECT_EQ(Drawn(view, messages[0]->GetLabel()), "1. Object2: Undefined()|");

    // 7. Back to the objects; Object1 selected and deleted with the Delete key.
    ChooseAt(view, EmptyClientPoint(view), ID_GO_TO_OTHER_OBJECT_VIEW);
    ASSERT_FALSE(doc->IsInteractionDiagram());
    const QLMKERNELID object1 = boxes[0]->GetEntityId();
    const QLMKERNELID linkId = link->GetId();
    const std::vector<CObiectGrafic*> objectSide = doc->GetObjectArray();
    const std::vector<CObiectGrafic*> interactionSide = doc->GetOtherSymbols();
    ClickAt(view, ClientOf(view, boxes[0]->GetCenter()));
    ASSERT_EQ(doc->GetSelectionList(), std::vector<CObiectGrafic*>{boxes[0]});
    QTest::keyClick(view->GetWidget(), Qt::Key_Delete);
    AfxPumpMessages();
    EXPECT_EQ(Kernel().GetEntity(object1), nullptr);
    EXPECT_EQ(Kernel().GetEntity(linkId), nullptr);
    EXPECT_EQ(doc->GetObjectArray(), std::vector<CObiectGrafic*>{boxes[1]});
    EXPECT_EQ(Symbols<CInteractionMessage>(doc->GetOtherSymbols()).size(), 0u);
    EXPECT_EQ(Symbols<COMTInteractionObject>(doc->GetOtherSymbols()).size(), 1u);
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_NE(Kernel().GetEntity(object1), nullptr);
    EXPECT_NE(Kernel().GetEntity(linkId), nullptr);
    EXPECT_EQ(doc->GetObjectArray(), objectSide);
    EXPECT_EQ(doc->GetOtherSymbols(), interactionSide);

    // 8. Save, reopen, save: the same bytes.
    chosenPaths = {(dir / "Objects").string()};
    app->OnSaveProjectAs();
    const fs::path folder = dir / "Objects";
    ASSERT_TRUE(fs::exists(folder / "Objects.prj"));
    const std::map<std::string, std::string> saved = Files(folder);
    bool hasDiagram = false;
    for (const auto& [name, bytes] : saved)
        hasDiagram = hasDiagram || name.ends_with(".dob");
    EXPECT_TRUE(hasDiagram) << "the object diagram is saved as a .dob file";
    ASSERT_TRUE(app->CloseProject());
    ASSERT_TRUE(app->OpenProjectFile((folder / "Objects.prj").string().c_str()));
    for (CGraficDoc* open : app->GetOpenDiagrams())
        open->SetModifiedFlag(TRUE);
    ASSERT_TRUE(app->OnSaveProject());
    // The project and the object diagram.
    auto projectAndObjects = [](std::map<std::string, std::string> files) {
        std::erase_if(files, [](const auto& file) {
            return !file.first.ends_with(".prj") && !file.first.ends_with(".dob");
        });
        return files;
    };
    EXPECT_EQ(projectAndObjects(Files(folder)), projectAndObjects(saved));
}

TEST_F(ObjectDiagramRoad, ANewMessageOnALinksPageIsDrawnBelowTheLowestMessageUntilCtrlZ)
{
    // Order (pay) and Item (owner: Order); the diagram of a new scenario
    // with Object1 of Order and Object2 of Item, linked 1 -> 2.
    const QLMKERNELID rootId = Kernel().GetRootModule();
    const QLMKERNELID shopId = Kernel().AddTopModule(0);
    const QLMKERNELID orderId = Kernel().AddClass(shopId, 0, "Order");
    const QLMKERNELID itemId = Kernel().AddClass(shopId, 0, "Item");
    Kernel().AddMethod("pay", 0, orderId);
    Kernel().AddAttributeTyped("owner", "Order", itemId);
    auto* rootView = dynamic_cast<CModuleDiagView*>(app->FindDiagramView(rootId));
    ASSERT_NE(rootView, nullptr);
    ChooseAt(rootView, EmptyClientPoint(rootView), ID_ADD_OBJECT_DIAGRAM);
    auto* view = dynamic_cast<CObjectDiagView*>(ActiveView());
    ASSERT_NE(view, nullptr);
    CObjectDiagDoc* doc = view->GetObjectDiagDoc();
    for (int i = 0; i < 2; ++i)
    {
        ClickTool(ID_TOOL_OBJECT);
        ClickAt(view, CPoint(120 + 200 * i, 120));
    }
    std::vector<COMTObject*> boxes = Symbols<COMTObject>(doc->GetObjectArray());
    ASSERT_EQ(boxes.size(), 2u);
    auto* object1 = dynamic_cast<QLMObject*>(Kernel().GetEntity(boxes[0]->GetEntityId()));
    auto* object2 = dynamic_cast<QLMObject*>(Kernel().GetEntity(boxes[1]->GetEntityId()));
    ASSERT_NE(object1, nullptr);
    ASSERT_NE(object2, nullptr);
    object1->SetClass(dynamic_cast<QLMSimpleClass*>(Kernel().GetEntity(orderId)));
    object2->SetClass(dynamic_cast<QLMSimpleClass*>(Kernel().GetEntity(itemId)));
    ClickTool(ID_TOOL_LINK);
    DragBetween(view, ClientOf(view, boxes[0]->GetCenter()), ClientOf(view, boxes[1]->GetCenter()));
    std::vector<COMTLink*> links = Symbols<COMTLink>(doc->GetObjectArray());
    ASSERT_EQ(links.size(), 1u);
    auto* link = dynamic_cast<QLMInstanceLink*>(Kernel().GetEntity(links[0]->GetEntityId()));
    ASSERT_NE(link, nullptr);

    // The link's page through its popup: the path towards Object1, then
    // "pay" picked in "<New message>" towards Object1.
    const CPoint onLine((boxes[0]->GetRect().right + boxes[1]->GetRect().left) / 2, boxes[0]->GetCenter().y);
    ChooseAt(view, ClientOf(view, onLine), ID_SYMBOL_PROPERTIES);
    RefreshProperties();
    ASSERT_EQ(PropertiesWindow().GetObject(), link);
    Type(Row<QLineEdit>("Link properties", "To Object1"), "owner");
    RefreshProperties();
    CommandManager* manager = CommandManager::GetCurrent();
    ASSERT_NE(manager, nullptr);
    const int undoBefore = manager->GetUndoCount();
    Pick(ComboRow("Messages towards Object1", "<New message>"), "pay");
    ASSERT_EQ(link->GetMessages().GetSize(), 1);
    QLMMessage* message = link->GetMessages()[0];
    EXPECT_EQ(manager->GetUndoCount(), undoBefore + 1) << "the message and its line are one step";
    EXPECT_EQ(manager->GetUndoText(), CString("Undo add message"));

    // Its line waits in the interaction representation: from Object2's
    // lifeline to Object1's, 20 below the lowest message (-50 with none).
    auto lineOf = [&](const std::vector<CObiectGrafic*>& symbols) -> CInteractionMessage* {
        for (CInteractionMessage* line : Symbols<CInteractionMessage>(symbols))
            if (line->GetEntityId() == message->GetId())
                return line;
        return nullptr;
    };
    CInteractionMessage* line = lineOf(doc->GetOtherSymbols());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetSource()->GetEntityId(), object2->GetId());
    EXPECT_EQ(line->GetTarget()->GetEntityId(), object1->GetId());
    EXPECT_EQ(line->GetFirstPoint().y, -70);
    EXPECT_NEAR(line->GetFirstPoint().x, 200, 3);
    EXPECT_NEAR(line->GetPoints().back()->x, 50, 3);
    ChooseAt(view, EmptyClientPoint(view), ID_GO_TO_OTHER_OBJECT_VIEW);
    ASSERT_TRUE(doc->IsInteractionDiagram());
    ASSERT_EQ(lineOf(doc->GetObjectArray()), line);
    ASSERT_NE(line->GetLabel(), nullptr);
    EXPECT_EQ(Drawn(view, line->GetLabel()), "1. Object1: pay()|");

    // Ctrl+Z in the view takes the line away with the message; Ctrl+Y
    // brings both back.
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(link->GetMessages().GetSize(), 0);
    EXPECT_EQ(lineOf(doc->GetObjectArray()), nullptr);
    QTest::keyClick(view->GetWidget(), Qt::Key_Y, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(link->GetMessages().GetSize(), 1);
    EXPECT_EQ(lineOf(doc->GetObjectArray()), line);
}

TEST_F(ObjectDiagramRoad, TheDragTimerDrawsTheRubberLineToAPointerThatStandsStill)
{
    const QLMKERNELID rootId = Kernel().GetRootModule();
    auto* rootView = dynamic_cast<CModuleDiagView*>(app->FindDiagramView(rootId));
    ASSERT_NE(rootView, nullptr);
    ChooseAt(rootView, EmptyClientPoint(rootView), ID_ADD_OBJECT_DIAGRAM);
    auto* view = dynamic_cast<CObjectDiagView*>(ActiveView());
    ASSERT_NE(view, nullptr);
    CObjectDiagDoc* doc = view->GetObjectDiagDoc();
    for (int i = 0; i < 2; ++i)
    {
        ClickTool(ID_TOOL_OBJECT);
        ClickAt(view, CPoint(120 + 200 * i, 120));
    }
    std::vector<COMTObject*> boxes = Symbols<COMTObject>(doc->GetObjectArray());
    ASSERT_EQ(boxes.size(), 2u);

    // The link tool pressed on Object1; the pointer then stands on Object2
    // with no mouse move: the timer carries the rubber line there.
    ClickTool(ID_TOOL_LINK);
    const CPoint from = ClientOf(view, boxes[0]->GetCenter());
    const CPoint to = ClientOf(view, boxes[1]->GetCenter());
    Mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    QCursor::setPos(Surface(view)->mapToGlobal(QPoint(to.x, to.y)));
    view->OnTimer(5);
    const auto& route = view->GetRubberLine().GetPoints();
    ASSERT_FALSE(route.empty());
    EXPECT_NEAR(route.back()->x, boxes[1]->GetCenter().x, 2);
    EXPECT_NEAR(route.back()->y, boxes[1]->GetCenter().y, 2);
    Mouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    AfxPumpMessages();
    EXPECT_EQ(Symbols<COMTLink>(doc->GetObjectArray()).size(), 1u);
}

TEST_F(ObjectDiagramRoad, InsertDialogsReadsAResourceScriptIntoMockups)
{
    const QLMKERNELID rootId = Kernel().GetRootModule();
    auto* rootView = dynamic_cast<CModuleDiagView*>(app->FindDiagramView(rootId));
    ASSERT_NE(rootView, nullptr);
    ChooseAt(rootView, EmptyClientPoint(rootView), ID_ADD_OBJECT_DIAGRAM);
    auto* view = dynamic_cast<CObjectDiagView*>(ActiveView());
    ASSERT_NE(view, nullptr);
    CObjectDiagDoc* doc = view->GetObjectDiagDoc();

    // The object diagram's "&Options" menu offers "Insert dialogs...".
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    CString text;
    ASSERT_GT(menu->GetMenuString(ID_OPTIONS_INSERT_DIALOGS, text, MF_BYCOMMAND), 0);
    EXPECT_EQ(text, CString("Insert dialogs..."));

    const fs::path script = dir / "Shop.rc";
    std::ofstream(script, std::ios::binary)
        << "IDD_ABOUTBOX DIALOG DISCARDABLE  0, 0, 100, 50\r\n"
           "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION\r\n"
           "CAPTION \"About Shop\"\r\n"
           "BEGIN\r\n"
           "    DEFPUSHBUTTON   \"&OK\",IDOK,7,7,50,14\r\n"
           "    CONTROL         \"Keep\",IDC_KEEP,\"Button\",BS_AUTOCHECKBOX |\r\n"
           "                    WS_TABSTOP,7,25,40,10\r\n"
           "END\r\n"
           "IDD_ORDER DIALOGEX 0, 0, 80, 40\r\n"
           "BEGIN\r\n"
           "    EDITTEXT        IDC_AMOUNT,7,7,60,12,ES_AUTOHSCROLL\r\n"
           "END\r\n";
    CommandManager* manager = CommandManager::GetCurrent();
    ASSERT_NE(manager, nullptr);
    const int undoBefore = manager->GetUndoCount();
    chosenPaths = {script.string()};
    frame->SendMessage(WM_COMMAND, ID_OPTIONS_INSERT_DIALOGS, 0);
    AfxPumpMessages();
    EXPECT_EQ(manager->GetUndoCount(), undoBefore + 1) << "one step";
    std::vector<CDialogObject*> dialogs = Symbols<CDialogObject>(doc->GetObjectArray());
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0]->GetDialogId(), CString("IDD_ABOUTBOX"));
    EXPECT_EQ(dialogs[0]->GetName(), CString("About Shop"));
    EXPECT_EQ(dialogs[0]->GetRect(), CRect(0, -64, 100, 0));
    EXPECT_EQ(dialogs[1]->GetRect(), CRect(0, -133, 80, -79)) << "15 units below the first";
    ASSERT_EQ(dialogs[0]->GetControls().size(), 2u);
    EXPECT_EQ(dialogs[0]->GetControls()[0]->GetName(), CString("OK"));
    EXPECT_EQ(dialogs[0]->GetControls()[1]->GetKeyword(), "CHECK");
    EXPECT_EQ(dialogs[0]->GetControls()[1]->GetControlId(), CString("IDC_KEEP"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(Messages().empty());

    // Ctrl+Z takes both away, Ctrl+Y brings the same ones back.
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_TRUE(Symbols<CDialogObject>(doc->GetObjectArray()).empty());
    QTest::keyClick(view->GetWidget(), Qt::Key_Y, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(Symbols<CDialogObject>(doc->GetObjectArray()), dialogs);

    // A script that cannot be opened says so and adds nothing.
    chosenPaths = {(dir / "missing.rc").string()};
    frame->SendMessage(WM_COMMAND, ID_OPTIONS_INSERT_DIALOGS, 0);
    AfxPumpMessages();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Could not open resource file"});
    EXPECT_EQ(Symbols<CDialogObject>(doc->GetObjectArray()).size(), 2u);
}

// A message's label reads as its method is named now: a rename on the
// method's page reaches the interaction diagram's label at once (no click on
// the message), and so do Edit > Undo and Edit > Redo; a save holds the name
// of that moment, which the reopened project shows.
TEST_F(ObjectDiagramRoad, AMessageLabelFollowsItsMethodsRenameAndItsUndoAndIsSavedSo)
{
    // Order (getWeight) and Item; Object1 of Order and Object2 of Item,
    // linked; on the link's page a message towards Object1 calls getWeight.
    const QLMKERNELID rootId = Kernel().GetRootModule();
    const QLMKERNELID shopId = Kernel().AddTopModule(0);
    const QLMKERNELID orderId = Kernel().AddClass(shopId, 0, "Order");
    const QLMKERNELID itemId = Kernel().AddClass(shopId, 0, "Item");
    const QLMKERNELID methodId = Kernel().AddMethod("getWeight", 0, orderId);
    Kernel().AddAttributeTyped("owner", "Order", itemId);
    auto* rootView = dynamic_cast<CModuleDiagView*>(app->FindDiagramView(rootId));
    ASSERT_NE(rootView, nullptr);
    ChooseAt(rootView, EmptyClientPoint(rootView), ID_ADD_OBJECT_DIAGRAM);
    auto* view = dynamic_cast<CObjectDiagView*>(ActiveView());
    ASSERT_NE(view, nullptr);
    CObjectDiagDoc* doc = view->GetObjectDiagDoc();
    const QLMKERNELID scenarioId = doc->GetElementId();
    for (int i = 0; i < 2; ++i)
    {
        ClickTool(ID_TOOL_OBJECT);
        ClickAt(view, CPoint(120 + 200 * i, 120));
    }
    std::vector<COMTObject*> boxes = Symbols<COMTObject>(doc->GetObjectArray());
    ASSERT_EQ(boxes.size(), 2u);
    dynamic_cast<QLMObject*>(Kernel().GetEntity(boxes[0]->GetEntityId()))
        ->SetClass(dynamic_cast<QLMSimpleClass*>(Kernel().GetEntity(orderId)));
    dynamic_cast<QLMObject*>(Kernel().GetEntity(boxes[1]->GetEntityId()))
        ->SetClass(dynamic_cast<QLMSimpleClass*>(Kernel().GetEntity(itemId)));
    ClickTool(ID_TOOL_LINK);
    DragBetween(view, ClientOf(view, boxes[0]->GetCenter()), ClientOf(view, boxes[1]->GetCenter()));
    ASSERT_EQ(Symbols<COMTLink>(doc->GetObjectArray()).size(), 1u);
    const CPoint onLine((boxes[0]->GetRect().right + boxes[1]->GetRect().left) / 2, boxes[0]->GetCenter().y);
    ChooseAt(view, ClientOf(view, onLine), ID_SYMBOL_PROPERTIES);
    RefreshProperties();
    Type(Row<QLineEdit>("Link properties", "To Object1"), "owner");
    RefreshProperties();
    Pick(ComboRow("Messages towards Object1", "<New message>"), "getWeight");
    ChooseAt(view, EmptyClientPoint(view), ID_GO_TO_OTHER_OBJECT_VIEW);
    ASSERT_TRUE(doc->IsInteractionDiagram());
    // The label of the diagram's one message line, or of its one link line
    // (the object representation's, not on show), as held; the message's as
    // drawn.
    auto labelOf = [](auto* lineKind, CObjectDiagDoc* document) -> std::string {
        using Line = std::remove_pointer_t<decltype(lineKind)>;
        std::vector<Line*> lines = Symbols<Line>(document->GetObjectArray());
        for (Line* line : Symbols<Line>(document->GetOtherSymbols()))
            lines.push_back(line);
        if (lines.size() != 1u || lines[0]->GetLabel() == nullptr)
            return "no one label";
        return std::string(lines[0]->GetLabel()->GetText());
    };
    auto label = [&](CObjectDiagDoc* document) { return labelOf((CInteractionMessage*)nullptr, document); };
    auto linkLabel = [&](CObjectDiagDoc* document) { return labelOf((COMTLink*)nullptr, document); };
    auto drawn = [&] {
        std::vector<CInteractionMessage*> lines = Symbols<CInteractionMessage>(doc->GetObjectArray());
        return lines.size() == 1u && lines[0]->GetLabel() != nullptr ? Drawn(view, lines[0]->GetLabel())
                                                                     : std::string("no one label");
    };
    ASSERT_EQ(label(doc), "1. Object1: getWeight()");
    ASSERT_EQ(linkLabel(doc), "1. Object1: getWeight()\r\n");

    // Renamed on the method's page (the page the browser's item shows).
    auto rename = [&](const char* name) {
        CPropertiesObject::GetPropertiesWnd()->RefreshLater(Kernel().GetEntity(methodId));
        RefreshProperties();
        Type(Row<QLineEdit>("Method properties", "Name"), name);
        ASSERT_EQ(Kernel().GetEntity(methodId)->GetName(), CString(name));
    };
    auto key = [&](int letter) {
        QTest::keyClick(view->GetWidget(), Qt::Key(letter), Qt::ControlModifier);
        AfxPumpMessages();
    };
    // "Undo list" and "Redo list" get a click on the row given, then OK.
    int listRow = 0;
    std::vector<std::string> lists;
    auto previous = hook.onDialog;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        auto* list = dynamic_cast<DLGCommandList*>(dialog);
        if (list == nullptr)
            return previous(dialog);
        CString caption;
        dialog->GetWindowText(caption);
        lists.push_back(caption.GetString());
        auto* tree = qobject_cast<QTreeWidget*>(list->GetList().GetWidget());
        if (tree == nullptr || tree->topLevelItem(listRow) == nullptr)
            return IDCANCEL;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(listRow)).center());
        return IDOK;
    };
    const fs::path projectFile = dir / "Weights" / "Weights.prj";
    auto reopen = [&]() -> CObjectDiagDoc* {
        answers = {IDNO};
        EXPECT_TRUE(app->CloseProject());
        answers.clear();
        EXPECT_TRUE(app->OpenProjectFile(projectFile.string().c_str()));
        view = dynamic_cast<CObjectDiagView*>(app->FindDiagramView(scenarioId));
        if (view == nullptr)
            return nullptr;
        view->GetParentFrame()->ActivateFrame();
        AfxPumpMessages();
        return view->GetObjectDiagDoc();
    };

    // Each step, without a click on the message or the link: both labels
    // read the method's name at once; a save holds the name of its moment,
    // which the reopened project shows.
    enum class Step
    {
        Rename,
        Undo,
        Redo,
        UndoList,
        RedoList,
        SaveAs,
        Save
    };
    struct Case
    {
        const char* what;
        Step step;
        const char* newName; // a rename's
        int row;             // a list's row: row + 1 commands at once
        const char* shown;
    };
    const Case steps[] = {
        {"renamed", Step::Rename, "getMass", 0, "getMass"},
        {"Ctrl+Z", Step::Undo, nullptr, 0, "getWeight"},
        {"Ctrl+Y", Step::Redo, nullptr, 0, "getMass"},
        {"Save Project As, then reopened", Step::SaveAs, nullptr, 0, "getMass"},
        {"renamed again", Step::Rename, "getLoad", 0, "getLoad"},
        {"Ctrl+Z after the reopen", Step::Undo, nullptr, 0, "getMass"},
        {"Save Project, then reopened", Step::Save, nullptr, 0, "getMass"},
        {"renamed 1 of 3", Step::Rename, "getSize", 0, "getSize"},
        {"renamed 2 of 3", Step::Rename, "getBulk", 0, "getBulk"},
        {"renamed 3 of 3", Step::Rename, "getHeft", 0, "getHeft"},
        {"Undo list, three renames at once", Step::UndoList, nullptr, 2, "getMass"},
        {"Redo list, two renames at once", Step::RedoList, nullptr, 1, "getBulk"},
        {"Undo list, two renames at once", Step::UndoList, nullptr, 1, "getMass"},
        {"Save Project after the lists, then reopened", Step::Save, nullptr, 0, "getMass"},
    };
    for (const Case& c : steps)
    {
        SCOPED_TRACE(c.what);
        doc->SetModifiedFlag(FALSE);
        const std::size_t listsBefore = lists.size();
        switch (c.step)
        {
        case Step::Rename:
            rename(c.newName);
            break;
        case Step::Undo:
            key(Qt::Key_Z);
            break;
        case Step::Redo:
            key(Qt::Key_Y);
            break;
        case Step::UndoList:
        case Step::RedoList:
        {
            // The object diagram's Edit menu has no undo items: the arrow
            // beside the standard toolbar's Undo or Redo button opens the list.
            listRow = c.row;
            CEditToolBar* standard = frame->GetStandardToolBar();
            CRect r;
            standard->GetItemRect(
                standard->CommandToIndex(c.step == Step::UndoList ? ID_QLM_EDIT_UNDO : ID_QLM_EDIT_REDO), &r);
            QTest::mouseClick(standard->GetWidget(), Qt::LeftButton, {}, QPoint(r.right - 3, r.CenterPoint().y));
            AfxPumpMessages();
            ASSERT_EQ(lists.size(), listsBefore + 1);
            EXPECT_EQ(lists.back(), c.step == Step::UndoList ? "Undo list" : "Redo list");
            break;
        }
        case Step::SaveAs:
            chosenPaths = {(dir / "Weights").string()};
            Choose("&File", "Save Project &As...");
            ASSERT_TRUE(fs::exists(projectFile));
            doc = reopen();
            break;
        case Step::Save:
            Choose("&File", "&Save Project");
            doc = reopen();
            break;
        }
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(view, nullptr);
        const std::string message = std::string("1. Object1: ") + c.shown + "()";
        EXPECT_EQ(label(doc), message);
        EXPECT_EQ(drawn(), message + "|");
        EXPECT_EQ(linkLabel(doc), message + "\r\n");
        if (c.step != Step::SaveAs && c.step != Step::Save)
        {
            EXPECT_TRUE(doc->IsModified()) << "the diagram's labels changed";
        }
    }
    hook.onDialog = previous;
}

} // namespace
