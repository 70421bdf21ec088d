/*
 * Keeps two symbol lists for one scenario, the one on show in m_objects and the waiting one in
 * m_otherSymbols, with m_interaction telling which kind is on show. New symbols are routed by
 * their kind, so elements can be created while either diagram is displayed, and switching swaps
 * the lists, not the symbols. Twins found through GetLink carry work across: deletion and message
 * updates start from a symbol on show and reach its counterpart in the waiting list. Loading is
 * staged: the kind part is read into separate members, then either committed over the live state
 * or dropped.
 */
#include "quilma/diagrams/CObjectDiagDoc.h"

#include "framework/core/CArchive.h"
#include "framework/ui/CCmdUI.h"
#include "quilma/diagrams/CObjectDiagGraphicalInfo.h"
#include "quilma/diagrams/DiagramArchive.h"
#include "quilma/graphics/CInteractionMessage.h"
#include "quilma/graphics/COMTInstantiatedActor.h"
#include "quilma/graphics/COMTInteractionInstance.h"
#include "quilma/graphics/COMTInteractionInstantiatedActor.h"
#include "quilma/graphics/COMTInteractionObject.h"
#include "quilma/graphics/COMTLink.h"
#include "quilma/graphics/COMTObject.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/resources/QuilmaCommands.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <unordered_set>
#include <utility>

IMPLEMENT_DYNCREATE(CObjectDiagDoc, CGraficDoc)

BEGIN_MESSAGE_MAP(CObjectDiagDoc, CGraficDoc)
    ON_COMMAND(ID_GO_TO_OTHER_OBJECT_VIEW, OnGoToOtherView)
    ON_UPDATE_COMMAND_UI(ID_GO_TO_OTHER_OBJECT_VIEW, OnUpdateGoToOtherView)
    ON_COMMAND(ID_OPTIONS_INSERT_DIALOGS, OnInsertDialogs)
END_MESSAGE_MAP()

namespace
{
constexpr WORD kNewSpacing = 150;
constexpr WORD kNewDepth = 250;
constexpr WORD kNewHalfLength = 200;
// One step of lengthening, shortening, widening or narrowing, in the same units as the three
// defaults above.
constexpr int kLayoutStep = 10;
// Used both as the x of lifeline number 0 and as the x of the boxes that AddLifelineSymbols
// stacks.
constexpr int kFirstColumn = 50;

// Goes from a box or figure of the object diagram to its lifeline. The cast filters the answer: a
// node without a twin, or one whose twin is not a lifeline, gives null, so callers test the result
// before using it.
CNod* TwinLifeline(CNod* node)
{
    return node != nullptr ? dynamic_cast<COMTInteractionInstance*>(node->GetLink()) : nullptr;
}
} // namespace

// The layout values stay zero here; OnNewDocument gives them their defaults and CommitKindPart
// takes them from the file. Until one of the two has run, NextLifelineSlot would put each lifeline
// at (50, 0).
CObjectDiagDoc::CObjectDiagDoc()
{
    m_cursorId = 1319;
    SetKindCode("OD");
}

CObjectDiagDoc::~CObjectDiagDoc()
{
    // Only the symbols go: the scenario, its objects, links and messages
    // belong to the model, which outlives its diagrams.
    FreeObjects(m_otherSymbols);
}

BOOL CObjectDiagDoc::OnNewDocument()
{
    // The layout is reset only once the base has succeeded; on failure the previous values stay as
    // they were.
    if (!CGraficDoc::OnNewDocument())
        return FALSE;
    m_interaction = FALSE;
    m_count = 0;
    m_spacing = kNewSpacing;
    m_depth = kNewDepth;
    m_halfLength = kNewHalfLength;
    m_rowOffset = 0;
    return TRUE;
}

// The base clears its own contents, and the waiting representation is dropped here. Its selection
// holds plain pointers to the symbols being freed, so it must be emptied along with them. The
// layout values are left alone.
void CObjectDiagDoc::DeleteContents()
{
    CGraficDoc::DeleteContents();
    FreeObjects(m_otherSymbols);
    m_otherSelection.clear();
    m_otherSelectionBounds = CRect();
}

CObjectDiagGraphicalInfo* CObjectDiagDoc::GetKindGraphicalInfo() const
{
    // The unchecked cast relies on MakeGraphicalInfo and LoadKindPart, which both create settings
    // of exactly this class. The settings may still be null.
    return static_cast<CObjectDiagGraphicalInfo*>(m_settings);
}

