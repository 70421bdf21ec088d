// The module-diagram view driven by mouse events and its context menus: the
// module tools through the undoable commands, the use tool and its ends, Shift
// keeping a tool, a read-only diagram, the empty diagram's menu, hiding, the
// parent diagram, the rubber line across a repaint, and a module use shown
// on the diagram from the class side.

#include "framework/core/Assert.h"
#include "quilma/commands/CmdNewUseRelation.h"
#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/ui/CModuleDiagView.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/resources/ui/QuilmaCursors.h"
#include "tests/quilma/diagrams/LinesApart.h"
#include "tests/quilma/diagrams/ui/ViewTestSupport.h"

#include <QImage>

#include <algorithm>
#include <functional>
#include <memory>

namespace
{

// A view that counts the activations of its frame.
class ActivatedView : public RecordingView
{
public:
    void ActivateFrame() override { ++activations; }
    int activations = 0;
};

class ModuleViewTest : public ViewTest
{
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = Project()->GetRootModule();
        bankId = kernel->AddTopModule(0);
        moduleDiagram = std::make_unique<CModuleDiagDoc>();
        moduleDiagram->CreateGraphicalInfo();
        moduleDiagram->SetElementId(root->GetId());
        moduleDiagram->SetModifiedFlag(FALSE);
        ports.application.templates[0].push_back(moduleDiagram.get());
        libraries = AddModuleBox(Project()->GetPredefinedTypesModule()->GetId(), 500, -100);
        shopBox = AddModuleBox(shopId, 100, -300);
        bankBox = AddModuleBox(bankId, 400, -300);
        moduleDiagram->SetModifiedFlag(FALSE);
        AfxSetAssertHandler([this](const AssertReport& report) { reports.push_back(report.file); });
    }
    void TearDown() override
    {
        for (CFrameWnd* frame : frames)
            frame->DestroyWindow();
        frames.clear();
        AfxPumpMessages();
        AfxSetAssertHandler({});
        shell.views.clear();
        manager.reset();
        ports.application.templates.clear();
        moduleDiagram.reset();
        ViewTest::TearDown();
        EXPECT_TRUE(reports.empty()) << reports.front();
    }

    // A chain of modules, each using the one before and "Libraries" too, as
    // the model makes such uses itself, laid out by the diagram as it is when
    // opened for the project.
    void LayOutAChainOfModulesUsingLibraries(int count)
    {
        std::vector<QLMKERNELID> chain;
        for (int k = 0; k < count; ++k)
        {
            chain.push_back(kernel->AddTopModule(0));
            if (k > 0)
                ASSERT_NE(kernel->AddModuleUse(chain[std::size_t(k)], chain[std::size_t(k) - 1]), 0u);
            ASSERT_NE(kernel->AddModuleUse(chain[std::size_t(k)], libraries->GetEntityId()), 0u);
        }
        moduleDiagram->UpdateFromModel();
        AfxPumpMessages();
    }

