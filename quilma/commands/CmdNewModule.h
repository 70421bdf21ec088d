#pragma once
// What the basic and the composed module creations share: the parent (the
// composed module whose module diagram the document is), the module named
// "Module" and the first free number, and the module into and out of its
// parent and the registry, and, with add shape, the module's symbol into
// the diagram at (x, y) and out of it again.

#include "quilma/commands/CmdNew.h"

class QLMComposedModule;
class QLMModule;

class CmdNewModule : public CmdNew
{
protected:
    // With add shape, the module symbol (composed or simple) is made here.
    CmdNewModule(IGraficDoc* document, int x, int y, int addShape, BOOL composed);
    // The parent, or Internal Error.
    QLMComposedModule* FindParent();
    // Into the parent's sub-modules and registered (out and unregistered);
    // undoing also hides an open diagram of the module.
    void LinkModule();
    void UnlinkModule();

    int m_x = 0;
    int m_y = 0;
};
