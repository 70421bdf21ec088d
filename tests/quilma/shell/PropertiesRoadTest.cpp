// The properties window and the type sheets reached as a user reaches
// them: a click on empty space of a class diagram shows the diagram's
// settings under the "Properties" tab, a settings row changed through the
// grid changes the diagram without an undo entry, and "&Enumerated..." /
// "&Subdomain..." are offered and leave nothing behind when cancelled.

#include "RoadTestSupport.h"
#include "framework/ui/CCmdUI.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMProperties.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>

namespace
{

class PropertiesRoad : public RoadTest
{
protected:
    PropertiesRoad() { showFrame = false; }
    void SetUp() override
    {
        RoadTest::SetUp();
        module = Kernel().AddTopModule(0);
        ASSERT_TRUE(Kernel().GetEntity(module)->Rename("A"));
        view = OpenClassDiagram(module, &document);
        ASSERT_NE(document, nullptr);
        ASSERT_NE(view, nullptr);
    }
    int StandardTypes()
    {
        return int(static_cast<QLMBasicModule*>(Kernel().GetEntity(module))->GetStandardTypes().GetSize());
    }

    QLMKERNELID module = 0;
    CClassDiagDoc* document = nullptr;
    CClassDiagView* view = nullptr;
};

} // namespace

TEST_F(PropertiesRoad, EmptySpaceShowsTheDiagramSettingsAndABackgroundChangeIsNotUndoable)
{
    ClickAt(view, CPoint(300, 250));
    RefreshProperties();
    CProjectBar* bar = frame->GetProjectBar();
    EXPECT_EQ(bar->GetSheet().GetCurSel(), 0);
    CQLMPraxtel& window = bar->GetPropertiesWindow();
    ASSERT_EQ(window.GetObject(), document->GetGraphicalInfo());
    CPraxtel& grid = window.GetPraxtel();
    EXPECT_EQ(grid.GetItemCount(0), 7) << "the general page";
    EXPECT_EQ(grid.GetItemValue(0, 0), document->GetKindCode()) << "the diagram's own name";

    // "Background" is item 1 of the first page: the grid reports a new colour.
    const int undo = app->GetCommandManager().GetUndoCount();
    document->SetModifiedFlag(FALSE);
    grid.SetItemVariant(0, 1, VARIANT(LONG(RGB(10, 20, 30)), VT_UI4), 0);
    std::vector<VARIANT> args = {VARIANT(SHORT(0), VT_I2), VARIANT(SHORT(1), VT_I2)};
    window.OnControlEvent(0, 6, args);
    EXPECT_EQ(document->GetGraphicalInfo()->m_background, RGB(10, 20, 30));
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), undo);
}

TEST_F(PropertiesRoad, NewTypesAreOfferedAndACancelledOneLeavesNothing)
{
    for (UINT command : {UINT(ID_TOOL_ENUMERATED), UINT(ID_TOOL_SUBDOMAIN)})
    {
        CCmdUIState state;
        state.m_nID = command;
        state.DoUpdate(view, TRUE);
        EXPECT_TRUE(state.m_bEnabled) << command;

        const int undo = app->GetCommandManager().GetUndoCount();
        const int types = StandardTypes();
        std::string caption;
        hook.onSheet = [&](CPropertySheet* sheet) -> INT_PTR
        {
            CString text;
            sheet->GetWindowText(text);
            caption = text.GetString();
            return IDCANCEL;
        };
        frame->SendMessage(WM_COMMAND, command, 0);
        AfxPumpMessages();
        EXPECT_EQ(caption, command == ID_TOOL_ENUMERATED ? "Enumarated type" : "SubdomainType");
        EXPECT_EQ(StandardTypes(), types) << command;
        EXPECT_EQ(app->GetCommandManager().GetUndoCount(), undo) << command;

        // Confirmed, the type stays.
        hook.onSheet = [](CPropertySheet* sheet) -> INT_PTR
        {
            sheet->SetActivePage(1);
            return IDOK;
        };
        frame->SendMessage(WM_COMMAND, command, 0);
        AfxPumpMessages();
        EXPECT_EQ(StandardTypes(), types + 1) << command;
        hook.onSheet = nullptr;
    }
}
