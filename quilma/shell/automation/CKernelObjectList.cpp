/*
 * Serves one COM collection over two kinds of source: diagram view numbers the list owns, or an
 * entity's member array reached through its proxy. The factories pick the source, and a null
 * m_owner marks the views kind from then on. Client calls enter through the handlers in Map, which
 * check the thread and then call Count or Item; Item relies on Count for both the range and the
 * owner's liveness.
 */
#include "quilma/shell/automation/CKernelObjectList.h"

#include "framework/com/ComRegistry.h"
#include "framework/core/Assert.h"
#include "quilma/shell/automation/AutomationHandles.h"
#include "quilma/shell/automation/CAutomationProxy.h"
#include "quilma/shell/automation/CEntityProxy.h"

namespace
{
const IID kIKernelObjectList = MakeGUID("{C4D811A5-4D03-11D4-A0CF-00E07D77A6D4}");
} // namespace

CKernelObjectList::CKernelObjectList(std::vector<long> views) : m_views(std::move(views))
{
    EnableAutomation();
}

CKernelObjectList::CKernelObjectList(CEntityProxy* owner, const EntityArray* array) : m_owner(owner), m_array(array)
{
    EnableAutomation();
    // The reference keeps the proxy object valid for the list's life; it does not keep the entity,
    // which Count looks up afresh.
    m_owner->ExternalAddRef();
}

CKernelObjectList::~CKernelObjectList()
{
    if (m_owner != nullptr)
        m_owner->ExternalRelease();
}

IDispatch* CKernelObjectList::OfViews(std::vector<long> views)
{
    // FALSE adds no reference, so the one the new object starts with becomes the caller's.
    return (new CKernelObjectList(std::move(views)))->GetIDispatch(FALSE);
}

IDispatch* CKernelObjectList::OfEntities(CEntityProxy* owner, const EntityArray* array)
{
    return (new CKernelObjectList(owner, array))->GetIDispatch(FALSE);
}

HRESULT CKernelObjectList::Count(LONG& count) const
{
    // Set before any return, so a failed call leaves 0 and the handler in Map can store it
    // regardless.
    count = 0;
    if (m_owner == nullptr)
    {
        count = LONG(m_views.size());
        return S_OK;
    }
    QLMProjectEntity* owner = m_owner->Entity();
    if (owner == nullptr)
        return RPC_E_DISCONNECTED;
    count = m_array->count(owner);
    return S_OK;
}

HRESULT CKernelObjectList::Item(LONG index, IDispatch*& item) const
{
    item = nullptr;
    LONG count = 0;
    // Must come before the element is fetched: it fails when the owner is gone, so at() below is
    // not handed a null entity.
    HRESULT hr = Count(count);
    if (FAILED(hr))
        return hr;
    // An index past the end is the client's slip: reported, answered null.
    ASSERT(index < count);
    // With three entries, 0 to 2 give an object, while -1 or 3 leaves item null and still
    // succeeds.
    if (index < 0 || index >= count)
        return S_OK;
    if (m_owner == nullptr)
        item = CDiagramProxy::ForView(m_views[std::size_t(index)]);
    else
        item = CEntityProxy::ForEntity(m_array->at(m_owner->Entity(), int(index)));
    return S_OK;
}

const AFX_DISPMAP* CKernelObjectList::Map()
{
    using L = CKernelObjectList;
    static const AFX_DISPMAP map =
        DispatchMap<L>(kIKernelObjectList, "IKernelObjectList")
            .WithoutTypeInfo()
            .Member(QlmMember(1, "Count", DispKind::Property, VT_I4),
                    [](CCmdTarget* target, WORD flags, std::vector<VARIANT>&, VARIANT& result) -> HRESULT {
                        HRESULT hr = CAutomationHandles::Get().CheckThread();
                        // A put ends here with the thread check's result and changes nothing.
                        if (FAILED(hr) || QlmPutting(flags))
                            return hr;
                        LONG count = 0;
                        hr = static_cast<L*>(target)->Count(count);
                        result = VARIANT(count);
                        return hr;
                    })
            .Member(QlmMember(2, "Item", DispKind::Method, VT_DISPATCH, {{"nIndex", VT_I4}}),
                    [](CCmdTarget* target, WORD, std::vector<VARIANT>& args, VARIANT& result) -> HRESULT {
                        HRESULT hr = CAutomationHandles::Get().CheckThread();
                        if (FAILED(hr))
                            return hr;
                        IDispatch* item = nullptr;
                        hr = static_cast<L*>(target)->Item(args[0].lVal, item);
                        result = VARIANT(item, false);
                        return hr;
                    })
            .Build();
    return &map;
}