// Also the starting point of LoadKindPart, which overwrites the defaults with what the file holds.
// The new object is handed to the caller.
CDocGraphicalInfo* CObjectDiagDoc::MakeGraphicalInfo()
{
    auto* settings = new CObjectDiagGraphicalInfo(this);
    settings->ResetToDefaults();
    return settings;
}

CObjectDiagDoc* CObjectDiagDoc::AddForModule(QLMKERNELID module)
{
    IDiagramShell* shell = GetDiagramShell();
    QLMKernelInterface* kernel = GetKernelInterface();
    if (shell == nullptr || kernel == nullptr || kernel->GetProject() == nullptr)
        return nullptr;
    // The document is made before the scenario is added, so when no document of this kind comes
    // back the model has not been changed.
    auto* document = dynamic_cast<CObjectDiagDoc*>(shell->NewObjectDiagram());
    if (document == nullptr)
        return nullptr;
    const QLMKERNELID scenario = kernel->AddObjectScenario(module);
    document->SetElementId(scenario);
    document->SetParentElementId(module);
    document->UpdateFrameTitle();
    // Ties the scenario's id to the document in the shell, which needs the id that
    // AddObjectScenario has just returned.
    shell->SetDiskFile(scenario, document);
    return document;
}

// ---- the two representations --------------------------------------------------------------------

CObiectGrafic* CObjectDiagDoc::AddToOtherRepresentation(CObiectGrafic* symbol)
{
    if (symbol == nullptr)
        return nullptr;
    // From here the document owns the symbol and frees it with the rest of the list. No check is
    // made for a symbol already present, and one listed twice would be freed twice.
    m_otherSymbols.push_back(symbol);
    symbol->SetDocument(this);
    SetModifiedFlag(TRUE);
    return symbol;
}

CObiectGrafic* CObjectDiagDoc::FindInOtherRepresentation(QLMKERNELID id)
{
    for (CObiectGrafic* symbol : m_otherSymbols)
        if (symbol->GetEntityId() == id)
            return symbol;
    return nullptr;
}

// Compares pointers, not entity ids. The position can be kept before RemoveOtherObject and given
// to InsertOtherObjectAt to restore the same drawing order.
int CObjectDiagDoc::IndexInOtherRepresentation(const CObiectGrafic* symbol) const
{
    auto it = std::find(m_otherSymbols.begin(), m_otherSymbols.end(), symbol);
    return it == m_otherSymbols.end() ? -1 : int(it - m_otherSymbols.begin());
}

void CObjectDiagDoc::RemoveFromOtherRepresentation(CObiectGrafic* symbol)
{
    auto it = std::find(m_otherSymbols.begin(), m_otherSymbols.end(), symbol);
    if (it == m_otherSymbols.end())
        return;
    m_otherSymbols.erase(it);
    // The selection must lose the pointer before the symbol is freed. A symbol that is not in the
    // list is neither removed nor freed, so a second call with the same pointer does nothing.
    m_otherSelection.erase(std::remove(m_otherSelection.begin(), m_otherSelection.end(), symbol),
                           m_otherSelection.end());
    GarbageCollector::GetInstance()->Free(symbol);
}

// The bare exchange: flag, symbols, selections and bounds change sides together, and a second call
// restores the first state. Views, background colours and the row offset are not touched, unlike
// in ExchangeRepresentations.
void CObjectDiagDoc::SwapRepresentations()
{
    m_interaction = !m_interaction;
    // The index is dropped before the lists trade places, because m_objects is about to hold
    // entirely different symbols.
    ForgetSymbolIndex();
    std::swap(m_objects, m_otherSymbols);
    std::swap(m_selection, m_otherSelection);
    std::swap(m_selectionBounds, m_otherSelectionBounds);
}

void CObjectDiagDoc::ExchangeRepresentations()
{
    m_interaction = !m_interaction;
    // Boxes added from the interaction side after this switch start again at the first row, y =
    // -23.
    m_rowOffset = 0;
    ForgetSymbolIndex();
    std::swap(m_objects, m_otherSymbols);
    std::swap(m_selection, m_otherSelection);
    UpdateAllViews(LPARAM(1));
    std::swap(m_selectionBounds, m_otherSelectionBounds);
    // Each representation has its own background colour, and m_background is the one for the side
    // on show, so the two colours trade places with the symbols.
    if (CObjectDiagGraphicalInfo* settings = GetKindGraphicalInfo())
        std::swap(settings->m_background, settings->m_otherBackground);
    // The current entity was chosen in the diagram now hidden, so it is cleared before the
    // properties are refreshed.
    SetCurrentEntity(0);
    UpdateProperties();
}

void CObjectDiagDoc::OnGoToOtherView()
{
    ExchangeRepresentations();
}

