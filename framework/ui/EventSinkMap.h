#pragma once
// Event sink maps: the events of controls hosted in a window, by control id
// and event dispatch id, go to member functions. The handler's parameters take
// the event's arguments in order (numbers, BOOL, strings as LPCTSTR).
//
//   BEGIN_EVENTSINK_MAP(DLGModelCheckingOutput, CDialog)
//       ON_EVENT(DLGModelCheckingOutput, 1383, 2, OnContextOstrel, VTS_I4 VTS_I4)
//   END_EVENTSINK_MAP()

#include "framework/com/Dispatch.h"
#include "framework/ui/CWnd.h"

#include <functional>
#include <vector>

using AfxEventHandler = std::function<BOOL(CCmdTarget*, const std::vector<VARIANT>&)>;

struct AFX_EVENTSINKMAP_ENTRY
{
    UINT nCtrlID;
    DISPID dispid;
    AfxEventHandler handler;
};

struct AFX_EVENTSINKMAP
{
    const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
    const std::vector<AFX_EVENTSINKMAP_ENTRY>* entries;
};

namespace eventdetail {

template <class T, class R, class... A, std::size_t... I>
BOOL Call(T* t, R (T::*fn)(A...), const std::vector<VARIANT>& args, std::index_sequence<I...>)
{
    std::vector<VARIANT> converted(sizeof...(A));
    for (std::size_t i = 0; i < sizeof...(A); ++i) converted[i] = i < args.size() ? args[i] : VARIANT();
    // Each argument converted to its parameter's type.
    auto get = [&](std::size_t i, auto tag) -> decltype(auto) {
        using P = typename decltype(tag)::type;
        VARIANT& v = converted[i];
        VARIANT c;
        if (SUCCEEDED(VariantChangeType(&c, &v, dispdetail::Arg<P>::Type()))) v = std::move(c);
        return dispdetail::Arg<P>::Get(v);
    };
    if constexpr (std::is_void_v<R>) {
        (t->*fn)(get(I, std::type_identity<A>{})...);
        return TRUE;
    } else {
        return BOOL((t->*fn)(get(I, std::type_identity<A>{})...));
    }
}

template <class Base, class T, class R, class... A>
AfxEventHandler Make(R (T::*fn)(A...))
{
    return [fn](CCmdTarget* target, const std::vector<VARIANT>& args) -> BOOL {
        return Call(static_cast<T*>(static_cast<Base*>(target)), fn, args, std::index_sequence_for<A...>());
    };
}

} // namespace eventdetail

#define DECLARE_EVENTSINK_MAP()                                    \
public:                                                            \
    static const AFX_EVENTSINKMAP* GetThisEventSinkMap();          \
    const AFX_EVENTSINKMAP* GetEventSinkMap() const override;      \
                                                                   \
private:

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                                   \
    const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const { return GetThisEventSinkMap(); }    \
    const AFX_EVENTSINKMAP* theClass::GetThisEventSinkMap()                                        \
    {                                                                                              \
        using TheBaseClass = baseClass;                                                            \
        static const std::vector<AFX_EVENTSINKMAP_ENTRY> entries = {

#define END_EVENTSINK_MAP()                                                                          \
    }                                                                                                \
    ;                                                                                                \
    static const AFX_EVENTSINKMAP map = {&TheBaseClass::GetThisEventSinkMap, &entries};              \
    return &map;                                                                                     \
    }

// vtsParams are kept for the code that lists them; the handler's own
// parameter types decide the conversions.
#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams) \
    {UINT(id), DISPID(dispid), eventdetail::Make<CWnd>(&theClass::pfnHandler)},
