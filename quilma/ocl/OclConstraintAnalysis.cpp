/*
 * Checks the OCL texts of classes, methods, states, transitions, message parameters and paths, and
 * turns each outcome into a report. Invariants and method conditions that give a Boolean are
 * stored in the element's record, while rejected ones empty it; an accepted alternative path is
 * written to its association. The text, marks and reports of the latest constraint run stay in
 * process-wide state, from which ShownReport adds places. The editor enters at CheckConstraint,
 * and its mark list reaches state and transition checks through g_editorMarks.
 */
#include "quilma/ocl/OclConstraintAnalysis.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/ocl/CppAlternativePath.h"
#include "quilma/ocl/OclAnalysis.h"
#include "quilma/ocl/OclCollections.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclReport.h"
#include "quilma/ocl/TranslationContext.h"

#include <initializer_list>
#include <vector>

void QLMRegisterOclAnalysis()
{
    // Stateless: one serves the whole process. Its reports are string
    // resources: without them an error would read as nothing.
    static OclConstraintAnalysis analysis;
    RegisterOclMessages();
    InstallConstraintAnalysis(&analysis);
}

BOOL OclConstraintAnalysis::Parse(const CString& text, CString& error)
{
    return OclAnalysis::Parse(text, error);
}

namespace
{

// The editor's mark list while its check runs the element's own analysis
// (states and transitions reach this side through the kernel).
OclMarkList* g_editorMarks = nullptr;

// Lends the list to g_editorMarks for one block and puts the earlier pointer back on any way out,
// so nested checks work and no pointer to a finished caller's list stays behind. A copy would
// restore the pointer twice, hence none is allowed.
class EditorMarks
{
public:
    explicit EditorMarks(OclMarkList* marks) : m_previous(g_editorMarks) { g_editorMarks = marks; }
    EditorMarks(const EditorMarks&) = delete;
    EditorMarks& operator=(const EditorMarks&) = delete;
    ~EditorMarks() { g_editorMarks = m_previous; }

private:
    OclMarkList* m_previous;
};

// The latest analysis's text, marks and reports, for showing its reports
// with places: the places go with those reports only.
struct LatestAnalysis
{
    CString text;
    OclMarkList marks;
    std::vector<CString> reports;
};
LatestAnalysis& Latest()
{
    static LatestAnalysis latest;
    return latest;
}
void Remember(const CString& text, const OclMarkList& marks)
{
    // Text and marks are kept here because the caller's may be gone when a report is shown. The
    // old reports go, since the new marks do not fit them.
    Latest().text = text;
    Latest().marks = marks;
    Latest().reports.clear();
}
// The reports an analysis gives, as they are when it returns.
class RememberReports
{
public:
    // Takes addresses, not texts: the strings are filled after this object is made and read only
    // when it is destroyed, so they have to outlive it.
    RememberReports(std::initializer_list<const CString*> reports) : m_reports(reports) {}
    RememberReports(const RememberReports&) = delete;
    RememberReports& operator=(const RememberReports&) = delete;
    ~RememberReports()
    {
        for (const CString* report : m_reports)
            if (!report->IsEmpty())
                Latest().reports.push_back(*report);
    }

private:
    std::vector<const CString*> m_reports;
};
// A report of the latest analysis, whole or its start (a shown report may
// keep only a heading and the first line).
bool IsLatestReport(const CString& report)
{
    // An empty text is the start of any string and would match every report.
    if (report.IsEmpty())
        return false;
    // Only position 0 counts: with "Precondition: ab" kept, "Precondition: " matches and "ab" does
    // not.
    for (const CString& given : Latest().reports)
        if (given.Find(report) == 0)
            return true;
    return false;
}

// The C++ text of an accepted expression: its statements first, then its value.
CString ExpressionText(const OclAnalysisResult& result)
{
    return result.nSplit ? result.strCode + "\r\n" + result.strValue : result.strCode;
}

// Returns 1 when the text is a Boolean invariant, and then stores the text and its check in the
// class's record. Otherwise it returns 0 and empties the record, so an earlier invariant does not
// survive a rejected text. The message is written on rejection only.
int RunInvariant(QLMClass* cls, const CString& text, CString& message, CString& declarations, QLMType** type,
                 OclMarkList* marks)
{
    QLMSemanticInfo* invariant = cls->GetInvariant();
    if (type != nullptr)
        *type = nullptr;
    // The report says where each finding lies, also when nobody marks them.
    OclMarkList own;
    OclMarkList& found = marks != nullptr ? *marks : own;
    OclAnalysisResult result;
    OclAnalysis::Run(text, TranslationContext::ClassInvariant, cls, cls, nullptr,
                     "//Class invariant analysis results\r\n", &found, result);
    int accepted = 0;
    // Remember clears the report list, so it comes before the object that adds this run's reports
    // at return.
    Remember(text, found);
    const RememberReports reports{&message, &declarations};
    if (result.nStatus == OclAnalysisResult::SyntaxError)
        message = "Class invariant: \r\n" + result.strParseError;
    else if (result.nStatus == OclAnalysisResult::CheckFailed)
        message = result.strMessages;
    else
    {
        if (type != nullptr)
            *type = result.pType;
        // The translation may succeed for a value such as 1 + 2; an invariant has to be Boolean,
        // so that is rejected here, although the caller still gets the type.
        if (result.pType == nullptr || !result.pType->IsBoolean())
            message = "Class invariant: not a boolean expression";
        else
            accepted = 1;
    }
    // Warnings come from the check, which a syntax error never reaches; a failed check still hands
    // them over.
    if (result.nStatus != OclAnalysisResult::SyntaxError)
        declarations = result.strWarnings;
    if (!accepted)
    {
        invariant->SetTranslation(CString());
        invariant->SetExpression(CString());
        return 0;
    }
    invariant->SetTranslation(OclAnalysis::BuildCheck(result, "bClassInvariant"));
    invariant->SetExpression(text);
    return 1;
}

// Works like RunInvariant, on the record of a method's pre- or postcondition. The code is written
// only on acceptance and the error only on rejection, and the record holds the same code that the
// caller gets.
BOOL RunCondition(QLMMethod* method, BOOL postcondition, const CString& text, CString& error, CString& code,
                  QLMType** type, OclMarkList* marks)
{
    // The condition's kind, title and flag names.
    QLMSemanticInfo* record = postcondition ? method->GetPostcondition() : method->GetPrecondition();
    const int kind = postcondition ? TranslationContext::Postcondition : TranslationContext::Precondition;
    const char* title = postcondition ? "Postcondition" : "Precondition";
    const char* flag = postcondition ? "bPostcondition" : "bPrecondition";
    if (type != nullptr)
        *type = nullptr;
    OclMarkList own;
    OclMarkList& found = marks != nullptr ? *marks : own;
    OclAnalysisResult result;
    // The context class is the method's owner; the cast gives null when the owner is not a type.
    OclAnalysis::Run(text, kind, dynamic_cast<QLMType*>(method->GetOwner()), method, method,
                     CString("//") + title + " analysis results\r\n", &found, result);
    Remember(text, found);
    const RememberReports reports{&error};
    BOOL accepted = FALSE;
    if (result.nStatus == OclAnalysisResult::SyntaxError)
        error = CString(title) + ": \r\n" + result.strParseError;
    else if (result.nStatus == OclAnalysisResult::CheckFailed)
        error = result.strMessages;
    else
    {
        if (type != nullptr)
            *type = result.pType;
        if (result.pType == nullptr || !result.pType->IsBoolean())
            error = CString(title) + ": not a boolean expression";
        else
            accepted = TRUE;
    }
    if (!accepted)
    {
        record->SetExpression(CString());
        record->SetTranslation(CString());
        return FALSE;
    }
    code = OclAnalysis::BuildCheck(result, flag);
    record->SetExpression(text);
    record->SetTranslation(code);
    return TRUE;
}

// Stores nothing in the entity itself and only reports. The translated text, when asked for, is
// filled on each outcome: the heading after a syntax error, the report after a failed check, and
// the report followed by the code after a translation.
BOOL RunStateConstraint(int kind, QLMClass* cls, QLMProjectEntity* entity, const CString& text, CString& error,
                        QLMType** type, CString* translated, OclMarkList* marks)
{
    const char* heading = kind == TranslationContext::StateInvariant ? "//State invariant analysis results\r\n"
                          : kind == TranslationContext::TransitionPrecondition
                              ? "//Transition precondition analysis results\r\n"
                              : "//Transition postcondition analysis results\r\n";
    const char* prefix = kind == TranslationContext::StateInvariant           ? "Class invariant: "
                         : kind == TranslationContext::TransitionPrecondition ? "Precondition: "
                                                                              : "Postcondition: ";
    if (type != nullptr)
        *type = nullptr;
    OclMarkList own;
    OclMarkList& found = marks != nullptr ? *marks : own;
    OclAnalysisResult result;
    OclAnalysis::Run(text, kind, cls, entity, nullptr, heading, &found, result);
    Remember(text, found);
    const RememberReports reports{&error};
    if (result.nStatus == OclAnalysisResult::SyntaxError)
    {
        // Only the first line of the parser's message is shown: for "ab\ncd" Find gives 2 and
        // Left(2) keeps "ab".
        CString first = result.strParseError;
        const int end = first.Find('\n');
        if (end >= 0)
            first = first.Left(end);
        error = CString(prefix) + "\r\n" + first;
        if (translated != nullptr)
            *translated = heading;
        return FALSE;
    }
    const CString report = result.strMessages;
    if (result.nStatus == OclAnalysisResult::CheckFailed)
    {
        error = report;
        if (translated != nullptr)
            *translated = report;
        return FALSE;
    }
    if (type != nullptr)
        *type = result.pType;
    // Set before the Boolean test, so a text of another type still shows its translation beside
    // the error.
    if (translated != nullptr)
        *translated = report + ExpressionText(result);
    if (result.pType == nullptr || !result.pType->IsBoolean())
    {
        error = CString(prefix) + "not a boolean expression";
        return FALSE;
    }
    return TRUE;
}

} // namespace

