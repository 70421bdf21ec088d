/*
 * Runs the editing, the display settings and the file part of a state diagram. Drags and deletions
 * are recorded through CStateDiagPicture: a picture is taken before the change, and the command
 * built from it goes to the shell or the command manager. ShowRestored and RelayoutAll share a
 * flag that keeps layout away from a restored picture. Loading works in two stages: LoadKindPart
 * returns new settings and parks the trailing word, which CommitKindPart later makes current.
 */
#include "quilma/diagrams/CStateDiagDoc.h"

#include "framework/core/CArchive.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/commands/PropertiesLock.h"
#include "quilma/diagrams/CStateDiagPicture.h"
#include "quilma/diagrams/CmdMoveStateSymbols.h"
#include "quilma/diagrams/CmdStateDiagGesture.h"
#include "quilma/diagrams/CStateDiagGraphicalInfo.h"
#include "quilma/diagrams/DiagramArchive.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/COMTState.h"
#include "quilma/graphics/COMTTransition.h"
#include "quilma/graphics/StateChartRoom.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(CStateDiagDoc, CGraficDoc)

CStateDiagDoc::CStateDiagDoc()
{
    m_cursorId = 1312;
    SetKindCode("SD");
}

CStateDiagDoc::~CStateDiagDoc() = default;

// Runs for each step of a drag. The first step with a selection takes the picture, before the base
// class moves anything; later steps find m_beforeDrag set and leave it, so undo goes back to the
// start of the drag and not to its last step.
void CStateDiagDoc::DragSelection(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    if (m_beforeDrag == nullptr && !m_selection.empty())
        m_beforeDrag = std::make_unique<CStateDiagPicture>(*this);
    CGraficDoc::DragSelection(view, dc, flags, x, y);
}

void CStateDiagDoc::EndDrag(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    CGraficDoc::EndDrag(view, dc, flags, x, y);
    // Moving the picture out empties m_beforeDrag even when the method returns early below, so the
    // next drag takes a new one.
    std::unique_ptr<CStateDiagPicture> before = std::move(m_beforeDrag);
    IDiagramShell* shell = GetDiagramShell();
    // No picture means that no drag step with a selection came before, for instance after a plain
    // click, and then there is no step to record.
    if (before == nullptr || shell == nullptr)
        return;
    // A moved state's region wraps it where it now stands and the boxes
    // around make room, so none lies over another; the labels of the moved
    // states' transitions stand clear of them again (a label the user placed
    // stays); all in the same step.
    for (CObiectGrafic* object : std::vector<CObiectGrafic*>(m_selection))
        if (dynamic_cast<CNod*>(object) != nullptr)
            StateChartRoom::SettleMoved(object);
    // A second pass, after the last moved node has settled: settling one node can shift the boxes
    // around it, and a label placed during the first pass could end up under one of them. Both
    // passes walk copies of the lists, so changes to the selection or to a node's lines do not
    // upset the loops.
    for (CObiectGrafic* object : std::vector<CObiectGrafic*>(m_selection))
        if (auto* node = dynamic_cast<CNod*>(object))
            for (CRelatieGrafica* line : std::vector<CRelatieGrafica*>(node->GetLines()))
                StateChartRoom::PlaceLabelClear(dynamic_cast<COMTTransition*>(line));
    // The second picture is taken here, after settling and label placing, so redo brings back
    // their results together with the move itself.
    auto* move = new CmdMoveStateSymbols(this, std::move(before), std::make_unique<CStateDiagPicture>(*this));
    if (!shell->ExecuteCommand(move))
        GarbageCollector::GetInstance()->Free(move);
}

// Notes the rectangle of each state box, lets the base class lay out, then makes room around the
// boxes whose rectangle differs. A box that grows from 80 to 120 wide pushes its surroundings; one
// that kept its rectangle is left out.
void CStateDiagDoc::RelayoutAll()
{
    if (m_showingRestored)
        return;
    std::vector<std::pair<CObiectGrafic*, CRect>> boxes;
    for (CObiectGrafic* object : m_objects)
        if (dynamic_cast<COMTState*>(object) != nullptr)
            boxes.emplace_back(object, object->GetRect());
    CGraficDoc::RelayoutAll();
    // The rectangle is read when the box's turn comes, so a box shifted by an earlier
    // MakeRoomAround in this loop counts as changed too.
    for (const auto& [box, before] : boxes)
        if (box->GetRect() != before)
            StateChartRoom::MakeRoomAround(box);
}

// The flag is up just for the duration of the update: a RelayoutAll that a view calls in that time
// returns at once, and later refreshes lay out as usual.
void CStateDiagDoc::ShowRestored()
{
    m_showingRestored = true;
    UpdateAllViews(LPARAM(1));
    m_showingRestored = false;
}

// The cast is unchecked and relies on m_settings holding the type that MakeGraphicalInfo creates.
// A null pointer stays null, so callers test m_settings before they use the result.
CStateDiagGraphicalInfo* CStateDiagDoc::GetKindGraphicalInfo() const
{
    return static_cast<CStateDiagGraphicalInfo*>(m_settings);
}

CDocGraphicalInfo* CStateDiagDoc::MakeGraphicalInfo()
{
    auto* settings = new CStateDiagGraphicalInfo(this);
    settings->ResetToDefaults();
    return settings;
}

