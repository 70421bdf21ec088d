#include "quilma/commands/CmdDelModule.h"

#include "framework/core/Assert.h"
#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMModule.h"

using namespace DeletionSupport;

namespace
{
QLMComposedModule* OwnerOf(QLMModule* module)
{
    QLMProjectEntity* owner = module->GetOwner();
    if (owner == nullptr || !owner->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "a module owned by a composed module");
        return nullptr;
    }
    return static_cast<QLMComposedModule*>(owner);
}
} // namespace

CmdDelModule::CmdDelModule(QLMModule* module)
{
    SetEntity(module);
}

int CmdDelModule::Execute()
{
    auto* module = static_cast<QLMModule*>(GetEntity());
    // Object scenarios and an attached entity would be unregistered first:
    // modules carry none yet.
    ASSERT(module->GetObjectScenarios().GetSize() == 0);
    QLMComposedModule* owner = OwnerOf(module);
    if (owner != nullptr)
        m_index = TakeOut(owner->GetSubModules(), module);
    Unregister(module);
    if (owner != nullptr && GetUpdateViews())
        RedrawDiagramsShowing(owner->GetId());
    return SetExecuted();
}

int CmdDelModule::Unexecute()
{
    auto* module = static_cast<QLMModule*>(GetEntity());
    if (QLMComposedModule* owner = OwnerOf(module))
        PutBack(owner->GetSubModules(), m_index, module);
    Register(module);
    if (GetUpdateViews())
        RedrawDiagramsShowing(module->GetId());
    return ClearExecuted();
}
