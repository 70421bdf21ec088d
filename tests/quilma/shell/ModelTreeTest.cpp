// The model tree on the project bar's first page: what the kernel mirrors
// into it (texts, images, owners, moves, removals) and what a user does
// with it (double click, popups, Delete, Refresh).

#include "RoadTestSupport.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/Cursors.h"
#include "quilma/commands/CmdChgProjectEntity.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/DesignPatternsManager.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/dialogs/DLGClients.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/Library.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/resources/ui/QuilmaCursors.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CProjectList.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

namespace
{

// Shared fixture: SetUp leaves the kernel with one top module named "A", whose id is kept in
// module. The tests change the kernel directly or send mouse and key events to the widgets, then
// read the tree back through ItemOf and the helpers built on it. The mouse helpers pump messages
// before they return, so the assertions after them see the handled result.
class ModelTree : public RoadTest
{
protected:
    // Set in the constructor because googletest runs it before SetUp, so the value is in place
    // when the base class sets up.
    ModelTree() { showFrame = false; }
    void SetUp() override
    {
        // The base goes first: the next two lines already use the kernel and, through Rename, the
        // command manager of app.
        RoadTest::SetUp();
        module = Kernel().AddTopModule(0);
        Rename(module, "A");
    }
    // A new name as the properties give it: through the undoable command.
    void Rename(QLMKERNELID id, const char* name)
    {
        // The entity is looked up when the call is made, so the id has to name a living entity at
        // that moment.
        app->GetCommandManager().Execute(new CmdChgProjectEntity(Kernel().GetEntity(id), 0, CString(name)));
    }
    CProjectList& Tree() { return frame->GetProjectBar()->GetModelTree(); }
    // Goes through the adapter's index from kernel id to item. The result is null for an id
    // without an item, which is how the tests check that something was removed.
    HTREEITEM ItemOf(QLMKERNELID id) { return Tree().GetAdapter().ItemOf(id); }
    // The id of the item's parent item (0 for a top-level item or none).
    QLMKERNELID ParentId(QLMKERNELID id)
    {
        HTREEITEM item = ItemOf(id);
        HTREEITEM parent = item != nullptr ? Tree().GetParentItem(item) : nullptr;
        // An item's data is the kernel id it stands for. As 0 also means "no item", a test that
        // expects 0 has to assert first that the item exists.
        return parent != nullptr ? QLMKERNELID(Tree().GetItemData(parent)) : 0;
    }
    std::vector<std::string> ChildTexts(QLMKERNELID id)
    {
        // Direct children in tree order, without descending further, so comparing two results
        // compares the order as well as the texts.
        std::vector<std::string> texts;
        for (HTREEITEM child = Tree().GetChildItem(ItemOf(id)); child != nullptr;
             child = Tree().GetNextSiblingItem(child))
            texts.push_back(Tree().GetItemText(child).GetString());
        return texts;
    }
    int Image(QLMKERNELID id)
    {
        // No expected image is -1, so values left unfilled pass the equality below but fail in the
        // caller's comparison.
        int image = -1;
        int selected = -1;
        Tree().GetItemImage(ItemOf(id), image, selected);
        // An item looks the same selected or not; the one index returned therefore stands for
        // both.
        EXPECT_EQ(image, selected);
        return image;
    }
    // Qt delivers the mouse events of a scroll area to its viewport, so clicks sent to the tree
    // widget itself would miss the items.
    QWidget* Viewport() { return static_cast<QTreeWidget*>(Tree().GetWidget())->viewport(); }
    QPoint ItemPoint(HTREEITEM item)
    {
        // Scrolling comes first, since it can move the item and the rectangle below has to be the
        // final one. TRUE asks for the rectangle of the text alone, so the point lies on the label
        // and not on the icon or the expand button. A text rectangle with left 40, top 20 and
        // bottom 36 gives the point (43, 28).
        Tree().EnsureVisible(item);
        CRect r;
        EXPECT_TRUE(Tree().GetItemRect(item, &r, TRUE));
        return QPoint(r.left + 3, r.CenterPoint().y);
    }
    void Click(HTREEITEM item, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Viewport(), button, {}, ItemPoint(item));
        AfxPumpMessages();
    }
    void DoubleClick(HTREEITEM item)
    {
        // Worked out once, before the first click, so that both events hit the same spot.
        const QPoint at = ItemPoint(item);
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, at);
        AfxPumpMessages();
    }
    // A right click on the item (null: on empty space) choosing the command
    // of the popup; the texts of the popup's enabled items are kept.
    void Popup(HTREEITEM item, UINT command)
    {
        // Cleared here and not in the hook, so if no popup opens the list is empty instead of
        // still holding the texts of the previous one.
        offered.clear();
        // The hook answers in place of a user: it receives the menu about to be tracked, records
        // what is enabled and returns the chosen command. A command of 0 chooses nothing, which
        // lets a test look at a popup without acting on it.
        hook.onMenu = [&](const CMenuTrackRequest& request) -> UINT
        {
            CollectEnabled(request.pMenu);
            return command;
        };
        // Five pixels above the lower edge counts as empty space as long as the items do not fill
        // the view down to there.
        const QPoint at = item != nullptr ? ItemPoint(item) : QPoint(5, Viewport()->height() - 5);
        QTest::mouseClick(Viewport(), Qt::RightButton, {}, at);
        AfxPumpMessages();
        // The lambda refers to the parameter command, which ends with this call, so it must not
        // stay installed. It is removed after the pump so that a popup opened by a pending message
        // is still answered.
        hook.onMenu = nullptr;
    }
    void CollectEnabled(CMenu* menu)
    {
        // Depth first in menu order, so the texts of a submenu stand where the submenu does. The
        // texts keep their "&" marks, which is why the expected strings carry them too.
        for (int i = 0; i < int(menu->GetMenuItemCount()); ++i)
        {
            // Submenus are recognised by position before any id is asked for, since they have no
            // command id of their own. Their titles are not recorded, only the items inside.
            if (CMenu* sub = menu->GetSubMenu(i))
            {
                CollectEnabled(sub);
                continue;
            }
            const UINT id = menu->GetMenuItemID(i);
            // A separator has id 0 and is skipped along with grayed items. A text missing from
            // offered may therefore belong to an item that is absent or one that is disabled.
            if (id == 0 || (menu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0)
                continue;
            CString text;
            menu->GetMenuString(id, text, MF_BYCOMMAND);
            offered.push_back(text.GetString());
        }
    }
    CClassDiagDoc* OpenDiagram()
    {
        static const OwnDiagramKind kind{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true,
                                         true};
        // Null if what opens is not a class diagram; the callers assert this before they go on.
        auto* document = dynamic_cast<CClassDiagDoc*>(OpenOwnDiagram(module, Kernel().GetRootModule(), kind));
        AfxPumpMessages();
        CMDIChildWnd* child = frame->MDIGetActive();
        // The view is found through the active MDI child, after the pump has let the new window
        // settle. It is a side effect of this method and can be null even when a document is
        // returned, so callers check both.
        view = child != nullptr ? dynamic_cast<CClassDiagView*>(child->GetActiveView()) : nullptr;
        return document;
    }
    void ClickView(CPoint client)
    {
        // The point is in client coordinates of the drawing surface: the viewport if the view is a
        // scroll area, otherwise the widget itself. OpenDiagram must have set view before.
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
        QWidget* surface = area != nullptr ? area->viewport() : view->GetWidget();
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(client.x, client.y));
        AfxPumpMessages();
    }

    CClassDiagView* view = nullptr;
    QLMKERNELID module = 0;
    // Texts of the enabled items in the popup that Popup opened last; each call replaces them.
    std::vector<std::string> offered;
};

} // namespace