void CObjectDiagDoc::OnUpdateGoToOtherView(CCmdUI* cmdUI)
{
    // The menu item carries a check mark while the interaction diagram is on show.
    cmdUI->SetCheck(m_interaction ? 1 : 0);
}

// ---- symbols of new elements -------------------------------------------------------------------

BOOL CObjectDiagDoc::IsInteractionSymbol(CObiectGrafic* symbol)
{
    if (dynamic_cast<COMTInteractionInstance*>(symbol) != nullptr ||
        dynamic_cast<CInteractionMessage*>(symbol) != nullptr)
        return TRUE;
    // A label has no kind of its own and follows its line: the text of a message line belongs to
    // the interaction diagram, the text of a link line to the object diagram.
    auto* label = dynamic_cast<CRelText*>(symbol);
    return label != nullptr && dynamic_cast<CInteractionMessage*>(label->GetLine()) != nullptr;
}

void CObjectDiagDoc::AddToItsRepresentation(CObiectGrafic* symbol)
{
    if (symbol == nullptr)
        return;
    // Both sides are reduced to true or false before comparing, since a BOOL may hold other
    // non-zero values. A lifeline added while the object diagram is on show compares true with
    // false and so goes to the waiting list.
    if ((IsInteractionSymbol(symbol) != FALSE) == (m_interaction != FALSE))
        AddObject(symbol);
    else
        AddToOtherRepresentation(symbol);
}

void CObjectDiagDoc::RemoveFromItsRepresentation(CObiectGrafic* symbol)
{
    if (symbol == nullptr)
        return;
    // Decided by where the symbol is now, not by its kind as when adding. RemoveOtherObject
    // ignores a symbol that is in neither list.
    if (IndexOf(symbol) >= 0)
        RemoveObject(symbol);
    else
        RemoveOtherObject(symbol);
}

COMTObject* CObjectDiagDoc::AddObjectSymbols(QLMKERNELID object, CPoint at)
{
    auto* box = new COMTObject;
    box->SetEntityId(object);
    AddToItsRepresentation(box);
    box->Place(at.x, at.y);
    auto* lifeline = new COMTInteractionObject;
    lifeline->SetEntityId(object);
    AddToItsRepresentation(lifeline);
    // The slot is computed from the count before it grows. With 2 lifelines and a spacing of 150
    // the new one goes to x = 2 * 150 + 50 = 350, and the count becomes 3.
    const CPoint slot = NextLifelineSlot();
    lifeline->Place(slot.x, slot.y);
    ++m_count;
    // The link must be set both ways: deletion follows it from whichever twin is on show, and
    // TwinLifeline follows it from box to lifeline.
    box->SetLink(lifeline);
    lifeline->SetLink(box);
    return box;
}

COMTInteractionObject* CObjectDiagDoc::AddLifelineSymbols(QLMKERNELID object)
{
    auto* lifeline = new COMTInteractionObject;
    lifeline->SetEntityId(object);
    AddToItsRepresentation(lifeline);
    const CPoint slot = NextLifelineSlot();
    lifeline->Place(slot.x, slot.y);
    ++m_count;
    auto* box = new COMTObject;
    box->SetEntityId(object);
    AddToItsRepresentation(box);
    // Successive boxes go down one column, 50 apart: y is -23, then -73, then -123. The offset
    // restarts when the representations are exchanged.
    box->Place(kFirstColumn, -23 - int(m_rowOffset));
    m_rowOffset = WORD(m_rowOffset + 50);
    box->SetLink(lifeline);
    lifeline->SetLink(box);
    return lifeline;
}

// Follows the same steps as AddObjectSymbols with the actor's pair of symbols. The count must grow
// here too, or the next lifeline would land on this one.
COMTInstantiatedActor* CObjectDiagDoc::AddActorInstanceSymbols(QLMKERNELID instance, CPoint at)
{
    auto* figure = new COMTInstantiatedActor;
    figure->SetEntityId(instance);
    AddToItsRepresentation(figure);
    figure->Place(at.x, at.y);
    auto* lifeline = new COMTInteractionInstantiatedActor;
    lifeline->SetEntityId(instance);
    AddToItsRepresentation(lifeline);
    const CPoint slot = NextLifelineSlot();
    lifeline->Place(slot.x, slot.y);
    ++m_count;
    figure->SetLink(lifeline);
    lifeline->SetLink(figure);
    return figure;
}

