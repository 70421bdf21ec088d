// The analyses the property pages run on a constraint text: the OCL
// translation through the constraint members, its outcome in two texts.

#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"

namespace
{

// A parse error comes after a heading line ("Precondition: "): the heading and
// the error's first line are kept. A message without a heading stays whole.
CString HeadingAndFirstLine(const CString& message)
{
    const std::string text = message.GetString();
    const std::size_t headingEnd = text.find(": \r\n");
    if (headingEnd == std::string::npos || text.find('\n') != headingEnd + 3)
        return message;
    const std::size_t from = headingEnd + 4;
    std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string::npos)
        end = text.size();
    return CString(text.substr(0, end));
}

int AnalyseCondition(QLMMethod* method, BOOL postcondition, const CString& text, CString& error, CString& warning)
{
    CString message, code;
    const BOOL accepted = postcondition ? method->SetPostconditionText(text, message, code, 0, nullptr)
                                        : method->SetPreconditionText(text, message, code, 0, nullptr);
    if (accepted)
    {
        // The values a post-condition captures at entry are the warnings of its analysis.
        if (postcondition)
            for (INT_PTR i = 0; i < method->GetSnapshotDeclarations().GetSize(); ++i)
                warning += method->GetSnapshotDeclarations()[i];
        return 1;
    }
    error = HeadingAndFirstLine(message);
    return 0;
}

} // namespace

int QLMClass::AnalyseInvariant(const CString& text, CString& error, CString& warning, int, int)
{
    CString message, declarations;
    if (TranslateInvariant(text, message, declarations, 0, nullptr))
    {
        warning = declarations;
        return 1;
    }
    error = HeadingAndFirstLine(message);
    return 0;
}

int QLMMethod::AnalysePrecondition(const CString& text, CString& error, CString& warning, int, int)
{
    return AnalyseCondition(this, FALSE, text, error, warning);
}

int QLMMethod::AnalysePostcondition(const CString& text, CString& error, CString& warning, int, int)
{
    return AnalyseCondition(this, TRUE, text, error, warning);
}
