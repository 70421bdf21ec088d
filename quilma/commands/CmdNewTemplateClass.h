#pragma once
// Adds a template class, named like a simple class, with its destructor,
// default constructor and first formal argument "G", to the module of a class
// diagram and, with add shape, its template class box to the diagram at
// (x, y). The formal argument joins the module's and the project's lists
// when the command runs and leaves them when it is undone.

#include "quilma/commands/CmdNewClass.h"

class QLMDummyType;

class CmdNewTemplateClass : public CmdNewClass
{
public:
    CmdNewTemplateClass(IGraficDoc* document, int x, int y, int addShape);
    // Not done: the formal argument goes too.
    ~CmdNewTemplateClass() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add template class"; }

private:
    QLMDummyType* m_formalArgument = nullptr;
};
