#pragma once
// The diagram an element owns (a module's class or module diagram, a class's
// state diagram), reached from the element's symbol: its open view's frame
// comes forward, else its recorded file opens, else a new one is made.

#include "quilma/graphics/GraphicsPorts.h"

struct OwnDiagramKind
{
    IGraficDoc* (IDiagramShell::*make)();
    IGraficDoc* (IDiagramShell::*open)(const CString& path);
    // An open view's frame is restored when minimised.
    bool restore;
    // The application is told the element before the new document is made.
    bool namesOwner;
};

// The new document, keyed to the element and recorded as its file with the
// parent diagram set; null when a view or a file was there, or nothing could
// be made.
IGraficDoc* OpenOwnDiagram(QLMKERNELID element, QLMKERNELID parentDiagram, const OwnDiagramKind& kind);
