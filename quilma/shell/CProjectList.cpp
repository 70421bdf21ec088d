#include "quilma/shell/CProjectList.h"

#include "framework/core/PathUtil.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/WindowDC.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/dialogs/CDlgClassHierarchy.h"
#include "quilma/dialogs/CDlgFindEntity.h"
#include "quilma/dialogs/DLGClients.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/EntityPath.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/kernel/RuntimeClassTest.h"
#include "quilma/kernel/TreeMakerVisitor.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CQuilmaApp.h"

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
    ON_COMMAND(ID_BROWSER_OPTIONS, OnBrowserOptions)
    ON_COMMAND(ID_BROWSER_FIND, OnBrowserFind)
    ON_COMMAND(ID_BROWSER_REFRESH, OnRefresh)
    ON_COMMAND(ID_BROWSER_OPEN_DIAGRAM, OnOpenDiagram)
END_MESSAGE_MAP()

const UINT CProjectList::kImageBitmaps[34] = {128, 130, 207, 208, 205, 222, 210, 211, 213, 214, 215, 216,
                                              217, 221, 209, 228, 226, 229, 237, 238, 239, 240, 247, 285,
                                              286, 287, 288, 289, 299, 300, 324, 325, 287, 367};

namespace
{

constexpr UINT kCentreAlign = 0x0004;

QLMKernelInterface* Kernel()
{
    return GetKernelInterface();
}

CMainFrame* MainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

bool IsDiagramEntity(QLMProjectEntity* entity)
{
    return IsKindOfClassName(entity, "QLMClassDiagram") || IsKindOfClassName(entity, "QLMModuleDiagram");
}

} // namespace

CProjectList::CProjectList() : m_adapter(*this)
{
    if (QLMKernelInterface* kernel = Kernel())
        kernel->SetTreeLink(&m_adapter);
}

CProjectList::~CProjectList()
{
    QLMKernelInterface* kernel = Kernel();
    if (kernel != nullptr && kernel->GetTreeLink().GetTree() == &m_adapter)
        kernel->SetTreeLink(nullptr);
}

BOOL CProjectList::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CFindList::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // No in-place label editing: names change through the properties.
    ModifyStyle(TVS_EDITLABELS, 0);
    BuildImageList();
    return TRUE;
}

void CProjectList::BuildImageList()
{
    if (m_images.GetSafeHandle() != nullptr)
        return;
    m_images.Create(16, 16, ILC_COLOR | ILC_MASK, 34, 1);
    for (UINT id : kImageBitmaps)
    {
        CBitmap bitmap;
        AfxLoadBitmapResource(bitmap, id);
        m_images.Add(&bitmap, RGB(255, 255, 255));
    }
    SetImageList(&m_images, TVSIL_NORMAL);
}

QLMProjectEntity* CProjectList::GetItemEntity(HTREEITEM item) const
{
    QLMKernelInterface* kernel = Kernel();
    const QLMKERNELID id = item != nullptr ? QLMKERNELID(GetItemData(item)) : 0;
    return id != 0 && kernel != nullptr && kernel->GetProject() != nullptr ? kernel->GetEntity(id) : nullptr;
}

QLMKERNELID CProjectList::GetSelectedId() const
{
    HTREEITEM item = GetSelectedItem();
    return item != nullptr ? QLMKERNELID(GetItemData(item)) : 0;
}

QLMProjectEntity* CProjectList::SelectedEntity() const
{
    return GetItemEntity(GetSelectedItem());
}

// ---- mouse and keys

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
    if (!Kernel()->EditTypeDefinition(entity->GetId()))
        OnProperties();
}

void CProjectList::OnRButtonDown(UINT, CPoint point)
{
    m_mouseDown = point;
    HTREEITEM item = HitTest(point);
    if (item != nullptr)
        SelectItem(item);
    CMenu menu;
    if (!menu.LoadMenu(IDR_CONTEXT_POPUPS))
        return;
    int popup = kOptionsPopup;
    if (item != nullptr)
    {
        if (GetItemData(item) == 0)
            return;
        QLMProjectEntity* entity = GetItemEntity(item);
        ASSERT(entity != nullptr);
        if (entity == nullptr)
            return;
        if (IsDiagramEntity(entity) || IsKindOfClassName(entity, "QLMUseCaseModule") ||
            IsKindOfClassName(entity, "QLMObjectScenario"))
            popup = kDiagramsPopup;
        else if (IsKindOfClassName(entity, "QLMProject") && entity != Kernel()->GetProject())
            popup = kLibraryPopup;
        else
            popup = kBrowserPopup;
    }
    CMenu* sub = menu.GetSubMenu(popup);
    if (sub == nullptr)
        return;
    CPoint screen = point;
    ClientToScreen(&screen);
    sub->TrackPopupMenu(kCentreAlign | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

void CProjectList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // An enumerated or subdomain type goes only once its clients were shown
    // and the user confirmed.
    QLMProjectEntity* entity = nChar == VK_DELETE ? SelectedEntity() : nullptr;
    if (entity != nullptr && (entity->GetClassName() == "QLMEnumeratedType" ||
                              entity->GetClassName() == "QLMSubdomainType"))
    {
        const QLMKERNELID id = entity->GetId();
        DLGClients clients(entity, nullptr, AfxGetMainWnd());
        if (clients.DoModal() == IDOK)
            Kernel()->Delete(id);
    }
    CFindList::OnKeyDown(nChar, nRepCnt, nFlags);
}

// ---- commands

void CProjectList::OnProperties()
{
    QLMProjectEntity* entity = SelectedEntity();
    CMainFrame* frame = MainFrame();
    auto* app = dynamic_cast<CQuilmaApp*>(AfxGetApp());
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
    auto* view = dynamic_cast<CGraficView*>(frame->FindSymbolView(entity->GetId()));
    CObiectGrafic* symbol = frame->GetFoundSymbol();
    if (view == nullptr || symbol == nullptr)
        return;
    CGraficDoc* document = view->GetGraficDoc();
    CClientDC dc(view);
    view->OnPrepareDC(&dc);
    document->SelectObject(view, &dc, symbol, TRUE);
    view->Invalidate();
    const CPoint centre = symbol->GetCenter();
    view->CenterOn(centre.x, centre.y);
    view->UpdateWindow();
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
        Kernel()->OpenClassCode(entity->GetId(), header);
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
    pCmdUI->Enable(entity != nullptr && !Kernel()->GetCodeFilePath(entity->GetId(), TRUE).IsEmpty());
}

void CProjectList::OnUpdateSourceFile(CCmdUI* pCmdUI)
{
    QLMProjectEntity* entity = SelectedEntity();
    pCmdUI->Enable(entity != nullptr && !Kernel()->GetCodeFilePath(entity->GetId(), FALSE).IsEmpty());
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
    QLMProjectEntity* key = ownsDiagram ? entity : entity->GetOwner();
    ASSERT(key != nullptr);
    if (key == nullptr)
        return;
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
    app->OpenDocumentFile(AfxPathJoin(Kernel()->GetProjectDir(), fileName));
}

void CProjectList::OnRefresh()
{
    QLMKernelInterface* kernel = Kernel();
    HTREEITEM root = GetRootItem();
    if (root == nullptr || kernel == nullptr)
        return;
    // The path of the selection, the selected item's text first.
    CStringArray path;
    for (HTREEITEM item = GetSelectedItem(); item != nullptr; item = GetParentItem(item))
        path.Add(GetItemText(item));
    m_adapter.DeleteItem(root);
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
