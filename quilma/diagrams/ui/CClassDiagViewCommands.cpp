// The class-diagram view's context menus and their commands, and placing an
// existing class on the diagram.
#include "quilma/diagrams/ui/CClassDiagView.h"

#include "framework/gdi/CDC.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/WindowDC.h"
#include "quilma/commands/CmdAdaugaObiect.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/ui/IGraficViewHost.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/resources/QuilmaCommands.h"

namespace
{
// The class diagram's popup of the context menus (the seventh).
constexpr int kClassDiagPopup = 6;
} // namespace

// The base class handles the press first, and the test then reads m_last rather than the point
// parameter. The empty-diagram menu opens only when the document finds no object at m_last, so a
// press on a symbol ends here after the base handling.
void CClassDiagView::OnRButtonDown(UINT nFlags, CPoint point)
{
    CGraficView::OnRButtonDown(nFlags, point);
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr || doc->ObjectAt(m_last.x, m_last.y) != nullptr)
        return;
    ShowEmptyDiagramMenu(point);
}

// Loads the shared context menu resource, takes the class diagram's popup from it and adapts that
// copy before showing it. The popup is borrowed from the local menu, so it is valid only until
// this method returns.
void CClassDiagView::ShowEmptyDiagramMenu(CPoint clientPoint)
{
    CGraficDoc* doc = GetGraficDoc();
    CMenu menu;
    if (!menu.LoadMenu(IDR_CONTEXT_POPUPS))
        return;
    CMenu* popup = menu.GetSubMenu(kClassDiagPopup);
    if (popup == nullptr)
        return;
    // Must run before the greying below, because its answer decides whether the item at position 2
    // stays enabled on a read-only diagram.
    const bool goTo = LabelUseCaseItem(popup);
    if (doc->IsReadOnly())
    {
        // Items are greyed by position, so these numbers depend on the order of the items in the
        // menu resource. The design-pattern submenu, which moves an item to the end, is built only
        // in the other branch, so the positions still hold here.
        popup->EnableMenuItem(0, MF_BYPOSITION | MF_GRAYED);
        popup->EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED);
        if (!goTo)
            popup->EnableMenuItem(2, MF_BYPOSITION | MF_GRAYED);
        popup->EnableMenuItem(7, MF_BYPOSITION | MF_GRAYED);
    }
    else
    {
        AddDesignPatternMenu(popup);
    }
    CPoint screen = clientPoint;
    // TrackPopupMenu expects screen coordinates, while the point arrives in client coordinates.
    // Passing this as the owner sends the chosen command to this view.
    CWnd::ClientToScreen(&screen);
    popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

void CClassDiagView::OnGoToStateDiagram()
{
    if (auto* box = dynamic_cast<COMTClass*>(ObjectAtLastPoint()))
        box->GoToStateDiagram();
}

void CClassDiagView::OnNewAttribute()
{
    if (auto* box = dynamic_cast<COMTClass*>(ObjectAtLastPoint()))
        box->NewAttribute();
}

// Works for a symbol of any kind, unlike the attribute and method commands, as long as it carries
// a nonzero entity id.
void CClassDiagView::OnClassClients()
{
    CObiectGrafic* symbol = ObjectAtLastPoint();
    IDiagramShell* shell = GetDiagramShell();
    if (symbol != nullptr && symbol->GetEntityId() != 0 && shell != nullptr)
        shell->ShowClients(symbol->GetEntityId(), symbol);
}

void CClassDiagView::OnNewMethod()
{
    if (auto* box = dynamic_cast<COMTClass*>(ObjectAtLastPoint()))
        box->NewMethod();
}

// Makes the symbol under the last point the principal one of its entity, then refreshes this
// diagram and the other open ones that show the same entity. A symbol that is neither a class box
// nor an instantiated class changes nothing, and no document is marked modified.
void CClassDiagView::OnSetPrincipal()
{
    CGraficDoc* doc = GetGraficDoc();
    CObiectGrafic* symbol = ObjectAtLastPoint();
    if (doc == nullptr || symbol == nullptr)
        return;
    if (auto* box = dynamic_cast<COMTClass*>(symbol))
        box->SetPrincipal();
    else if (auto* instance = dynamic_cast<COMTInstantiatedClass*>(symbol))
        instance->MakePrincipal();
    else
        return;
    doc->SetModifiedFlag(TRUE);
    doc->UpdateAllViews(1);
    const QLMKERNELID id = symbol->GetEntityId();
    if (ICommandApplication* application = GetCommandPorts().application)
        for (CDocument* other : application->GetDocuments(1))
        {
            auto* diagram = dynamic_cast<CGraficDoc*>(other);
            // This document was already marked and updated above, and a diagram without a symbol
            // of the entity must not be marked modified for nothing.
            if (diagram == nullptr || diagram == doc || diagram->FindSymbolOf(id) == nullptr)
                continue;
            diagram->SetModifiedFlag(TRUE);
            diagram->UpdateAllViews(1);
        }
}

void CClassDiagView::OnGoToParent()
{
    GoToParentDiagram();
}

void CClassDiagView::OnHide(UINT)
{
    HideObjectAtLastPoint();
}

namespace
{
// The symbol class of a class element: the last of the three kinds it passes.
// Framework class boxes live with the class-wizard engine, so every kind is
// made by class name.
const char* ClassSymbolKind(QLMKernelInterface* kernel, QLMKERNELID id)
{
    // The tests run in order and a later match overwrites an earlier one. An id that passes both
    // the simple and the framework test therefore yields "CLWClass". With no match the result
    // stays null and the caller creates nothing.
    const char* kind = nullptr;
    if (kernel->IsA(id, "QLMSimpleClass"))
        kind = "COMTClass";
    if (kernel->IsA(id, "QLMInstantiatedClass"))
        kind = "COMTInstantiatedClass";
    if (kernel->IsA(id, "QLMAppFrameworkClass"))
        kind = "CLWClass";
    return kind;
}
} // namespace

