#pragma once
// Turns an association into an attribute of its source class, as one step:
// the association and its lines are deleted and an attribute typed by the
// target class (a pointer) is made, named after the server end. An
// association that was made from an attribute gives back a copy of that
// attribute instead, with its name, type and flags. The parts are recorded
// into a macro while the command is built and run by it.

#include "framework/core/CString.h"
#include "quilma/commands/CmdCommand.h"

class IGraficDoc;
class CmdMacro;
class CmdNewAttribute;
class CObiectGrafic;
class CommandManager;
class QLMAssociation;
class QLMAttribute;
class QLMClass;

class CmdTranslateToAttribute : public CmdCommand
{
public:
    // From the association's line, or from the association itself.
    CmdTranslateToAttribute(CObiectGrafic* line, IGraficDoc* document, CommandManager& manager);
    CmdTranslateToAttribute(QLMAssociation* association, IGraficDoc* document, CommandManager& manager);
    // Frees the macro and the commands recorded into it.
    ~CmdTranslateToAttribute() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "association as attribute"; }

    // The attribute the translation gives (null before the first Execute
    // when none is restored).
    QLMAttribute* GetAttribute();

private:
    void Build(QLMAssociation* association, CommandManager& manager);

    CmdMacro* m_macro = nullptr;
    IGraficDoc* m_document;
    CmdNewAttribute* m_newAttribute = nullptr;
    QLMAttribute* m_restored = nullptr;
    QLMClass* m_class = nullptr;
    CString m_description;
};