COMTLink* CObjectDiagDoc::AddLinkSymbol(QLMKERNELID link, CNod* source, CNod* target)
{
    auto* line = new COMTLink(source, target);
    line->SetEntityId(link);
    if (source != nullptr)
        source->AddLine(line);
    // A link from an object to itself is attached once, otherwise the node would list the same
    // line twice.
    if (target != nullptr && target != source)
        target->AddLine(line);
    AddToItsRepresentation(line);
    // The label is asked for only after the decorations are built. It is a symbol in its own right
    // and must be added to the list separately from its line.
    line->CreateDecorations();
    line->RecomputeEnds();
    if (line->GetLabel() != nullptr)
        AddToItsRepresentation(line->GetLabel());
    return line;
}

// ---- the lifeline layout ------------------------------------------------------------------------

CPoint CObjectDiagDoc::NextLifelineSlot() const
{
    return CPoint(int(m_count) * int(m_spacing) + kFirstColumn, -int(m_depth));
}

void CObjectDiagDoc::ShortenLifelines()
{
    // The values are unsigned 16-bit words, so going below zero would wrap to a huge length. From
    // 10 the step still runs and gives 0; from there on nothing happens.
    if (m_halfLength < kLayoutStep)
        return;
    m_halfLength = WORD(m_halfLength - kLayoutStep);
    // Half length and depth move by the same step, so their difference is kept: 250 - 200 = 50
    // becomes 240 - 190 = 50.
    m_depth = WORD(m_depth - kLayoutStep);
    UpdateViewsWithoutSender();
}

void CObjectDiagDoc::LengthenLifelines()
{
    m_halfLength = WORD(m_halfLength + kLayoutStep);
    m_depth = WORD(m_depth + kLayoutStep);
    UpdateViewsWithoutSender();
}

void CObjectDiagDoc::NarrowLifelineSpacing()
{
    // Same guard as for the length: a spacing under one step is left as it is, since the unsigned
    // value would wrap.
    if (m_spacing < kLayoutStep)
        return;
    // This changes the value that NextLifelineSlot and RelayoutAll read; it does not itself move
    // lifelines already placed.
    m_spacing = WORD(m_spacing - kLayoutStep);
    UpdateViewsWithoutSender();
}

void CObjectDiagDoc::WidenLifelineSpacing()
{
    m_spacing = WORD(m_spacing + kLayoutStep);
    UpdateViewsWithoutSender();
}

void CObjectDiagDoc::UpdateViewsWithoutSender()
{
    // Names the CDocument version, so an override in this class or its base is passed over. The
    // null sender means that no view is left out, including the one where the change was made.
    CDocument::UpdateAllViews(nullptr, 1, nullptr);
}

// Gives the interaction diagram even columns while keeping the lifelines' left-to-right order.
// Lifelines come first, then the lines that end on them, then the message numbers, as each step
// depends on the positions left by the one before.
void CObjectDiagDoc::RelayoutAll()
{
    if (!m_interaction)
    {
        CGraficDoc::RelayoutAll();
        return;
    }
    std::vector<CObiectGrafic*> lifelines;
    for (CObiectGrafic* object : m_objects)
    {
        if (dynamic_cast<COMTInteractionInstance*>(object) != nullptr)
        {
            const int x = object->GetCenter().x;
            // Insertion sort by centre x. Lifelines at 60, 400 and 210 are taken in the order 60,
            // 210, 400 and end at 50, 200 and 350 with a spacing of 150. Equal positions keep
            // their list order, so dragging a lifeline past another swaps their columns.
            auto at = std::find_if(lifelines.begin(), lifelines.end(),
                                   [x](CObiectGrafic* other) { return other->GetCenter().x > x; });
            lifelines.insert(at, object);
        }
        else if (object->IsKindOf(RUNTIME_CLASS(CSimbol)))
        {
            const CPoint centre = object->GetCenter();
            // Other symbols are placed again where they already stand, so they keep their
            // position.
            object->Place(centre.x, centre.y);
        }
    }
    for (std::size_t i = 0; i < lifelines.size(); ++i)
        lifelines[i]->Place(int(i) * int(m_spacing) + kFirstColumn, -int(m_depth));
    // Brings the count back to the lifelines really present. After deletions it could be too high,
    // and the next slot would leave a gap.
    m_count = WORD(lifelines.size());
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if (auto* line = dynamic_cast<CRelatieGrafica*>(*it))
        {
            line->CreateDecorations();
            line->UpdateEnds();
        }
    RenumberMessages();
}

void CObjectDiagDoc::EndDrag(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    CGraficDoc::EndDrag(view, dc, flags, x, y);
    // The refresh comes after the base has finished the drop, so the views see the final
    // positions.
    if (m_interaction)
        UpdateViewsWithoutSender();
}

// ---- messages -----------------------------------------------------------------------------------