TEST_F(ModelTree, MirrorsEachEntityUnderItsOwnerWithItsSignatureAndImage)
{
    const QLMKERNELID cls = Kernel().AddClass(module, 0, "Shop");
    const QLMKERNELID count = Kernel().AddAttributeTyped("count", "int", cls);
    const QLMKERNELID sell = Kernel().AddMethodTyped("Sell", "void", cls);
    ASSERT_NE(Kernel().AddParameterTyped("n", "int", sell), 0u);
    const QLMKERNELID project = Kernel().GetProjectId();
    // A renamed method shows its parameter list.
    Rename(sell, "Buy");
    // The search stops at the colon, so the test fixes the name and the parameter but not how the
    // type is written.
    EXPECT_NE(Tree().GetItemText(ItemOf(sell)).Find("Buy(n:"), -1);

    struct Row
    {
        QLMKERNELID id;
        QLMKERNELID parent;
        int image;
    };
    // Each row gives an entity, its expected owner and its image. They run down one branch, from
    // the project with parent 0 through root module, module "A" and class to the two members.
    for (const Row& row : {Row{project, 0, 17}, Row{Kernel().GetRootModule(), project, 18},
                           Row{module, Kernel().GetRootModule(), 2}, Row{cls, module, 3}, Row{count, cls, 4},
                           Row{sell, cls, 5}})
    {
        // Fatal, because the checks below would otherwise read a null item, and for the project a
        // missing item would pass as parent 0.
        ASSERT_NE(ItemOf(row.id), nullptr) << row.id;
        EXPECT_EQ(ParentId(row.id), row.parent) << row.id;
        EXPECT_EQ(Image(row.id), row.image) << row.id;
        EXPECT_EQ(Tree().GetItemText(ItemOf(row.id)), Kernel().GetSignature(row.id)) << row.id;
    }
    EXPECT_EQ(Tree().GetRootItem(), ItemOf(project));
    // The index answers what a search from the first item finds, and nothing
    // from a start that does not lead to the item.
    QLMTreeItem found = nullptr;
    EXPECT_TRUE(Tree().GetAdapter().FindItem(Tree().GetRootItem(), count, found));
    EXPECT_EQ(found, ItemOf(count));
    EXPECT_TRUE(Tree().GetAdapter().FindItem(ItemOf(cls), count, found));
    // The method is a sibling of the attribute, not an ancestor, so the search fails. It must also
    // reset found, which still holds the item from the successful search before.
    EXPECT_FALSE(Tree().GetAdapter().FindItem(ItemOf(sell), count, found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(ModelTree, AMovedClassTakesItsMembersInTheirOrderAndADeletedModuleItsSubtree)
{
    const QLMKERNELID other = Kernel().AddTopModule(0);
    ASSERT_TRUE(Kernel().GetEntity(other)->Rename("B"));
    const QLMKERNELID cls = Kernel().AddClass(module, 0, "Shop");
    const QLMKERNELID b = Kernel().AddAttributeTyped("b", "int", cls);
    const QLMKERNELID a = Kernel().AddAttributeTyped("a", "int", cls);
    const QLMKERNELID m = Kernel().AddMethodTyped("M", "void", cls);
    // What the tree shows before the move is the expectation after it, so the test demands a
    // stable order without fixing which order that is.
    const std::vector<std::string> before = ChildTexts(cls);
    ASSERT_EQ(before.size(), 3u);

    Kernel().MoveClass(cls, other);
    EXPECT_EQ(ParentId(cls), other);
    EXPECT_EQ(ChildTexts(cls), before);
    for (QLMKERNELID member : {a, b, m})
        EXPECT_EQ(ParentId(member), cls);
    EXPECT_TRUE(ChildTexts(module).empty() || std::find(ChildTexts(module).begin(), ChildTexts(module).end(),
                                                        "Shop") == ChildTexts(module).end());

    // The module's item goes with everything below it, index entries too.
    Tree().GetAdapter().Delete(other);
    for (QLMKERNELID gone : {other, cls, a, b, m})
        EXPECT_EQ(ItemOf(gone), nullptr) << gone;
    // An entity whose owner has no item becomes a top-level item.
    Tree().GetAdapter().Append(a);
    ASSERT_NE(ItemOf(a), nullptr);
    EXPECT_EQ(Tree().GetParentItem(ItemOf(a)), nullptr);
    // Id 0 and unknown ids change nothing.
    const UINT items = Tree().GetCount();
    Tree().GetAdapter().Append(0);
    Tree().GetAdapter().Update(0x00FFFFFF, TRUE);
    Tree().GetAdapter().Delete(0x00FFFFFF);
    EXPECT_EQ(Tree().GetCount(), items);
}

TEST_F(ModelTree, TheBarHoldsTheModelTreeAsItsFirstPage)
{
    CProjectBar* bar = frame->GetProjectBar();
    EXPECT_EQ(Tree().GetDlgCtrlID(), 111);
    EXPECT_EQ(Tree().GetStyle() & TVS_EDITLABELS, 0u);
    // Both bits of the mask must be set; other extended styles are left open.
    EXPECT_EQ(Tree().GetExStyle() & 0x201, 0x201u);
    EXPECT_EQ(bar->GetSheet().GetPage(0), &Tree());
    EXPECT_EQ(bar->GetSheet().GetCurSel(), 0);
    CImageList* images = Tree().GetImageList(TVSIL_NORMAL);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetImageCount(), 34);
    // The kernel mirrors into the bar's tree for as long as the tree lives.
    EXPECT_EQ(Kernel().GetTreeLink().GetTree(), Tree().GetProjectList());
}

TEST_F(ModelTree, ADoubleClickOnAClassShowsItsPropertiesAndOpensNothing)
{
    const QLMKERNELID cls = Kernel().AddClass(module, 0, "Shop");
    // Taken before the double click, so the later check asks for no additional diagram and does
    // not depend on how many were open.
    const int documents = int(app->GetOpenDiagrams().size());
    Tree().Expand(ItemOf(module), TVE_EXPAND);
    DoubleClick(ItemOf(cls));
    CProjectBar* bar = frame->GetProjectBar();
    EXPECT_EQ(bar->GetSheet().GetPage(bar->GetSheet().GetCurSel()), &bar->GetPropertiesWindow());
    // Calls the timer handler directly, so the check on the shown object does not depend on a real
    // timer running out.
    bar->GetPropertiesWindow().OnTimer(CQLMPraxtel::kRefreshTimer);
    AfxPumpMessages();
    EXPECT_EQ(bar->GetPropertiesWindow().GetObject(), Kernel().GetEntity(cls));
    EXPECT_EQ(int(app->GetOpenDiagrams().size()), documents);
    EXPECT_TRUE(Tree().GetItemState(ItemOf(cls), TVIS_SELECTED) & TVIS_SELECTED);
}

TEST_F(ModelTree, ThePopupsOfferWhatTheItemAllows)
{
    const QLMKERNELID cls = Kernel().AddClass(module, 0, "Shop");
    Popup(nullptr, 0);
    // Compared as a whole, order included, so an additional enabled command on empty space fails
    // here. The popup of the class is checked below for single texts only.
    EXPECT_EQ(offered, (std::vector<std::string>{"&Options", "&Find", "&Refresh"}));
    Tree().Expand(ItemOf(module), TVE_EXPAND);
    Popup(ItemOf(cls), 0);
    EXPECT_EQ(Tree().GetSelectedItem(), ItemOf(cls)) << "a right click selects at once";
    for (const char* text : {"&Diagram representation", "Properties", "Clients", "&Options", "&Find"})
        EXPECT_NE(std::find(offered.begin(), offered.end(), text), offered.end()) << text;
    EXPECT_EQ(std::find(offered.begin(), offered.end(), "Code generation..."), offered.end());
    // A module is no type.
    Popup(ItemOf(module), 0);
    EXPECT_EQ(std::find(offered.begin(), offered.end(), "Clients"), offered.end());
}

TEST_F(ModelTree, RefreshKeepsOneProjectItemAndTheSelectionOnItsPath)
{
    const QLMKERNELID cls = Kernel().AddClass(module, 0, "Shop");
    const QLMKERNELID attribute = Kernel().AddAttributeTyped("count", "int", cls);
    Tree().SelectItem(ItemOf(attribute));
    // Three rounds, because a refresh that added the project or "Libraries" again instead of
    // replacing it would show up as more top-level items.
    for (int i = 0; i < 3; ++i)
        Popup(nullptr, ID_BROWSER_REFRESH);
    std::vector<std::string> topLevel;
    for (HTREEITEM item = Tree().GetRootItem(); item != nullptr; item = Tree().GetNextSiblingItem(item))
        topLevel.push_back(Tree().GetItemText(item).GetString());
    const std::string project = Kernel().GetProject()->GetName().GetString();
    EXPECT_EQ(topLevel, (std::vector<std::string>{project, "Libraries"}));
    // ItemOf is asked again after the refreshes, so the selection is compared with the item the
    // attribute has now.
    EXPECT_EQ(Tree().GetSelectedItem(), ItemOf(attribute));
    EXPECT_EQ(ParentId(attribute), cls);

    // A selection whose item is gone falls back to its deepest surviving ancestor.
    Tree().SelectItem(ItemOf(attribute));
    Tree().GetAdapter().Delete(attribute);
    Tree().SelectItem(ItemOf(cls));
    const CString text = Tree().GetItemText(ItemOf(cls));
    // Changes the item's text but not the class in the kernel. The refresh gives the class an item
    // with its proper text again, yet the selection does not return to it: the old path project,
    // root module, "A", "Gone" matches only as far as "A". This shows that the selection is
    // restored by texts and not by ids.
    Tree().SetItemText(ItemOf(cls), "Gone");
    Popup(nullptr, ID_BROWSER_REFRESH);
    ASSERT_NE(Tree().GetSelectedItem(), nullptr);
    EXPECT_EQ(Tree().GetSelectedItem(), ItemOf(module));
    EXPECT_EQ(Tree().GetItemText(ItemOf(cls)), text);
}

TEST_F(ModelTree, AUserFindsTheClassDrawnInTheTreeShowsItAndDeletesItThere)
{
    CClassDiagDoc* document = OpenDiagram();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(view, nullptr);
    ClickTool(ID_TOOL_CLASS);
    ClickView(CPoint(150, 150));
    ASSERT_EQ(document->GetObjectArray().size(), 1u);
    const QLMKERNELID cls = document->GetObjectArray().front()->GetEntityId();
    ASSERT_NE(ItemOf(cls), nullptr) << "the drawn class has its item";
    EXPECT_EQ(ParentId(cls), module);

    // "Go to", "&Diagram representation": the symbol alone is selected.
    ClickView(CPoint(600, 400));
    ASSERT_TRUE(document->GetSelectionList().empty());
    Tree().Expand(ItemOf(module), TVE_EXPAND);
    Popup(ItemOf(cls), ID_BROWSER_GO_TO_DIAGRAM);
    ASSERT_EQ(document->GetSelectionList().size(), 1u);
    EXPECT_EQ(document->GetSelectionList().front()->GetEntityId(), cls);

    // Delete in the tree is the diagram's Delete: symbol, entity and item
    // go; Ctrl+Z brings all three back.
    hook.onDialog = [](CDialog*) -> INT_PTR { return IDOK; };
    Click(ItemOf(cls));
    ASSERT_EQ(Tree().GetSelectedItem(), ItemOf(cls));
    QTest::keyClick(Tree().GetWidget(), Qt::Key_Delete);
    AfxPumpMessages();
    EXPECT_TRUE(document->GetObjectArray().empty());
    EXPECT_EQ(Kernel().GetEntity(cls), nullptr);
    EXPECT_EQ(ItemOf(cls), nullptr);

    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(document->GetObjectArray().size(), 1u);
    // Asked with the id from before the deletion: undo has to bring the class back under its old
    // id, or the lookups here and below find nothing.
    EXPECT_NE(Kernel().GetEntity(cls), nullptr);
    ASSERT_NE(ItemOf(cls), nullptr);
    EXPECT_EQ(ParentId(cls), module);

    // Escape in the tree changes nothing; Delete on a class no open diagram
    // shows removes nothing.
    const QLMKERNELID other = Kernel().AddClass(module, 0, "Other");
    Click(ItemOf(other));
    QTest::keyClick(Tree().GetWidget(), Qt::Key_Escape);
    QTest::keyClick(Tree().GetWidget(), Qt::Key_Delete);
    AfxPumpMessages();
    EXPECT_NE(Kernel().GetEntity(other), nullptr);
    EXPECT_NE(ItemOf(other), nullptr);
    EXPECT_EQ(document->GetObjectArray().size(), 1u);
}

TEST_F(ModelTree, SelectInBrowserFromTheClassPopupShowsTheTreeWithTheClassSelected)
{
    CClassDiagDoc* document = OpenDiagram();
    ASSERT_NE(document, nullptr);
    ClickTool(ID_TOOL_CLASS);
    ClickView(CPoint(150, 150));
    ASSERT_EQ(document->GetObjectArray().size(), 1u);
    const QLMKERNELID cls = document->GetObjectArray().front()->GetEntityId();
    CProjectBar* bar = frame->GetProjectBar();
    // Leaves the tree's page first, so that finding it current afterwards shows that the command
    // switched to it.
    bar->SelectPage(CProjectBar::kPropertiesPage);

    // Popup cannot be used here, since it clicks in the tree; this right click goes to the symbol
    // on the diagram, at the point where it was placed.
    hook.onMenu = [](const CMenuTrackRequest&) -> UINT { return ID_SELECT_IN_BROWSER; };
    auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
    QWidget* surface = area != nullptr ? area->viewport() : view->GetWidget();
    QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(150, 150));
    AfxPumpMessages();
    hook.onMenu = nullptr;
    EXPECT_EQ(bar->GetSheet().GetCurSel(), CProjectBar::kModelTreePage);
    ASSERT_NE(ItemOf(cls), nullptr);
    EXPECT_EQ(Tree().GetSelectedItem(), ItemOf(cls));
}

namespace
{

// The loaded libraries' project items, below the "Libraries" item.
class LibraryItems : public ModelTree
{
protected:
    HTREEITEM LibrariesItem()
    {
        // "Libraries" is a sibling of the project item at the top level and is found by its text.
        // The result is null if there is no such item.
        for (HTREEITEM item = Tree().GetRootItem(); item != nullptr; item = Tree().GetNextSiblingItem(item))
            if (Tree().GetItemText(item) == "Libraries")
                return item;
        return nullptr;
    }
    LibraryManager* Manager() { return dynamic_cast<LibraryManager*>(Kernel().GetLibraryManager()); }
    Library* LibraryOf(HTREEITEM item)
    {
        // The item's data is an entity id that carries its library's number. FindById turns the
        // number into a position, negative if no such library is open, and GetAt takes that
        // position. The item itself must not be null.
        const int position = Manager()->FindById(GetLibraryNumber(QLMKERNELID(Tree().GetItemData(item))));
        return position >= 0 ? Manager()->GetAt(position) : nullptr;
    }
};

} // namespace

TEST_F(LibraryItems, TheLibraryPopupOffersTheGraphicsCommandThatAppliesAndKeepsALinkedLibrary)
{
    HTREEITEM libraries = LibrariesItem();
    ASSERT_NE(libraries, nullptr);
    Tree().Expand(libraries, TVE_EXPAND);
    HTREEITEM item = Tree().GetChildItem(libraries);
    ASSERT_NE(item, nullptr);
    Library* library = LibraryOf(item);
    ASSERT_NE(library, nullptr);
    const WORD number = library->GetLibraryNumber();
    // The predefined types come with their diagrams open.
    ASSERT_GT(library->GetDocuments().GetSize(), 0);

    // The offered texts are expected before the command runs, graphicsOpen describes the state
    // after it. In the first step the diagrams are open, so "Close &Graphics" is offered, and
    // choosing it leaves no documents; the second step then has to offer "Open &Graphics". The
    // pair runs twice to show that reopening leads back to the starting state.
    struct Step
    {
        UINT command;
        std::vector<std::string> offered;
        bool graphicsOpen;
    };
    // Each right click offers exactly one of the two graphics commands.
    for (const Step& step : {Step{ID_LIBRARY_CLOSE_GRAPHICS, {"Close &Graphics", "&Close Library"}, false},
                             Step{ID_LIBRARY_OPEN_GRAPHICS, {"Open &Graphics", "&Close Library"}, true},
                             Step{ID_LIBRARY_CLOSE_GRAPHICS, {"Close &Graphics", "&Close Library"}, false},
                             Step{ID_LIBRARY_OPEN_GRAPHICS, {"Open &Graphics", "&Close Library"}, true}})
    {
        // The first popup only looks, the second one acts.
        Popup(item, 0);
        EXPECT_EQ(offered, step.offered);
        Popup(item, step.command);
        EXPECT_EQ(library->GetDocuments().GetSize() > 0, step.graphicsOpen) << step.command;
    }
    // The library's documents carry its number and are read-only.
    for (int i = 0; i < library->GetDocuments().GetSize(); ++i)
    {
        // The last step above left the graphics open, so this loop has documents to check.
        CGraficDoc* document = library->GetDocuments()[i];
        EXPECT_EQ(GetLibraryNumber(document->GetElementId()), number);
        EXPECT_TRUE(document->IsReadOnly());
    }

    // The open project links the predefined types: the library stays.
    hook.messageBoxes.clear();
    Popup(item, ID_LIBRARY_CLOSE);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Active project is using the library"}));
    EXPECT_GE(Manager()->FindById(number), 0);
    // The very same item handle, so the refused close did not replace the item either.
    EXPECT_EQ(ItemOf(library->GetProjectEntity()->GetId()), item);
}

TEST_F(LibraryItems, CloseLibraryOnLibrariesTheProjectDoesNotUseClosesThemAndTheirItems)
{
    // A library of the user's: the project saved, then opened beside itself.
    chosenPaths = {(dir / "Saved").string()};
    app->OnSaveProjectAs();
    ASSERT_TRUE(fs::exists(dir / "Saved" / "Saved.prj"));
    Library* saved = Manager()->OpenLibrary((dir / "Saved" / "Saved.prj").string().c_str(), 0);
    ASSERT_NE(saved, nullptr);
    Library* patterns = FindDesignPatternsModule();
    ASSERT_NE(patterns, nullptr);
    Tree().Expand(LibrariesItem(), TVE_EXPAND);

    // The patterns close through their own lookup; the user's library is
    // taken out of the project first.
    for (Library* closing : {saved, patterns})
    {
        // Number and id are copied before the close, because the library is not touched again once
        // its popup command has run.
        const WORD number = closing->GetLibraryNumber();
        const QLMKERNELID id = closing->GetProjectEntity()->GetId();
        ASSERT_NE(ItemOf(id), nullptr);
        hook.messageBoxes.clear();
        Popup(ItemOf(id), ID_LIBRARY_CLOSE);
        // No message here, in contrast to a library the project uses, where the close is refused
        // with one.
        EXPECT_TRUE(Messages().empty());
        EXPECT_LT(Manager()->FindById(number), 0);
        EXPECT_EQ(ItemOf(id), nullptr);
    }
    EXPECT_EQ(FindDesignPatternsModule(), nullptr);
    // The predefined types stay listed.
    EXPECT_NE(LibrariesItem(), nullptr);
}

TEST_F(ModelTree, DeleteOnTheItemOfAnOpenClassDiagramEmptiesAndClosesItAndOnAClosedOneDoesNothing)
{
    CClassDiagDoc* document = OpenDiagram();
    ASSERT_NE(document, nullptr);
    ClickTool(ID_TOOL_CLASS);
    ClickView(CPoint(150, 150));
    ASSERT_EQ(document->GetObjectArray().size(), 1u);
    const QLMKERNELID cls = document->GetObjectArray().front()->GetEntityId();
    auto* basic = dynamic_cast<QLMBasicModule*>(Kernel().GetEntity(module));
    ASSERT_NE(basic, nullptr);
    // Gives the diagram an entity of its own in the kernel and with it the tree item that Delete
    // is pressed on later.
    const QLMKERNELID diagram = basic->RegisterDiagramEntity();
    ASSERT_NE(diagram, 0u);
    ASSERT_NE(ItemOf(diagram), nullptr);

    // A second module whose diagram was opened and closed again.
    const QLMKERNELID other = Kernel().AddTopModule(0);
    Rename(other, "B");
    const QLMKERNELID kept = Kernel().AddClass(other, 0, "Kept");
    // Registering is enough to give the diagram its item. OpenDiagram was called for module "A"
    // alone, so this one has no view when Delete is pressed.
    const QLMKERNELID keptDiagram = dynamic_cast<QLMBasicModule*>(Kernel().GetEntity(other))->RegisterDiagramEntity();
    ASSERT_NE(ItemOf(keptDiagram), nullptr);
    Tree().Expand(ItemOf(other), TVE_EXPAND);
    Click(ItemOf(keptDiagram));
    QTest::keyClick(Tree().GetWidget(), Qt::Key_Delete);
    AfxPumpMessages();
    EXPECT_NE(Kernel().GetEntity(kept), nullptr);
    EXPECT_NE(ItemOf(keptDiagram), nullptr);

    // The open one: its classes go as the diagram's Delete takes them, the
    // diagram closes and its entity and item go; the module stays.
    hook.onDialog = [](CDialog*) -> INT_PTR { return IDOK; };
    Tree().Expand(ItemOf(module), TVE_EXPAND);
    Click(ItemOf(diagram));
    ASSERT_EQ(Tree().GetSelectedItem(), ItemOf(diagram));
    QTest::keyClick(Tree().GetWidget(), Qt::Key_Delete);
    AfxPumpMessages();
    EXPECT_EQ(Kernel().GetEntity(cls), nullptr);
    EXPECT_EQ(Kernel().GetEntity(diagram), nullptr);
    EXPECT_EQ(ItemOf(diagram), nullptr);
    EXPECT_EQ(app->FindDiagramView(module), nullptr);
    EXPECT_NE(Kernel().GetEntity(module), nullptr);
    // No undo can reach the closed diagram.
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), 0);
}

