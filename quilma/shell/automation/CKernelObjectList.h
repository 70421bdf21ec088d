#pragma once
// IKernelObjectList: a list object made on demand and freed by the client's
// last release. Either over diagram views (the list owns their numbers) or
// over a member array of an entity, read live at each call: the list holds
// the owner's proxy and which array, never the array itself, so an owner
// deleted meanwhile answers RPC_E_DISCONNECTED.

#include "framework/com/Dispatch.h"
#include "framework/core/Collections.h"
#include "framework/core/CObject.h"

#include <vector>

class CEntityProxy;
class QLMProjectEntity;

// One member array of an entity: its length and entries, read when asked.
struct EntityArray
{
    int (*count)(QLMProjectEntity* owner);
    QLMProjectEntity* (*at)(QLMProjectEntity* owner, int index);
};

// The array a getter of the owner's class answers; an owner of another
// class has an empty one.
template <class Owner, class T, CArray<T*, T*>& (Owner::*Get)()> const EntityArray* ArrayOf()
{
    static const EntityArray array = {
        [](QLMProjectEntity* owner) -> int {
            auto* typed = dynamic_cast<Owner*>(owner);
            return typed != nullptr ? int((typed->*Get)().GetSize()) : 0;
        },
        [](QLMProjectEntity* owner, int index) -> QLMProjectEntity* {
            auto* typed = dynamic_cast<Owner*>(owner);
            return typed != nullptr ? (typed->*Get)()[index] : nullptr;
        }};
    return &array;
}

class CKernelObjectList final : public CCmdTarget
{
public:
    // A new list with one reference for the caller.
    static IDispatch* OfViews(std::vector<long> views);
    // A new list over the owner's array with one reference for the caller.
    static IDispatch* OfEntities(CEntityProxy* owner, const EntityArray* array);
    const AFX_DISPMAP* GetDispatchMap() const override { return Map(); }
    static const AFX_DISPMAP* Map();
    void OnFinalRelease() override { delete this; }

private:
    explicit CKernelObjectList(std::vector<long> views);
    CKernelObjectList(CEntityProxy* owner, const EntityArray* array);
    ~CKernelObjectList() override;
    // RPC_E_DISCONNECTED once the owner is gone.
    HRESULT Count(LONG& count) const;
    HRESULT Item(LONG index, IDispatch*& item) const;

    std::vector<long> m_views;
    CEntityProxy* m_owner = nullptr; // one reference held
    const EntityArray* m_array = nullptr;
};
