#include "quilma/codegen/CLWDialogObjectAccess.h"

#include "quilma/kernel/QLMControlObject.h"
#include "quilma/kernel/QLMDialogObject.h"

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
    return object != nullptr ? object->AddMessageHandler(name) : nullptr;
}
