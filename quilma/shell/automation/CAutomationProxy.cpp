/*
 * Exposes the open project and its diagram views to automation clients as IDispatch objects that
 * hold a number instead of a pointer. ForOpenProject and ForView look for a registered proxy first
 * and make one if there is none, so clients asking for the same handle share an object. Members
 * find the project or view again from that number, then read it or run a command. Creation members
 * put the creation, and its naming where there is one, into one macro; a refusal by the model
 * shows in the returned number while the HRESULT stays S_OK.
 */
#include "quilma/shell/automation/CAutomationProxy.h"

#include "framework/com/ComRegistry.h"
#include "framework/core/Assert.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CDocument.h"
#include "quilma/commands/CmdChgProjectEntity.h"
#include "quilma/commands/CmdMacro.h"
#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewInheritance.h"
#include "quilma/commands/CmdNewInstantiatedClass.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/commands/CmdNewTemplateClass.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/shell/CQuilmaApp.h"
#include "quilma/shell/automation/AutomationHandles.h"
#include "quilma/shell/automation/CEntityProxy.h"
#include "quilma/shell/automation/CKernelObjectList.h"

namespace
{
// The kind is the first half of the registry key, so project generation 1 and view number 1 stay
// apart as {1, 1} and {2, 1}.
constexpr long kProjectKind = 1;
constexpr long kViewKind = 2;

const IID kIProject = MakeGUID("{526028D6-3AC3-11D4-A0CE-00400565623E}");
const IID kIClassDiagram = MakeGUID("{19DF2134-7908-11D4-A13A-00E07D77A6D4}");
// These ids and the names below run in parallel and are indexed by the diagram kind less one, so a
// change of order has to be made in both and in DiagramKind.
const IID kIOtherDiagrams[] = {MakeGUID("{19DF2138-7908-11D4-A13A-00E07D77A6D4}"),
                               MakeGUID("{19DF2139-7908-11D4-A13A-00E07D77A6D4}"),
                               MakeGUID("{19DF213A-7908-11D4-A13A-00E07D77A6D4}"),
                               MakeGUID("{19DF213B-7908-11D4-A13A-00E07D77A6D4}")};
const char* const kOtherDiagramNames[] = {"IModuleDiagram", "IStateDiagram", "IUseCaseDiagram", "IObjectDiagram"};

// A read-only property whose writer reports an internal check.
HRESULT RefusedWrite()
{
    ASSERT(FALSE);
    return S_OK;
}

// The diagram kind of a document (-1: no diagram).
int DiagramKind(CDocument* document)
{
    if (dynamic_cast<CClassDiagDoc*>(document) != nullptr)
        return 0;
    if (dynamic_cast<CModuleDiagDoc*>(document) != nullptr)
        return 1;
    if (dynamic_cast<CStateDiagDoc*>(document) != nullptr)
        return 2;
    if (dynamic_cast<CObjectDiagDoc*>(document) != nullptr)
        return 4;
    // This test has to stay last: it is the catch-all that gives 3 to a graphic document which
    // none of the tests above claimed. Kind 3 selects "IUseCaseDiagram" in the name table.
    if (dynamic_cast<CGraficDoc*>(document) != nullptr)
        return 3;
    return -1;
}

CView* FirstView(CDocument* document)
{
    POSITION pos = document->GetFirstViewPosition();
    return pos != nullptr ? document->GetNextView(pos) : nullptr;
}
} // namespace

// ---- the common part ----------------------------------------------------------------------

CAutomationProxy::CAutomationProxy(long kind, long handle) : m_kind(kind), m_handle(handle)
{
    // Automation has to be enabled before GetIDispatch can be called on the object.
    EnableAutomation();
    CAutomationHandles::Get().AddProxy(kind, handle, this);
}

CAutomationProxy::~CAutomationProxy()
{
    // Without this the registry would hand out a pointer to a deleted proxy when the same handle
    // is asked for again.
    CAutomationHandles::Get().RemoveProxy(m_kind, m_handle);
}

IDispatch* CAutomationProxy::Dispatch()
{
    // TRUE adds a reference for the caller, as an existing proxy is already held by another
    // client.
    return GetIDispatch(TRUE);
}

void CAutomationProxy::OnFinalRelease()
{
    // Runs when the last client reference goes, so a proxy must be created with new. The
    // destructor then clears its registry entry.
    delete this;
}

