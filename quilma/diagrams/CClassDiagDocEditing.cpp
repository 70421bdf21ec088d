// Editing a class diagram: deleting the member chosen in a class box instead
// of the box, and the association commands of the diagram's menus.

#include "quilma/diagrams/CClassDiagDoc.h"

#include "framework/ui/CCmdUI.h"
#include "quilma/commands/CmdDelAttribute.h"
#include "quilma/commands/CmdDelMethod.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/VcProjectCommands.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/resources/QuilmaCommands.h"

// The association commands and the show/hide dialog have no update entry in this map, so
// OnRepresentAsAttribute and OnVerticalRoleName test the selection themselves and do nothing when
// it does not fit. The four commands that need an attached project share one update handler,
// because the same condition enables them all.
BEGIN_MESSAGE_MAP(CClassDiagDoc, CGraficDoc)
    ON_COMMAND(ID_ASSOC_REPRESENT_AS_ATTRIBUTE, OnRepresentAsAttribute)
    ON_COMMAND(ID_ASSOC_VERTICAL_ROLE_NAME, OnVerticalRoleName)
    ON_COMMAND(ID_CLASS_DIAGRAM_SHOW_HIDE, OnShowHideEntities)
    ON_COMMAND(ID_ADD_OBJECT_DIAGRAM, OnAddObjectDiagram)
    ON_UPDATE_COMMAND_UI(ID_ADD_OBJECT_DIAGRAM, OnUpdateAddObjectDiagram)
    ON_COMMAND(ID_VC_ATTACH_PROJECT, OnAttachVcProject)
    ON_COMMAND(ID_VC_UPDATE_CODE, OnUpdateCodeFromModel)
    ON_COMMAND(ID_VC_RELOAD_PROJECT, OnReloadVcProject)
    ON_COMMAND(ID_VC_CLASS_WIZARD, OnClassWizard)
    ON_COMMAND(ID_VC_CHANGE_PATH, OnChangeVcProjectPath)
    ON_UPDATE_COMMAND_UI(ID_VC_ATTACH_PROJECT, OnUpdateAttachVcProject)
    ON_UPDATE_COMMAND_UI(ID_VC_UPDATE_CODE, OnUpdateAttachedVcProject)
    ON_UPDATE_COMMAND_UI(ID_VC_RELOAD_PROJECT, OnUpdateAttachedVcProject)
    ON_UPDATE_COMMAND_UI(ID_VC_CLASS_WIZARD, OnUpdateAttachedVcProject)
    ON_UPDATE_COMMAND_UI(ID_VC_CHANGE_PATH, OnUpdateAttachedVcProject)
END_MESSAGE_MAP()

namespace
{
// One pointer serves every class diagram. It is only stored here and never freed, so whoever
// registers an implementation keeps it alive until another one, or null, is set.
IVcProjectCommands* g_vcProject = nullptr;

// True implies that g_vcProject is not null, so a handler that has tested this can call through
// the pointer without a null check of its own.
BOOL VcProjectAttached()
{
    return g_vcProject != nullptr && g_vcProject->IsProjectAttached();
}
} // namespace

IVcProjectCommands* GetVcProjectCommands()
{
    return g_vcProject;
}

void SetVcProjectCommands(IVcProjectCommands* commands)
{
    g_vcProject = commands;
}

void CClassDiagDoc::OnUpdateAttachVcProject(CCmdUI* pCmdUI)
{
    // Both tests are needed: VcProjectAttached() is also false when no implementation is
    // registered, and its negation alone would offer a command with nothing behind it.
    pCmdUI->Enable(g_vcProject != nullptr && !VcProjectAttached());
}

void CClassDiagDoc::OnUpdateAttachedVcProject(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(VcProjectAttached());
}

void CClassDiagDoc::OnAttachVcProject()
{
    // The condition of the update handler is repeated, since a command can arrive without the menu
    // having been refreshed first.
    if (g_vcProject != nullptr && !VcProjectAttached())
        g_vcProject->AttachProject(this);
}

void CClassDiagDoc::OnUpdateCodeFromModel()
{
    if (VcProjectAttached())
        g_vcProject->UpdateCodeFromModel();
}

void CClassDiagDoc::OnReloadVcProject()
{
    if (VcProjectAttached())
        g_vcProject->ReloadProject();
}

void CClassDiagDoc::OnClassWizard()
{
    if (VcProjectAttached())
        g_vcProject->RunClassWizard();
}

void CClassDiagDoc::OnChangeVcProjectPath()
{
    if (VcProjectAttached())
        g_vcProject->ChangeProjectPath();
}

void CClassDiagDoc::OnUpdateAddObjectDiagram(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsReadOnly());
}

void CClassDiagDoc::OnAddObjectDiagram()
{
    CObjectDiagDoc::AddForModule(GetElementId());
}

