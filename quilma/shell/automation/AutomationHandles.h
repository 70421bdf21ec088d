#pragma once
// What automation clients hold instead of pointers: a project by its
// generation (it grows each time a project closes, so a later project never
// matches an earlier handle), a view by a registry number given once. Every
// call looks its object up again; a gone object answers RPC_E_DISCONNECTED.
// Calls are served on the user-interface thread only (RPC_E_WRONG_THREAD).

#include "framework/com/Dispatch.h"
#include "framework/core/WinTypes.h"

#include <map>
#include <vector>

class CCmdTarget;
class CFrameWnd;
class CView;

class CAutomationHandles
{
public:
    static CAutomationHandles& Get();

    // ---- threads: the thread that starts automation serves it
    void SetServingThread();
    HRESULT CheckThread() const;

    // ---- projects
    unsigned long GetProjectGeneration() const { return m_projectGeneration; }
    void ProjectClosed();

    // ---- views: a number for the view (the same while it is open), the
    // view of a number while it is open, null once it closed
    long NumberOfView(CView* view, CFrameWnd* frame);
    CView* FindView(long number) const;
    void ForgetFrame(CFrameWnd* frame);
    // The class diagram activated last in the open project, as a view number (0: none).
    void SetCurrentClassDiagram(long number) { m_currentClassDiagram = number; }
    long GetCurrentClassDiagram() const { return m_currentClassDiagram; }

    // ---- one proxy per handle while a client holds it
    CCmdTarget* FindProxy(long kind, long handle) const;
    void AddProxy(long kind, long handle, CCmdTarget* proxy);
    void RemoveProxy(long kind, long handle);

private:
    struct ViewEntry
    {
        CView* view;
        CFrameWnd* frame;
    };
    unsigned long m_projectGeneration = 1;
    std::map<long, ViewEntry> m_views;
    long m_nextView = 1;
    long m_currentClassDiagram = 0;
    std::map<std::pair<long, long>, CCmdTarget*> m_proxies;
};

// Building the member tables of the proxies: each handler runs only on the
// serving thread and only while its object lives.
DispMemberInfo QlmMember(DISPID id, const char* name, DispKind kind, VARTYPE type,
                         std::vector<DispParamInfo> params = {});
// Whether a call writes a property.
inline bool QlmPutting(WORD flags)
{
    return (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
}