// Renaming the project runs no command that would mark a document, so the change is recorded on a
// diagram instead. The first open diagram that is not read-only is enough; with none open, no mark
// is set.
void CAutomationProxy::MarkProjectModified()
{
    // Any diagram of the project that closing saves carries the mark.
    for (CGraficDoc* diagram : QlmGetApp()->GetOpenDiagrams())
        if (!diagram->IsReadOnly())
        {
            diagram->SetModifiedFlag(TRUE);
            return;
        }
}

// The thread is checked first because the liveness test reads the registry, which has no lock. The
// target must be a CAutomationProxy, since the cast is not verified.
HRESULT CAutomationProxy::CheckCall(CCmdTarget* target)
{
    HRESULT hr = CAutomationHandles::Get().CheckThread();
    if (FAILED(hr))
        return hr;
    return static_cast<CAutomationProxy*>(target)->Alive() ? S_OK : RPC_E_DISCONNECTED;
}

// ---- the project -----------------------------------------------------------------------------

CProjectProxy::CProjectProxy(long generation) : CAutomationProxy(kProjectKind, generation) {}

// Gives a client the proxy of the open project, or null when there is no application or no
// project.
IDispatch* CProjectProxy::ForOpenProject()
{
    CQuilmaApp* app = QlmGetApp();
    if (app == nullptr || app->GetKernel().GetProject() == nullptr)
        return nullptr;
    const long generation = long(CAutomationHandles::Get().GetProjectGeneration());
    // The cast relies on the key: entries under kProjectKind are made by the CProjectProxy
    // constructor.
    if (auto* proxy = static_cast<CProjectProxy*>(CAutomationHandles::Get().FindProxy(kProjectKind, generation)))
        return proxy->Dispatch();
    // A new object starts with one reference. FALSE passes that one to the caller; adding another
    // would keep the proxy alive after the client lets go.
    return (new CProjectProxy(generation))->GetIDispatch(FALSE);
}

QLMProject* CProjectProxy::Project() const
{
    CQuilmaApp* app = QlmGetApp();
    // After a project closes, the generation moves on and older proxies get null here, even when
    // another project has been opened since.
    if (app == nullptr || m_handle != long(CAutomationHandles::Get().GetProjectGeneration()))
        return nullptr;
    return app->GetKernel().GetProject();
}

const AFX_DISPMAP* CProjectProxy::Map()
{
    using P = CProjectProxy;
    // Built on the first call and shared by the project proxies. The handlers must therefore take
    // their object from the parameter p and not capture one.
    static const AFX_DISPMAP map =
        DispatchMap<P>(kIProject, "IProject")
            .WithoutTypeInfo()
            .Member(QlmMember(1, "Name", DispKind::Property, VT_BSTR),
                    Guard<P>([](P& p, WORD flags, std::vector<VARIANT>& args, VARIANT& result) -> HRESULT {
                        // The pointer is used without a null test, so the liveness check of
                        // CheckCall has to come before the handler.
                        QLMProject* project = p.Project();
                        if (!QlmPutting(flags))
                        {
                            result = VARIANT(std::string(project->GetName().GetString()));
                            return S_OK;
                        }
                        // The field alone: no command, no check, no refresh.
                        project->SetName(CString(args[0].bstrVal.c_str()));
                        MarkProjectModified();
                        return S_OK;
                    }))
            .Member(QlmMember(2, "MainModule", DispKind::Property, VT_DISPATCH),
                    Guard<P>([](P& p, WORD flags, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
                        if (QlmPutting(flags))
                            return S_OK;
                        QLMComposedModule* root = p.Project()->GetRootModule();
                        ASSERT(root != nullptr);
                        result = VARIANT(CEntityProxy::ForEntity(root), false);
                        return S_OK;
                    }))
            .Member(QlmMember(3, "CurrentClassDiagram", DispKind::Property, VT_DISPATCH),
                    Guard<P>([](P&, WORD flags, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
                        if (QlmPutting(flags))
                            return RefusedWrite();
                        // When no class diagram has been activated the number is 0, which the
                        // registry does not give to a view, so the client receives a null object.
                        result = VARIANT(CDiagramProxy::ForView(CAutomationHandles::Get().GetCurrentClassDiagram()),
                                         false);
                        return S_OK;
                    }))
            .Member(QlmMember(4, "Diagrams", DispKind::Property, VT_DISPATCH),
                    Guard<P>([](P&, WORD flags, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
                        if (QlmPutting(flags))
                            return RefusedWrite();
                        // The list is filled with view numbers, not pointers, so a diagram closed
                        // later can be noticed when its number is looked up. Documents that are no
                        // diagrams are left out, and a diagram with several views appears once,
                        // through its first view.
                        std::vector<long> views;
                        for (CDocument* document : QlmGetApp()->GetOpenDocuments())
                            if (DiagramKind(document) >= 0)
                                if (CView* view = FirstView(document))
                                    views.push_back(CAutomationHandles::Get().NumberOfView(view,
                                                                                           view->GetParentFrame()));
                        result = VARIANT(CKernelObjectList::OfViews(std::move(views)), false);
                        return S_OK;
                    }))
            .Member(QlmMember(5, "Undo", DispKind::Method, VT_EMPTY),
                    Guard<P>([](P&, WORD, std::vector<VARIANT>&, VARIANT&) -> HRESULT { return S_OK; }))
            .Member(QlmMember(6, "Redo", DispKind::Method, VT_EMPTY),
                    Guard<P>([](P&, WORD, std::vector<VARIANT>&, VARIANT&) -> HRESULT { return S_OK; }))
            .Member(QlmMember(7, "IdentifyKind", DispKind::Method, VT_I4),
                    Guard<P>([](P&, WORD, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
                        result = VARIANT(LONG(13));
                        return S_OK;
                    }))
            .Build();
    return &map;
}

