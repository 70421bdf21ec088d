/*
 * Joins the dialog and control objects of a scenario with their mock-ups in the object diagram;
 * the entity id stored in each mock-up is the link between the two. Templates from the resource
 * script are matched to existing dialogs and controls by resource identifier. A match keeps its
 * model object but gets a new mock-up, to which the old one's lines are moved, while objects
 * without a match are deleted. Throughout, lines are moved or dropped before their symbol is
 * freed, and references to a model object are cleared before it is deleted.
 */
#include "quilma/codegen/CLWDialogObjectAccess.h"

#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/codegen/RCAnaliser.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/graphics/CControlObject.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMControlObject.h"
#include "quilma/kernel/QLMDialogObject.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMObjectScenario.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

std::vector<CLWDialogControl> CLWDialogObjectAccess::GetControls(QLMProjectEntity* dialog)
{
    std::vector<CLWDialogControl> found;
    auto* object = dynamic_cast<QLMDialogObject*>(dialog);
    if (object == nullptr)
        return found;
    QLMControlObjectArray& controls = object->GetControls();
    found.reserve(std::size_t(controls.GetSize()));
    for (int i = 0; i < int(controls.GetSize()); ++i)
    {
        QLMControlObject* control = controls[i];
        // Empty slots are skipped, so a row's position in the result can differ from the control's
        // index in the dialog's array.
        if (control == nullptr)
            continue;
        CLWDialogControl row;
        row.control = control;
        row.resourceId = control->GetResourceId();
        row.kind = control->GetControlType();
        QLMMethodArray& handlers = control->GetHandlers();
        for (int k = 0; k < int(handlers.GetSize()); ++k)
            row.handlers.push_back(handlers[k]);
        found.push_back(std::move(row));
    }
    return found;
}

void CLWDialogObjectAccess::RemoveControlHandler(QLMProjectEntity* control, QLMMethod* handler)
{
    if (auto* object = dynamic_cast<QLMControlObject*>(control))
        object->RemoveMessageHandler(handler);
}

QLMMethod* CLWDialogObjectAccess::AddControlHandler(QLMProjectEntity* control, const CString& name)
{
    auto* object = dynamic_cast<QLMControlObject*>(control);
    // Null therefore also stands for an entity that is no control object.
    return object != nullptr ? object->AddMessageHandler(name) : nullptr;
}

namespace
{
QLMObjectScenario* ScenarioOf(DWORD scenarioId)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    // An id that is unknown or belongs to another type of entity ends as null as well, so callers
    // need a single test.
    return kernel != nullptr ? dynamic_cast<QLMObjectScenario*>(kernel->GetEntity(scenarioId)) : nullptr;
}

// A registered dialog or control object of the scenario, named.
template <class T> T* NewResourceObject(QLMObjectScenario* scenario, const CString& name, const char* kind)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr)
        return nullptr;
    // The kernel creates the object from the text in kind and returns its id, so kind has to name
    // the same type as T; with a mismatch the cast gives null.
    return dynamic_cast<T*>(kernel->GetEntity(kernel->AddResourceObject(scenario->GetId(), name, kind)));
}

QLMControlObject* NewControlObject(QLMObjectScenario* scenario, QLMDialogObject* dialog,
                                   const RCControlTemplate& control)
{
    auto* object = NewResourceObject<QLMControlObject>(scenario, control.identifier, "Control");
    if (object == nullptr)
        return nullptr;
    object->SetResourceId(control.identifier);
    object->SetControlType(control.kind);
    // The link is made in both directions: the control knows its dialog and the dialog lists the
    // control.
    object->SetDialog(dialog);
    dialog->AddControl(object);
    return object;
}

CControlObject* NewControlMockup(const RCControlTemplate& control, QLMKERNELID id)
{
    auto* mockup = new CControlObject(control.identifier, control.kind,
                                      CRect(control.left, control.top, control.right, control.bottom));
    mockup->SetName(control.text);
    // RefreshDialog later reads this id back to find the old mock-up of a control.
    mockup->SetEntityId(id);
    return mockup;
}

// The lines of the old node now end at the new one.
void MoveLines(CNod* from, CNod* to)
{
    for (CRelatieGrafica* line : from->GetLines())
    {
        // Both ends are tested separately, since a line from the node to itself has to move with
        // both.
        if (line->GetSource() == from)
            line->SetSource(to);
        if (line->GetTarget() == from)
            line->SetTarget(to);
        to->AddLine(line);
    }
    // The old node must not go on listing lines that no longer end at it when it is freed.
    from->SetLines({});
}

// The lines of the node leave the document: their model links go with the
// objects they join.
void DropLines(CGraficDoc* document, CNod* node)
{
    // Works on a sorted copy: the loop stays valid if freeing a line changes the node's own list,
    // and std::unique, which removes only adjacent repeats, then leaves each line once. A line
    // listed twice would otherwise be freed twice.
    std::vector<CRelatieGrafica*> lines = node->GetLines();
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    for (CRelatieGrafica* line : lines)
        document->FreeLine(line);
}

