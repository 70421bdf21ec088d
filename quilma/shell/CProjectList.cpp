/*
 * Handles mouse, key and menu input on the model tree and turns it into actions on the entity
 * behind a row. A row's item data is an entity identifier, which handlers resolve through the
 * kernel when they need the entity, so the tree keeps no entity pointer between messages. Menu
 * commands act through the selection, so the popup code selects the row before it shows a menu. A
 * drag runs through press, move and release, which share the dragged identifier and the drop flag;
 * the release may first import a library class into the project. The constructor attaches the
 * adapter to the kernel and the destructor detaches it.
 */
#include "quilma/shell/CProjectList.h"

#include "quilma/dialogs/CDlgSelectEntity.h"

#include "framework/core/PathUtil.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/WindowDC.h"
#include "framework/ui/WindowFromPoint.h"
#include "quilma/commands/CmdChgRequestedFiles.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/DesignPatternsManager.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/dialogs/CDlgClassHierarchy.h"
#include "quilma/dialogs/CDlgFindEntity.h"
#include "quilma/dialogs/DLGClients.h"
#include "quilma/dialogs/DLGExternalDependenciesPage.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/EntityPath.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMLibraryCollector.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/kernel/RuntimeClassTest.h"
#include "quilma/kernel/TreeMakerVisitor.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/resources/QuilmaStrings.h"
#include "quilma/resources/ui/QuilmaCursors.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CQuilmaApp.h"

// Clients, base classes and derived classes share one update handler, because all three need a
// selected type. The library commands have no update handler; ShowItemMenu limits them by choosing
// the popup they appear in.
IMPLEMENT_DYNAMIC(CProjectList, CFindList)

BEGIN_MESSAGE_MAP(CProjectList, CFindList)
    ON_COMMAND(ID_BROWSER_GO_TO_DIAGRAM, OnGoToDiagram)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_GO_TO_DIAGRAM, OnUpdateGoToDiagram)
    ON_COMMAND(ID_BROWSER_HEADER_FILE, OnHeaderFile)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_HEADER_FILE, OnUpdateHeaderFile)
    ON_COMMAND(ID_BROWSER_SOURCE_FILE, OnSourceFile)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_SOURCE_FILE, OnUpdateSourceFile)
    ON_COMMAND(ID_SYMBOL_PROPERTIES, OnProperties)
    ON_UPDATE_COMMAND_UI(ID_SYMBOL_PROPERTIES, OnUpdateProperties)
    ON_COMMAND(ID_BROWSER_CLIENTS, OnClients)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_CLIENTS, OnUpdateTypeCommand)
    ON_COMMAND(ID_BROWSER_BASE_CLASSES, OnBaseClasses)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_BASE_CLASSES, OnUpdateTypeCommand)
    ON_COMMAND(ID_BROWSER_DERIVED_CLASSES, OnDerivedClasses)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_DERIVED_CLASSES, OnUpdateTypeCommand)
    ON_COMMAND(ID_BROWSER_CODE_GENERATION, OnCodeGeneration)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_CODE_GENERATION, OnUpdateCodeGeneration)
    ON_COMMAND(ID_BROWSER_OPTIONS, OnBrowserOptions)
    ON_COMMAND(ID_BROWSER_FIND, OnBrowserFind)
    ON_COMMAND(ID_BROWSER_REFRESH, OnRefresh)
    ON_COMMAND(ID_BROWSER_OPEN_DIAGRAM, OnOpenDiagram)
    ON_COMMAND(ID_LIBRARY_OPEN_GRAPHICS, OnLibraryOpenGraphics)
    ON_COMMAND(ID_LIBRARY_CLOSE_GRAPHICS, OnLibraryCloseGraphics)
    ON_COMMAND(ID_LIBRARY_CLOSE, OnLibraryClose)
END_MESSAGE_MAP()

namespace
{

// Null when there is no main window yet or it is of another class, so callers test the result
// before use.
CMainFrame* MainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

// The kernel hands out its library manager through an interface, hence the cast. Null without a
// kernel as well as on a failed cast.
LibraryManager* Libraries()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? dynamic_cast<LibraryManager*>(kernel->GetLibraryManager()) : nullptr;
}

constexpr UINT kDropCursor = 30985;
constexpr UINT kRefusalCursor = 243;