    CModuleDiagView* OpenModuleView()
    {
        moduleView = static_cast<CModuleDiagView*>(OpenAs(RUNTIME_CLASS(CModuleDiagView), moduleDiagram.get()));
        shell.views[root->GetId()] = moduleView;
        return moduleView;
    }
    COMTModule* AddModuleBox(QLMKERNELID id, int x, int y, BOOL composed = FALSE)
    {
        auto* box = new COMTModule(composed);
        box->SetEntityId(id);
        moduleDiagram->AddObject(box);
        box->Place(x, y);
        return box;
    }
    template <class T> std::vector<T*> Symbols() const
    {
        std::vector<T*> found;
        for (CObiectGrafic* object : moduleDiagram->GetObjectArray())
            if (auto* symbol = dynamic_cast<T*>(object))
                found.push_back(symbol);
        return found;
    }
    int SubModules() const { return root->GetSubModules().GetSize(); }
    // The number of pixels of exactly the colour in the view's image.
    int PixelsOf(COLORREF colour)
    {
        const QImage* image = AfxGetBackingImage(moduleView);
        EXPECT_NE(image, nullptr);
        int count = 0;
        const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
        for (int y = 0; image != nullptr && y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                count += (image->pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF) ? 1 : 0;
        return count;
    }
    // A client point of the image as a copy of the whole image.
    QImage Image() const
    {
        const QImage* image = AfxGetBackingImage(moduleView);
        return image != nullptr ? image->copy() : QImage();
    }

    std::unique_ptr<CModuleDiagDoc> moduleDiagram;
    CModuleDiagView* moduleView = nullptr;
    QLMComposedModule* root = nullptr;
    QLMKERNELID bankId = 0;
    COMTModule* libraries = nullptr;
    COMTModule* shopBox = nullptr;
    COMTModule* bankBox = nullptr;
    std::vector<std::string> reports;
};

TEST_F(ModuleViewTest, ModuleToolsCreateThroughUndoableCommandsAndReturnToSelect)
{
    OpenModuleView();
    struct Row
    {
        UINT command;
        int tool;
        BOOL composed;
        const char* undo;
        UINT cursor;
    };
    const Row rows[] = {
        {ID_TOOL_SIMPLE_MODULE, 4, FALSE, "Undo add basic module", 1330},
        {ID_TOOL_COMPOSED_MODULE, 5, TRUE, "Undo add composed module", 1336},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.tool);
        const int modules = SubModules();
        const size_t uses = Symbols<COMTUse>().size();
        Command(row.command);
        EXPECT_EQ(moduleView->GetTool(), row.tool);
        EXPECT_EQ(Checked(row.command), 1);
        EXPECT_TRUE(Enabled(row.command));
        moduleView->SendMessage(WM_SETCURSOR, WPARAM(moduleView->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(moduleView->GetCursorId(), row.cursor);
        Click(CPoint(250, -500));
        ASSERT_EQ(SubModules(), modules + 1);
        COMTModule* box = Symbols<COMTModule>().back();
        EXPECT_EQ(box->IsComposed(), row.composed);
        EXPECT_EQ(box->GetEntityId(), root->GetSubModules()[modules]->GetId());
        EXPECT_LE(std::abs(box->GetRect().CenterPoint().x - 250), 1);
        EXPECT_EQ(moduleView->GetTool(), 0);
        EXPECT_EQ(moduleView->GetCursorId(), 900u);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(manager->GetUndoText(), CString(row.undo));
        // A simple module uses the predefined types' module from the start.
        const std::vector<COMTUse*> lines = Symbols<COMTUse>();
        ASSERT_EQ(lines.size(), uses + (row.composed ? 0 : 1));
        if (!row.composed)
        {
            EXPECT_EQ(lines.back()->GetSource(), box);
            EXPECT_EQ(lines.back()->GetTarget(), libraries);
        }
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(SubModules(), modules);
        EXPECT_EQ(moduleDiagram->IndexOf(box), -1);
        EXPECT_EQ(Symbols<COMTUse>().size(), uses);
    }
}

TEST_F(ModuleViewTest, TheUseToolJoinsTwoDifferentModulesOnly)
{
    OpenModuleView();
    const CPoint empty(250, -700);
    struct Row
    {
        const char* name;
        CPoint from;
        CPoint to;
        bool draws;
    };
    const Row rows[] = {
        {"on its start module", shopBox->GetCenter(), shopBox->GetCenter() + CPoint(5, 0), false},
        {"on empty space", shopBox->GetCenter(), empty, false},
        {"from empty space", empty, bankBox->GetCenter(), false},
        {"between two modules", shopBox->GetCenter(), bankBox->GetCenter(), true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Command(ID_TOOL_USE_RELATION);
        EXPECT_EQ(moduleView->GetTool(), 6);
        Drag(row.from, row.to);
        EXPECT_EQ(moduleView->GetTool(), 0) << "every gesture ends with the select tool";
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        const std::vector<COMTUse*> lines = Symbols<COMTUse>();
        ASSERT_EQ(lines.size(), row.draws ? 1u : 0u);
        if (row.draws)
        {
            EXPECT_EQ(lines.front()->GetSource(), shopBox);
            EXPECT_EQ(lines.front()->GetTarget(), bankBox);
            EXPECT_TRUE(lines.front()->IsUserCreated());
            EXPECT_EQ(manager->GetUndoText(), CString("Undo add use relation"));
            ASSERT_TRUE(manager->Undo());
            EXPECT_TRUE(Symbols<COMTUse>().empty());
        }
    }
}

// A chain of three modules drawn with the use tool, as a user draws it:
// Scheduling (Bank) uses Patients (Shop), then Billing, below Patients, uses
// Scheduling. Each line keeps its own way: no stretch run along the other,
// no end where the other's is, no symbol passed under.
TEST_F(ModuleViewTest, TheUseLinesOfAChainOfThreeModulesKeepApart)
{
    OpenModuleView();
    const QLMKERNELID billingId = kernel->AddTopModule(0);
    COMTModule* billing = AddModuleBox(billingId, 100, -550);
    Command(ID_TOOL_USE_RELATION);
    Drag(bankBox->GetCenter(), shopBox->GetCenter());
    Command(ID_TOOL_USE_RELATION);
    Drag(billing->GetCenter(), bankBox->GetCenter());
    const std::vector<COMTUse*> lines = Symbols<COMTUse>();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[1]->GetSource(), billing);
    EXPECT_EQ(lines_apart::Shared(lines[0], lines[1]), "");
    EXPECT_EQ(FindPlacementFaults(moduleDiagram->GetObjectArray()), std::vector<std::string>{});
}

// The route the diagram lays out for a new use line (one drawn with the use
// tool, and the use of "Libraries" a module made with the simple-module tool
// gets) belongs to the step that made the line: undo takes the line with
// that route away, redo brings it back on the same route, apart from the
// other lines, and the step after it is the user's next one.
TEST_F(ModuleViewTest, ANewUseLinesRouteComesAndGoesWithItsCreation)
{
    OpenModuleView();
    const QLMKERNELID billingId = kernel->AddTopModule(0);
    COMTModule* billing = AddModuleBox(billingId, 100, -550);
    Command(ID_TOOL_USE_RELATION);
    Drag(bankBox->GetCenter(), shopBox->GetCenter());
    struct Row
    {
        const char* what;
        std::function<void()> gesture;
    };
    const Row rows[] = {
        {"a use drawn with the tool",
         [&]
         {
             Command(ID_TOOL_USE_RELATION);
             Drag(billing->GetCenter(), bankBox->GetCenter());
         }},
        {"a module made with the tool and its use of Libraries",
         [&]
         {
             Command(ID_TOOL_SIMPLE_MODULE);
             Click(CPoint(700, -300));
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const std::vector<COMTUse*> before = Symbols<COMTUse>();
        const int undo = manager->GetUndoCount();
        row.gesture();
        ASSERT_EQ(manager->GetUndoCount(), undo + 1) << "one step";
        std::vector<COMTUse*> lines = Symbols<COMTUse>();
        ASSERT_EQ(lines.size(), before.size() + 1);
        COMTUse* made = lines.back();
        const std::vector<CPoint> route = lines_apart::PointsOf(made);
        EXPECT_EQ(lines_apart::SharedAmong(lines), std::vector<std::string>{});
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(manager->Undo());
            EXPECT_EQ(Symbols<COMTUse>(), before);
            ASSERT_TRUE(manager->Redo());
            EXPECT_EQ(Symbols<COMTUse>(), lines);
            EXPECT_EQ(lines_apart::PointsOf(made), route) << "round " << round;
        }
        EXPECT_EQ(lines_apart::SharedAmong(lines), std::vector<std::string>{});
        EXPECT_EQ(FindPlacementFaults(moduleDiagram->GetObjectArray()), std::vector<std::string>{});
    }
}

// Three modules drawn with the simple-module tool in a row below "Libraries",
// each with the use of "Libraries" it gets by itself, then each using the one
// before, drawn with the use tool: the lines to "Libraries" do not merge into
// one, and none runs along another or ends where another does.
TEST_F(ModuleViewTest, TheUsesOfLibrariesOfModulesDrawnWithTheToolKeepApart)
{
    OpenModuleView();
    std::vector<COMTModule*> chain;
    for (int x : {150, 350, 550})
    {
        Command(ID_TOOL_SIMPLE_MODULE);
        Click(CPoint(x, -550));
        chain.push_back(Symbols<COMTModule>().back());
    }
    for (std::size_t k = 1; k < chain.size(); ++k)
    {
        Command(ID_TOOL_USE_RELATION);
        Drag(chain[k]->GetCenter(), chain[k - 1]->GetCenter());
    }
    const std::vector<COMTUse*> lines = Symbols<COMTUse>();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines_apart::SharedAmong(lines), std::vector<std::string>{});
    EXPECT_EQ(FindPlacementFaults(moduleDiagram->GetObjectArray()), std::vector<std::string>{});
}

// A chain of modules using each other and "Libraries": the diagram lays out
// every use line on its own, and no two lines of different pairs run along
// each other or end at the same point.
TEST_F(ModuleViewTest, TheUseLinesTheDiagramLaysOutItselfKeepApart)
{
    OpenModuleView();
    ASSERT_NO_FATAL_FAILURE(LayOutAChainOfModulesUsingLibraries(4));
    const std::vector<COMTUse*> lines = Symbols<COMTUse>();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines_apart::SharedAmong(lines), std::vector<std::string>{});
    EXPECT_EQ(FindPlacementFaults(moduleDiagram->GetObjectArray()), std::vector<std::string>{});
}

// Use lines laid over one another after the layout (one a copy of another's
// route, or that route moved a few points along its first segment, so that
// only a stretch is shared): keeping the diagram's lines apart finds and
// reroutes each of them, whichever way it meets the other, as the diagram
// does after its own layout.
TEST_F(ModuleViewTest, UseLinesLaidOverOthersAreFoundAndKeptApart)
{
    OpenModuleView();
    ASSERT_NO_FATAL_FAILURE(LayOutAChainOfModulesUsingLibraries(4));
    for (const bool shiftedAlong : {false, true})
    {
        SCOPED_TRACE(shiftedAlong ? "a stretch shared" : "the same route");
        const std::vector<COMTUse*> lines = Symbols<COMTUse>();
        ASSERT_EQ(lines.size(), 7u);
        std::vector<CPoint> route = lines_apart::PointsOf(lines[1]);
        ASSERT_GE(route.size(), 2u);
        if (shiftedAlong)
        {
            const bool vertical = route[0].x == route[1].x;
            for (CPoint& point : route)
                (vertical ? point.y : point.x) += 3;
        }
        lines[3]->DeleteAllPoints();
        for (const CPoint& point : route)
            lines[3]->AddPoint(point.x, point.y);
        ASSERT_NE(lines_apart::Shared(lines[1], lines[3]), "");
        EXPECT_TRUE(RouteLinesApart(moduleDiagram->GetObjectArray(),
                                    std::vector<CRelatieGraficaCompusa*>(lines.begin(), lines.end())));
        EXPECT_EQ(lines_apart::SharedAmong(lines), std::vector<std::string>{});
        EXPECT_EQ(FindPlacementFaults(moduleDiagram->GetObjectArray()), std::vector<std::string>{});
    }
}

TEST_F(ModuleViewTest, DeletingAUseStillNeededByClassesShowsWhyAndKeepsTheLine)
{
    OpenModuleView();
    Command(ID_TOOL_USE_RELATION);
    Drag(shopBox->GetCenter(), bankBox->GetCenter());
    ASSERT_EQ(Symbols<COMTUse>().size(), 1u);
    COMTUse* line = Symbols<COMTUse>().front();
    // A class of the shop uses a class of the bank.
    shop->AddReference(bankId);
    moduleDiagram->DeselectAll(nullptr, nullptr);
    moduleDiagram->SetSelection({line});
    const int undoCount = manager->GetUndoCount();
    Key(Qt::Key_Delete);
    EXPECT_GE(moduleDiagram->IndexOf(line), 0);
    EXPECT_FALSE(line->IsSelected());
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{"You can't delete this use relation,because one class from the "
                                                       "source module makes use of one class from the target module."});
    EXPECT_NE(shop->FindUseOf(Get<QLMModule>(bankId)), nullptr) << "the use stays";
    EXPECT_LE(manager->GetUndoCount(), undoCount + 1);
}

