#pragma once
// Makes one class box the class's own box (the others show references) and
// moves the class into the module whose class diagram holds that box. Undo
// makes the previous own box the own one again and moves the class back to
// its place in its old module; without that box it records "Cannot locate
// old principal class", changes nothing and answers 0.

#include "quilma/commands/CmdCommand.h"
#include "quilma/commands/ModuleUseState.h"

class IGraficDoc;
class COMTClass;

class CmdSetPrincipal : public CmdCommand
{
public:
    CmdSetPrincipal(COMTClass* symbol, IGraficDoc* document);
    ~CmdSetPrincipal() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "set principal"; }

    IGraficDoc* GetPreviousDocument() const { return m_previousDocument; }

private:
    COMTClass* m_symbol;
    IGraficDoc* m_document;
    IGraficDoc* m_previousDocument = nullptr;
    // The class's place in its module's class list before the move.
    int m_oldIndex = -1;
    // The module uses before and after the move: undo and redo give back the
    // same use objects (the move makes and deletes uses as counts rise and fall).
    ModuleUseState m_usesBefore;
    ModuleUseState m_usesAfter;
    bool m_moved = false;
};