int OclConstraintAnalysis::TranslateInvariant(QLMClass* cls, const CString& text, CString& message,
                                              CString& declarations, QLMType** type)
{
    return RunInvariant(cls, text, message, declarations, type, nullptr);
}

BOOL OclConstraintAnalysis::TranslateCondition(QLMMethod* method, BOOL postcondition, const CString& text,
                                               CString& error, CString& code, QLMType** type)
{
    return RunCondition(method, postcondition, text, error, code, type, nullptr);
}

CString OclConstraintAnalysis::ShownReport(const CString& report)
{
    // The kept marks belong to the latest text; on any other report they would point at the wrong
    // places.
    if (!IsLatestReport(report))
        return report;
    return OclReport::WithPlaces(Latest().text, report, Latest().marks);
}

BOOL OclConstraintAnalysis::CheckConstraint(int kind, QLMProjectEntity* element, const CString& text,
                                            CString& result, CString& warnings, CString& translation,
                                            OclMarkList& marks, QLMType*& type)
{
    // The editor shows the reports with the places of their findings.
    const BOOL known = CheckElementConstraint(kind, element, text, result, warnings, translation, marks, type);
    // Places are added after the run has kept its plain reports, so those still match in
    // IsLatestReport.
    result = OclReport::WithPlaces(text, result, marks);
    warnings = OclReport::WithPlaces(text, warnings, marks);
    // For kinds 3 to 5 the translation carries the analysis's report, so it gets places whatever
    // the outcome; for kinds 0 to 2 an accepted translation is plain C++ and has to stay
    // unchanged.
    if (!result.IsEmpty() || (kind >= 3 && kind <= 5))
        translation = OclReport::WithPlaces(text, translation, marks);
    return known;
}