TEST_F(ModuleViewTest, OfOverlappingModulesTheTopOneIsTheEnd)
{
    const QLMKERNELID vaultId = kernel->AddTopModule(0);
    COMTModule* vault = AddModuleBox(vaultId, 430, -310);
    OpenModuleView();
    CRect under = bankBox->GetRect();
    CRect over = vault->GetRect();
    under.NormalizeRect();
    over.NormalizeRect();
    CRect both;
    ASSERT_TRUE(both.IntersectRect(under, over));
    Command(ID_TOOL_USE_RELATION);
    const CPoint end = both.CenterPoint();
    Drag(shopBox->GetCenter(), end);
    const std::vector<COMTUse*> lines = Symbols<COMTUse>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front()->GetTarget(), vault) << "drawn last, on top";
}

TEST_F(ModuleViewTest, ShiftKeepsTheToolForTheNextClick)
{
    OpenModuleView();
    const int modules = SubModules();
    Command(ID_TOOL_COMPOSED_MODULE);
    Click(CPoint(150, -550), Qt::ShiftModifier);
    EXPECT_EQ(moduleView->GetTool(), 5);
    Click(CPoint(450, -550));
    EXPECT_EQ(moduleView->GetTool(), 0);
    EXPECT_EQ(SubModules(), modules + 2);
    Command(ID_TOOL_USE_RELATION);
    Drag(shopBox->GetCenter(), bankBox->GetCenter(), Qt::ShiftModifier);
    EXPECT_EQ(moduleView->GetTool(), 6);
}