// The class kinds a class diagram places.
bool IsDraggableClass(QLMProjectEntity* entity)
{
    // Whole class names are compared, so a kind that is not listed here, even one derived from a
    // listed class, does not start out as droppable.
    const CString kind = entity->GetClassName();
    return kind == "QLMSimpleClass" || kind == "QLMTemplateClass" || kind == "QLMInstantiatedClass" ||
           kind == "QLMAppFrameworkClass";
}

// Whether the entity's owner module, or a module enclosing it, holds the
// predefined placeholder type.
bool InUndefinedModule(QLMProjectEntity* entity)
{
    QLMProject* project = GetKernelInterface()->GetProject();
    QLMType* undefined = project != nullptr ? project->GetUndefinedType() : nullptr;
    QLMProjectEntity* holder = undefined != nullptr ? undefined->GetOwner() : nullptr;
    if (holder == nullptr)
        return false;
    // Climbs the owners for as long as they are modules. For an entity in module B inside the
    // holder U, the owners tried are B, then U, which gives true. An entity whose direct owner is
    // not a module, such as a member of a class, ends the loop at once and gives false.
    for (QLMProjectEntity* owner = entity->GetOwner(); dynamic_cast<QLMModule*>(owner) != nullptr;
         owner = owner->GetOwner())
        if (owner == holder)
            return true;
    return false;
}

// The class-diagram view under the point of the screen, or null.
CClassDiagView* ClassViewAt(CPoint screen)
{
    // The point may hit a child window of the view, so the search goes up through the parents
    // until a class-diagram view turns up or the parents run out.
    for (CWnd* window = AfxWindowFromPoint(screen); window != nullptr; window = window->GetParent())
        if (auto* view = dynamic_cast<CClassDiagView*>(window))
            return view;
    return nullptr;
}

bool IsDiagramEntity(QLMProjectEntity* entity)
{
    return IsKindOfClassName(entity, "QLMClassDiagram") || IsKindOfClassName(entity, "QLMModuleDiagram");
}

} // namespace

// The kernel gets a pointer to a member of this object, so the destructor has to take the link
// back. The window itself does not exist until Create.
CProjectList::CProjectList() : m_adapter(*this)
{
    if (QLMKernelInterface* kernel = GetKernelInterface())
        kernel->SetTreeLink(&m_adapter);
}

CProjectList::~CProjectList()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    // The link is cleared only while it still points to this tree's adapter. If another tree has
    // attached itself meanwhile, clearing it regardless would cut that tree off from the kernel.
    if (kernel != nullptr && kernel->GetTreeLink().GetTree() == &m_adapter)
        kernel->SetTreeLink(nullptr);
}

BOOL CProjectList::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CFindList::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // No in-place label editing: names change through the properties.
    ModifyStyle(TVS_EDITLABELS, 0);
    // Nothing here takes an item's deletion notice; a closing project's tree
    // of every entity then goes without one per item.
    SetNotifyDeletions(FALSE);
    // Comes after the base Create because the image list is set on an existing window.
    BuildImageList();
    return TRUE;
}

void CProjectList::BuildImageList()
{
    // The list is a member because a tree control does not own its image list: it must live as
    // long as the window draws from it.
    BuildBrowserImageList(m_images);
    SetImageList(&m_images, TVSIL_NORMAL);
}

QLMProjectEntity* CProjectList::GetItemEntity(HTREEITEM item) const
{
    QLMKernelInterface* kernel = GetKernelInterface();
    const QLMKERNELID id = item != nullptr ? QLMKERNELID(GetItemData(item)) : 0;
    // Null for no item, for a row with data 0, and whenever no project is open, even if rows with
    // identifiers remain. The tests run in this order so that the kernel is asked only for a
    // nonzero identifier.
    return id != 0 && kernel != nullptr && kernel->GetProject() != nullptr ? kernel->GetEntity(id) : nullptr;
}

QLMKERNELID CProjectList::GetSelectedId() const
{
    HTREEITEM item = GetSelectedItem();
    // Returns the raw identifier without asking the kernel whether the entity exists. Zero stands
    // both for no selection and for a row without an entity.
    return item != nullptr ? QLMKERNELID(GetItemData(item)) : 0;
}

