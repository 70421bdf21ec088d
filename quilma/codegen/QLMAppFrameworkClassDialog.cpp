// The framework class's binding to the dialog object of its dialog resource.

#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/kernel/QLMDialogObject.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMObjectScenario.h"

// Looks the dialog up in the scenario the manager names, then leaves both directions of the link
// to BindDialogObject.
int QLMAppFrameworkClass::LinkDialogObject(const CString& dialogId)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    const DWORD scenarioId = CLWManager::GetInstance()->GetScenarioId();
    // A missing kernel, a scenario id of 0 and an entity of another type all end as a null
    // scenario, so one check of the dialog below covers them.
    auto* scenario = kernel != nullptr && scenarioId != 0
                         ? dynamic_cast<QLMObjectScenario*>(kernel->GetEntity(scenarioId))
                         : nullptr;
    QLMDialogObject* dialog = scenario != nullptr ? scenario->FindDialogObject(dialogId) : nullptr;
    // The engine links only dialogs it has just inserted.
    ASSERT(dialog != nullptr);
    if (dialog == nullptr)
        return 0;
    BindDialogObject(dialog);
    return 0;
}

void QLMAppFrameworkClass::BindDialogObject(QLMProjectEntity* dialog)
{
    // The class side is set first and for whatever is passed, null included. Only a
    // QLMDialogObject also gets the link back: this class's name and the class itself.
    SetDialogObject(dialog);
    if (auto* resource = dynamic_cast<QLMDialogObject*>(dialog))
    {
        resource->SetDialogClassName(GetName());
        resource->SetClass(this);
    }
}