// The return value tells whether the kind fits the element, not whether the text was accepted: a
// rejected text gives TRUE with a report in result. The strings are not emptied here and a
// postcondition's declarations are appended to the warnings, so the caller passes them in empty.
BOOL OclConstraintAnalysis::CheckElementConstraint(int kind, QLMProjectEntity* element, const CString& text,
                                                   CString& result, CString& warnings, CString& translation,
                                                   OclMarkList& marks, QLMType*& type)
{
    type = nullptr;
    if (kind == 0)
    {
        auto* cls = dynamic_cast<QLMClass*>(element);
        if (cls == nullptr)
            return FALSE;
        if (text.IsEmpty())
        {
            cls->GetInvariant()->SetExpression(CString());
            cls->GetInvariant()->SetTranslation(CString());
            return TRUE;
        }
        RunInvariant(cls, text, result, warnings, &type, &marks);
        translation = cls->GetInvariant()->GetTranslation();
        return TRUE;
    }
    if (kind >= 3 && kind <= 5)
    {
        // The element's own analysis keeps its record; the marks come along.
        auto* state = dynamic_cast<QLMConcreteState*>(element);
        auto* transition = dynamic_cast<QLMTransition*>(element);
        if ((kind == 3 && state == nullptr) || (kind != 3 && transition == nullptr))
            return FALSE;
        // The analysis calls below take no mark list, so it is lent through the global;
        // CheckStateConstraint picks it up when they come back through the kernel.
        EditorMarks editor(&marks);
        if (kind == 3)
            state->AnalyseStateInvariant(text, result, &type, &translation);
        else if (kind == 4)
            transition->AnalysePrecondition(text, result, &type, &translation);
        else
            transition->AnalysePostcondition(text, result, &type, &translation);
        return TRUE;
    }
    auto* method = dynamic_cast<QLMMethod*>(element);
    if ((kind != 1 && kind != 2) || method == nullptr)
        return FALSE;
    const BOOL postcondition = kind == 2;
    QLMSemanticInfo* record = postcondition ? method->GetPostcondition() : method->GetPrecondition();
    // A post-condition's values saved at the call are those of this analysis only.
    if (postcondition)
        method->GetSnapshotDeclarations().RemoveAll();
    if (text.IsEmpty())
    {
        record->SetExpression(CString());
        record->SetTranslation(CString());
        return TRUE;
    }
    CString code;
    // A failed run may have added declarations before it stopped; they go, so that none stays
    // without a condition.
    if (!RunCondition(method, postcondition, text, result, code, &type, &marks))
    {
        if (postcondition)
            method->GetSnapshotDeclarations().RemoveAll();
        return TRUE;
    }
    translation = record->GetTranslation();
    // For a precondition the loop ends at once, as postcondition is tested first. The declarations
    // are joined in their stored order, without a separator.
    for (INT_PTR i = 0; postcondition && i < method->GetSnapshotDeclarations().GetSize(); ++i)
        warnings += method->GetSnapshotDeclarations()[i];
    return TRUE;
}