// The order and the form of these writes are the file format, and LoadKindPart must mirror them
// step by step. Two colours go through WriteColorWords and two as a DWORD; changing one side alone
// would make everything after it read wrongly.
void CStateDiagDoc::StoreKindPart(CArchive& ar)
{
    CStateDiagGraphicalInfo* s = GetKindGraphicalInfo();
    WriteDiagramFont(ar, s->m_stateFont);
    ar << DWORD(s->m_stateTextColor);
    WriteDiagramFont(ar, s->m_stateInfoFont);
    ar << DWORD(s->m_stateInfoColor);
    WriteDiagramFont(ar, s->m_transitionFont);
    WriteColorWords(ar, s->m_stateColor);
    WriteColorWords(ar, s->m_transitionColor);
    ar << m_reserved;
}

CDocGraphicalInfo* CStateDiagDoc::LoadKindPart(CArchive& ar)
{
    // Starting from the defaults gives the base class's settings their values, since the reads
    // below fill just the seven state and transition fields.
    auto* s = static_cast<CStateDiagGraphicalInfo*>(MakeGraphicalInfo());
    ReadDiagramFont(ar, s->m_stateFont);
    SerializeColor(ar, s->m_stateTextColor);
    ReadDiagramFont(ar, s->m_stateInfoFont);
    SerializeColor(ar, s->m_stateInfoColor);
    ReadDiagramFont(ar, s->m_transitionFont);
    s->m_stateColor = ReadColorWords(ar);
    s->m_transitionColor = ReadColorWords(ar);
    // Parked apart from m_reserved, so a load that ends before CommitKindPart leaves the
    // document's present value as it was.
    ar >> m_loadedReserved;
    return s;
}

// Without settings the interface's own default answers, so drawing code may ask at any time. The
// six getters below follow the same rule.
LOGFONT CStateDiagDoc::GetStateFont()
{
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_stateFont : IGraficDoc::GetStateFont();
}

COLORREF CStateDiagDoc::GetStateFontColor()
{
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_stateTextColor : IGraficDoc::GetStateFontColor();
}

COLORREF CStateDiagDoc::GetStateColor()
{
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_stateColor : IGraficDoc::GetStateColor();
}

LOGFONT CStateDiagDoc::GetStateInfoFont()
{
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_stateInfoFont : IGraficDoc::GetStateInfoFont();
}

COLORREF CStateDiagDoc::GetStateInfoColor()
{
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_stateInfoColor : IGraficDoc::GetStateInfoColor();
}

LOGFONT CStateDiagDoc::GetTransitionFont()
{
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_transitionFont : IGraficDoc::GetTransitionFont();
}

COLORREF CStateDiagDoc::GetTransitionColor()
{
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_transitionColor : IGraficDoc::GetTransitionColor();
}

// First drops from the selection what may not be deleted, then takes one of two ways: with a
// command manager the rest goes as a single undoable step, without one it is deleted directly. A
// selection with nothing left to delete counts as success.
BOOL CStateDiagDoc::DeleteSelection(IGraficView* view, CDC* dc)
{
    if (m_selection.empty())
        return TRUE;
    // The top state cannot leave its class: its box stays. The flag alone
    // is not enough, a box read from a file has it no more.
    std::vector<CObiectGrafic*> kept;
    for (CObiectGrafic* object : m_selection)
    {
        if (object->IsEditing() || ShowsTopState(object))
            object->Deselect();
        else
            kept.push_back(object);
    }
    if (kept.empty())
    {
        m_selection.clear();
        return TRUE;
    }
    m_selection = kept;
    CommandManager* manager = CommandManager::GetCurrent();
    if (manager == nullptr)
    {
        // Nothing could undo it: the symbols go one at a time, directly.
        BOOL result = TRUE;
        // The base class deletes whatever is selected, so the symbols are first deselected
        // together and then selected again singly, last first. With A, B and C chosen, C goes
        // first; if B went with it, IndexOf(B) is negative, B is skipped and A follows.
        const std::vector<CObiectGrafic*> chosen = kept;
        for (CObiectGrafic* object : chosen)
            object->Deselect();
        m_selection.clear();
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        {
            // One deleted earlier may have taken this one with it.
            if (IndexOf(*it) < 0)
                continue;
            (*it)->Select();
            m_selection.assign(1, *it);
            if (!CGraficDoc::DeleteSelection(view, dc))
                result = FALSE;
        }
        return result;
    }
    // Declared out here so that the lock outlasts RunDeletion and ends with the method. A single
    // symbol is deleted without it.
    std::optional<PropertiesLock> lock;
    if (m_selection.size() > 1)
        lock.emplace();
    // The deletion prepares the symbols (a box hands its unselected inner
    // symbols to its container) while it is built: the picture goes first,
    // so that undo puts every symbol back in its box.
    auto before = std::make_unique<CStateDiagPicture>(*this);
    CmdCommand* deletion = DeletionCommands::MakeDeleteSelection(this, view, 0, *manager);
    DeletionCommands::RunDeletion(*manager, new CmdStateDiagGesture(this, std::move(before), deletion));
    return TRUE;
}

// Asks the model and not the symbol. Without a kernel or an open project, or for a symbol whose
// entity id is 0, there is no state to look up and the answer is false.
bool CStateDiagDoc::ShowsTopState(CObiectGrafic* object)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || kernel->GetProject() == nullptr || object->GetEntityId() == 0)
        return false;
    auto* state = dynamic_cast<QLMConcreteState*>(kernel->GetEntity(object->GetEntityId()));
    return state != nullptr && state->IsTopState();
}
