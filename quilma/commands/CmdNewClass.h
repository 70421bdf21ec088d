#pragma once
// What the simple and the template class creations share: the class with
// its destructor and default constructor, the module of the diagram, and
// Execute / Unexecute (the class into and out of its module, the registry
// and, with add shape, the document at the point).

#include "quilma/commands/CmdNew.h"
#include "quilma/commands/TypeUseCounting.h"

class QLMBasicModule;
class QLMClass;

class CmdNewClass : public CmdNew
{
public:
    int Execute() override;
    int Unexecute() override;

protected:
    CmdNewClass(IGraficDoc* document, int x, int y, int addShape) : CmdNew(document, addShape), m_x(x), m_y(y)
    {
    }
    // The basic module whose class diagram the document is; Internal Error
    // when there is none.
    QLMBasicModule* FindModule();
    // The destructor "~" and the default constructor, typed "Undefined".
    static void AddDefaultMembers(QLMClass* cls);

    int m_x = 0;
    int m_y = 0;

private:
    // The default constructor's type use, counted as a loaded class counts
    // its members' (the class's deletion withdraws it).
    TypeUseCounting m_typeUses;
};
