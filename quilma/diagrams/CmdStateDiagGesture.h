#pragma once
// One gesture of the state-diagram view as one undoable step: the model's
// command (a new state, a transition, a nesting, a region added or removed)
// and what the gesture does to the symbols. The first run makes the symbol
// changes; undo undoes the model's command and puts the symbols back as they
// stood before (drawing order, nesting, lines, regions, geometry); redo runs
// the model's command again and puts back the symbols as the first run left
// them, the very same objects. A model command that changes the symbols
// itself while it is built (the selection's deletion prepares its symbols
// then) comes with the picture taken before it was built.

#include "quilma/commands/CmdCommand.h"

#include <functional>
#include <memory>

class CObiectGrafic;
class CStateDiagDoc;
class CStateDiagPicture;

class CmdStateDiagGesture : public CmdCommand
{
public:
    // Changes the symbols after the model's first run; answers the symbol
    // the gesture selects (null: none).
    using Maker = std::function<CObiectGrafic*(CStateDiagDoc& document, CmdCommand& model)>;

    // Takes the model's command (freed with this one).
    CmdStateDiagGesture(CStateDiagDoc* document, CmdCommand* model, Maker make, const CString& description);
    // The model's command changes the symbols; undo keeps the selection and
    // the modified flag it gives back. Takes both.
    CmdStateDiagGesture(CStateDiagDoc* document, std::unique_ptr<CStateDiagPicture> before, CmdCommand* model);
    // Frees the symbols that only the state it does not stand in held.
    ~CmdStateDiagGesture() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return m_description; }

    CObiectGrafic* GetMainSymbol() const { return m_main; }
    CmdCommand* GetModelCommand() const { return m_model.get(); }

private:
    CStateDiagDoc* m_document;
    std::unique_ptr<CmdCommand> m_model;
    Maker m_make;
    CString m_description;
    CObiectGrafic* m_main = nullptr;
    std::unique_ptr<CStateDiagPicture> m_before;
    std::unique_ptr<CStateDiagPicture> m_after;
};