QLMProjectEntity* CProjectList::SelectedEntity() const
{
    return GetItemEntity(GetSelectedItem());
}

// ---- mouse and keys

void CProjectList::ShowCursor(UINT cursorId)
{
    AfxSetCursorTarget(this);
    SetCursor(QlmLoadCursor(cursorId));
    AfxSetCursorTarget(nullptr);
}

void CProjectList::OnLButtonDown(UINT nFlags, CPoint point)
{
    CFindList::OnLButtonDown(nFlags, point);
    m_mouseDown = point;
    // The drag state is reset before the hit test, so a press on empty space leaves the identifier
    // at 0 and the move and release that follow do no drag work.
    m_dragged = 0;
    m_dropAllowed = FALSE;
    HTREEITEM item = HitTest(point);
    if (item == nullptr)
        return;
    SelectItem(item);
    // The tree keeps the mouse while the button is held, so the moves and
    // the release over other windows come here.
    m_dragged = QLMKERNELID(GetItemData(item));
    QLMProjectEntity* entity = GetItemEntity(item);
    // This is only the starting answer. Once the pointer is over a class diagram whose module the
    // kernel finds, OnMouseMove replaces it with the result of the visibility test.
    m_dropAllowed = entity != nullptr && IsDraggableClass(entity) && !InUndefinedModule(entity);
}

void CProjectList::OnMouseMove(UINT nFlags, CPoint point)
{
    // Both a pressed row and a button still held are needed. The kernel is asked only then, so
    // plain mouse moves go straight to the base class.
    QLMProjectEntity* entity = m_dragged != 0 && (nFlags & MK_LBUTTON) != 0 ? GetKernelInterface()->GetEntity(m_dragged) : nullptr;
    if (entity != nullptr)
    {
        CPoint screen = point;
        ClientToScreen(&screen);
        CClassDiagView* view = ClassViewAt(screen);
        CGraficDoc* document = view != nullptr ? view->GetGraficDoc() : nullptr;
        auto* diagramModule = document != nullptr ? dynamic_cast<QLMModule*>(GetKernelInterface()->GetEntity(document->GetElementId())) : nullptr;
        // A member is seen through its class's module.
        QLMProjectEntity* ownerEntity = entity->GetOwner();
        // The loop stops only at null or at a module, which is why the cast below needs no test of
        // its own. A null owner is later treated as not visible.
        while (ownerEntity != nullptr && dynamic_cast<QLMModule*>(ownerEntity) == nullptr)
            ownerEntity = ownerEntity->GetOwner();
        auto* owner = static_cast<QLMModule*>(ownerEntity);
        if (diagramModule != nullptr)
        {
            if (owner != nullptr && ModuleVisibility::CanSee(diagramModule, owner))
            {
                ShowCursor(kDropCursor);
                m_dropAllowed = TRUE;
            }
            else
            {
                ShowCursor(kRefusalCursor);
                // Said once per drag, not on every move.
                if (m_dropAllowed)
                {
                    if (ICommandOutput* output = GetCommandPorts().output)
                    {
                        output->ShowOutputBar();
                        output->AddInformation("Module " + diagramModule->GetName() + " is not visible from " +
                                                   (entity->GetOwner() != nullptr ? entity->GetOwner()->GetName()
                                                                                  : CString()),
                                               1, 1);
                    }
                }
                // Cleared after the message, because the test above uses the old value to tell a
                // new refusal from a repeated one. The first refused move writes the line and
                // clears the flag, and the next ones change only the cursor. Passing over a
                // diagram that accepts the entity sets the flag again.
                m_dropAllowed = FALSE;
            }
        }
        else if (point != m_mouseDown)
            ShowCursor(kRefusalCursor);
    }
    CFindList::OnMouseMove(nFlags, point);
}

void CProjectList::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_dragged != 0)
    {
        CPoint screen = point;
        ClientToScreen(&screen);
        // With the drop refused, the view is not even looked for, so the release only ends the
        // drag.
        CClassDiagView* view = m_dropAllowed ? ClassViewAt(screen) : nullptr;
        CGraficDoc* document = view != nullptr ? view->GetGraficDoc() : nullptr;
        // PrepareDrop must run before the placing and the identifier must be read again after it,
        // since an import replaces m_dragged with the identifier of the imported class.
        if (document != nullptr && PrepareDrop(document->GetElementId()))
            view->PlaceClassEntity(m_dragged, screen);
        m_dragged = 0;
        m_dropAllowed = FALSE;
    }
    CFindList::OnLButtonUp(nFlags, point);
}

