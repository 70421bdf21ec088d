/*
 * Checks and rewrites names as plain text; only the conversion operator test also consults the
 * open project, whose entities it searches for a type of that name. The two operator tests first
 * bring blanks to one form, while the identifier tests take the name exactly as given, so a blank
 * in it is refused. The functions keep no state between calls.
 */
#include "quilma/kernel/NamingRules.h"

#include <string>

#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/RuntimeClassTest.h"

namespace
{

bool IsLetterOrUnderscore(signed char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Trims white space at both ends and folds each run of blanks to one.
void Normalise(CString& text)
{
    text.Trim();
    // One pass only shortens a long run: four blanks become two, then one, hence the loop.
    while (text.Find("  ") >= 0)
        text.Replace("  ", " ");
}

} // namespace

CString LowerFirstLetter(const CString& name)
{
    std::string text = name.str();
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = char(text[0] - 'A' + 'a');
    return CString(text);
}

BOOL IsCppIdentifier(CString name)
{
    if (name.IsEmpty())
        return FALSE;
    // Compared as signed bytes: every byte above 127 is refused.
    if (!IsLetterOrUnderscore(static_cast<signed char>(name.GetAt(0))))
        return FALSE;
    for (int i = 1; i < name.GetLength(); ++i)
    {
        const auto c = static_cast<signed char>(name.GetAt(i));
        if (!IsLetterOrUnderscore(c) && !(c >= '0' && c <= '9'))
            return FALSE;
    }
    return TRUE;
}

CString WhyNotCppIdentifier(const CString& name)
{
    CString reason;
    if (name.IsEmpty())
        return "A name cannot be empty.";
    const std::string text(name.GetString(), std::size_t(name.GetLength()));
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto c = static_cast<signed char>(text[i]);
        if (IsLetterOrUnderscore(c) || (i > 0 && c >= '0' && c <= '9'))
            continue;
        // The whole character, however many bytes it takes.
        std::size_t end = i + 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so a two-byte letter such as C3
        // A9 is quoted whole and the message stays valid text.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        const std::string character = text.substr(i, end - i);
        if (i == 0)
            reason.Format("The name must start with a letter (A to Z, a to z) or \"_\", not with \"%s\".",
                          character.c_str());
        else
            reason.Format("The name may hold only the letters A to Z and a to z, digits and \"_\", not \"%s\".",
                          character.c_str());
        return reason;
    }
    return reason;
}

BOOL IsOperatorName(CString name)
{
    // Each token stands between blanks, the first and last included, so searching for " token "
    // matches whole tokens only.
    static const char* const kTokens =
        " + - * / % ^ ! = < > += -= ^= &= |= << >> <<= <= >= && || ++ -- () [] & | "
        "~ *= /= %= >>= == != , -> ->* ";
    Normalise(name);
    if (name.Find("operator") != 0)
        return FALSE;
    CString rest = name.Mid(8);
    if (rest.IsEmpty())
        return FALSE;
    // Tested while the blank is still there: "operatornew" leaves "new", which matches neither
    // this nor the table.
    if (rest == " new" || rest == " delete")
        return TRUE;
    // Blanks inside the token do not count: "operator + +" leaves " + +", becomes "++" and is
    // found as " ++ ".
    rest.Remove(' ');
    const CString token = " " + rest + " ";
    return CString(kTokens).Find(token) >= 0 ? TRUE : FALSE;
}

BOOL IsConversionOperatorName(CString name)
{
    Normalise(name);
    if (name.Find("operator ") != 0)
        return FALSE;
    // 9 is the length of "operator " with its blank, so "operator Shape" leaves "Shape", which
    // must equal a type's name exactly, case included.
    const CString rest = name.Mid(9);
    if (rest.IsEmpty() || rest == "Undefined")
        return FALSE;
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    if (project == nullptr)
        return FALSE;
    QLMIdArray& ids = project->GetIdList();
    for (int i = 0; i < int(ids.GetSize()); ++i)
    {
        QLMProjectEntity* entity = project->GetEntity(ids[i]);
        if (entity != nullptr && entity->GetName() == rest && IsKindOfClassName(entity, "QLMType"))
            return TRUE;
    }
    return FALSE;
}

CString NameBeforeBracket(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return CString();
    const CString name = entity->GetName();
    int cut = name.GetLength();
    for (int i = 0; i < name.GetLength(); ++i)
    {
        // "Stack[int]" is cut at 5 and gives "Stack"; without a bracket the cut stays at the full
        // length.
        if (name[i] == '[' || name[i] == ']')
        {
            cut = i;
            break;
        }
    }
    return name.Left(cut);
}

void ReplaceArgumentName(CString& text, const CString& name, const CString& replacement)
{
    if (name.IsEmpty())
        return;
    auto opens = [](char c) { return c == ',' || c == '[' || c == '<'; };
    auto closes = [](char c) { return c == ',' || c == ']' || c == '>'; };
    CString result;
    int from = 0;
    for (;;)
    {
        const int at = text.Find(name, from);
        if (at < 0)
            break;
        const int end = at + name.GetLength();
        // With "T" replaced by "int", "Tree[T]" becomes "Tree[int]": the first "T" is followed by
        // "r" and stays. A blank is no delimiter, so the "T" in "A, T" stays too.
        const bool before = at == 0 || opens(text[at - 1]);
        const bool after = end == text.GetLength() || closes(text[end]);
        result += text.Mid(from, at - from);
        result += before && after ? replacement : name;
        // The search goes on in the original text, past the match, so a replacement that contains
        // the name, such as "List[T]" for "T", is not searched again and the loop ends.
        from = end;
    }
    result += text.Mid(from);
    text = result;
}