void CObjectDiagDoc::RenumberMessages()
{
    std::vector<std::pair<int, CInteractionMessage*>> messages;
    for (CObiectGrafic* object : m_objects)
        if (auto* message = dynamic_cast<CInteractionMessage*>(object))
        {
            // A message without points has no height; the smallest int sends it behind the
            // messages that have one.
            const int y = message->GetPoints().empty() ? INT_MIN : message->GetFirstPoint().y;
            messages.emplace_back(y, message);
        }
    // A larger y is nearer the top, hence the descending order: messages at -60, -120 and -90 get
    // the numbers 1, 3 and 2. The stable sort leaves messages at equal height in list order, so
    // repeated calls do not shuffle their numbers.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QLMKernelInterface* kernel = GetKernelInterface();
    for (std::size_t i = 0; i < messages.size(); ++i)
    {
        CInteractionMessage* line = messages[i].second;
        // A line with no entity still uses up its number, but nothing is written to the model for
        // it. The decorations are rebuilt after the value is stored, so that they can show the new
        // one.
        if (kernel != nullptr && line->GetEntityId() != 0)
            kernel->SetMessageValue(line->GetEntityId(), int(i) + 1);
        line->CreateDecorations();
    }
}

CInteractionMessage* CObjectDiagDoc::AddInteractionMessage(QLMKERNELID message, COMTInteractionInstance* source,
                                                           COMTInteractionInstance* target, int x1, int y1, int x2,
                                                           int y2)
{
    auto* line = new CInteractionMessage(source, target);
    if (QLMKernelInterface* kernel = GetKernelInterface(); kernel != nullptr && target != nullptr)
        kernel->SetMessageObject(message, target->GetEntityId());
    // Id, end nodes, list and route are set before the decorations are built. The new line gets no
    // number here: RenumberMessages has to be called for its place among the others to count.
    line->SetEntityId(message);
    if (source != nullptr)
        source->AddLine(line);
    if (target != nullptr && target != source)
        target->AddLine(line);
    AddToItsRepresentation(line);
    line->SetRouteAndBounds(CPoint(x1, y1), CPoint(x2, y2));
    line->CreateDecorations();
    line->RecomputeEnds();
    if (line->GetLabel() != nullptr)
        AddToItsRepresentation(line->GetLabel());
    return line;
}

int CObjectDiagDoc::GetTopMessageY()
{
    int top = -50;
    // The messages are in m_objects only while the interaction diagram is on show; otherwise they
    // wait in the other list. Without a message the answer is the starting value, -50.
    for (CObiectGrafic* object : m_interaction ? m_objects : m_otherSymbols)
        if (dynamic_cast<CInteractionMessage*>(object) != nullptr)
            top = std::min(top, int(object->GetCenter().y));
    return top;
}

std::vector<CRelatieGrafica*> CObjectDiagDoc::LinesBetween(CObiectGrafic* first, CObiectGrafic* second)
{
    std::vector<CRelatieGrafica*> lines;
    auto* node = dynamic_cast<CNod*>(first);
    if (node == nullptr)
        return lines;
    // Looking through one node is enough, because a message line is attached to both of its ends.
    // A message from a lifeline to itself meets both conditions below but is added once.
    for (CRelatieGrafica* line : node->GetLines())
    {
        if (dynamic_cast<CInteractionMessage*>(line) == nullptr)
            continue;
        if ((line->GetSource() == first && line->GetTarget() == second) ||
            (line->GetSource() == second && line->GetTarget() == first))
            lines.push_back(line);
    }
    // The result is a separate list, so callers may detach lines from the nodes while walking
    // through it.
    return lines;
}

BOOL CObjectDiagDoc::RefreshMessageLabels(const std::unordered_set<QLMKERNELID>* messages,
                                          const std::unordered_set<QLMKERNELID>* links)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || kernel->GetProject() == nullptr)
        return FALSE;
    BOOL changed = FALSE;
    // The message lines of the interaction representation, the link lines of
    // the object representation (whichever of them is on show now).
    for (const std::vector<CObiectGrafic*>* symbols : {&m_objects, &m_otherSymbols})
        for (CObiectGrafic* object : *symbols)
        {
            auto* line = dynamic_cast<CRelatieGrafica*>(object);
            const QLMKERNELID id = line != nullptr ? line->GetEntityId() : 0;
            // The id is 0 for an object that is not a line, so this test also keeps the null
            // pointer from being used in the second half.
            if (id == 0 || line->GetLabel() == nullptr)
                continue;
            const bool message = dynamic_cast<CInteractionMessage*>(line) != nullptr;
            if (!message && dynamic_cast<COMTLink*>(line) == nullptr)
                continue;
            // A null set means no restriction, while an empty set lets nothing through. Entities
            // the model no longer has are skipped, and their labels keep the old text.
            const std::unordered_set<QLMKERNELID>* listed = message ? messages : links;
            if ((listed != nullptr && listed->count(id) == 0) || kernel->GetEntity(id) == nullptr)
                continue;
            // A link with no message shows its name instead of an empty label.
            CString text = kernel->GetDisplayText(id);
            if (!message && text.IsEmpty())
                text = kernel->GetName(id);
            // Labels that already read correctly are left alone, so the result is TRUE only if a
            // label really differed. RefreshTextsOf uses this to decide whether the document is
            // modified.
            if (line->GetLabel()->GetText() == text)
                continue;
            line->CreateDecorations();
            changed = TRUE;
        }
    return changed;
}