TEST_F(ModuleViewTest, AReadOnlyDiagramCreatesNothingAndSaysSo)
{
    moduleDiagram->SetReadOnly(TRUE);
    OpenModuleView();
    const int modules = SubModules();
    Command(ID_TOOL_SIMPLE_MODULE);
    Click(CPoint(250, -500));
    Command(ID_TOOL_USE_RELATION);
    Drag(shopBox->GetCenter(), bankBox->GetCenter());
    EXPECT_EQ(SubModules(), modules);
    EXPECT_TRUE(Symbols<COMTUse>().empty());
    EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{"Read only diagram", "Read only diagram"}));
    EXPECT_EQ(moduleView->GetTool(), 0);
    EXPECT_FALSE(moduleDiagram->IsModified());
}

TEST_F(ModuleViewTest, TheEmptyDiagramsMenuGraysGoToParentOnATopLevelDiagram)
{
    OpenModuleView();
    struct Seen
    {
        bool shown = false;
        bool parentGrayed = false;
        CString useCase;
    };
    auto rightClickEmpty = [&] {
        Seen seen;
        modal.onMenu = [&seen](const CMenuTrackRequest& request) -> UINT {
            seen.shown = true;
            seen.parentGrayed =
                (request.pMenu->GetMenuState(ID_MODULE_GO_TO_PARENT, MF_BYCOMMAND) & MF_GRAYED) != 0;
            request.pMenu->GetMenuString(ID_GO_TO_USECASE_DIAGRAM, seen.useCase, MF_BYCOMMAND);
            return 0;
        };
        RightClick(CPoint(250, -700));
        AfxPumpMessages();
        modal.onMenu = nullptr;
        return seen;
    };
    Seen top = rightClickEmpty();
    ASSERT_TRUE(top.shown);
    EXPECT_TRUE(top.parentGrayed);
    EXPECT_EQ(top.useCase, CString("Create Use Case diagram"));

    moduleDiagram->SetParentElementId(shopId);
    Seen inner = rightClickEmpty();
    ASSERT_TRUE(inner.shown);
    EXPECT_FALSE(inner.parentGrayed);

    // A module under the click shows its own popup instead.
    std::vector<UINT> items;
    modal.onMenu = [&items](const CMenuTrackRequest& request) -> UINT {
        for (UINT i = 0; i < request.pMenu->GetMenuItemCount(); ++i)
            items.push_back(request.pMenu->GetMenuItemID(int(i)));
        return 0;
    };
    RightClick(shopBox->GetCenter());
    AfxPumpMessages();
    modal.onMenu = nullptr;
    EXPECT_NE(std::find(items.begin(), items.end(), ID_GO_TO_CLASS_DIAGRAM), items.end());
    EXPECT_EQ(std::find(items.begin(), items.end(), ID_MODULE_GO_TO_PARENT), items.end());
    // The use-case diagram, "Select in browser" and the stereotype sheet are offered.
    for (UINT id : {ID_GO_TO_USECASE_DIAGRAM, ID_MODULE_SELECT_IN_BROWSER, ID_SELECT_IN_BROWSER, ID_STEREOTYPES})
        EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(ModuleViewTest, HidingAComposedModuleHidesItsLinesAndRepaintsAtOnce)
{
    const QLMKERNELID groupId = kernel->AddTopModule(1);
    COMTModule* group = AddModuleBox(groupId, 250, -600, TRUE);
    OpenModuleView();
    Command(ID_TOOL_USE_RELATION);
    Drag(group->GetCenter(), bankBox->GetCenter());
    Command(ID_TOOL_USE_RELATION);
    Drag(shopBox->GetCenter(), bankBox->GetCenter());
    ASSERT_EQ(Symbols<COMTUse>().size(), 2u);
    COMTUse* groupLine = Symbols<COMTUse>().front();
    COMTUse* shopLine = Symbols<COMTUse>().back();
    moduleDiagram->SetModifiedFlag(FALSE);
    moduleView->UpdateWindow();
    const int green = PixelsOf(RGB(0, 255, 0));
    ASSERT_GT(green, 0);

    modal.onMenu = [](const CMenuTrackRequest&) -> UINT { return ID_COMPOSED_MODULE_HIDE; };
    RightClick(group->GetCenter());
    AfxPumpMessages();
    modal.onMenu = nullptr;
    EXPECT_FALSE(group->IsVisible());
    EXPECT_FALSE(groupLine->IsVisible());
    EXPECT_TRUE(shopLine->IsVisible());
    EXPECT_TRUE(moduleDiagram->IsModified());
    const int left = PixelsOf(RGB(0, 255, 0));
    EXPECT_GT(left, 0);
    EXPECT_LT(left, green) << "repainted without waiting";

    // The use popup's "&Hide" hides the line under the click: the middle of
    // its longest stretch (it keeps clear of the group's line to the same module).
    CPoint onLine;
    long long longest = -1;
    const CPunct* before = nullptr;
    for (const CPunct* p : shopLine->GetPoints())
    {
        if (before != nullptr && std::abs(p->x - before->x) + std::abs(p->y - before->y) > longest)
        {
            longest = std::abs(p->x - before->x) + std::abs(p->y - before->y);
            onLine = CPoint((p->x + before->x) / 2, (p->y + before->y) / 2);
        }
        before = p;
    }
    modal.onMenu = [](const CMenuTrackRequest&) -> UINT { return ID_USE_RELATION_HIDE; };
    RightClick(onLine);
    AfxPumpMessages();
    modal.onMenu = nullptr;
    EXPECT_FALSE(shopLine->IsVisible());
    EXPECT_TRUE(bankBox->IsVisible());
}

TEST_F(ModuleViewTest, GoToParentActivatesItsViewOpensItsFileOrSaysThereIsNone)
{
    const QLMKERNELID groupId = kernel->AddTopModule(1);
    moduleDiagram->SetParentElementId(groupId);
    OpenModuleView();

    Command(ID_MODULE_GO_TO_PARENT);
    EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{"Nu este gasita diagrama de module"}));

    shell.files[groupId] = "/projects/Group.dem";
    Command(ID_MODULE_GO_TO_PARENT);
    EXPECT_EQ(host.opened, (std::vector<std::string>{"/projects/Group.dem"}));

    ActivatedView parent;
    shell.views[groupId] = &parent;
    Command(ID_MODULE_GO_TO_PARENT);
    EXPECT_EQ(parent.activations, 1);
    EXPECT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(MessageBoxes().size(), 1u);
}

