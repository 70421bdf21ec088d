#pragma once
// Deletes what is selected in a diagram as one step. The constructor does
// all the asking (the clients dialog, read-only objects, symbols refusing
// their deletion) and records every model deletion the selection brings
// into one macro; Execute takes the chosen symbols out of the document and
// replays the macro; Unexecute undoes the macro and gives the document back
// its drawing order, selection and modified flag as they were. Use lines of
// other diagrams that go with released module uses are deleted by nested
// deletions this command owns, run again by redo.

#include "quilma/commands/CmdDelete.h"
#include "quilma/commands/ModuleUseState.h"
#include "quilma/kernel/QLMKernelId.h"

#include <unordered_set>
#include <utility>
#include <vector>

class IGraficDoc;
class CmdMacro;
class CObiectGrafic;
class CSimbol;
class CommandManager;
class IGraficView;
class QLMProjectEntity;

class CmdDelGraficDoc : public CmdDelete
{
public:
    // noClients 0: the clients dialog is shown for every selected entity.
    // Records the deletions through the manager. Refused for an empty selection.
    CmdDelGraficDoc(IGraficDoc* document, IGraficView* view, int noClients, CommandManager& manager);
    // Frees the recorded macro (the symbols stay with the reclaimer).
    ~CmdDelGraficDoc() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return " delete"; }

    CmdMacro* GetRecordedMacro() const { return m_macro; }
    const std::vector<CObiectGrafic*>& GetRemovedSymbols() const { return m_removed; }

private:
    // Asks about one selected object and prepares its deletion; FALSE when
    // it stays (it is deselected).
    BOOL PrepareObject(CObiectGrafic* object, int noClients);
    // Records the deletion of the type relations of the entity, then of the
    // entity itself when the object is its own symbol; each entity once.
    void RecordDeletions(CObiectGrafic* object, std::unordered_set<const void*>& deleted);
    // The deletions of scenario elements (instances, links, messages)
    // through their commands; FALSE when the entity is none of them.
    BOOL RecordScenarioDeletion(QLMProjectEntity* entity, std::unordered_set<const void*>& deleted);
    // States and transitions through their commands; FALSE for another kind.
    BOOL RecordStateDeletion(QLMProjectEntity* entity, std::unordered_set<const void*>& deleted);
    // The symbols a deleted container handed to its own container (a state
    // box's unselected inner states): noted, and their states moved to the
    // same region of the receiving state by a recorded nesting.
    void NoteHandOvers(const std::vector<std::pair<CObiectGrafic*, CSimbol*>>& held, CommandManager& manager);
    void RemoveMarked(const std::vector<CObiectGrafic*>& saved, const std::vector<int>& marks, bool other);
    void RestoreOrder(const std::vector<CObiectGrafic*>& saved, bool other);

    std::vector<CObiectGrafic*> m_savedObjects;
    struct HandOver
    {
        CObiectGrafic* symbol;
        CSimbol* from;
        CSimbol* to;
    };
    std::vector<HandOver> m_handedOver;
    bool m_ranOnce = false;
    // The representation not on show (object diagrams): its objects, which
    // of them go (twins of deleted symbols, lines between their lifelines)
    // and which representation was on show when the deletion was made.
    std::vector<CObiectGrafic*> m_savedOther;
    std::vector<int> m_otherMarks;
    int m_representation = 0;
    std::vector<CObiectGrafic*> m_removed;
    std::vector<CObiectGrafic*> m_savedSelection;
    IGraficView* m_view;
    int m_savedModified = 0;
    IGraficDoc* m_document;
    CmdMacro* m_macro = nullptr;
    std::vector<int> m_marks;
    // Library entities of the project's collectors whose library flag the
    // construction cleared so that they could go; undo sets it again.
    std::vector<QLMProjectEntity*> m_unlocked;
    // The entities whose type relations give back their module uses when
    // the deletion first runs (before the recorded deletions).
    std::vector<QLMKERNELID> m_releasing;
    // The deletions of use lines in module diagrams that the release brings
    // (recorded while it runs, then run): redo runs them again, undo undoes
    // them before the uses are given back.
    CmdMacro* m_useLines = nullptr;
    // The module uses before that release (a use whose last reference goes
    // leaves at once) and after the first run: undo and redo give back these
    // exact states.
    ModuleUseState m_usesBefore;
    ModuleUseState m_usesAfter;
    bool m_usesCounted = false;
};