BOOL OclConstraintAnalysis::CheckStateConstraint(int kind, QLMClass* cls, QLMProjectEntity* entity,
                                                 const CString& text, CString& error, QLMType** type,
                                                 CString* translated)
{
    // Outside an editor check g_editorMarks is null, and the run then uses a list of its own.
    return RunStateConstraint(kind, cls, entity, text, error, type, translated, g_editorMarks);
}

BOOL OclConstraintAnalysis::CheckValue(const CString& text, QLMType* expected, QLMClass* cls,
                                       QLMProjectEntity* entity, CString& error, CString* declarations)
{
    // Emptied first, so that it stays empty after a failure and for a value that needs no
    // statements.
    if (declarations != nullptr)
        declarations->Empty();
    // A value check (kind 2) against the expected type.
    OclAnalysisResult result;
    OclAnalysis::Run(text, TranslationContext::MessageParameter, cls, entity, nullptr,
                     "//Message Parameter analysis results\r\n", nullptr, result);
    if (result.nStatus == OclAnalysisResult::SyntaxError)
    {
        error = "Message Parameter: " + result.strParseError;
        return FALSE;
    }
    if (result.nStatus == OclAnalysisResult::CheckFailed)
    {
        error = result.strMessages;
        return FALSE;
    }
    // A missing type on either side counts as incompatible; the null tests come first because
    // ConformsTo is called on the result type.
    if (result.pType == nullptr || expected == nullptr || !result.pType->ConformsTo(expected))
    {
        error = "Parameter Mesage: not a compatible type";
        return FALSE;
    }
    // A value that needs statements before it needs their declarations.
    if (declarations != nullptr && result.nSplit)
        *declarations = result.strCode;
    return TRUE;
}

