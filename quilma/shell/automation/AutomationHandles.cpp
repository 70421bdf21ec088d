/*
 * Keeps the process-wide registry that turns the numbers held by automation clients back into
 * views and proxies. Views get a number on first request and lose it when their frame is
 * forgotten, while a project is known by a generation count. The registry owns neither views nor
 * proxies, so both have to be taken out before they are destroyed.
 */
#include "quilma/shell/automation/AutomationHandles.h"

#include "framework/com/ComRegistry.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CDocument.h"

#include <thread>

namespace
{
std::thread::id& ServingThread()
{
    // Until SetServingThread is called, the first thread to get here counts as the serving one.
    static std::thread::id id = std::this_thread::get_id();
    return id;
}
} // namespace

CAutomationHandles& CAutomationHandles::Get()
{
    static CAutomationHandles handles;
    return handles;
}

void CAutomationHandles::SetServingThread()
{
    ServingThread() = std::this_thread::get_id();
}

HRESULT CAutomationHandles::CheckThread() const
{
    return std::this_thread::get_id() == ServingThread() ? S_OK : RPC_E_WRONG_THREAD;
}

void CAutomationHandles::ProjectClosed()
{
    // A handle taken at generation 1 no longer matches once this makes it 2.
    ++m_projectGeneration;
    m_currentClassDiagram = 0;
}

long CAutomationHandles::NumberOfView(CView* view, CFrameWnd* frame)
{
    if (view == nullptr)
        return 0;
    // A known view keeps its number; new numbers count up from 1 and are not reused, which leaves
    // 0 free to mean no view.
    for (const auto& [number, entry] : m_views)
        if (entry.view == view)
            return number;
    const long number = m_nextView++;
    m_views[number] = {view, frame};
    return number;
}

CView* CAutomationHandles::FindView(long number) const
{
    const auto it = m_views.find(number);
    return it == m_views.end() ? nullptr : it->second.view;
}

void CAutomationHandles::ForgetFrame(CFrameWnd* frame)
{
    std::erase_if(m_views, [frame](const auto& entry) { return entry.second.frame == frame; });
}

CCmdTarget* CAutomationHandles::FindProxy(long kind, long handle) const
{
    const auto it = m_proxies.find({kind, handle});
    return it == m_proxies.end() ? nullptr : it->second;
}

void CAutomationHandles::AddProxy(long kind, long handle, CCmdTarget* proxy)
{
    m_proxies[{kind, handle}] = proxy;
}

void CAutomationHandles::RemoveProxy(long kind, long handle)
{
    m_proxies.erase({kind, handle});
}

DispMemberInfo QlmMember(DISPID id, const char* name, DispKind kind, VARTYPE type, std::vector<DispParamInfo> params)
{
    DispMemberInfo member;
    member.dispid = id;
    member.name = name;
    member.kind = kind;
    member.type = type;
    member.params = std::move(params);
    return member;
}