// ---- the diagram views -------------------------------------------------------------------------

CDiagramProxy::CDiagramProxy(long number, int diagramKind)
    : CAutomationProxy(kViewKind, number), m_diagramKind(diagramKind)
{
}

// Returns the proxy for a view number, or null if the number is unknown, its view has closed or
// the view is not a graphic one.
IDispatch* CDiagramProxy::ForView(long number)
{
    // The view is looked up before the proxy, because a client may still hold a proxy whose view
    // is gone.
    auto* view = dynamic_cast<CGraficView*>(CAutomationHandles::Get().FindView(number));
    if (view == nullptr)
        return nullptr;
    if (auto* proxy = static_cast<CDiagramProxy*>(CAutomationHandles::Get().FindProxy(kViewKind, number)))
        return proxy->Dispatch();
    // The kind is fixed when the proxy is made and later selects its member table, so a document
    // without a kind must not get a proxy.
    const int kind = DiagramKind(view->GetGraficDoc());
    if (kind < 0)
        return nullptr;
    return (new CDiagramProxy(number, kind))->GetIDispatch(FALSE);
}

IDispatch* CDiagramProxy::ForViewObject(CView* view)
{
    if (view == nullptr)
        return nullptr;
    // Asking for the number registers a view that has none yet.
    return ForView(CAutomationHandles::Get().NumberOfView(view, view->GetParentFrame()));
}

CGraficView* CDiagramProxy::View() const
{
    // Looked up anew at each use; the result is null once the view's frame has been forgotten.
    return dynamic_cast<CGraficView*>(CAutomationHandles::Get().FindView(m_handle));
}

