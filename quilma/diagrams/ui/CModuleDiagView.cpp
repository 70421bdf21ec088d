// The module-diagram view's tools: the gestures that create modules and use
// relations through the undo commands, and the tools' cursors.
#include "quilma/diagrams/ui/CModuleDiagView.h"

#include "quilma/diagrams/ui/IGraficViewHost.h"
#include "quilma/diagrams/ui/CreationTools.h"

#include "framework/core/Assert.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/WindowDC.h"
#include "quilma/commands/CmdNewBasicModule.h"
#include "quilma/commands/CmdNewComposedModule.h"
#include "quilma/commands/CmdNewUseRelation.h"
#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/resources/QuilmaCommands.h"

IMPLEMENT_DYNCREATE(CModuleDiagView, CGraficView)

namespace
{
// The tools of the module diagram: command, tool code, cursor resource.
constexpr CreationTool kModuleTools[] = {
    {ID_TOOL_SIMPLE_MODULE, 4, 1330, ToolGesture::place},
    {ID_TOOL_COMPOSED_MODULE, 5, 1336, ToolGesture::place},
    {ID_TOOL_USE_RELATION, 6, 1327, ToolGesture::line},
};
} // namespace

// The tools use ranges of a single id because OnToolCommand needs the command id as an argument,
// which ON_COMMAND does not pass. The hide entry is a true range: every id from
// ID_USE_RELATION_HIDE to ID_MODULE_HIDE reaches OnHide, so a new command must not be numbered
// between them.
BEGIN_MESSAGE_MAP(CModuleDiagView, CGraficView)
    ON_COMMAND_RANGE(ID_TOOL_SIMPLE_MODULE, ID_TOOL_SIMPLE_MODULE, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_COMPOSED_MODULE, ID_TOOL_COMPOSED_MODULE, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_USE_RELATION, ID_TOOL_USE_RELATION, OnToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_SIMPLE_MODULE, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_COMPOSED_MODULE, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_USE_RELATION, OnUpdateToolCommand)
    ON_COMMAND(ID_GO_TO_CLASS_DIAGRAM, OnGoToClassDiagram)
    ON_COMMAND(ID_GO_TO_MODULE_DIAGRAM, OnGoToModuleDiagram)
    ON_COMMAND(ID_MODULE_GO_TO_PARENT, OnGoToParent)
    ON_UPDATE_COMMAND_UI(ID_MODULE_GO_TO_PARENT, OnUpdateGoToParent)
    ON_COMMAND_RANGE(ID_USE_RELATION_HIDE, ID_MODULE_HIDE, OnHide)
    ON_COMMAND(ID_GO_TO_USECASE_DIAGRAM, OnGoToUseCaseDiagram)
    ON_UPDATE_COMMAND_UI(ID_GO_TO_USECASE_DIAGRAM, OnUpdateGoToUseCaseDiagram)
    ON_COMMAND(ID_STEREOTYPES, OnStereotypes)
    ON_COMMAND(ID_MODULE_SELECT_IN_BROWSER, OnSelectInBrowser)
    ON_COMMAND(ID_SELECT_IN_BROWSER, OnSelectInBrowser)
END_MESSAGE_MAP()

CModuleDiagView::CModuleDiagView()
{
    SetCreationTools(kModuleTools, true);
}

CModuleDiagView::~CModuleDiagView() = default;

CModuleDiagDoc* CModuleDiagView::GetModuleDiagDoc() const
{
    return DocumentAs<CModuleDiagDoc>();
}

COMTModule* CModuleDiagView::ModuleAt(CPoint logical)
{
    return TopSymbolAt<COMTModule>(logical);
}

// ---- release --------------------------------------------------------------------------------------

namespace
{
// A new use line's layout: apart from the lines of the diagram.
std::function<void(CRelatieGraficaCompusa&)> ModuleUseLayout(CGraficDoc* doc)
{
    // The lambda keeps the document pointer and reads the object array when it is called, so it
    // routes against the lines present at that moment. The document has to outlive the command
    // that holds the lambda.
    return [doc](CRelatieGraficaCompusa& line) { RouteApart(doc->GetObjectArray(), &line); };
}
} // namespace

// Ends a tool gesture by turning the active tool code into a command for Execute. The codes are
// those of kModuleTools, so a new tool needs a row there and a case here; a code without a case
// creates nothing.
void CModuleDiagView::CreateAtRelease(CPoint logical)
{
    CGraficDoc* doc = GetGraficDoc();
    switch (m_tool)
    {
    case 4:
    {
        // The layout is set before Execute, since the command has to know it by the time it makes
        // the line.
        auto* creation = new CmdNewBasicModule(doc, logical.x, logical.y, 1);
        // Its own use of "Libraries" keeps clear of the lines there as well.
        creation->SetUseLayout(ModuleUseLayout(doc));
        Execute(creation);
        break;
    }
    case 5: Execute(new CmdNewComposedModule(doc, logical.x, logical.y, 1)); break;
    case 6:
    {
        // The press point m_last gives the client and the release point the supplier, so the
        // direction of the drag is the direction of use. Dragging from module A to module B makes
        // A use B.
        COMTModule* client = ModuleAt(m_last);
        COMTModule* supplier = ModuleAt(logical);
        // The feedback is erased before the ends are checked, so that a rejected gesture does not
        // leave its line on the screen.
        EraseToolFeedback();
        // A drag that starts or ends off a module, or that returns to the module it started from,
        // creates nothing and shows no message.
        if (client == nullptr || supplier == nullptr || client == supplier)
            break;
        auto* creation = new CmdNewUseRelation(doc, client, supplier, nullptr, nullptr, 1);
        // The new line keeps clear of the lines there: who uses whom stays readable.
        creation->SetLayout(ModuleUseLayout(doc));
        Execute(creation);
        break;
    }
    default: break;
    }
}

// ---- commands -------------------------------------------------------------------------------------

void CModuleDiagView::OnUpdateGoToParent(CCmdUI* pCmdUI)
{
    CGraficDoc* doc = GetGraficDoc();
    // Parent id 0 marks a diagram without a parent; ShowEmptyDiagramMenu grays the same command by
    // the same test.
    pCmdUI->Enable(doc != nullptr && doc->GetParentElementId() != 0);
}

void CModuleDiagView::OnStereotypes()
{
    if (IGraficViewHost* host = GetGraficViewHost())
        host->ShowStereotypeSheet();
}
