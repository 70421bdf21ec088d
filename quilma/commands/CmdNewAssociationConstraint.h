#pragma once
// Draws a constraint between two associations of the same module, from the
// control vertex of the first association's line to that of the second.
// Refused for associations of different modules.

#include "quilma/commands/CmdNew.h"

class CRelatieGrafica;
class QLMAssociation;

class CmdNewAssociationConstraint : public CmdNew
{
public:
    // With add shape the associations are those of the lines.
    CmdNewAssociationConstraint(IGraficDoc* document, CRelatieGrafica* firstLine, CRelatieGrafica* secondLine,
                                QLMAssociation* first, QLMAssociation* second, int addShape);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add association constraint"; }
    CRelatieGrafica* GetFirstLine() const { return m_firstLine; }
    CRelatieGrafica* GetSecondLine() const { return m_secondLine; }

private:
    CRelatieGrafica* m_secondLine = nullptr;
    CRelatieGrafica* m_firstLine = nullptr;
    QLMAssociation* m_second = nullptr;
    QLMAssociation* m_first = nullptr;
};
