/*
 * Makes the new module once, in the constructor and under the parent's default name, so that
 * Execute and Unexecute link and unlink the same object before each redraw.
 */
#include "quilma/commands/CmdNewComposedModule.h"

#include "quilma/kernel/QLMComposedModule.h"

CmdNewComposedModule::CmdNewComposedModule(IGraficDoc* document, int x, int y, int addShape)
    : CmdNewModule(document, x, y, addShape, TRUE)
{
    if (QLMComposedModule* parent = FindParent())
        SetEntity(new QLMComposedModule(parent->MakeDefaultModuleName(), CString(), parent));
}

int CmdNewComposedModule::Execute()
{
    if (HasFailed())
        return 0;
    LinkModule();
    Redraw();
    return SetExecuted();
}

int CmdNewComposedModule::Unexecute()
{
    if (HasFailed())
        return 0;
    UnlinkModule();
    Redraw();
    return ClearExecuted();
}
