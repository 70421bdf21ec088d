// The object diagram as a user meets it: "&Add new object diagram" on the
// root module diagram's popup, two objects placed with the object tool, a
// link dragged between them, the switch to the interaction diagram, a
// message dragged between the lifelines, Object1 deleted with the Delete key
// and brought back with Ctrl+Z, then save, reopen and save again with the
// same bytes. A message made on a link's page is drawn in the diagram;
// the drag timer carries the rubber line to a pointer that stands still.

#include "AppTestSupport.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"

#include "quilma/commands/CommandManager.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/ui/CModuleDiagView.h"
#include "quilma/diagrams/ui/CObjectDiagView.h"
#include "quilma/graphics/CInteractionMessage.h"
#include "quilma/graphics/COMTInteractionObject.h"
#include "quilma/graphics/COMTLink.h"
#include "quilma/graphics/COMTObject.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/QLMInstanceLink.h"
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

#include <map>

namespace
{

class ObjectDiagramRoad : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        frame->ShowWindow(SW_SHOW);
    }
    CView* ActiveView()
    {
        CMDIChildWnd* child = frame->MDIGetActive();
        return child != nullptr ? child->GetActiveView() : nullptr;
    }
    static QWidget* Surface(CGraficView* view)
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
        return area != nullptr ? area->viewport() : view->GetWidget();
    }
    static void Mouse(CGraficView* view, QEvent::Type type, CPoint client, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
    {
        QWidget* surface = Surface(view);
        const QPointF local(client.x, client.y);
        QMouseEvent event(type, local, surface->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    }
    static CPoint ClientOf(CGraficView* view, CPoint logical)
    {
        view->LogicalToClient(logical);
        return logical;
    }
    static void ClickAt(CGraficView* view, CPoint client)
    {
        Mouse(view, QEvent::MouseButtonPress, client, Qt::LeftButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, client, Qt::LeftButton, Qt::NoButton);
        AfxPumpMessages();
    }
    static void DragBetween(CGraficView* view, CPoint from, CPoint to)
    {
        Mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseMove, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), Qt::NoButton,
              Qt::LeftButton);
        Mouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        AfxPumpMessages();
    }
    void ChooseAt(CGraficView* view, CPoint client, UINT id)
    {
        bool shown = false;
        hook.onMenu = [id, &shown](const CMenuTrackRequest&) -> UINT {
            shown = true;
            return id;
        };
        Mouse(view, QEvent::MouseButtonPress, client, Qt::RightButton, Qt::RightButton);
        Mouse(view, QEvent::MouseButtonRelease, client, Qt::RightButton, Qt::NoButton);
        AfxPumpMessages();
        hook.onMenu = nullptr;
        EXPECT_TRUE(shown) << id;
    }
    template <class T> static std::vector<T*> Symbols(const std::vector<CObiectGrafic*>& objects)
    {
        std::vector<T*> found;
        for (CObiectGrafic* object : objects)
            if (auto* symbol = dynamic_cast<T*>(object))
                found.push_back(symbol);
        return found;
    }
    static CPoint EmptyClientPoint(CGraficView* view)
    {
        CGraficDoc* document = view->GetGraficDoc();
        for (int y = 60; y < 400; y += 40)
            for (int x = 60; x < 500; x += 40)
            {
                bool empty = true;
                for (int dy = -60; dy <= 60 && empty; dy += 20)
                    for (int dx = -80; dx <= 80 && empty; dx += 20)
                    {
                        CPoint logical(x + dx, y + dy);
                        view->ClientToLogical(logical);
                        empty = document->ObjectAt(logical.x, logical.y) == nullptr;
                    }
                if (empty)
                    return CPoint(x, y);
            }
        ADD_FAILURE() << "no empty point";
        return CPoint(0, 0);
    }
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
    CQLMPraxtel& PropertiesWindow() { return frame->GetProjectBar()->GetPropertiesWindow(); }
    // The properties window's deferred refresh, run now.
    void RefreshProperties()
    {
        PropertiesWindow().OnTimer(CQLMPraxtel::kRefreshTimer);
        AfxPumpMessages();
    }
    QComboBox* ComboRow(const char* page, const char* label) { return Row<QComboBox>(page, label); }
    template <class T> T* Row(const char* page, const char* label)
    {
        for (QTreeWidget* tree : PropertiesWindow().GetPraxtel().GetWidget()->findChildren<QTreeWidget*>())
        {
            if (tree->isHidden())
                continue;
            for (int p = 0; p < tree->topLevelItemCount(); ++p)
            {
                QTreeWidgetItem* pageItem = tree->topLevelItem(p);
                if (pageItem->text(0) != page)
                    continue;
                for (int i = 0; i < pageItem->childCount(); ++i)
                    if (pageItem->child(i)->text(0) == label)
                        return qobject_cast<T*>(tree->itemWidget(pageItem->child(i), 1));
            }
        }
        ADD_FAILURE() << "no row " << label << " on " << page;
        return nullptr;
    }
    static void Pick(QComboBox* combo, const char* choice)
    {
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->isEnabled());
        QTest::mouseClick(combo, Qt::LeftButton);
        AfxPumpMessages();
        const int index = combo->findText(choice);
        ASSERT_GE(index, 0) << choice << " among the choices";
        QAbstractItemView* list = combo->view();
        for (int row = list->currentIndex().row(); row != index; row += row < index ? 1 : -1)
            QTest::keyClick(list, row < index ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        AfxPumpMessages();
    }
    static void Type(QLineEdit* edit, const char* text)
    {
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        AfxPumpMessages();
    }
    std::map<std::string, std::string> Files(const fs::path& folder)
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                files[entry.path().filename().string()] = ReadBytes(entry.path());
        return files;
    }

    CMainFrame* frame = nullptr;
};

TEST_F(ObjectDiagramRoad, ObjectsLinkAndMessageThroughTheWindowsThenDeleteUndoAndSave)
{
    // 1. "&Add new object diagram" on the root module diagram's empty space.
    const QLMKERNELID rootId = Kernel().GetRootModule();
    auto* rootView = dynamic_cast<CModuleDiagView*>(app->FindDiagramView(rootId));
    ASSERT_NE(rootView, nullptr);
    ChooseAt(rootView, EmptyClientPoint(rootView), ID_ADD_OBJECT_DIAGRAM);
    AfxPumpMessages();
    auto* view = dynamic_cast<CObjectDiagView*>(ActiveView());
    ASSERT_NE(view, nullptr) << "object diagrams open in the object-diagram view";
    CObjectDiagDoc* doc = view->GetObjectDiagDoc();
    auto* scenario = dynamic_cast<QLMObjectScenario*>(Kernel().GetEntity(doc->GetElementId()));
    ASSERT_NE(scenario, nullptr);
    EXPECT_EQ(doc->GetParentElementId(), rootId);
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

    // 6. Back to the objects; Object1 selected and deleted with the Delete key.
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

    // 7. Save, reopen, save: the same bytes.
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
    EXPECT_EQ(Files(folder), saved);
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

} // namespace
