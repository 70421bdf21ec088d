#pragma once
// Adds a composed module to the composed module whose module diagram the
// document is.

#include "quilma/commands/CmdNewModule.h"

class CmdNewComposedModule : public CmdNewModule
{
public:
    CmdNewComposedModule(IGraficDoc* document, int x, int y, int addShape);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add composed module"; }
};