namespace
{
// Hands the command to the command manager; one it does not take is freed.
void Run(CmdCommand* command)
{
    // Takes over a command made with new. After the call it belongs to the shell or has been
    // freed, so the caller must not touch it again. Without a shell the first half of the test
    // already sends it to the collector.
    IDiagramShell* shell = GetDiagramShell();
    if (shell == nullptr || !shell->ExecuteCommand(command))
        GarbageCollector::GetInstance()->Free(command);
}
} // namespace

QLMProjectEntity* CClassDiagDoc::GetChosenMember(COMTClass* box)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    // The box's own id is excluded because a click on the class itself means the whole box. With
    // box entity 5 and current entity 5 the result is null; with current entity 8, shown by the
    // box, the lookup goes on.
    if (box == nullptr || kernel == nullptr || kernel->GetProject() == nullptr || m_currentEntity == 0 ||
        m_currentEntity == box->GetEntityId() || !box->Shows(m_currentEntity))
        return nullptr;
    QLMProjectEntity* member = kernel->GetEntity(m_currentEntity);
    // A box may show an id that is neither attribute nor method, so the kind is tested too.
    // DeleteSelection relies on this: whatever is not an attribute it casts statically to
    // QLMMethod.
    if (member == nullptr ||
        (!member->IsKindOf(RUNTIME_CLASS(QLMAttribute)) && !member->IsKindOf(RUNTIME_CLASS(QLMMethod))))
        return nullptr;
    return member;
}

BOOL CClassDiagDoc::DeleteSelection(IGraficView* view, CDC* dc)
{
    // The size is tested before front(), which must not be called on an empty list. With several
    // symbols, none, or one that is no class box, the pointer is null, GetChosenMember returns
    // null and the symbols themselves are deleted.
    auto* box = m_selection.size() == 1 ? dynamic_cast<COMTClass*>(m_selection.front()) : nullptr;
    if (QLMProjectEntity* member = GetChosenMember(box))
    {
        // Only the member goes; the class and its box stay.
        if (member->IsKindOf(RUNTIME_CLASS(QLMAttribute)))
            Run(new CmdDelAttribute(static_cast<QLMAttribute*>(member)));
        else
            Run(new CmdDelMethod(static_cast<QLMMethod*>(member)));
        // Forgets the deleted member. With 0 here, a second delete on the same selected box finds
        // no chosen member and removes the box.
        m_currentEntity = 0;
        InvalidateLogical(view, dc, box->GetRect());
        // The update leaves out the view passed as sender, which is why that view's rectangle is
        // invalidated separately just before. If the view is no CView the cast gives null and all
        // views are updated.
        CDocument::UpdateAllViews(dynamic_cast<CView*>(view), 0, nullptr);
        return TRUE;
    }
    const BOOL result = CGraficDoc::DeleteSelection(view, dc);
    // An instantiation may have lost a class among its arguments.
    for (CObiectGrafic* object : m_objects)
    {
        if (dynamic_cast<COMTInstantiatedClass*>(object) == nullptr)
            continue;
        // The old rectangle is taken before Place can change the size. Old and new areas are both
        // invalidated, so a box that shrinks leaves no remains and one that grows is drawn in
        // full. The centre stays where it was.
        const CRect before = object->GetRect();
        const CPoint centre = object->GetCenter();
        object->Place(centre.x, centre.y);
        InvalidateLogical(view, dc, before);
        InvalidateLogical(view, dc, object->GetRect());
    }
    return result;
}

void CClassDiagDoc::OnRepresentAsAttribute()
{
    if (m_selection.size() != 1 || dynamic_cast<COMTAssociation*>(m_selection.front()) == nullptr)
        return;
    // The shell does the conversion. Without a shell the command has no effect.
    if (IDiagramShell* shell = GetDiagramShell())
        shell->CmdTranslateToAttribute(m_selection.front(), this);
}

void CClassDiagDoc::OnVerticalRoleName()
{
    auto* line = m_selection.size() == 1 ? dynamic_cast<COMTAssociation*>(m_selection.front()) : nullptr;
    if (line == nullptr)
        return;
    // The ends are numbered 1 and 2; any other value means that no end was chosen, and nothing is
    // changed or marked as modified.
    const int end = line->GetMenuEnd();
    if (end != 1 && end != 2)
        return;
    line->SetRoleNameVertical(end, !line->IsRoleNameVertical(end));
    // The flag is kept in the diagram file.
    SetModifiedFlag(TRUE);
    // A null sender includes the active view, which has not redrawn the line itself.
    CDocument::UpdateAllViews(nullptr, 1, nullptr);
}

void CClassDiagDoc::OnShowHideEntities()
{
    if (IDiagramShell* shell = GetDiagramShell())
        shell->ShowHideEntities(this);
}