namespace
{
using D = CDiagramProxy;

// Runs a macro as one undoable step. A refused part is reported as every
// failed command is, and the parts done before it are taken back: a failed
// Add leaves nothing behind that the undo list does not hold.
LONG RunMacro(CmdMacro* macro)
{
    CommandManager& commands = QlmGetApp()->GetCommandManager();
    // After success the macro stays with the command manager, so it must not be freed here.
    if (commands.Execute(macro))
        return 1;
    // A macro can fail after some of its parts have run. If creating a class succeeds and naming
    // it is refused, the class is taken back here, before the macro is freed.
    if (macro->IsExecuted())
        commands.UndoPart(macro);
    GarbageCollector::GetInstance()->Free(macro);
    return 0;
}

// One undoable step of a creation and, with a name, the naming of what it
// creates. A creation refused from the start is run alone, so that its
// refusal is reported.
LONG RunNamed(CmdNew* creation, const CString* name, const CString& description)
{
    // The entity is also tested because the naming command below is built from it before the macro
    // runs.
    if (creation->HasFailed() || creation->GetEntity() == nullptr)
        return LONG(QlmGetApp()->GetCommandManager().ExecuteOrFree(creation));
    auto* macro = new CmdMacro;
    // The creation has to be added ahead of the naming, which works on the entity it brings into
    // the model.
    macro->Add(creation);
    // A null name means that no naming step is wanted, as for instantiated classes.
    if (name != nullptr)
        macro->Add(new CmdChgProjectEntity(creation->GetEntity(), 0, *name));
    macro->SetDescription(description);
    return RunMacro(macro);
}

// The client point of an Add member in logical diagram coordinates.
CPoint LogicalPoint(CGraficView* view, const VARIANT& x, const VARIANT& y)
{
    CPoint point(int(x.lVal), int(y.lVal));
    // Converts the point in place, so scrolling and scaling of the view are taken into account
    // before a symbol is placed.
    view->ClientToLogical(point);
    return point;
}

// The node of the diagram that shows an entity of that name and kind; null when none does.
CNod* NamedNode(CGraficView* view, const std::string& name, CRuntimeClass* kind)
{
    // The cast also turns a symbol that was found but is not a node into null.
    return dynamic_cast<CNod*>(view->GetGraficDoc()->FindSymbolByName(CString(name.c_str()), kind));
}

// "Add simple class " / "Add template class " and the name: the new class
// with its symbol at the point.
template <class Creation>
HRESULT AddClass(D& proxy, const char* description, std::vector<VARIANT>& args, VARIANT& result)
{
    CGraficView* view = proxy.View();
    const CString name(args[0].bstrVal.c_str());
    const CPoint point = LogicalPoint(view, args[1], args[2]);
    // For the name "Order" the undo step of a simple class reads "Add simple class Order". The
    // result is 1 when the macro ran; a refused name undoes the class and gives 0.
    result = VARIANT(RunNamed(new Creation(view->GetGraficDoc(), point.x, point.y, 1), &name, CString(description) + name));
    return S_OK;
}

// (TmplName, InstName, XPos, YPos): an instantiation of the template shown
// under that name, placed at the point; the macro has no description. An
// instantiation is named by its template and arguments (the model refuses
// any other name), so InstName names nothing.
HRESULT AddInstantiatedClass(D& proxy, std::vector<VARIANT>& args, VARIANT& result)
{
    CGraficView* view = proxy.View();
    CNod* templateSymbol = NamedNode(view, args[0].bstrVal, RUNTIME_CLASS(COMTTemplateClass));
    // An unknown template gives the client 0 with S_OK, and no command is built.
    if (templateSymbol == nullptr)
    {
        result = VARIANT(LONG(0));
        return S_OK;
    }
    const CPoint point = LogicalPoint(view, args[2], args[3]);
    auto* creation = new CmdNewInstantiatedClass(view->GetGraficDoc(), templateSymbol, point.x, point.y, nullptr, 1);
    // The null name leaves the macro with the creation as its one part.
    result = VARIANT(RunNamed(creation, nullptr, CString()));
    return S_OK;
}

// (FirstEnd, SecondEnd, AssocName): the first end among the class boxes
// (templates too), the second among all nodes.
HRESULT AddAssociation(D& proxy, std::vector<VARIANT>& args, VARIANT& result)
{
    CGraficView* view = proxy.View();
    CNod* first = NamedNode(view, args[0].bstrVal, RUNTIME_CLASS(COMTClass));
    CNod* second = NamedNode(view, args[1].bstrVal, RUNTIME_CLASS(CNod));
    // Both ends have to be on this diagram already; otherwise the answer is 0 and nothing is
    // created.
    if (first == nullptr || second == nullptr)
    {
        result = VARIANT(LONG(0));
        return S_OK;
    }
    const CString name(args[2].bstrVal.c_str());
    auto* creation = new CmdNewAssociation(view->GetGraficDoc(), first, second, nullptr, nullptr, 1);
    result = VARIANT(RunNamed(creation, &name, CString("Add association ") + name));
    return S_OK;
}

// (ClientName, ServerName, IheritName): both ends among the nodes; the
// description runs the name on without a blank.
HRESULT AddInheritance(D& proxy, std::vector<VARIANT>& args, VARIANT& result)
{
    CGraficView* view = proxy.View();
    CNod* client = NamedNode(view, args[0].bstrVal, RUNTIME_CLASS(CNod));
    CNod* server = NamedNode(view, args[1].bstrVal, RUNTIME_CLASS(CNod));
    // The ends are checked before the command is built, because it is given both symbols.
    if (client == nullptr || server == nullptr)
    {
        result = VARIANT(LONG(0));
        return S_OK;
    }
    const CString name(args[2].bstrVal.c_str());
    auto* creation = new CmdNewInheritance(view->GetGraficDoc(), client, server, nullptr, nullptr, 1);
    result = VARIANT(RunNamed(creation, &name, CString("Add inheritance") + name));
    return S_OK;
}

// Makes the handler for XPos or YPos, which differ just in the axis. The flag is captured by value
// because the handler is kept in a static table and outlives this call.
AfxDispHandler Coordinate(bool horizontal)
{
    return CAutomationProxy::Guard<D>(
        [horizontal](D& p, WORD flags, std::vector<VARIANT>& args, VARIANT& result) -> HRESULT {
            CGraficView* view = p.View();
            // The whole point is read first so that writing one axis keeps the other: with (40,
            // 70), setting XPos to 55 stores (55, 70).
            CPoint point = view->GetReleasePoint();
            if (QlmPutting(flags))
            {
                (horizontal ? point.x : point.y) = int(args[0].lVal);
                view->SetReleasePoint(point);
                return S_OK;
            }
            result = VARIANT(LONG(horizontal ? point.x : point.y));
            return S_OK;
        });
}
} // namespace