BOOL CProjectList::PrepareDrop(QLMKERNELID diagramModule)
{
    // A diagram of a loaded library takes the entity as it is.
    if (GetLibraryNumber(diagramModule) != 0)
        return TRUE;
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel->GetProject();
    // Two things decide the outcome: whether the target is a library collector, and whether the
    // dragged entity comes from a library. An entity of the project itself, with library number 0,
    // is dropped unchanged on an ordinary diagram and skipped on a collector's.
    const BOOL toCollector = project != nullptr && project->IsLibraryCollectorId(diagramModule);
    const WORD libraryNumber = GetLibraryNumber(m_dragged);
    LibraryManager* libraries = libraryNumber != 0 ? Libraries() : nullptr;
    const int position = libraries != nullptr ? libraries->FindById(libraryNumber) : -1;
    Library* library = position >= 0 ? libraries->GetAt(position) : nullptr;
    if (library == nullptr)
        return !toCollector;
    // A library class goes into the project's collector of its library
    // first; dropped onto a collector's own diagram it is only imported.
    QLMLibraryCollector* collector = project->FindLibraryCollector(libraryNumber);
    const bool ownCollector = toCollector && collector != nullptr && collector->GetId() == diagramModule;
    // Take a class of library 3. On an ordinary project diagram it is imported and the drop goes
    // on with the new identifier. On the collector of library 3 it is imported but not placed. On
    // the collector of library 5 it is neither imported nor placed.
    if (!toCollector || ownCollector)
    {
        Project context(CString{});
        context.Attach(kernel);
        const QLMKERNELID imported = library->DelegateClass(m_dragged, &context, TRUE);
        context.Detach();
        // An import that answers 0 leaves the library identifier in place, and an ordinary diagram
        // then receives the library entity itself.
        if (imported != 0)
            m_dragged = imported;
    }
    return !toCollector;
}

// Acts on the selection, not on the point: the first press has already selected the row, and
// OnKeyDown calls this with a dummy point for Return. Code that used the arguments here would
// break the keyboard path.
void CProjectList::OnLButtonDblClk(UINT, CPoint)
{
    // No default processing: a double click never expands or collapses.
    QLMProjectEntity* entity = SelectedEntity();
    if (entity == nullptr)
        return;
    if (IsDiagramEntity(entity))
    {
        OnOpenDiagram();
        return;
    }
    // The kernel gets the first chance to open an editor for the type's definition. When it
    // answers false, the entity's properties are shown instead.
    if (!GetKernelInterface()->EditTypeDefinition(entity->GetId()))
        OnProperties();
}

void CProjectList::OnRButtonDown(UINT, CPoint point)
{
    ShowItemMenu(HitTest(point), point);
}

// Shift+F10 and the context-menu key: the menu of the selected row, shown
// at the row as a right click on it shows it.
void CProjectList::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // A context-menu message carries (-1, -1) when it comes from the keyboard. Other points go to
    // the base class, since OnRButtonDown shows the menu for the mouse.
    if (point != CPoint(-1, -1))
    {
        CFindList::OnContextMenu(pWnd, point);
        return;
    }
    HTREEITEM item = GetSelectedItem();
    CRect row(0, 0, 0, 0);
    if (item != nullptr)
    {
        // A row inside a collapsed branch or scrolled out of view has no rectangle to ask for, so
        // it is brought into view first. TRUE limits the rectangle to the row's text, which puts
        // the menu on the name.
        EnsureVisible(item);
        GetItemRect(item, &row, TRUE);
    }
    ShowItemMenu(item, item != nullptr ? row.CenterPoint() : CPoint(0, 0));
}

