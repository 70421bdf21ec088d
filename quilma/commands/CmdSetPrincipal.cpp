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
    module->RemoveClass(asClass);
    if (index <= classes.GetSize())
        classes.InsertAt(index, asClass);
    else
        classes.Add(asClass);
    module->TypeListsChanged();
}
// Each member or parameter of another class typed by the class, once per
// such type: the uses the class's new module must count for their classes.
void CollectTypeUsers(QLMModule* module, QLMProjectEntity* cls, std::vector<QLMClass*>& users)
{
    if (auto* composed = dynamic_cast<QLMComposedModule*>(module))
    {
        for (int i = 0; i < int(composed->GetSubModules().GetSize()); ++i)
            CollectTypeUsers(composed->GetSubModules()[i], cls, users);
        return;
    }
    auto* basic = dynamic_cast<QLMBasicModule*>(module);
    if (basic == nullptr)
        return;
    for (int c = 0; c < int(basic->GetClasses().GetSize()); ++c)
    {
        QLMClass* user = basic->GetClasses()[c];
        if (user == cls)
            continue;
        std::vector<QLMMember*> members;
        for (int i = 0; i < int(user->GetAttributes().GetSize()); ++i)
            members.push_back(user->GetAttributes()[i]);
        for (int i = 0; i < int(user->GetMethods().GetSize()); ++i)
            members.push_back(user->GetMethods()[i]);
        for (int i = 0; i < int(user->GetConstructors().GetSize()); ++i)
            members.push_back(user->GetConstructors()[i]);
        for (QLMMember* member : members)
        {
            if (member->GetType() == cls)
                users.push_back(user);
            for (int p = 0; p < int(member->GetParameters().GetSize()); ++p)
                if (member->GetParameters()[p]->GetType() == cls)
                    users.push_back(user);
        }
    }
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
    m_oldIndex = cls != nullptr ? IndexInModule(cls) : -1;
    if (!m_moved)
        m_usesBefore = ModuleUseState::Capture();
    else
        m_usesAfter.PutBackMissing();
    // The classes whose members are typed by the moved class give back the
    // use of its old module and count one of its new module instead.
    std::vector<QLMClass*> users;
    QLMKernelInterface* kernel = GetKernelInterface();
    auto* type = dynamic_cast<QLMType*>(cls);
    if (!m_moved && type != nullptr && kernel != nullptr && kernel->GetProject() != nullptr)
        CollectTypeUsers(kernel->GetProject()->GetRootModule(), cls, users);
    for (QLMClass* user : users)
        type->ReleaseUse(user);
    if (kernel != nullptr)
        kernel->MoveClass(classId, m_document->GetElementId());
    for (QLMClass* user : users)
        type->RegisterUse(user);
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
    if (QLMProjectEntity* cls = GetEntity())
        PlaceInModule(cls, m_oldIndex);
    m_usesBefore.Restore();
    ShowChanged(m_previousDocument, 0);
    return ClearExecuted();
}