TEST_F(ModuleViewTest, ErasingTheRubberLineAfterARepaintRestoresTheImage)
{
    OpenModuleView();
    moduleView->Invalidate(FALSE);
    moduleView->UpdateWindow();
    const QImage before = Image();
    ASSERT_FALSE(before.isNull());

    Command(ID_TOOL_USE_RELATION);
    Press(shopBox->GetCenter());
    Move(CPoint(200, -150));
    Move(CPoint(250, -100));
    EXPECT_NE(Image(), before) << "the rubber line shows";
    moduleView->Invalidate(FALSE);
    moduleView->UpdateWindow();
    {
        CClientDC dc(moduleView);
        moduleView->OnPrepareDC(&dc);
        moduleView->XorRubberLine(&dc);
    }
    const QImage after = Image();
    int differing = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            differing += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    Release(CPoint(250, -100));
    EXPECT_TRUE(Symbols<COMTUse>().empty());
}

TEST_F(ModuleViewTest, AModuleUseFromTheClassSideIsShownImplied)
{
    OpenModuleView();
    QLMModuleUse* use = GetOrCreateModuleUse(shop, Get<QLMModule>(bankId));
    ASSERT_NE(use, nullptr);
    Project()->RegisterEntity(use);
    moduleView->UpdateWindow();
    ASSERT_EQ(PixelsOf(RGB(255, 0, 0)), 0);

    // A new line: not user-created, implied, drawn at once in red.
    CClassDiagView::ShowModuleUseOnDiagram(use->GetId());
    std::vector<COMTUse*> lines = Symbols<COMTUse>();
    ASSERT_EQ(lines.size(), 1u);
    COMTUse* line = lines.front();
    EXPECT_EQ(line->GetEntityId(), use->GetId());
    EXPECT_EQ(line->GetSource(), shopBox);
    EXPECT_EQ(line->GetTarget(), bankBox);
    EXPECT_FALSE(line->IsUserCreated());
    EXPECT_TRUE(line->IsImplied());
    EXPECT_TRUE(moduleDiagram->IsModified());
    AfxPumpMessages();
    moduleView->UpdateWindow();
    EXPECT_GT(PixelsOf(RGB(255, 0, 0)), 0);

    // An existing line gets the flag, repainted only when that changes it.
    line->SetImplied(FALSE);
    moduleDiagram->SetModifiedFlag(FALSE);
    CClassDiagView::ShowModuleUseOnDiagram(use->GetId());
    EXPECT_TRUE(line->IsImplied());
    EXPECT_TRUE(moduleDiagram->IsModified());
    EXPECT_EQ(Symbols<COMTUse>().size(), 1u);
    line->SetImplied(FALSE);
    moduleView->Invalidate(FALSE);
    moduleView->UpdateWindow();
    const int green = PixelsOf(RGB(0, 255, 0));
    ASSERT_GT(green, 0);
    line->SetImplied(TRUE);
    moduleDiagram->SetModifiedFlag(FALSE);
    CClassDiagView::ShowModuleUseOnDiagram(use->GetId());
    moduleView->UpdateWindow();
    EXPECT_EQ(PixelsOf(RGB(0, 255, 0)), green) << "no change, no repaint";
    EXPECT_FALSE(moduleDiagram->IsModified());

    // Without a module-diagram view of the composed module nothing happens.
    line->SetImplied(FALSE);
    shell.views.clear();
    CClassDiagView::ShowModuleUseOnDiagram(use->GetId());
    EXPECT_FALSE(line->IsImplied());
}

} // namespace