// Frees a mock-up taken out of the document, its controls with it.
void FreeMockup(CGraficDoc* document, CDialogObject* mockup)
{
    // Lines go first, while the nodes they join still exist; the mock-up is freed only once the
    // document no longer holds it.
    for (CControlObject* control : mockup->GetControls())
        DropLines(document, control);
    DropLines(document, mockup);
    document->RemoveObject(mockup);
    GarbageCollector::GetInstance()->Free(mockup);
}

// A framework class bound to a dialog going away lets go of it.
void ForgetDialogs(const std::set<QLMDialogObject*>& going)
{
    if (going.empty())
        return;
    CMapStringToOb classes;
    CLWManager::GetInstance()->CollectFrameworkClasses(classes, 1);
    for (POSITION p = classes.GetStartPosition(); p != nullptr;)
    {
        CString name;
        CObject* object = nullptr;
        classes.GetNextAssoc(p, name, object);
        // The unchecked cast relies on CollectFrameworkClasses putting nothing but framework
        // classes into the map.
        auto* cls = static_cast<QLMAppFrameworkClass*>(object);
        // A class bound to no dialog gives null here, which is never in the set, so it is left
        // alone.
        if (going.count(dynamic_cast<QLMDialogObject*>(cls->GetDialogObject())) != 0)
            cls->SetDialogObject(nullptr);
    }
}

// The mock-up of a kept dialog made again from its template, at the old
// mock-up's centre: kept controls keep their objects and lines, gone ones
// are deleted, new ones made; the dialog's list follows the script's order.
void RefreshDialog(CGraficDoc* document, QLMObjectScenario* scenario, QLMDialogObject* dialog,
                   const RCDialogTemplate& script, std::vector<CString>& changes)
{
    // Null when the dialog has no mock-up in this document; the new one is then placed at the
    // template's centre and there are no lines to move.
    auto* old = dynamic_cast<CDialogObject*>(document->FindSymbolOf(dialog->GetId()));
    std::map<QLMKERNELID, CControlObject*> oldControls;
    if (old != nullptr)
        for (CControlObject* control : old->GetControls())
            oldControls.emplace(control->GetEntityId(), control);
    // The first unused control object of each identifier.
    std::multimap<std::string, QLMControlObject*> kept;
    // Several controls may share an identifier, hence the multimap. With two IDC_STATIC objects in
    // the model and three in the script, two are reused and the third is made new.
    QLMControlObjectArray& controls = dialog->GetControls();
    for (int i = 0; i < int(controls.GetSize()); ++i)
        if (controls[i] != nullptr)
            kept.emplace(controls[i]->GetResourceId().str(), controls[i]);

    // Built while the old mock-up still exists, because the lines are handed over from the old
    // symbols to the new ones.
    auto* mockup = new CDialogObject(script.caption, script.identifier, script.width, script.height);
    mockup->SetEntityId(dialog->GetId());
    std::vector<QLMControlObject*> order;
    for (const RCControlTemplate& control : script.controls)
    {
        QLMControlObject* object = nullptr;
        if (auto it = kept.find(control.identifier.str()); it != kept.end())
        {
            object = it->second;
            // Taking the object out keeps a second control of the same identifier from using it
            // again, and leaves in kept just those the script no longer has.
            kept.erase(it);
            object->SetControlType(control.kind);
        }
        else
        {
            object = NewControlObject(scenario, dialog, control);
            if (object == nullptr)
                continue;
            changes.push_back(script.identifier + ": new control " + control.identifier + " (" + control.kind + ").");
        }
        order.push_back(object);
        // Kept controls get a new symbol too, so that its rectangle and text come from the script.
        CControlObject* symbol = NewControlMockup(control, object->GetId());
        mockup->AddControl(symbol);
        if (auto it = oldControls.find(object->GetId()); it != oldControls.end())
            MoveLines(it->second, symbol);
    }
    // Controls gone from the script: deleted with their handlers; their
    // mock-ups' lines leave with their links.
    for (auto& [identifier, object] : kept)
    {
        // The id and the identifier are read from the object, so the lines and the message are
        // dealt with before Delete.
        if (auto it = oldControls.find(object->GetId()); it != oldControls.end())
            DropLines(document, it->second);
        changes.push_back(script.identifier + ": the control " + object->GetResourceId() +
                          " is no longer in the resource script; it is no longer in the model.");
        object->Delete();
    }
    // Each control is taken out and added again at the end, which relies on AddControl appending.
    // A list B, A with the script order A, B stays B, A after the first step and becomes A, B
    // after the second.
    for (QLMControlObject* object : order)
    {
        dialog->RemoveControl(object);
        dialog->AddControl(object);
    }
    CPoint centre(script.centreX, script.centreY);
    if (old != nullptr)
    {
        // The centre is read and the dialog's own lines are moved before the old mock-up is freed;
        // the controls' lines were dealt with above.
        centre = old->GetCenter();
        MoveLines(old, mockup);
        document->RemoveObject(old);
        GarbageCollector::GetInstance()->Free(old);
    }
    document->AddObject(mockup);
    mockup->Place(centre.x, centre.y);
    // The moved lines still run to the old positions, so they are updated after Place. The
    // controls are nodes with lines of their own and need the same.
    mockup->UpdateLines();
    for (CControlObject* control : mockup->GetControls())
        control->UpdateLines();
}