BOOL CObjectDiagDoc::RefreshTextsOf(QLMKERNELID id)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    // With no id, kernel or project the entity is null, the casts below all fail, and the method
    // ends with both sets empty.
    QLMProjectEntity* entity =
        id != 0 && kernel != nullptr && kernel->GetProject() != nullptr ? kernel->GetEntity(id) : nullptr;
    std::unordered_set<QLMKERNELID> messages;
    std::unordered_set<QLMKERNELID> links;
    auto add = [&](QLMMessage* message) {
        messages.insert(message->GetId());
        // The link's label lists its messages' labels.
        if (QLMProjectEntity* owner = message->GetOwner())
            links.insert(owner->GetId());
    };
    // If a method is called by messages 11 and 12, both owned by link 5, the sets become {11, 12}
    // and {5}: two message labels and one link label are checked.
    if (auto* method = dynamic_cast<QLMMethod*>(entity))
    {
        QLMMessageArray& calls = method->GetMessages();
        for (int i = 0; i < int(calls.GetSize()); ++i)
            if (calls[i] != nullptr)
                add(calls[i]);
    }
    else if (auto* message = dynamic_cast<QLMMessage*>(entity))
        add(message);
    else if (dynamic_cast<QLMInstanceLink*>(entity) != nullptr)
        links.insert(id); // a message came or left
    // Most entities are neither called by a message nor links: nothing to
    // look at then.
    if (messages.empty() && links.empty())
        return FALSE;
    if (!RefreshMessageLabels(&messages, &links))
        return FALSE;
    SetModifiedFlag(TRUE);
    return TRUE;
}

void CObjectDiagDoc::UpdateLinkMessages(CObiectGrafic* object)
{
    auto* link = dynamic_cast<COMTLink*>(object);
    // The object diagram must be on show: the code below treats the waiting list as the
    // interaction diagram and adds and removes its lines there directly.
    if (m_interaction || link == nullptr)
        return;
    auto* first = static_cast<COMTInteractionInstance*>(TwinLifeline(link->GetSource()));
    auto* second = static_cast<COMTInteractionInstance*>(TwinLifeline(link->GetTarget()));
    QLMKernelInterface* kernel = GetKernelInterface();
    if (first == nullptr || second == nullptr || kernel == nullptr)
        return;
    std::vector<CRelatieGrafica*> collected = LinesBetween(first, second);
    QLMIdArray messages;
    kernel->GetLinkMessages(link->GetEntityId(), messages);
    for (int i = 0; i < int(messages.GetSize()); ++i)
    {
        const QLMKERNELID id = messages[i];
        auto kept = std::find_if(collected.begin(), collected.end(),
                                 [id](CRelatieGrafica* line) { return line->GetEntityId() == id; });
        if (kept != collected.end())
        {
            // A line struck from the list is still wanted. Whatever remains after the loop has no
            // message in this link.
            collected.erase(kept);
            continue;
        }
        auto* line = new CInteractionMessage(first, second);
        line->SetEntityId(id);
        first->AddLine(line);
        if (second != first)
            second->AddLine(line);
        AddToOtherRepresentation(line);
        line->CreateDecorations();
        line->RecomputeEnds();
        if (line->GetLabel() != nullptr)
            AddToOtherRepresentation(line->GetLabel());
    }
    DeselectAll(nullptr, nullptr);
    // Lines of messages the link no longer has leave with their labels; the
    // reclaimer frees them, as a command may still name them.
    for (CRelatieGrafica* line : collected)
    {
        if (CNod* source = line->GetSource())
            source->RemoveLine(line);
        // A message to itself was attached to its node once, so it is detached once.
        if (CNod* target = line->GetTarget(); target != nullptr && target != line->GetSource())
            target->RemoveLine(line);
        // The label is fetched through the line, so it has to go before the line is given up.
        if (CRelText* label = line->GetLabel())
            RemoveFromOtherRepresentation(label);
        RemoveFromOtherRepresentation(line);
    }
}

