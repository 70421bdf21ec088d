#include "quilma/shell/CAutomationProxy.h"

#include "framework/com/ComRegistry.h"
#include "framework/core/Assert.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CDocument.h"
#include "quilma/commands/CmdChgProjectEntity.h"
#include "quilma/commands/CmdMacro.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/commands/CmdNewTemplateClass.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/shell/AutomationHandles.h"
#include "quilma/shell/CQuilmaApp.h"

namespace
{
constexpr long kProjectKind = 1;
constexpr long kViewKind = 2;

const IID kIProject = MakeGUID("{526028D6-3AC3-11D4-A0CE-00400565623E}");
const IID kIKernelObjectList = MakeGUID("{C4D811A5-4D03-11D4-A0CF-00E07D77A6D4}");
const IID kIClassDiagram = MakeGUID("{19DF2134-7908-11D4-A13A-00E07D77A6D4}");
const IID kIOtherDiagrams[] = {MakeGUID("{19DF2138-7908-11D4-A13A-00E07D77A6D4}"),
                               MakeGUID("{19DF2139-7908-11D4-A13A-00E07D77A6D4}"),
                               MakeGUID("{19DF213A-7908-11D4-A13A-00E07D77A6D4}"),
                               MakeGUID("{19DF213B-7908-11D4-A13A-00E07D77A6D4}")};
const char* const kOtherDiagramNames[] = {"IModuleDiagram", "IStateDiagram", "IUseCaseDiagram", "IObjectDiagram"};

bool Putting(WORD flags)
{
    return (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
}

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
    EnableAutomation();
    CAutomationHandles::Get().AddProxy(kind, handle, this);
}

CAutomationProxy::~CAutomationProxy()
{
    CAutomationHandles::Get().RemoveProxy(m_kind, m_handle);
}

IDispatch* CAutomationProxy::Dispatch()
{
    return GetIDispatch(TRUE);
}

void CAutomationProxy::OnFinalRelease()
{
    delete this;
}

HRESULT CAutomationProxy::CheckCall(CCmdTarget* target)
{
    HRESULT hr = CAutomationHandles::Get().CheckThread();
    if (FAILED(hr))
        return hr;
    return static_cast<CAutomationProxy*>(target)->Alive() ? S_OK : RPC_E_DISCONNECTED;
}

// ---- the project -----------------------------------------------------------------------------

CProjectProxy::CProjectProxy(long generation) : CAutomationProxy(kProjectKind, generation) {}

IDispatch* CProjectProxy::ForOpenProject()
{
    CQuilmaApp* app = QlmGetApp();
    if (app == nullptr || app->GetKernel().GetProject() == nullptr)
        return nullptr;
    const long generation = long(CAutomationHandles::Get().GetProjectGeneration());
    if (auto* proxy = static_cast<CProjectProxy*>(CAutomationHandles::Get().FindProxy(kProjectKind, generation)))
        return proxy->Dispatch();
    return (new CProjectProxy(generation))->GetIDispatch(FALSE);
}

QLMProject* CProjectProxy::Project() const
{
    CQuilmaApp* app = QlmGetApp();
    if (app == nullptr || m_handle != long(CAutomationHandles::Get().GetProjectGeneration()))
        return nullptr;
    return app->GetKernel().GetProject();
}

const AFX_DISPMAP* CProjectProxy::GetDispatchMap() const
{
    using P = CProjectProxy;
    static const AFX_DISPMAP map =
        DispatchMap<P>(kIProject, "IProject")
            .Member(QlmMember(1, "Name", DispKind::Property, VT_BSTR),
                    Guard<P>([](P& p, WORD flags, std::vector<VARIANT>& args, VARIANT& result) -> HRESULT {
                        QLMProject* project = p.Project();
                        if (!Putting(flags))
                        {
                            result = VARIANT(std::string(project->GetName().GetString()));
                            return S_OK;
                        }
                        // The field alone: no command, no check, no refresh.
                        project->SetName(CString(args[0].bstrVal.c_str()));
                        return S_OK;
                    }))
            .Member(QlmMember(2, "MainModule", DispKind::PropertyGet, VT_DISPATCH),
                    Guard<P>([](P&, WORD flags, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
                        if (Putting(flags))
                            return S_OK;
                        // The model entities' own objects are not served yet.
                        result = QlmObjectResult(nullptr);
                        return S_OK;
                    }))
            .Member(QlmMember(3, "CurrentClassDiagram", DispKind::PropertyGet, VT_DISPATCH),
                    Guard<P>([](P&, WORD flags, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
                        if (Putting(flags))
                            return RefusedWrite();
                        result = VARIANT(CDiagramProxy::ForView(CAutomationHandles::Get().GetCurrentClassDiagram()),
                                         false);
                        return S_OK;
                    }))
            .Member(QlmMember(4, "Diagrams", DispKind::PropertyGet, VT_DISPATCH),
                    Guard<P>([](P&, WORD flags, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
                        if (Putting(flags))
                            return RefusedWrite();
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

IDispatch* CDiagramProxy::ForView(long number)
{
    auto* view = dynamic_cast<CGraficView*>(CAutomationHandles::Get().FindView(number));
    if (view == nullptr)
        return nullptr;
    if (auto* proxy = static_cast<CDiagramProxy*>(CAutomationHandles::Get().FindProxy(kViewKind, number)))
        return proxy->Dispatch();
    const int kind = DiagramKind(view->GetGraficDoc());
    if (kind < 0)
        return nullptr;
    return (new CDiagramProxy(number, kind))->GetIDispatch(FALSE);
}

CGraficView* CDiagramProxy::View() const
{
    return dynamic_cast<CGraficView*>(CAutomationHandles::Get().FindView(m_handle));
}

namespace
{
using D = CDiagramProxy;

// "Add simple class " / "Add template class " and the name: one macro of
// the new class with its symbol at the point, and its naming.
template <class Creation>
HRESULT AddClass(D& proxy, const char* description, std::vector<VARIANT>& args, VARIANT& result)
{
    CGraficView* view = proxy.View();
    const CString name(args[0].bstrVal.c_str());
    CPoint point(int(args[1].lVal), int(args[2].lVal));
    view->ClientToLogical(point);
    auto* creation = new Creation(view->GetGraficDoc(), point.x, point.y, 1);
    if (creation->HasFailed() || creation->GetEntity() == nullptr)
    {
        GarbageCollector::GetInstance()->Free(creation);
        result = VARIANT(LONG(0));
        return S_OK;
    }
    auto* macro = new CmdMacro;
    macro->Add(creation);
    macro->Add(new CmdChgProjectEntity(creation->GetEntity(), 0, name));
    macro->SetDescription(CString(description) + name);
    result = VARIANT(LONG(QlmGetApp()->GetCommandManager().ExecuteOrFree(macro)));
    return S_OK;
}

AfxDispHandler Coordinate(bool horizontal)
{
    return CAutomationProxy::Guard<D>(
        [horizontal](D& p, WORD flags, std::vector<VARIANT>& args, VARIANT& result) -> HRESULT {
            CGraficView* view = p.View();
            CPoint point = view->GetReleasePoint();
            if (Putting(flags))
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

const AFX_DISPMAP* CDiagramProxy::GetDispatchMap() const
{
    auto name = [](D& p, WORD flags, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
        if (Putting(flags))
            return RefusedWrite();
        result = VARIANT(std::string(p.View()->GetGraficDoc()->GetDiagramName().GetString()));
        return S_OK;
    };
    auto identify = [](D& p, WORD, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
        result = VARIANT(LONG(p.m_diagramKind));
        return S_OK;
    };
    auto activate = [](D& p, WORD, std::vector<VARIANT>&, VARIANT&) -> HRESULT {
        if (CFrameWnd* frame = p.View()->GetParentFrame())
            frame->ActivateFrame();
        return S_OK;
    };
    auto caption = [](D& p, WORD flags, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
        if (Putting(flags))
            return RefusedWrite();
        CString text;
        if (CFrameWnd* frame = p.View()->GetParentFrame())
            frame->GetWindowText(text);
        result = VARIANT(std::string(text.GetString()));
        return S_OK;
    };
    auto hide = [](D& p, WORD, std::vector<VARIANT>&, VARIANT&) -> HRESULT {
        if (CFrameWnd* frame = p.View()->GetParentFrame())
            frame->ShowWindow(SW_HIDE);
        return S_OK;
    };
    const std::vector<DispParamInfo> addParams = {{"Name", VT_BSTR}, {"XPos", VT_I4}, {"YPos", VT_I4}};
    static const AFX_DISPMAP classMap =
        DispatchMap<D>(kIClassDiagram, "IClassDiagram")
            .Member(QlmMember(1, "AddSimpleClass", DispKind::Method, VT_I4, addParams),
                    Guard<D>([](D& p, WORD, std::vector<VARIANT>& args, VARIANT& result) {
                        return AddClass<CmdNewSimpleClass>(p, "Add simple class ", args, result);
                    }))
            .Member(QlmMember(2, "AddTemplateClass", DispKind::Method, VT_I4, addParams),
                    Guard<D>([](D& p, WORD, std::vector<VARIANT>& args, VARIANT& result) {
                        return AddClass<CmdNewTemplateClass>(p, "Add template class ", args, result);
                    }))
            .Member(QlmMember(6, "XPos", DispKind::Property, VT_I4), Coordinate(true))
            .Member(QlmMember(7, "YPos", DispKind::Property, VT_I4), Coordinate(false))
            .Member(QlmMember(9, "IdentifyKind", DispKind::Method, VT_I4), Guard<D>(identify))
            .Member(QlmMember(10, "Name", DispKind::PropertyGet, VT_BSTR), Guard<D>(name))
            .Member(QlmMember(11, "Activate", DispKind::Method, VT_EMPTY), Guard<D>(activate))
            .Member(QlmMember(12, "WindowCaption", DispKind::PropertyGet, VT_BSTR), Guard<D>(caption))
            .Member(QlmMember(13, "Hide", DispKind::Method, VT_EMPTY), Guard<D>(hide))
            .Build();
    static const std::vector<AFX_DISPMAP> otherMaps = [&] {
        std::vector<AFX_DISPMAP> maps;
        for (int i = 0; i < 4; ++i)
            maps.push_back(DispatchMap<D>(kIOtherDiagrams[i], kOtherDiagramNames[i])
                               .Member(QlmMember(1, "IdentifyKind", DispKind::Method, VT_I4), Guard<D>(identify))
                               .Member(QlmMember(2, "Name", DispKind::PropertyGet, VT_BSTR), Guard<D>(name))
                               .Member(QlmMember(3, "Activate", DispKind::Method, VT_EMPTY), Guard<D>(activate))
                               .Member(QlmMember(4, "WindowCaption", DispKind::PropertyGet, VT_BSTR), Guard<D>(caption))
                               .Member(QlmMember(5, "Hide", DispKind::Method, VT_EMPTY), Guard<D>(hide))
                               .Build());
        return maps;
    }();
    return m_diagramKind == 0 ? &classMap : &otherMaps[std::size_t(m_diagramKind - 1)];
}

// ---- lists --------------------------------------------------------------------------------------

CKernelObjectList::CKernelObjectList(std::vector<long> views) : m_views(std::move(views))
{
    EnableAutomation();
}

IDispatch* CKernelObjectList::OfViews(std::vector<long> views)
{
    return (new CKernelObjectList(std::move(views)))->GetIDispatch(FALSE);
}

const AFX_DISPMAP* CKernelObjectList::GetDispatchMap() const
{
    using L = CKernelObjectList;
    static const AFX_DISPMAP map =
        DispatchMap<L>(kIKernelObjectList, "IKernelObjectList")
            .Member(QlmMember(1, "Count", DispKind::PropertyGet, VT_I4),
                    [](CCmdTarget* target, WORD flags, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
                        HRESULT hr = CAutomationHandles::Get().CheckThread();
                        if (FAILED(hr) || Putting(flags))
                            return hr;
                        result = VARIANT(LONG(static_cast<L*>(target)->m_views.size()));
                        return S_OK;
                    })
            .Member(QlmMember(2, "Item", DispKind::Method, VT_DISPATCH, {{"nIndex", VT_I4}}),
                    [](CCmdTarget* target, WORD, std::vector<VARIANT>& args, VARIANT& result) -> HRESULT {
                        HRESULT hr = CAutomationHandles::Get().CheckThread();
                        if (FAILED(hr))
                            return hr;
                        const auto& views = static_cast<L*>(target)->m_views;
                        const LONG index = args[0].lVal;
                        ASSERT(index < LONG(views.size()));
                        IDispatch* item = index >= 0 && index < LONG(views.size())
                                              ? CDiagramProxy::ForView(views[std::size_t(index)])
                                              : nullptr;
                        result = VARIANT(item, false);
                        return S_OK;
                    })
            .Build();
    return &map;
}
