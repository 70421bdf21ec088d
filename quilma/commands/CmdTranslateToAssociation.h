#pragma once
// Turns an attribute into an association from its class to the attribute's
// type, as one step: a box of the type is placed beside the class's box when
// the diagram has none, the attribute is deleted and the association drawn,
// its server end named after the attribute (an aggregation unless the
// attribute was a pointer). The association remembers a copy of the
// attribute, so translating it back gives the same attribute. Refused for
// an attribute of a predefined type.

#include "framework/core/CString.h"
#include "quilma/commands/CmdCommand.h"

class IGraficDoc;
class CmdMacro;
class CmdNewAssociation;
class CommandManager;
class QLMAttribute;

class CmdTranslateToAssociation : public CmdCommand
{
public:
    CmdTranslateToAssociation(QLMAttribute* attribute, IGraficDoc* document, CommandManager& manager);
    // Frees the macro and the commands recorded into it.
    ~CmdTranslateToAssociation() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "attribute as association"; }

    CmdNewAssociation* GetNewAssociation() const { return m_newAssociation; }

private:
    CmdMacro* m_macro = nullptr;
    CmdNewAssociation* m_newAssociation = nullptr;
    QLMAttribute* m_copy = nullptr;
    CString m_description;
};
