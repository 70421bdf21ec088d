#include "quilma/kernel/QLMConstraintPageActions.h"

#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/PropertiesPorts.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMTransition.h"

#include <functional>

namespace
{

constexpr int kOutputWarning = 3;
constexpr int kOutputError = 4;

// Line feeds become blanks, carriage returns go, blanks at both ends too: one output line.
CString OneLine(const CString& text)
{
    CString line = text;
    line.Replace("\n", " ");
    line.Remove('\r');
    line.Trim(' ');
    return line;
}

using Analysis = std::function<int(const CString& text, CString& error, CString& warning)>;

int EditConstraint(QLMProjectEntity* entity, QLMSemanticInfo* record, int kind, const Analysis& analyse)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    if (entity == nullptr || record == nullptr || application == nullptr)
        return 0;
    std::unique_ptr<IConstraintDialog> dialog =
        application->MakeConstraintDialog(entity->IsLibraryEntity(), entity, kind);
    if (dialog == nullptr)
        return 0;
    dialog->SetExpression(record->IsValid() == 1 ? record->GetExpression() : record->GetLastLine());
    if (!dialog->RunModal())
        return 0;
    CString error, warning;
    analyse(dialog->GetExpressionWithoutComments(), error, warning);
    error = OneLine(error);
    warning = OneLine(warning);
    const CString typed = dialog->GetExpression();
    int accepted = 0;
    if (!error.IsEmpty())
    {
        application->ShowOutputBar();
        application->AddOutputLine(kOutputError, error, 1, 1);
        record->SetExpression(CString());
        record->SetText(typed);
        record->SetValid(0);
        record->SetTranslation("<eroneus expression>");
    }
    else
    {
        if (!warning.IsEmpty())
        {
            application->ShowOutputBar();
            application->AddOutputLine(kOutputWarning, warning, 2, 2);
        }
        record->SetExpression(typed);
        record->SetValid(1);
        accepted = 1;
    }
    if (IPropertiesWindow* window = CPropertiesObject::GetPropertiesWnd())
        window->RefreshLater(entity);
    return accepted;
}

} // namespace

int EditClassInvariant(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* cls = dynamic_cast<QLMClass*>(object);
    if (cls == nullptr)
        return 0;
    return EditConstraint(cls, cls->GetInvariant(), 0, [cls](const CString& text, CString& error, CString& warning) {
        return cls->AnalyseInvariant(text, error, warning, 0, 0);
    });
}

int EditMethodPrecondition(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* method = dynamic_cast<QLMMethod*>(object);
    if (method == nullptr)
        return 0;
    return EditConstraint(method, method->GetPrecondition(), 1,
                          [method](const CString& text, CString& error, CString& warning) {
                              return method->AnalysePrecondition(text, error, warning, 0, 0);
                          });
}

int EditMethodPostcondition(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* method = dynamic_cast<QLMMethod*>(object);
    if (method == nullptr)
        return 0;
    return EditConstraint(method, method->GetPostcondition(), 2,
                          [method](const CString& text, CString& error, CString& warning) {
                              return method->AnalysePostcondition(text, error, warning, 0, 0);
                          });
}

int EditStateInvariant(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* state = dynamic_cast<QLMConcreteState*>(object);
    if (state == nullptr)
        return 0;
    // The analysis writes no warnings of its own; its translation stays out of
    // the output window.
    return EditConstraint(state, state->GetInvariant(), 3, [state](const CString& text, CString& error, CString&) {
        return state->AnalyseStateInvariant(text, error, nullptr);
    });
}

int EditTransitionPrecondition(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* transition = dynamic_cast<QLMTransition*>(object);
    if (transition == nullptr)
        return 0;
    return EditConstraint(transition, transition->GetPrecondition(), 4,
                          [transition](const CString& text, CString& error, CString&) {
                              return transition->AnalysePrecondition(text, error);
                          });
}

int EditTransitionPostcondition(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* transition = dynamic_cast<QLMTransition*>(object);
    if (transition == nullptr)
        return 0;
    return EditConstraint(transition, transition->GetPostcondition(), 5,
                          [transition](const CString& text, CString& error, CString&) {
                              return transition->AnalysePostcondition(text, error);
                          });
}