// Returns 1 and rewrites the association's path code and roles, or 0 with a message and the
// association untouched: nothing is set until all the tests have passed. The path starts at the
// server role's class.
int OclConstraintAnalysis::CheckAlternativePath(QLMAssociation* association, const CString& path,
                                                CString& message)
{
    QLMRole* server = association->GetServerRole();
    CppAlternativePath translation;
    OclAnalysisResult result;
    // The record is created here and passed in, because the pointer flag, multiplicity, ordering
    // and aggregation are read from it after the run.
    OclAnalysis::Run(path, TranslationContext::AlternativePath, server->GetRoleClass(), association, nullptr,
                     "//Alternative Path analysis results\r\n", nullptr, result, &translation);
    if (result.nStatus == OclAnalysisResult::SyntaxError)
    {
        message = "Alternative Path: " + result.strParseError;
        return 0;
    }
    if (result.nStatus == OclAnalysisResult::CheckFailed)
    {
        message = result.strMessages + "This is not a path!";
        return 0;
    }
    if (path == server->GetName())
    {
        message = "The association can't be an alternative for itself!";
        return 0;
    }
    CString code = result.nSplit ? result.strValue : result.strCode;
    ASSERT(!code.IsEmpty());
    // The path code is kept ready for a member name to follow: "a.b" becomes "a.b->" with the
    // pointer flag set and "a.b." without it. Code that already ends in "." or ">" stays as it is.
    const CString last = code.IsEmpty() ? CString() : code.Right(1);
    if (last != "." && last != ">")
        code += translation.GetPointerFlag() ? "->" : ".";
    association->SetPathCode(code);
    server->SetAggregation(translation.GetAggregation());
    server->SetQualified(translation.GetEndFlag());
    server->GetMultiplicityInfo()->SetExpression(translation.GetMultiplicity());
    // For a value outside 0 to 3 the role keeps its present ordering.
    if (translation.GetOrderingType() >= 0 && translation.GetOrderingType() <= 3)
        server->SetOrdering(translation.GetOrderingType());
    // The class at the end of the path; a collection ends at its elements.
    QLMType* end = result.pType;
    // For Set(Person) the end is Person; ElementType gives null for a type that is not
    // instantiated, and the end then stays.
    if (QLMType* element = OclCollections::ElementType(end))
        end = element;
    // An end that is no inheritable type leaves the client role's class unchanged, and the path is
    // still accepted.
    if (auto* cls = dynamic_cast<QLMInheritableType*>(end))
        association->GetClientRole()->SetRoleClass(cls);
    return 1;
}

BOOL OclConstraintAnalysis::CheckLinkPath(QLMProjectEntity* link, QLMInheritableType* start,
                                          QLMInheritableType* end, const CString& text, CString& error)
{
    if (start == nullptr || end == nullptr)
    {
        error = "Path: This is not a path!\n";
        return FALSE;
    }
    CppAlternativePath translation;
    OclAnalysisResult result;
    OclAnalysis::Run(text, TranslationContext::AlternativePath, start, link, nullptr,
                     "//Alternative Path analysis results\r\n", nullptr, result, &translation);
    if (result.nStatus == OclAnalysisResult::SyntaxError)
    {
        error = "Alternative Path: " + result.strParseError;
        return FALSE;
    }
    if (result.nStatus == OclAnalysisResult::CheckFailed)
    {
        error = result.strMessages + "This is not a path!";
        return FALSE;
    }
    // A collection ends at its elements.
    QLMType* reached = result.pType;
    // An instantiated class without arguments has no element type, so reached becomes null and the
    // path is rejected below.
    if (reached != nullptr && reached->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass)))
        reached = OclCollections::ElementType(reached);
    // Either direction will do: with end Person, a path that reaches its subclass Employee passes,
    // and so does one that reaches a superclass of Person.
    if (reached != nullptr && (reached->ConformsTo(end) || end->ConformsTo(reached)))
        return TRUE;
    error = "Path: This is not a path!\nThe final type has to be :" + end->GetName();
    return FALSE;
}
