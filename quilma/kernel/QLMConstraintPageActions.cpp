/*
 * Runs the editing of one constraint of a class, method, state or transition from the property
 * pages. Each entry point casts the edited object, picks its constraint record and hands
 * EditConstraint a lambda that calls the matching analysis. EditConstraint shows the dialog,
 * analyses the typed text, has OutputLines split the findings for the output window and stores the
 * outcome in the record. The analysis can itself write to the record, so the old state is saved
 * before the dialog opens and the final values are written after the analysis.
 */
#include "quilma/kernel/QLMConstraintPageActions.h"

#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/ConstraintState.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/PropertiesPorts.h"
#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMTransition.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Levels passed as the first argument of AddOutputLine.
constexpr int kOutputWarning = 3;
constexpr int kOutputError = 4;

// The output lines of an analysis's text. Each report of the analysis
// ("OCL n - ...", with where it lies) is a line of its own; the analysis's
// heading comment ("//...") is no report. Any other line break joins with a
// blank, so a parse error and its heading read as one line.
std::vector<CString> OutputLines(const CString& text)
{
    std::vector<CString> lines;
    CString current;
    // Ends the line being collected. Blank text is dropped, so a flush with nothing collected adds
    // no empty line.
    auto flush = [&] {
        current.Trim(' ');
        if (!current.IsEmpty())
            lines.push_back(current);
        current.Empty();
    };
    const std::string all = text.GetString();
    std::size_t from = 0;
    // The bound includes the size itself: the last piece ends at size, from becomes size + 1 and
    // the loop stops. An empty text makes one pass with an empty line and gives an empty result.
    while (from <= all.size())
    {
        std::size_t end = all.find('\n', from);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(from, end - from);
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        // Advanced before the continue below; otherwise a skipped line would be read again
        // forever.
        from = end + 1;
        if (line.empty() || line.rfind("//", 0) == 0)
            continue;
        const bool report = line.rfind("OCL ", 0) == 0;
        // A new report closes the collected text only if that text starts with a report too. "OCL
        // 1 - a\r\nat b\r\nOCL 2 - c" gives "OCL 1 - a at b" and "OCL 2 - c". Trim changes its
        // string in place, hence the copy.
        if (report && CString(current).Trim(' ').Left(4) == "OCL ")
            flush();
        current += current.IsEmpty() ? CString(line.c_str()) : " " + CString(line.c_str());
    }
    flush();
    return lines;
}

using Analysis = std::function<int(const CString& text, CString& error, CString& warning)>;

// Returns 1 only when the analysis left no error line; a missing entity, record, application or
// dialog gives 0 before anything is changed. The kind goes to the dialog factory alone, and the
// callers pass 0 to 5, one for each sort of constraint.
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
    // A rejected record has an empty expression, so unless the record is valid the dialog starts
    // from GetLastLine instead.
    dialog->SetExpression(record->IsValid() == 1 ? record->GetExpression() : record->GetLastLine());
    // The editor's check stores what it analyses (and a postcondition's
    // values saved at the call): left with Cancel, the constraint is as it was.
    const ConstraintState before(entity, record);
    if (!dialog->RunModal())
    {
        before.Restore();
        return 0;
    }
    // Accepted or refused, the text typed is kept with the constraint.
    PropertyPages::ProjectChanged();
    CString error, warning;
    // The analysis gets the text without comments, while the record later keeps the text as typed,
    // comments included.
    const CString analysed = dialog->GetExpressionWithoutComments();
    // The returned value is not used: what counts below is whether error yields any output line.
    // Without an installed analysis a non-empty class or method text is refused with a message,
    // which ends up as such a line.
    analyse(analysed, error, warning);
    // The output window's lines say where each finding lies.
    if (IConstraintAnalysis* analysis = GetConstraintAnalysis())
    {
        error = analysis->ShownReport(error);
        warning = analysis->ShownReport(warning);
    }
    const std::vector<CString> errors = OutputLines(error);
    const std::vector<CString> warnings = OutputLines(warning);
    const CString typed = dialog->GetExpression();
    int accepted = 0;
    if (!errors.empty())
    {
        application->ShowOutputBar();
        for (const CString& line : errors)
            application->AddOutputLine(kOutputError, line, 1, 1);
        // The expression is emptied so that a refused text is not taken for a valid constraint;
        // the typed text is kept through SetText and the translation is marked as rejected.
        record->SetExpression(CString());
        record->SetText(typed);
        record->SetValid(0);
        record->SetTranslation(QLMSemanticInfo::kRejectedTranslation);
    }
    else
    {
        // Warnings do not prevent acceptance; they are only listed.
        if (!warnings.empty())
        {
            application->ShowOutputBar();
            for (const CString& line : warnings)
                application->AddOutputLine(kOutputWarning, line, 2, 2);
        }
        // Comes after the analysis, which was given the text without comments and, for an empty
        // class or method text, cleared the record. Storing the typed text here puts the comments
        // back.
        record->SetExpression(typed);
        record->SetValid(1);
        accepted = 1;
    }
    // Reached for accepted and rejected texts, but not after Cancel. There may be no properties
    // window, hence the test.
    if (IPropertiesWindow* window = CPropertiesObject::GetPropertiesWnd())
        window->RefreshLater(entity);
    return accepted;
}

} // namespace

// An object of another type, or null, fails the cast and gives 0. The analysis returns the
// declarations its translation needs as warnings, so an accepted invariant can still write output
// lines.
int EditClassInvariant(CObjectWithProperties* object, const char*, INT_PTR, _QLMProperties*)
{
    auto* cls = dynamic_cast<QLMClass*>(object);
    if (cls == nullptr)
        return 0;
    // The lambda runs only inside this call, so capturing the plain pointer is enough.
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
    // The warnings here are the values the postcondition captures at entry, taken from the
    // method's snapshot declarations after an accepted analysis.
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
        // The null is the optional type result; the translated text is not requested either.
        return state->AnalyseStateInvariant(text, error, nullptr);
    });
}

// Transition analyses report errors only, so the warning text stays empty and an accepted
// condition writes nothing to the output window.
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
