#pragma once
// Places a further symbol of an existing entity in a diagram (a secondary
// representation). The symbol is not the command's: it is never freed by it.

#include "quilma/commands/CmdNew.h"

class CObiectGrafic;

class CmdAdaugaObiect : public CmdNew
{
public:
    CmdAdaugaObiect(IGraficDoc* document, CObiectGrafic* symbol, int x, int y);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "insert secondary representation"; }

private:
    IGraficDoc* m_placeDocument = nullptr;
    CObiectGrafic* m_symbol = nullptr;
    int m_x = 0;
    int m_y = 0;
};
