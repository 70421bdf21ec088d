#pragma once
// Draws an association from a client class to a supplier class, with a role
// at each end named after the class at the other end. Refused for an
// instantiated class as client and a simple class as client of a class with
// formal arguments.

#include "quilma/commands/CmdNewClassRelation.h"

class CmdNewAssociation : public CmdNewClassRelation
{
public:
    CmdNewAssociation(IGraficDoc* document, CNod* clientSymbol, CNod* supplierSymbol, QLMInheritableType* client,
                      QLMInheritableType* supplier, int addShape);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add association"; }
};
