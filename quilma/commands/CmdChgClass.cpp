/*
 * Sets a class's interface flag and, when the flag ends up 0, removes the diagram lines of type
 * relations that reach the class from a source with another owner. The constructors save the old
 * flag; the first run that hides the class lets RecordDeletions fill the owned macro, and that run
 * and later redos execute it. Undo puts the flag back, undoes the macro and then runs the step
 * that resolves future types. A code other than 4 changes nothing, yet still counts as executed.
 */
#include "quilma/commands/CmdChgClass.h"

#include "framework/ui/CDocument.h"
#include "quilma/commands/ChangeSupport.h"
#include "quilma/commands/CmdMacro.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/commands/HidingSteps.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTypeRelation.h"

using namespace ChangeSupport;

namespace
{
// The open diagram document that holds the symbol, or null.
IGraficDoc* DocumentOf(CObiectGrafic* symbol)
{
    ICommandApplication* application = GetCommandPorts().application;
    if (application == nullptr)
        return nullptr;
    // Documents that are not diagram documents fail the cast below and are passed over. The first
    // diagram whose index for the symbol is 0 or more wins.
    for (int t = 0; t < application->GetDocTemplateCount(); ++t)
    {
        for (CDocument* document : application->GetDocuments(t))
        {
            auto* diagram = dynamic_cast<IGraficDoc*>(document);
            if (diagram != nullptr && diagram->IndexOf(symbol) >= 0)
                return diagram;
        }
    }
    return nullptr;
}
} // namespace

CmdChgClass::CmdChgClass(QLMProjectEntity* entity, int code, INT_PTR value)
    : CmdChange(entity, code, value), m_class(static_cast<QLMClass*>(entity)), m_macro(new CmdMacro)
{
    Save();
}

CmdChgClass::CmdChgClass(QLMProjectEntity* entity, int code, const CString& text)
    : CmdChange(entity, code, text), m_class(static_cast<QLMClass*>(entity)), m_macro(new CmdMacro)
{
    Save();
}

CmdChgClass::~CmdChgClass()
{
    GarbageCollector::GetInstance()->Free(m_macro);
}

void CmdChgClass::Save()
{
    if (m_code == 4)
        m_oldValue = m_class->GetInterface();
}

CString CmdChgClass::GetDescription()
{
    return Changing(m_code == 4 ? "class' visibility" : "undefined");
}

void CmdChgClass::RecordDeletions()
{
    const HidingSteps::Steps& steps = HidingSteps::Get();
    QLMRelationArray& relations = m_class->GetRelations();
    // A copy: the relations stay where they are while the deletions are recorded.
    std::vector<QLMRelation*> list(relations.begin(), relations.end());
    for (QLMRelation* relation : list)
    {
        // Relations in which this class is the source are skipped too: only those that point at it
        // can lose their line.
        if (relation == nullptr || !relation->IsA("QLMTypeRelation") || relation->GetTarget() != m_class)
            continue;
        QLMDiagramEntity* source = relation->GetSource();
        // A source with the same owner as the class keeps its line, since hiding concerns only
        // users outside that owner.
        if (source == nullptr || source->GetOwner() == m_class->GetOwner())
            continue;
        CObiectGrafic* symbol = FindSymbol(relation->GetId());
        IGraficDoc* document = symbol != nullptr ? DocumentOf(symbol) : nullptr;
        if (document != nullptr && steps.deleteSelection)
        {
            // The deletion step receives just the document and the view, so the symbol is handed
            // over as the sole selection. Anything selected earlier would otherwise be in the
            // selection it works on.
            for (CObiectGrafic* selected : document->GetSelection())
                selected->Deselect();
            document->SetSelection({symbol});
            ICommandApplication* application = GetCommandPorts().application;
            IGraficView* view = application != nullptr ? application->GetFirstView(dynamic_cast<CDocument*>(document)) : nullptr;
            // A null result adds nothing to the macro.
            if (CmdCommand* deletion = steps.deleteSelection(document, view))
                m_macro->Add(deletion);
        }
        ShowInformation(relation->GetName() +
                            " was removed due to the change of visibility property in class " +
                            m_class->GetName(),
                        1, source->GetId());
    }
}

int CmdChgClass::Execute()
{
    if (HasFailed())
        return 0;
    if (m_code == 4)
    {
        m_class->SetInterface(int(m_newValue));
        // The test reads the flag back from the class after setting it. A change to a nonzero flag
        // records nothing and leaves the macro empty.
        if (m_class->GetInterface() == 0)
        {
            // Redo replays what the first run recorded.
            if (!m_recorded)
                RecordDeletions();
            // Set even if no deletion was recorded, so a redo never records again and never adds
            // the same deletions twice.
            m_recorded = true;
            m_macro->Execute();
            if (HidingSteps::Get().classHidden)
                HidingSteps::Get().classHidden(m_class->GetProject(), m_class);
        }
        RedrawDiagramsOf(m_class);
        RefreshWindow(m_class);
    }
    return SetExecuted();
}

int CmdChgClass::Unexecute()
{
    if (HasFailed())
        return 1;
    if (m_code == 4)
    {
        m_class->SetInterface(int(m_oldValue));
        // After a change that did not hide the class the macro is still empty, so this has no
        // deletions to take back.
        m_macro->Unexecute();
        if (HidingSteps::Get().resolveFutureTypes)
            HidingSteps::Get().resolveFutureTypes(m_class->GetProject());
        RedrawDiagramsOf(m_class);
        RefreshWindow(m_class);
    }
    return ClearExecuted();
}
