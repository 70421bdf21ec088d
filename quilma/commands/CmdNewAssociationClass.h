#pragma once
// Makes a simple class the class of an association ("AC" and a counter) and
// draws the link from the association line's control vertex to the class
// box. The link line is made on the first run only; redo reuses it. Undo
// gives the association back its two end records, stereotype and name as
// they were when the command ran.

#include "quilma/commands/CmdNew.h"
#include "quilma/kernel/RoleInfo.h"

class CNod;
class CRelatieGrafica;
class QLMAssociation;
class QLMSimpleClass;
class Stereotype;

class CmdNewAssociationClass : public CmdNew
{
public:
    // The class and the association are those of the symbols; the two
    // integers are kept and the two further arguments ignored.
    CmdNewAssociationClass(IGraficDoc* document, CNod* classSymbol, CRelatieGrafica* associationLine, int first,
                           int second, void* ignored1, void* ignored2, int addShape);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add association class"; }
    // The two integers the constructor was given.
    int GetFirstValue() const { return m_first; }
    int GetSecondValue() const { return m_second; }

private:
    // The association's first symbol and, in its document, the class's box.
    void FindSymbols(CRelatieGrafica*& associationLine, CNod*& classBox);

    int m_firstPlacement = 1;
    int m_first = 0;
    int m_second = 0;
    CString m_name;
    QLMSimpleClass* m_class = nullptr;
    QLMAssociation* m_association = nullptr;
    CString m_savedName;
    Stereotype* m_savedStereotype = nullptr;
    RoleInfo m_savedServerRole;
    RoleInfo m_savedClientRole;
};
