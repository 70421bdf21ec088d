#pragma once
// The automation objects clients get: each holds a handle (see
// AutomationHandles.h), never a pointer into the model or the windows, and
// looks its object up on every call. One proxy per handle while clients hold
// it; the last release frees it.

#include "framework/com/Dispatch.h"
#include "framework/core/CObject.h"

#include <vector>

class CGraficView;
class CView;
class QLMProject;

class CAutomationProxy : public CCmdTarget
{
public:
    // The proxy's dispatch interface with one reference for the caller.
    IDispatch* Dispatch();
    void OnFinalRelease() override;
    // Whether the object behind the handle still exists.
    virtual bool Alive() const = 0;

    // A handler that runs on the serving thread, while the object lives.
    template <class Proxy, class F> static AfxDispHandler Guard(F f)
    {
        return [f](CCmdTarget* target, WORD flags, std::vector<VARIANT>& args, VARIANT& result) -> HRESULT {
            HRESULT hr = CheckCall(target);
            if (FAILED(hr))
                return hr;
            return f(*static_cast<Proxy*>(target), flags, args, result);
        };
    }
    static HRESULT CheckCall(CCmdTarget* target);
    // A write of a field property: the project is marked modified, so that
    // closing it asks to save (nothing else happens: no command, no refresh).
    static void MarkProjectModified();

protected:
    CAutomationProxy(long kind, long handle);
    ~CAutomationProxy() override;

    long m_kind;
    long m_handle;
};

// IProject over the open project of one generation.
class CProjectProxy final : public CAutomationProxy
{
public:
    // The project open now; null (and no proxy) without one.
    static IDispatch* ForOpenProject();
    bool Alive() const override { return Project() != nullptr; }
    QLMProject* Project() const;
    const AFX_DISPMAP* GetDispatchMap() const override { return Map(); }
    static const AFX_DISPMAP* Map();

private:
    explicit CProjectProxy(long generation);
};

// The diagram views: IClassDiagram, or the shared layout of the other kinds.
class CDiagramProxy final : public CAutomationProxy
{
public:
    // The view of a registry number; null (and no proxy) once it closed.
    static IDispatch* ForView(long number);
    // A diagram view's object; null for no view.
    static IDispatch* ForViewObject(CView* view);
    bool Alive() const override { return View() != nullptr; }
    CGraficView* View() const;
    const AFX_DISPMAP* GetDispatchMap() const override { return MapOf(m_diagramKind); }
    // 0 IClassDiagram, 1-4 the shared layout of the other kinds.
    static const AFX_DISPMAP* MapOf(int diagramKind);

private:
    CDiagramProxy(long number, int diagramKind);
    int m_diagramKind; // 0 class, 1 module, 2 state, 3 use case, 4 object
};