void CProjectList::ShowItemMenu(HTREEITEM item, CPoint point)
{
    // OnGoToDiagram hit-tests this point later, while the other entity commands and the update
    // handlers read the selection. Setting both here makes them agree on the row; the keyboard
    // path passes the centre of the row's text for the same reason.
    m_mouseDown = point;
    if (item != nullptr)
        SelectItem(item);
    CMenu menu;
    if (!menu.LoadMenu(IDR_CONTEXT_POPUPS))
        return;
    int popup = kOptionsPopup;
    if (item != nullptr)
    {
        // A row without an entity gets no menu at all, unlike a point off every row, which gets
        // the options popup.
        if (GetItemData(item) == 0)
            return;
        QLMProjectEntity* entity = GetItemEntity(item);
        ASSERT(entity != nullptr);
        if (entity == nullptr)
            return;
        // The order of the tests counts. A project item gets the library popup only if it is not
        // the open project; the open project's own item falls through to the browser popup.
        if (IsDiagramEntity(entity) || IsKindOfClassName(entity, "QLMUseCaseModule") ||
            IsKindOfClassName(entity, "QLMObjectScenario"))
            popup = kDiagramsPopup;
        else if (IsKindOfClassName(entity, "QLMProject") && entity != GetKernelInterface()->GetProject())
            popup = kLibraryPopup;
        else
            popup = kBrowserPopup;
    }
    CMenu* sub = menu.GetSubMenu(popup);
    if (sub == nullptr)
        return;
    if (popup == kLibraryPopup)
    {
        // Only the graphics command that applies is offered.
        Library* library = SelectedLibrary();
        const bool open = library != nullptr && library->GetDocuments().GetSize() > 0;
        // The command that does not apply is removed: with two documents loaded the entry for
        // opening goes and the one for closing stays. SelectedLibrary reads the selection, so this
        // relies on the SelectItem call above.
        sub->RemoveMenu(open ? ID_LIBRARY_OPEN_GRAPHICS : ID_LIBRARY_CLOSE_GRAPHICS, MF_BYCOMMAND);
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    sub->TrackPopupMenu(TPM_CENTERALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

void CProjectList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // An enumerated or subdomain type goes only once its clients were shown
    // and the user confirmed.
    // Return opens the row as a double click does.
    if (nChar == VK_RETURN)
    {
        OnLButtonDblClk(0, CPoint(0, 0));
        return;
    }
    QLMProjectEntity* entity = nChar == VK_DELETE ? SelectedEntity() : nullptr;
    if (entity != nullptr && (entity->GetClassName() == "QLMEnumeratedType" ||
                              entity->GetClassName() == "QLMSubdomainType"))
    {
        // The identifier is taken before the dialog runs, and the deletion goes by it instead of
        // by the pointer held across the modal loop.
        const QLMKERNELID id = entity->GetId();
        DLGClients clients(entity, nullptr, AfxGetMainWnd());
        if (clients.DoModal() == IDOK)
            GetKernelInterface()->Delete(id);
    }
    // Delete reaches the base class too, whether or not a dialog was shown. Return does not, as it
    // has been dealt with above.
    CFindList::OnKeyDown(nChar, nRepCnt, nFlags);
}

// ---- commands

void CProjectList::OnProperties()
{
    QLMProjectEntity* entity = SelectedEntity();
    CMainFrame* frame = MainFrame();
    auto* app = dynamic_cast<CQuilmaApp*>(AfxGetApp());
    // Everything is checked before the page is switched, so a missing part leaves the project bar
    // as it was.
    if (entity == nullptr || frame == nullptr || app == nullptr)
        return;
    frame->GetProjectBar()->SelectPage(CProjectBar::kPropertiesPage);
    app->GetPropertiesObject().Refresh(entity);
}

void CProjectList::OnUpdateProperties(CCmdUI* pCmdUI)
{
    QLMProjectEntity* entity = SelectedEntity();
    pCmdUI->Enable(entity != nullptr && entity->HasProperties());
}

void CProjectList::OnGoToDiagram()
{
    // The item under the last right click.
    QLMProjectEntity* entity = GetItemEntity(HitTest(m_mouseDown));
    CMainFrame* frame = MainFrame();
    if (entity == nullptr || frame == nullptr)
        return;
    // The search comes first and the frame is asked for the found symbol afterwards. If either is
    // missing, the command ends without touching a view.
    auto* view = dynamic_cast<CGraficView*>(frame->FindSymbolView(entity->GetId()));
    CObiectGrafic* symbol = frame->GetFoundSymbol();
    if (view == nullptr || symbol == nullptr)
        return;
    CGraficDoc* document = view->GetGraficDoc();
    CClientDC dc(view);
    // Gives the device context the view's scroll position and mapping, so that the selection drawn
    // through it lands where the view draws the symbol.
    view->OnPrepareDC(&dc);
    // The class comes forward as itself, not as one of its members.
    if (auto* box = dynamic_cast<COMTClass*>(symbol); box != nullptr && box->GetEntityId() == entity->GetId())
    {
        // When a member was chosen in the tree, the box's identifier differs from the entity's, so
        // this step is skipped and the box's highlighted member stays as it is.
        box->SetHighlightedMember(COMTClass::kNoMember);
        view->Invalidate();
    }
    document->SelectObject(view, &dc, symbol, TRUE);
    view->Invalidate();
    const CPoint centre = symbol->GetCenter();
    view->CenterOn(centre.x, centre.y);
    view->UpdateWindow();
    // SW_SHOW alone would leave a minimised window minimised, so an iconic one is restored
    // instead.
    if (CFrameWnd* child = view->GetParentFrame())
        child->ActivateFrame(child->IsIconic() ? SW_RESTORE : SW_SHOW);
}

void CProjectList::OnUpdateGoToDiagram(CCmdUI* pCmdUI)
{
    QLMProjectEntity* entity = SelectedEntity();
    pCmdUI->Enable(entity != nullptr && entity->HasDiagramRepresentation());
}

void CProjectList::OpenCode(BOOL header)
{
    if (QLMProjectEntity* entity = SelectedEntity())
        GetKernelInterface()->OpenClassCode(entity->GetId(), header);
}

void CProjectList::OnHeaderFile()
{
    OpenCode(TRUE);
}

void CProjectList::OnSourceFile()
{
    OpenCode(FALSE);
}

void CProjectList::OnUpdateHeaderFile(CCmdUI* pCmdUI)
{
    QLMProjectEntity* entity = SelectedEntity();
    pCmdUI->Enable(entity != nullptr && !GetKernelInterface()->GetCodeFilePath(entity->GetId(), TRUE).IsEmpty());
}

void CProjectList::OnUpdateSourceFile(CCmdUI* pCmdUI)
{
    QLMProjectEntity* entity = SelectedEntity();
    pCmdUI->Enable(entity != nullptr && !GetKernelInterface()->GetCodeFilePath(entity->GetId(), FALSE).IsEmpty());
}

void CProjectList::OnClients()
{
    QLMProjectEntity* entity = SelectedEntity();
    ASSERT(entity != nullptr);
    if (entity == nullptr)
        return;
    DLGClients clients(entity, nullptr, AfxGetMainWnd());
    clients.DoModal();
}

void CProjectList::OnUpdateTypeCommand(CCmdUI* pCmdUI)
{
    // A cast of null gives null, so an empty selection disables the command just as an entity that
    // is not a type does.
    pCmdUI->Enable(dynamic_cast<QLMType*>(SelectedEntity()) != nullptr);
}

void CProjectList::OnBaseClasses()
{
    if (QLMProjectEntity* entity = SelectedEntity())
        CDlgClassHierarchy::Open(entity->GetId(), TRUE, AfxGetMainWnd());
}

void CProjectList::OnDerivedClasses()
{
    if (QLMProjectEntity* entity = SelectedEntity())
        CDlgClassHierarchy::Open(entity->GetId(), FALSE, AfxGetMainWnd());
}

namespace
{

// Order counts: "a.h", "b.h" and "b.h", "a.h" are different lists, so a mere reordering in the
// sheet is recorded as a change.
bool SameFiles(const CStringArray& a, const CStringArray& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (int i = 0; i < int(a.GetSize()); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

void CProjectList::OnCodeGeneration()
{
    QLMProjectEntity* entity = SelectedEntity();
    ASSERT(entity != nullptr);
    auto* module = dynamic_cast<QLMModule*>(entity);
    if (module == nullptr)
        return;
    // Copies of both lists from before the sheet opens. The result of DoModal is not used;
    // comparing these copies with the module afterwards decides whether anything is recorded.
    CStringArray angleBracket;
    CStringArray quoted;
    angleBracket.Copy(module->GetSystemIncludes());
    quoted.Copy(module->GetUserIncludes());
    CString caption;
    caption.LoadString(IDS_CODE_GENERATION);
    CPropertySheet sheet(caption, AfxGetMainWnd());
    DLGExternalDependenciesPage page(module);
    sheet.AddPage(&page);
    sheet.DoModal();
    if (SameFiles(angleBracket, module->GetSystemIncludes()) && SameFiles(quoted, module->GetUserIncludes()))
        return;
    // What the sheet changed (by OK, or by Apply before a Cancel) becomes
    // one step of the undo list, as the module's other property edits are.
    auto* app = dynamic_cast<CQuilmaApp*>(AfxGetApp());
    if (app != nullptr)
    {
        CStringArray newAngleBracket;
        CStringArray newQuoted;
        newAngleBracket.Copy(module->GetSystemIncludes());
        newQuoted.Copy(module->GetUserIncludes());
        // The module is put back to its old lists before the command is created. If it had a.h and
        // the sheet left a.h and b.h, it holds a.h alone when the command runs and brings b.h in.
        // The new lists have to be copied out first, or this step would lose them.
        module->GetSystemIncludes().Copy(angleBracket);
        module->GetUserIncludes().Copy(quoted);
        app->GetCommandManager().ExecuteOrFree(new CmdChgRequestedFiles(module, newAngleBracket, newQuoted));
    }
    // The lists are saved with the project: the project is modified.
    CView* root = app != nullptr && GetKernelInterface() != nullptr ? app->FindDiagramView(GetKernelInterface()->GetRootModule()) : nullptr;
    // The flag is set on the document of the root module's diagram, and only if a view of it is
    // open.
    if (root != nullptr && root->GetDocument() != nullptr)
        root->GetDocument()->SetModifiedFlag(TRUE);
    if (IKernelApplication* shell = GetKernelInterface() != nullptr ? GetKernelInterface()->GetApplication() : nullptr)
        shell->UpdateEntityDocuments(module->GetId());
}

void CProjectList::OnUpdateCodeGeneration(CCmdUI* pCmdUI)
{
    // A loaded library's modules are only read.
    QLMProjectEntity* entity = SelectedEntity();
    // The cast is tested first, which also rules out a null entity before IsLibraryEntity is
    // called on it.
    pCmdUI->Enable(dynamic_cast<QLMModule*>(entity) != nullptr && !entity->IsLibraryEntity());
}

void CProjectList::OnBrowserOptions()
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, ID_BROWSER_OPTIONS, 0);
}

void CProjectList::OnBrowserFind()
{
    // The find dialog opens on the selected entity's path (or the first
    // visible item's).
    HTREEITEM item = GetSelectedItem();
    if (item == nullptr)
        item = GetFirstVisibleItem();
    QLMProjectEntity* entity = GetItemEntity(item);
    // The text has to be set before the command is sent, because SendMessage returns only when the
    // main window has handled it. In an empty tree the item is null, the entity is null too, and
    // the text is empty.
    CDlgFindEntity::SetFindText(entity != nullptr ? GetEntityPath(entity) : CString());
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, ID_BROWSER_FIND, 0);
}

void CProjectList::OnOpenDiagram()
{
    QLMProjectEntity* entity = SelectedEntity();
    auto* app = dynamic_cast<CQuilmaApp*>(AfxGetApp());
    ASSERT(entity != nullptr);
    if (entity == nullptr || app == nullptr)
        return;
    const bool ownsDiagram =
        IsKindOfClassName(entity, "QLMUseCaseModule") || IsKindOfClassName(entity, "QLMObjectScenario");
    // Views and disk files are looked up by the identifier of whatever owns the diagram. A use
    // case module or a scenario is its own key, while a class diagram of module M is looked up
    // under M.
    QLMProjectEntity* key = ownsDiagram ? entity : entity->GetOwner();
    ASSERT(key != nullptr);
    if (key == nullptr)
        return;
    // A diagram that is already open is brought forward, and its file is not opened a second time.
    if (CView* view = app->FindDiagramView(key->GetId()))
    {
        if (CFrameWnd* child = view->GetParentFrame())
            child->ActivateFrame(SW_SHOW);
        return;
    }
    const CString fileName = app->GetDiskFileName(key->GetId());
    if (fileName.IsEmpty())
    {
        AfxMessageBox("Nu este gasita diagrama de module");
        return;
    }
    app->OpenDocumentFile(AfxPathJoin(GetKernelInterface()->GetProjectDir(), fileName));
}

void CProjectList::OnRefresh()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    HTREEITEM root = GetRootItem();
    if (root == nullptr || kernel == nullptr)
        return;
    // The path of the selection, the selected item's text first.
    CStringArray path;
    // Taken before the deletion, since the item handles do not survive it. For Account in Bank
    // under Shop, the list becomes Account, Bank, Shop.
    for (HTREEITEM item = GetSelectedItem(); item != nullptr; item = GetParentItem(item))
        path.Add(GetItemText(item));
    m_adapter.DeleteItem(root);
    // The project's items are built before the libraries'. With no project open, only the
    // libraries are built again.
    if (QLMProject* project = kernel->GetProject())
    {
        TreeMakerVisitor maker(&m_adapter, nullptr);
        project->Accept(&maker);
    }
    if (auto* libraries = dynamic_cast<LibraryManager*>(kernel->GetLibraryManager()))
        libraries->RebuildTree();
    if (path.GetSize() > 0)
        kernel->SelectTreePath(path);
}

// ---- library commands

Library* CProjectList::SelectedLibrary() const
{
    const QLMKERNELID id = GetSelectedId();
    LibraryManager* libraries = Libraries();
    // The library number is part of the identifier, and 0 marks the project's own entities. Any
    // entity of a library therefore leads to that library, not just its project item, which is why
    // OnLibraryClose checks the kind of the selected entity separately.
    if (id == 0 || libraries == nullptr || GetLibraryNumber(id) == 0)
        return nullptr;
    const int position = libraries->FindById(GetLibraryNumber(id));
    return position >= 0 ? libraries->GetAt(position) : nullptr;
}

void CProjectList::OnLibraryOpenGraphics()
{
    Library* library = SelectedLibrary();
    ASSERT(library != nullptr);
    if (library == nullptr)
        return;
    // The documents are opened first because the renumbering and the read-only marking both work
    // on the library's loaded documents.
    library->OpenDocuments();
    library->RenumberDocuments();
    library->SetDocumentsReadOnly();
}

void CProjectList::OnLibraryCloseGraphics()
{
    Library* library = SelectedLibrary();
    ASSERT(library != nullptr);
    if (library == nullptr || library->GetName() == "DesignPatterns")
        return;
    if (auto* app = dynamic_cast<CQuilmaApp*>(AfxGetApp()))
    {
        CPropertiesObject& properties = app->GetPropertiesObject();
        // The properties object lets go of its current object and updates at once, before the
        // documents close, so that it does not go on showing something that belonged to them.
        properties.SetCurrentObject(nullptr);
        properties.UpdateNow();
    }
    library->CloseDocuments();
}

void CProjectList::OnLibraryClose()
{
    ASSERT(GetSelectedItem() != nullptr);
    Library* library = SelectedLibrary();
    LibraryManager* libraries = Libraries();
    ASSERT(library != nullptr);
    if (library == nullptr || libraries == nullptr)
        return;
    QLMProjectEntity* entity = SelectedEntity();
    ASSERT(entity != nullptr && entity->IsA("QLMProject"));
    if (entity == nullptr || !entity->IsA("QLMProject"))
        return;
    // This library is found through its own lookup and closed directly, without the test for links
    // and without the detaching from the open project that other libraries go through below.
    if (entity->GetName() == "DesignPatterns")
    {
        if (Library* patterns = FindDesignPatternsModule())
            libraries->CloseLibrary(patterns->GetLibraryNumber());
        return;
    }
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* open = kernel->GetProject();
    const WORD number = library->GetLibraryNumber();
    // A library the open project is still linked to is not closed; the user gets a message and
    // nothing changes.
    if (open != nullptr && open->IsLibraryLinked(number))
    {
        CString message;
        message.LoadString(IDS_LIBRARY_IN_USE);
        AfxMessageBox(message);
        return;
    }
    // The open project lets go of the library's collector and document
    // through a context lent the kernel's project for the moment.
    Project context(CString{});
    context.Attach(kernel);
    // The project lets go before the manager closes the library. The number was read earlier, so
    // the last call does not need the library pointer.
    context.RemoveLibrary(library);
    context.Detach();
    libraries->CloseLibrary(number);
}