// Checks the project and the entity, converts the point, builds the symbol that fits the entity's
// kind, and adds it through a command. Null is returned when the entity is missing, has no class
// symbol, or the command is refused.
CObiectGrafic* CClassDiagView::PlaceClassEntity(QLMKERNELID id, CPoint screenPoint)
{
    CGraficDoc* doc = GetGraficDoc();
    QLMKernelInterface* kernel = GetKernelInterface();
    if (doc == nullptr || kernel == nullptr || kernel->GetProject() == nullptr || kernel->GetEntity(id) == nullptr)
        return nullptr;
    CPoint point = screenPoint;
    // Two conversions are needed, in this order: screen to client, then client to the logical
    // coordinates in which the command places the symbol.
    ScreenToClient(&point);
    ClientToLogical(point);
    CObiectGrafic* symbol = nullptr;
    // Templates are tested before ClassSymbolKind, which has no entry for them.
    if (kernel->IsA(id, "QLMTemplateClass"))
    {
        auto* box = new COMTTemplateClass();
        box->SetOwn(FALSE);
        symbol = box;
    }
    else if (const char* kind = ClassSymbolKind(kernel, id))
    {
        // CreateObject finds the class by its name at run time and may return null. The casts
        // below sort out the result, and an object of neither type is freed, leaving symbol null.
        CObject* made = CRuntimeClass::CreateObject(kind);
        if (auto* instantiated = dynamic_cast<COMTInstantiatedClass*>(made))
        {
            instantiated->SetPrincipal(FALSE);
            symbol = instantiated;
        }
        else if (auto* box = dynamic_cast<COMTClass*>(made))
        {
            box->SetOwn(FALSE);
            symbol = box;
        }
        else if (made != nullptr)
        {
            GarbageCollector::GetInstance()->Free(made);
        }
    }
    if (symbol == nullptr)
        return nullptr;
    // The id is set before the command runs, so the symbol already refers to its entity when it is
    // handed over.
    symbol->SetEntityId(id);
    if (!Execute(new CmdAdaugaObiect(doc, symbol, point.x, point.y)))
    {
        // Refused: the symbol never joined the document and is not the command's.
        symbol->SetEntityId(0);
        GarbageCollector::GetInstance()->Free(symbol);
        return nullptr;
    }
    CClientDC dc(this);
    // A fresh client DC knows nothing of the view's mapping, so OnPrepareDC comes before the
    // selection that uses the DC.
    OnPrepareDC(&dc);
    doc->SelectObject(this, &dc, symbol, TRUE);
    return symbol;
}

void CClassDiagView::OnStereotypes()
{
    if (IGraficViewHost* host = GetGraficViewHost())
        host->ShowStereotypeSheet();
}

namespace
{
// A class's methods, then its attributes.
void AppendMembers(QLMClass* cls, std::vector<QLMMember*>& members)
{
    QLMMethodArray& methods = cls->GetMethods();
    for (int i = 0; i < int(methods.GetSize()); ++i)
        members.push_back(methods[i]);
    QLMAttributeArray& attributes = cls->GetAttributes();
    for (int i = 0; i < int(attributes.GetSize()); ++i)
        members.push_back(attributes[i]);
}
} // namespace

// The null checks are chained: no class box under the last point, no kernel, or an entity that is
// not a QLMClass all leave cls null, and no dialog is shown.
void CClassDiagView::OnClassStereotypedMembers()
{
    auto* box = dynamic_cast<COMTClass*>(ObjectAtLastPoint());
    QLMKernelInterface* kernel = GetKernelInterface();
    auto* cls = box != nullptr && kernel != nullptr ? dynamic_cast<QLMClass*>(kernel->GetEntity(box->GetEntityId()))
                                                   : nullptr;
    if (cls == nullptr)
        return;
    std::vector<QLMMember*> members;
    AppendMembers(cls, members);
    ShowStereotypedMembers(members);
}

// Takes the diagram's element as the module and gathers the members of all its classes, whether or
// not they have a symbol on the diagram. The list runs class by class, methods before attributes
// within each.
void CClassDiagView::OnDiagramStereotypedMembers()
{
    CGraficDoc* doc = GetGraficDoc();
    QLMKernelInterface* kernel = GetKernelInterface();
    auto* module = doc != nullptr && kernel != nullptr
                       ? dynamic_cast<QLMBasicModule*>(kernel->GetEntity(doc->GetElementId()))
                       : nullptr;
    if (module == nullptr)
        return;
    std::vector<QLMMember*> members;
    CArray<QLMClass*, QLMClass*>& classes = module->GetClasses();
    for (int i = 0; i < int(classes.GetSize()); ++i)
        AppendMembers(classes[i], members);
    ShowStereotypedMembers(members);
}

// Both member commands end here. Nothing is repainted when there is no host or when the host's
// dialog answers false.
void CClassDiagView::ShowStereotypedMembers(const std::vector<QLMMember*>& members)
{
    IGraficViewHost* host = GetGraficViewHost();
    if (host == nullptr || !host->ShowStereotypedMembers(members))
        return;
    Invalidate();
    // Passing this as the sender makes CDocument skip this view, which is why it is invalidated
    // separately above. The qualified name selects CDocument's three-argument version instead of
    // the one-argument call used elsewhere in this class.
    if (CGraficDoc* doc = GetGraficDoc())
        doc->CDocument::UpdateAllViews(this, 0, nullptr);
}