// ---- deletion -----------------------------------------------------------------------------------

BOOL CObjectDiagDoc::DeleteSelection(IGraficView* view, CDC* dc)
{
    // Leftover marks on the waiting side must go first. PrepareCompanionsOf passes over a twin
    // that is already selected, so an old mark would keep that twin from being prepared for
    // deletion.
    for (CObiectGrafic* symbol : m_otherSelection)
        symbol->Deselect();
    m_otherSelection.clear();
    const BOOL result = CGraficDoc::DeleteSelection(view, dc);
    if (m_interaction)
        UpdateViewsWithoutSender();
    return result;
}

// Extends a deletion to the waiting representation: the twin of an object, and for a link also the
// message lines between the lifelines of its two ends.
BOOL CObjectDiagDoc::PrepareCompanionsOf(CObiectGrafic* object)
{
    BOOL result = TRUE;
    CObiectGrafic* twin = object->GetLink();
    if (twin != nullptr && IndexInOtherRepresentation(twin) >= 0 && !twin->IsSelected())
    {
        twin->Select();
        if (!twin->PrepareToDelete())
        {
            // A twin that refuses loses the mark it was just given, and the FALSE answer reports
            // the refusal to the caller.
            twin->Deselect();
            result = FALSE;
        }
    }
    auto* link = dynamic_cast<COMTLink*>(object);
    if (link == nullptr)
        return result;
    CNod* first = TwinLifeline(link->GetSource());
    CNod* second = TwinLifeline(link->GetTarget());
    if (first == nullptr || second == nullptr)
        return result;
    for (CRelatieGrafica* line : LinesBetween(first, second))
    {
        // Lines already selected or waiting for deletion have been dealt with, so they are not
        // prepared a second time.
        if (line->IsSelected() || line->IsDeletePending())
            continue;
        line->Select();
        line->PrepareToDelete();
    }
    return result;
}

// Unlike RemoveFromOtherRepresentation this does not free the symbol. It stays valid for the
// caller, who can put it back with InsertOtherObjectAt.
void CObjectDiagDoc::RemoveOtherObject(CObiectGrafic* object)
{
    auto it = std::find(m_otherSymbols.begin(), m_otherSymbols.end(), object);
    if (it == m_otherSymbols.end())
        return;
    m_otherSymbols.erase(it);
    object->Deselect();
    m_otherSelection.erase(std::remove(m_otherSelection.begin(), m_otherSelection.end(), object),
                           m_otherSelection.end());
}

void CObjectDiagDoc::InsertOtherObjectAt(CObiectGrafic* object, int index)
{
    // An index equal to the size is allowed and appends: with 3 symbols, 0 to 3 are valid. Outside
    // that range the call does nothing, and the symbol stays with the caller.
    if (object == nullptr || index < 0 || index > int(m_otherSymbols.size()))
        return;
    m_otherSymbols.insert(m_otherSymbols.begin() + index, object);
}

// ---- settings -----------------------------------------------------------------------------------

BOOL CObjectDiagDoc::GetObjectDiagramLook(BOOL interaction, ObjectDiagramLook& look)
{
    CObjectDiagGraphicalInfo* s = GetKindGraphicalInfo();
    // On FALSE the look has not been touched, so the caller's own values remain.
    if (s == nullptr)
        return FALSE;
    look.actorFont = s->m_actorFont;
    look.actorFontColor = s->m_actorTextColor;
    if (interaction)
    {
        look.objectFont = s->m_interactionObjectFont;
        look.objectFontColor = s->m_interactionObjectTextColor;
        // The interaction diagram has no separate setting for the class text; it shares the font
        // and colour of the object text. The actor font above is common to both diagrams.
        look.classFont = s->m_interactionObjectFont;
        look.classFontColor = s->m_interactionObjectTextColor;
        look.messageFont = s->m_interactionMessageFont;
        look.messageFontColor = s->m_interactionMessageColor;
        look.objectColor = s->m_interactionObjectColor;
        return TRUE;
    }
    look.objectFont = s->m_objectFont;
    look.objectFontColor = s->m_objectTextColor;
    look.classFont = s->m_classFont;
    look.classFontColor = s->m_classTextColor;
    look.messageFont = s->m_messageFont;
    look.messageFontColor = s->m_messageColor;
    look.objectColor = s->m_objectColor;
    return TRUE;
}

// ---- the file part ------------------------------------------------------------------------------

