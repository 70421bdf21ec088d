#pragma once
// One gesture of the object-diagram view as one undoable step: the model's
// creation command (an object, a link, a message with the link it may make)
// and the symbols the gesture adds to the two representations. The first
// run makes the symbols; undo takes them out (detaching lines from their
// nodes) and undoes the model's command; redo puts the very same symbols
// back. The lifeline count and the object row offset come back with them.

#include "quilma/commands/CmdCommand.h"

#include <functional>
#include <memory>
#include <vector>

class CObjectDiagDoc;
class CObiectGrafic;
class CRelatieGrafica;
class QLMInstanceLink;
class QLMMethod;
class QLMObject;

class CmdObjectDiagGesture : public CmdCommand
{
public:
    // What the first run adds: the symbols in order (the first is the one
    // the gesture selects) and the lines among them.
    struct Symbols
    {
        std::vector<CObiectGrafic*> added;
        std::vector<CRelatieGrafica*> lines;
    };
    using Maker = std::function<void(CObjectDiagDoc& document, CmdCommand& model, Symbols& symbols)>;

    // Takes the model's command (freed with this one).
    CmdObjectDiagGesture(CObjectDiagDoc* document, CmdCommand* model, Maker make, const CString& description);
    // Undone, the symbols are this command's and go to the reclaimer.
    ~CmdObjectDiagGesture() override;
    // A link's new message (a link page's "<New message>") with its line from
    // the sender's lifeline to the receiver's, 20 below the lowest message;
    // null when the document has no lifeline for an end.
    static CmdObjectDiagGesture* MakeLinkMessage(CObjectDiagDoc* document, QLMInstanceLink* link,
                                                 QLMObject* receiver, QLMMethod* operation);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return m_description; }

    // The symbol the gesture selects; null before the first run.
    CObiectGrafic* GetMainSymbol() const { return m_symbols.added.empty() ? nullptr : m_symbols.added.front(); }
    CmdCommand* GetModelCommand() const { return m_model.get(); }

private:
    CObjectDiagDoc* m_document;
    std::unique_ptr<CmdCommand> m_model;
    Maker m_make;
    CString m_description;
    Symbols m_symbols;
    bool m_made = false;
    WORD m_countBefore = 0, m_countAfter = 0;
    WORD m_offsetBefore = 0, m_offsetAfter = 0;
};
