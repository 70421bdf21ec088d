#pragma once
// Adds a simple class, named "Type" and the first free number, with its
// destructor and default constructor, to the module of a class diagram and,
// with add shape, its box to the diagram at (x, y).

#include "quilma/commands/CmdNewClass.h"

class CmdNewSimpleClass : public CmdNewClass
{
public:
    CmdNewSimpleClass(IGraficDoc* document, int x, int y, int addShape);
    CString GetDescription() override { return "add simple class"; }
};