// A new dialog of the script: its objects and mock-up, added to the document.
CDialogObject* AddDialog(CGraficDoc* document, QLMObjectScenario* scenario, const RCDialogTemplate& script)
{
    auto* dialog = NewResourceObject<QLMDialogObject>(scenario, script.caption, "Dialog");
    if (dialog == nullptr)
        return nullptr;
    dialog->SetResourceId(script.identifier);
    auto* mockup = new CDialogObject(script.caption, script.identifier, script.width, script.height);
    mockup->SetEntityId(dialog->GetId());
    for (const RCControlTemplate& control : script.controls)
        if (QLMControlObject* object = NewControlObject(scenario, dialog, control))
            mockup->AddControl(NewControlMockup(control, object->GetId()));
    document->AddObject(mockup);
    mockup->Place(script.centreX, script.centreY);
    return mockup;
}
} // namespace

void CLWDialogObjectAccess::AddDialogObjects(CGraficDoc* objectDiagram, DWORD scenarioId,
                                             std::vector<RCDialogTemplate>& dialogs)
{
    QLMObjectScenario* scenario = ScenarioOf(scenarioId);
    if (objectDiagram == nullptr || scenario == nullptr)
        return;
    std::vector<CObiectGrafic*> mockups;
    for (const RCDialogTemplate& script : dialogs)
        if (CDialogObject* mockup = AddDialog(objectDiagram, scenario, script))
            mockups.push_back(mockup);
    // Side by side, captions and controls inside the diagram.
    PlaceInRow(objectDiagram->GetObjectArray(), mockups);
    objectDiagram->SetModifiedFlag(TRUE);
}

std::vector<CString> CLWDialogObjectAccess::RefreshDialogObjects(CGraficDoc* objectDiagram, DWORD scenarioId,
                                                                 std::vector<RCDialogTemplate>& dialogs)
{
    std::vector<CString> changes;
    QLMObjectScenario* scenario = ScenarioOf(scenarioId);
    if (objectDiagram == nullptr || scenario == nullptr)
        return changes;
    // The scenario's dialogs by resource identifier, the first of each.
    std::map<std::string, QLMDialogObject*> existing;
    // emplace leaves an existing entry as it is, so a later dialog object with the same identifier
    // is neither refreshed nor deleted here.
    QLMInstanceArray& instances = scenario->GetInstances();
    for (int i = 0; i < int(instances.GetSize()); ++i)
        if (auto* dialog = dynamic_cast<QLMDialogObject*>(instances[i]))
            existing.emplace(dialog->GetResourceId().str(), dialog);
    std::vector<CObiectGrafic*> added;
    for (const RCDialogTemplate& script : dialogs)
    {
        auto it = existing.find(script.identifier.str());
        if (it != existing.end())
        {
            RefreshDialog(objectDiagram, scenario, it->second, script, changes);
            // What remains in the map after the loop is what the script no longer has. A second
            // template with the same identifier finds no entry and is added as a new dialog.
            existing.erase(it);
            continue;
        }
        if (CDialogObject* mockup = AddDialog(objectDiagram, scenario, script))
        {
            added.push_back(mockup);
            changes.push_back("New dialog found: " + script.identifier + ".");
        }
    }
    // New dialogs side by side below the kept ones.
    PlaceInRow(objectDiagram->GetObjectArray(), added);
    // Dialogs gone from the script go with their controls and mock-ups.
    std::vector<QLMDialogObject*> going;
    for (auto& [identifier, dialog] : existing)
        going.push_back(dialog);
    // Done before the first Delete, because a framework class still bound to one of these dialogs
    // would keep a pointer to a deleted object. Passing them all together needs only one pass over
    // the classes.
    ForgetDialogs({going.begin(), going.end()});
    for (QLMDialogObject* dialog : going)
    {
        // The mock-up is found by the dialog's id and the message uses its identifier, so both
        // come before Delete. A dialog without a mock-up is deleted all the same.
        if (auto* mockup = dynamic_cast<CDialogObject*>(objectDiagram->FindSymbolOf(dialog->GetId())))
            FreeMockup(objectDiagram, mockup);
        changes.push_back("The dialog " + dialog->GetResourceId() +
                          " is no longer in the resource script; it is no longer in the model.");
        dialog->Delete();
    }
    // Set even when changes is empty, since kept dialogs get new mock-ups on every refresh.
    objectDiagram->SetModifiedFlag(TRUE);
    return changes;
}

QLMProjectEntity* CLWDialogObjectAccess::FindDialogObject(DWORD scenarioId, const CString& resourceText)
{
    QLMObjectScenario* scenario = ScenarioOf(scenarioId);
    return scenario != nullptr ? scenario->FindDialogObject(resourceText) : nullptr;
}