namespace
{

TEST_F(ModuleViewTest, ToolsAndDragsShowTheCursorsDrawnForThem)
{
    const QLMKERNELID groupId = kernel->AddTopModule(1);
    COMTModule* group = AddModuleBox(groupId, 250, -150, TRUE);
    ASSERT_TRUE(manager->Execute(new CmdNewUseRelation(moduleDiagram.get(), shopBox, bankBox, nullptr, nullptr, 1)));
    OpenModuleView();
    std::vector<QImage> pictures;
    auto shownPicture = [&](UINT id) {
        QWidget* widget = moduleView->GetWidget();
        EXPECT_EQ(widget->cursor().shape(), Qt::BitmapCursor) << id;
        pictures.push_back(widget->cursor().pixmap().toImage());
    };
    struct Tool
    {
        UINT command;
        UINT cursor;
    };
    for (const Tool& tool : {Tool{ID_TOOL_SIMPLE_MODULE, 1330}, Tool{ID_TOOL_COMPOSED_MODULE, 1336},
                             Tool{ID_TOOL_USE_RELATION, 1327}})
    {
        Command(tool.command);
        moduleView->SendMessage(WM_SETCURSOR, WPARAM(moduleView->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(moduleView->GetCursorId(), tool.cursor);
        shownPicture(tool.cursor);
        moduleView->SetTool(0);
    }
    // Dragging one symbol shows its kind's cursor until the release.
    const CPoint onLine((shopBox->GetCenter().x + bankBox->GetCenter().x) / 2,
                        (shopBox->GetCenter().y + bankBox->GetCenter().y) / 2);
    struct Drag
    {
        CPoint at;
        UINT cursor;
    };
    for (const Drag& drag : {Drag{shopBox->GetCenter(), 1331}, Drag{group->GetCenter(), 1337}, Drag{onLine, 1329}})
    {
        Press(drag.at);
        EXPECT_EQ(moduleView->GetCursorId(), drag.cursor);
        shownPicture(drag.cursor);
        Release(drag.at);
        EXPECT_EQ(moduleView->GetCursorId(), 900u);
    }
    ASSERT_EQ(pictures.size(), 6u);
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        EXPECT_FALSE(pictures[i].isNull());
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << i << " and " << j << " look alike";
    }
    EXPECT_EQ(QlmLoadCursor(900), nullptr) << "the plain arrow stays the platform's";
    EXPECT_EQ(QlmLoadCursor(1331), QlmLoadCursor(1331));
}

} // namespace