// Returns the member table for a diagram kind. The handlers defined first are shared by the class
// diagram table and the four others, where the same member can have a different id: "IdentifyKind"
// is 9 for a class diagram and 1 elsewhere.
const AFX_DISPMAP* CDiagramProxy::MapOf(int diagramKind)
{
    auto name = [](D& p, WORD flags, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
        if (QlmPutting(flags))
            return RefusedWrite();
        result = VARIANT(std::string(p.View()->GetGraficDoc()->GetDiagramName().GetString()));
        return S_OK;
    };
    auto identify = [](D& p, WORD, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
        result = VARIANT(LONG(p.m_diagramKind));
        return S_OK;
    };
    auto activate = [](D& p, WORD, std::vector<VARIANT>&, VARIANT&) -> HRESULT {
        // A view without a parent frame is left as it is, and the call still answers S_OK.
        if (CFrameWnd* frame = p.View()->GetParentFrame())
            frame->ActivateFrame();
        return S_OK;
    };
    auto caption = [](D& p, WORD flags, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
        if (QlmPutting(flags))
            return RefusedWrite();
        CString text;
        // Without a frame the caption is returned as an empty text.
        if (CFrameWnd* frame = p.View()->GetParentFrame())
            frame->GetWindowText(text);
        result = VARIANT(std::string(text.GetString()));
        return S_OK;
    };
    // The module the diagram shows; none is an internal check.
    auto parent = [](D& p, WORD flags, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
        if (QlmPutting(flags))
            return RefusedWrite();
        const QLMKERNELID module = p.View()->GetGraficDoc()->GetElementId();
        // Element id 0 means that the diagram belongs to no module, so the kernel is not asked for
        // it.
        QLMProjectEntity* entity = module != 0 ? QlmGetApp()->GetKernel().GetEntity(module) : nullptr;
        IDispatch* object = CEntityProxy::ForEntity(entity);
        ASSERT(object != nullptr);
        result = VARIANT(object, false);
        return S_OK;
    };
    // Hiding does not destroy the window, so the view keeps its number and the proxy can still be
    // used, for example to activate the frame again.
    auto hide = [](D& p, WORD, std::vector<VARIANT>&, VARIANT&) -> HRESULT {
        if (CFrameWnd* frame = p.View()->GetParentFrame())
            frame->ShowWindow(SW_HIDE);
        return S_OK;
    };
    // Shared by the two members that add a class. The order must match the argument positions read
    // in AddClass: name, then x, then y.
    const std::vector<DispParamInfo> addParams = {{"Name", VT_BSTR}, {"XPos", VT_I4}, {"YPos", VT_I4}};
    static const AFX_DISPMAP classMap =
        DispatchMap<D>(kIClassDiagram, "IClassDiagram")
            .WithoutTypeInfo()
            .Member(QlmMember(1, "AddSimpleClass", DispKind::Method, VT_I4, addParams),
                    Guard<D>([](D& p, WORD, std::vector<VARIANT>& args, VARIANT& result) {
                        return AddClass<CmdNewSimpleClass>(p, "Add simple class ", args, result);
                    }))
            .Member(QlmMember(2, "AddTemplateClass", DispKind::Method, VT_I4, addParams),
                    Guard<D>([](D& p, WORD, std::vector<VARIANT>& args, VARIANT& result) {
                        return AddClass<CmdNewTemplateClass>(p, "Add template class ", args, result);
                    }))
            .Member(QlmMember(3, "AddInstantiatedClass", DispKind::Method, VT_I4,
                              {{"TmplName", VT_BSTR}, {"InstName", VT_BSTR}, {"XPos", VT_I4}, {"YPos", VT_I4}}),
                    Guard<D>([](D& p, WORD, std::vector<VARIANT>& args, VARIANT& result) {
                        return AddInstantiatedClass(p, args, result);
                    }))
            .Member(QlmMember(4, "AddAssociation", DispKind::Method, VT_I4,
                              {{"FirstEnd", VT_BSTR}, {"SecondEnd", VT_BSTR}, {"AssocName", VT_BSTR}}),
                    Guard<D>([](D& p, WORD, std::vector<VARIANT>& args, VARIANT& result) {
                        return AddAssociation(p, args, result);
                    }))
            .Member(QlmMember(5, "Parent", DispKind::Property, VT_DISPATCH), Guard<D>(parent))
            .Member(QlmMember(6, "XPos", DispKind::Property, VT_I4), Coordinate(true))
            .Member(QlmMember(7, "YPos", DispKind::Property, VT_I4), Coordinate(false))
            .Member(QlmMember(8, "AddInheritance", DispKind::Method, VT_I4,
                              {{"ClientName", VT_BSTR}, {"ServerName", VT_BSTR}, {"IheritName", VT_BSTR}}),
                    Guard<D>([](D& p, WORD, std::vector<VARIANT>& args, VARIANT& result) {
                        return AddInheritance(p, args, result);
                    }))
            .Member(QlmMember(9, "IdentifyKind", DispKind::Method, VT_I4), Guard<D>(identify))
            .Member(QlmMember(10, "Name", DispKind::Property, VT_BSTR), Guard<D>(name))
            .Member(QlmMember(11, "Activate", DispKind::Method, VT_EMPTY), Guard<D>(activate))
            .Member(QlmMember(12, "WindowCaption", DispKind::Property, VT_BSTR), Guard<D>(caption))
            .Member(QlmMember(13, "Hide", DispKind::Method, VT_EMPTY), Guard<D>(hide))
            .Build();
    // Filled once by a function that runs on the spot, so capturing the local handlers by
    // reference is sound. The vector is constant afterwards, which keeps the addresses returned
    // below valid.
    static const std::vector<AFX_DISPMAP> otherMaps = [&] {
        std::vector<AFX_DISPMAP> maps;
        for (int i = 0; i < 4; ++i)
            maps.push_back(DispatchMap<D>(kIOtherDiagrams[i], kOtherDiagramNames[i])
                               .WithoutTypeInfo()
                               .Member(QlmMember(1, "IdentifyKind", DispKind::Method, VT_I4), Guard<D>(identify))
                               .Member(QlmMember(2, "Name", DispKind::Property, VT_BSTR), Guard<D>(name))
                               .Member(QlmMember(3, "Activate", DispKind::Method, VT_EMPTY), Guard<D>(activate))
                               .Member(QlmMember(4, "WindowCaption", DispKind::Property, VT_BSTR),
                                       Guard<D>(caption))
                               .Member(QlmMember(5, "Hide", DispKind::Method, VT_EMPTY), Guard<D>(hide))
                               .Build());
        return maps;
    }();
    // Kinds 1 to 4 map to entries 0 to 3, so a state diagram (2) gets entry 1, "IStateDiagram".
    // The kind must lie between 0 and 4; ForView turns away -1 before a proxy exists.
    return diagramKind == 0 ? &classMap : &otherMaps[std::size_t(diagramKind - 1)];
}
