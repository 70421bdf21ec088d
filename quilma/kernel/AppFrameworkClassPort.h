#pragma once
// What the kernel asks of a framework class and of its message handlers. The
// classes live with the class-wizard engine above the kernel and are made by
// class name through the run-time registry; the kernel reaches them through
// this view of them.

#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"
#include "quilma/kernel/QLMProjectEntity.h"

class QLMMethod;

class IAppFrameworkClass
{
public:
    virtual ~IAppFrameworkClass() = default;
    // A new registered handler of that message, or null when the class
    // handles it already.
    virtual QLMMethod* CreateMsgHandler(const CString& name) = 0;
    // The identifier of the item of that line index; the class's own for any
    // other index.
    virtual QLMKERNELID GetItemId(int index) = 0;
    // The class's window-message handlers, in order.
    virtual int GetMsgHandlerCount() = 0;
    virtual QLMMethod* GetMsgHandlerAt(int index) = 0;
    // Before one of the class's methods is edited in its source file: the
    // body's range found in the file at the path and recorded in the method.
    // FALSE after "Could not open implementation file" when the file cannot
    // be read.
    virtual BOOL LocateMethodBody(QLMMethod* method, const CString& path) = 0;
};

// The framework-class view of an entity, or null for any other entity.
inline IAppFrameworkClass* AsAppFrameworkClass(QLMProjectEntity* entity)
{
    return dynamic_cast<IAppFrameworkClass*>(entity);
}
