#pragma once
// One gesture of the use-case view as one undoable step: the model's
// creation command (an actor, a use case, a relation) and the symbols the
// gesture adds to the diagram. The first run makes the symbols; undo takes
// them out (detaching lines from their nodes) and undoes the model's
// command; redo puts the very same symbols back.

#include "quilma/commands/CmdCommand.h"

#include <functional>
#include <memory>
#include <vector>

class CGraficDoc;
class CObiectGrafic;
class CRelatieGrafica;

class CmdUseCaseDiagGesture : public CmdCommand
{
public:
    // What the first run adds: the symbols in order (the first is the one
    // the gesture selects) and the lines among them.
    struct Symbols
    {
        std::vector<CObiectGrafic*> added;
        std::vector<CRelatieGrafica*> lines;
    };
    using Maker = std::function<void(CGraficDoc& document, CmdCommand& model, Symbols& symbols)>;

    // Takes the model's command (freed with this one).
    CmdUseCaseDiagGesture(CGraficDoc* document, CmdCommand* model, Maker make, const CString& description);
    // Undone, the symbols are this command's and go to the reclaimer.
    ~CmdUseCaseDiagGesture() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return m_description; }

    // The symbol the gesture selects; null before the first run.
    CObiectGrafic* GetMainSymbol() const { return m_symbols.added.empty() ? nullptr : m_symbols.added.front(); }
    CmdCommand* GetModelCommand() const { return m_model.get(); }

private:
    CGraficDoc* m_document;
    std::unique_ptr<CmdCommand> m_model;
    Maker m_make;
    CString m_description;
    Symbols m_symbols;
    bool m_made = false;
};