void CObjectDiagDoc::StoreKindPart(CArchive& ar)
{
    // The file holds the labels as the model reads now, whatever changed the
    // model without reaching this diagram.
    RefreshMessageLabels(nullptr, nullptr);
    CObjectDiagGraphicalInfo* s = GetKindGraphicalInfo();
    // The fields carry no names in the archive, so LoadKindPart must read exactly this order and
    // these widths. A field added or moved here has to be added or moved there as well.
    ar.WriteCount(m_otherSymbols.size());
    for (CObiectGrafic* object : m_otherSymbols)
        ar.WriteObject(object);
    WriteDiagramFont(ar, s->m_objectFont);
    ar << DWORD(s->m_objectTextColor);
    WriteDiagramFont(ar, s->m_classFont);
    ar << DWORD(s->m_classTextColor);
    WriteDiagramFont(ar, s->m_messageFont);
    ar << DWORD(s->m_objectColor) << DWORD(s->m_messageColor);
    WriteDiagramFont(ar, s->m_interactionObjectFont);
    ar << DWORD(s->m_interactionObjectTextColor);
    WriteDiagramFont(ar, s->m_furtherFont);
    ar << DWORD(s->m_furtherFontColor);
    WriteDiagramFont(ar, s->m_interactionMessageFont);
    ar << DWORD(s->m_interactionObjectColor) << DWORD(s->m_interactionMessageColor);
    ar << DWORD(s->m_otherBackground);
    ar << m_spacing << m_depth << m_halfLength << m_count;
    // Tells which diagram was on show at saving, and so which kind of symbols the list written
    // above holds. The row offset is not stored.
    ar << WORD(m_interaction ? 1 : 0);
}

// Reads into the m_loaded members and a new settings object, leaving the symbols, layout and flag
// in use untouched. CommitKindPart then takes them over, or DiscardKindPart forgets them.
CDocGraphicalInfo* CObjectDiagDoc::LoadKindPart(CArchive& ar)
{
    m_loadedOther.clear();
    const DWORD_PTR count = ar.ReadCount();
    for (DWORD_PTR i = 0; i < count; ++i)
        m_loadedOther.push_back(static_cast<CObiectGrafic*>(ar.ReadObject(RUNTIME_CLASS(CObiectGrafic))));
    auto* s = static_cast<CObjectDiagGraphicalInfo*>(MakeGraphicalInfo());
    ReadDiagramFont(ar, s->m_objectFont);
    SerializeColor(ar, s->m_objectTextColor);
    ReadDiagramFont(ar, s->m_classFont);
    SerializeColor(ar, s->m_classTextColor);
    ReadDiagramFont(ar, s->m_messageFont);
    SerializeColor(ar, s->m_objectColor);
    SerializeColor(ar, s->m_messageColor);
    ReadDiagramFont(ar, s->m_interactionObjectFont);
    SerializeColor(ar, s->m_interactionObjectTextColor);
    ReadDiagramFont(ar, s->m_furtherFont);
    SerializeColor(ar, s->m_furtherFontColor);
    ReadDiagramFont(ar, s->m_interactionMessageFont);
    SerializeColor(ar, s->m_interactionObjectColor);
    SerializeColor(ar, s->m_interactionMessageColor);
    SerializeColor(ar, s->m_otherBackground);
    // Four words in the order they were stored: spacing, depth, half length, count. CommitKindPart
    // picks them out by index.
    for (WORD& value : m_loadedLayout)
        ar >> value;
    WORD flag = 0;
    ar >> flag;
    // Exactly 1 means the interaction diagram; another value opens the object diagram.
    m_loadedInteraction = flag == 1;
    return s;
}

void CObjectDiagDoc::CommitKindPart()
{
    // The old waiting symbols are freed before the list is replaced, as it holds the pointers
    // needed to free them. The selection pointed at those symbols and is emptied too.
    FreeObjects(m_otherSymbols);
    m_otherSelection.clear();
    m_otherSymbols = std::move(m_loadedOther);
    // A vector that has been moved from has no guaranteed content, so it is cleared to be surely
    // empty for the next load.
    m_loadedOther.clear();
    for (CObiectGrafic* object : m_otherSymbols)
        if (object->GetDocument() != this)
            object->SetDocument(this);
    m_spacing = m_loadedLayout[0];
    m_depth = m_loadedLayout[1];
    m_halfLength = m_loadedLayout[2];
    m_count = m_loadedLayout[3];
    m_interaction = m_loadedInteraction;
}

void CObjectDiagDoc::DiscardKindPart()
{
    // What was read belongs to the reclaimer, which frees it.
    m_loadedOther.clear();
}
