#pragma once
// What the basic and the composed module creations share: the parent (the
// composed module whose module diagram the document is), the module named
// "Module" and the first free number, and the module into and out of its
// parent and the registry. A module drawn in the diagram needs the module
// symbols, which the diagrams do not have yet: with add shape the command
// is refused with "Internal Error" (the symbol cannot be made).

#include "quilma/commands/CmdNew.h"

class QLMComposedModule;
class QLMModule;

class CmdNewModule : public CmdNew
{
protected:
    CmdNewModule(CGraficDoc* document, int x, int y, int addShape);
    // The parent, or Internal Error.
    QLMComposedModule* FindParent();
    // Into the parent's sub-modules and registered (out and unregistered);
    // undoing also hides an open diagram of the module.
    void LinkModule();
    void UnlinkModule();

    int m_x = 0;
    int m_y = 0;
};