namespace
{

// Dragging items of the tree onto the class diagram of module "A".
class TreeDrag : public ModelTree
{
protected:
    void SetUp() override
    {
        ModelTree::SetUp();
        document = OpenDiagram();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use
        // document and view without checking them.
        ASSERT_NE(document, nullptr);
        ASSERT_NE(view, nullptr);
    }
    QWidget* Surface()
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
        return area != nullptr ? area->viewport() : view->GetWidget();
    }
    // Presses the item, moves twice over the diagram and releases there;
    // the cursor shown over the diagram is kept.
    void Drag(HTREEITEM item)
    {
        // The widget where the button was pressed keeps receiving the mouse until the release, so
        // all events go to the tree and the target has to be in its coordinates. With the surface
        // at global (300, 100) and the tree's viewport at (10, 100), the point (220, 180) becomes
        // (510, 180).
        const QPoint over = Viewport()->mapFromGlobal(Surface()->mapToGlobal(QPoint(220, 180)));
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, ItemPoint(item));
        QTest::mouseMove(Viewport(), over - QPoint(10, 0));
        QTest::mouseMove(Viewport(), over);
        // Read while the button is still down, since the release ends the drag and its cursor with
        // it.
        cursor = GetCursor();
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, over);
        AfxPumpMessages();
    }
    size_t SymbolsOf(QLMKERNELID id)
    {
        // A class may be drawn more than once, so the callers compare this count before and after
        // a drag.
        size_t count = 0;
        for (CObiectGrafic* object : document->GetObjectArray())
            count += object->GetEntityId() == id ? 1 : 0;
        return count;
    }

    CClassDiagDoc* document = nullptr;
    HCURSOR cursor = nullptr;
};

} // namespace

