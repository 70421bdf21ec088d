#pragma once
// Draws an inheritance from a subclass (the client) to its superclass (the
// supplier). Refused for an instantiated class as subclass, a repeated or a
// cyclic inheritance, and a simple class below a class with formal arguments.

#include "quilma/commands/CmdNewClassRelation.h"

class CmdNewInheritance : public CmdNewClassRelation
{
public:
    CmdNewInheritance(IGraficDoc* document, CNod* subclassSymbol, CNod* superclassSymbol, QLMInheritableType* client,
                      QLMInheritableType* supplier, int addShape);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add inheritance"; }

private:
    // Every module's classes follow the changed hierarchy.
    void UpdateModules();
};
