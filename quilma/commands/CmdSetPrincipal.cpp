/*
 * Passes the own mark from one box of a class to another and lets the kernel move the class
 * between modules to match. Execute looks for the box that is own now and notes its diagram and
 * the class's index in its module; Unexecute needs both to go back. Snapshots of the module uses
 * frame the move: the first run captures them, later runs and undo restore them.
 */
#include "quilma/commands/CmdSetPrincipal.h"

#include "framework/ui/CDocument.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMKernelInterface.h"

namespace
{
// The class diagrams are the application's second document template.
constexpr int kClassDiagramTemplate = 1;

void ShowChanged(IGraficDoc* document, LPARAM hint)
{
    document->SetModifiedFlag(TRUE);
    document->UpdateAllViews(hint);
}

// Gives -1 when the owner is not a QLMBasicModule or does not list the class; PlaceInModule then
// leaves the order alone.
int IndexInModule(QLMProjectEntity* cls)
{
    auto* module = dynamic_cast<QLMBasicModule*>(cls->GetOwner());
    if (module == nullptr)
        return -1;
    for (int i = 0; i < module->GetClasses().GetSize(); ++i)
    {
        if (module->GetClasses()[i] == cls)
            return i;
    }
    return -1;
}

// The moved class goes back to its old place in its module's list.
void PlaceInModule(QLMProjectEntity* cls, int index)
{
    auto* module = dynamic_cast<QLMBasicModule*>(cls->GetOwner());
    if (module == nullptr || index < 0)
        return;
    auto* asClass = static_cast<QLMClass*>(cls);
    CArray<QLMClass*, QLMClass*>& classes = module->GetClasses();
    // Taken out first, so that the index counts only the other classes. With A, B, C and B moved
    // away and back, the list may read A, C, B; without B it is A, C, and inserting at 1 gives A,
    // B, C. An index past the end appends.
    module->RemoveClass(asClass);
    if (index <= classes.GetSize())
        classes.InsertAt(index, asClass);
    else
        classes.Add(asClass);
    module->TypeListsChanged();
}
} // namespace

CmdSetPrincipal::CmdSetPrincipal(COMTClass* symbol, IGraficDoc* document)
    : m_symbol(symbol), m_document(document)
{
    SetGraphicObject(symbol);
    if (QLMKernelInterface* kernel = GetKernelInterface())
    {
        if (QLMProjectEntity* entity = kernel->GetEntity(symbol->GetEntityId()))
            SetEntity(entity);
    }
}

CmdSetPrincipal::~CmdSetPrincipal() = default;

int CmdSetPrincipal::Execute()
{
    const QLMKERNELID classId = m_symbol->GetEntityId();
    // Cleared on each run, since a redo searches the diagrams afresh.
    m_previousDocument = nullptr;
    if (ICommandApplication* application = GetCommandPorts().application)
    {
        for (CDocument* document : application->GetDocuments(kClassDiagramTemplate))
        {
            auto* diagram = dynamic_cast<IGraficDoc*>(document);
            auto* box =
                diagram != nullptr ? dynamic_cast<COMTClass*>(diagram->FindSymbolOf(classId)) : nullptr;
            if (box != nullptr && box->IsOwn())
            {
                box->SetOwn(FALSE);
                ShowChanged(diagram, 0);
                m_previousDocument = diagram;
                break;
            }
        }
    }
    m_symbol->SetOwn(TRUE);
    QLMProjectEntity* cls = GetEntity();
    // Read before MoveClass, because afterwards the owner is the new module and the old place is
    // lost.
    m_oldIndex = cls != nullptr ? IndexInModule(cls) : -1;
    // m_moved stays true after an undo, so a redo takes the other branch here and below: it brings
    // back the recorded uses around the move instead of capturing new ones.
    if (!m_moved)
        m_usesBefore = ModuleUseState::Capture();
    else
        m_usesAfter.PutBackMissing();
    // The model moves the uses of the members typed by the class with it.
    if (QLMKernelInterface* kernel = GetKernelInterface())
        kernel->MoveClass(classId, m_document->GetElementId());
    if (!m_moved)
        m_usesAfter = ModuleUseState::Capture();
    else
        m_usesAfter.Restore();
    m_moved = true;
    ShowChanged(m_document, 0);
    return SetExecuted();
}

int CmdSetPrincipal::Unexecute()
{
    if (m_previousDocument == nullptr)
        return ClearExecuted();
    const QLMKERNELID classId = m_symbol->GetEntityId();
    // The box is looked up by the class's identifier rather than kept as a pointer, as the diagram
    // may have lost it since. This comes before the first change, so a failure leaves both boxes
    // and the model alone.
    auto* oldBox = dynamic_cast<COMTClass*>(m_previousDocument->FindSymbolOf(classId));
    if (oldBox == nullptr)
    {
        SetErrorCode(int(m_previousDocument->GetElementId()));
        SetError("Cannot locate old principal class");
        return 0;
    }
    m_symbol->SetOwn(FALSE);
    ShowChanged(m_document, 0);
    oldBox->SetOwn(TRUE);
    m_usesBefore.PutBackMissing();
    if (QLMKernelInterface* kernel = GetKernelInterface())
        kernel->MoveClass(classId, m_previousDocument->GetElementId());
    // Only after MoveClass is the old module the owner again, and PlaceInModule reorders the list
    // of whatever module owns the class.
    if (QLMProjectEntity* cls = GetEntity())
        PlaceInModule(cls, m_oldIndex);
    m_usesBefore.Restore();
    ShowChanged(m_previousDocument, 0);
    return ClearExecuted();
}