TEST_F(TreeDrag, AClassIsPlacedWhereItsModuleIsSeenAndRefusedOnceWhereItIsNot)
{
    const QLMKERNELID seenModule = Kernel().AddTopModule(0);
    Rename(seenModule, "B");
    const QLMKERNELID hiddenModule = Kernel().AddTopModule(0);
    Rename(hiddenModule, "C");
    // Hides module "C" from the others; this is what makes the last row of the table a refused
    // drop.
    dynamic_cast<QLMModule*>(Kernel().GetEntity(hiddenModule))->SetVisibility(0);
    const QLMKERNELID seen = Kernel().AddClass(seenModule, 0, "Seen");
    const QLMKERNELID attribute = Kernel().AddAttributeTyped("count", "int", seen);
    const QLMKERNELID hidden = Kernel().AddClass(hiddenModule, 0, "Hidden");
    const QLMKERNELID own = Kernel().AddClass(module, 0, "Own");
    for (QLMKERNELID parent : {module, seenModule, hiddenModule, seen})
        Tree().Expand(ItemOf(parent), TVE_EXPAND);

    // For each drag: the cursor expected over the diagram, how many symbols of the entity are
    // added, and a part of each new output line. The attribute's row shows that the cursor alone
    // does not decide: it gets the same one as the placed classes but adds no symbol.
    struct Row
    {
        const char* what;
        QLMKERNELID id;
        UINT cursorId;
        size_t symbols;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {"a class of a module the diagram sees", seen, 30985, 1, {}},
        {"a class of the diagram's own module", own, 30985, 1, {}},
        // The view places classes only.
        {"an attribute", attribute, 30985, 0, {}},
        // Written once for the whole drag, not on each move.
        {"a class of a hidden module", hidden, 243, 0, {"Module A is not visible from C"}},
    };
    for (const Row& row : rows)
    {
        const std::vector<std::string> before = OutputLines();
        const size_t symbolsBefore = SymbolsOf(row.id);
        Drag(ItemOf(row.id));
        EXPECT_EQ(cursor, QlmLoadCursor(row.cursorId)) << row.what;
        EXPECT_EQ(SymbolsOf(row.id), symbolsBefore + row.symbols) << row.what;
        const std::vector<std::string> after = OutputLines();
        // Guards the iterator arithmetic below, which needs at least as many lines now as before.
        // With 4 lines before and 5 after, added holds just the fifth.
        ASSERT_GE(after.size(), before.size());
        std::vector<std::string> added(after.begin() + std::ptrdiff_t(before.size()), after.end());
        EXPECT_EQ(added.size(), row.lines.size()) << row.what;
        // Bounded by both sizes, because the size check above is not fatal and the two lists may
        // differ in length here.
        for (size_t i = 0; i < added.size() && i < row.lines.size(); ++i)
            EXPECT_NE(added[i].find(row.lines[i]), std::string::npos) << row.what << ": " << added[i];
    }
    // A drop into the tree itself places nothing anywhere.
    const size_t symbols = document->GetObjectArray().size();
    // Written out instead of using Drag, which releases over the diagram; here the release is on
    // another tree item. The cursor over the tree is the same as for the refused class.
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, ItemPoint(ItemOf(own)));
    QTest::mouseMove(Viewport(), ItemPoint(ItemOf(seen)));
    EXPECT_EQ(GetCursor(), QlmLoadCursor(243));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, ItemPoint(ItemOf(seen)));
    AfxPumpMessages();
    EXPECT_EQ(document->GetObjectArray().size(), symbols);
}
