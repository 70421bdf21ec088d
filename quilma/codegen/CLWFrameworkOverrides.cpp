/*
 * Tells whether a framework virtual already serves a message or button, and whether a class's
 * source text has a given function. The first question is a table lookup or a comparison. The
 * second is answered by searching the raw text, and the searches build on one another:
 * CLWClassHasFunction looks for a definition in either text, then for a declaration inside the
 * class body cut out by ClassBody.
 */
#include "quilma/codegen/CLWFrameworkOverrides.h"

#include "quilma/codegen/CAnaliser.h"

#include <string>

namespace
{
struct Override
{
    const char* controlId;
    const char* code;
    const char* function;
};

constexpr Override kOverrides[] = {
    {"IDOK", "BN_CLICKED", "OnOK"},
    {"IDCANCEL", "BN_CLICKED", "OnCancel"},
};

// Stops at the end of the text and does not skip line breaks. A result equal to text.size() is
// still a valid position for compare(), which throws only beyond it.
std::size_t SkipBlanks(const std::string& text, std::size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    return at;
}

// The start and the end of the text count as word borders. For "class" this turns down both
// "subclass" and "classes".
bool IsWordAt(const std::string& text, std::size_t at, std::size_t length)
{
    return (at == 0 || !CAnaliser::IsIdentifierChar(text[at - 1])) &&
           (at + length >= text.size() || !CAnaliser::IsIdentifierChar(text[at + length]));
}

// The body of "class className" in the header, from its "{" to the "};"
// that closes it, or "" when the header declares no such class.
CString ClassBody(const CString& header, const CString& className)
{
    const std::string& text = header.str();
    for (std::size_t at = text.find("class"); at != std::string::npos; at = text.find("class", at + 1))
    {
        if (!IsWordAt(text, at, 5))
            continue;
        const std::size_t name = SkipBlanks(text, at + 5);
        if (text.compare(name, std::size_t(className.GetLength()), className.str()) != 0 ||
            !IsWordAt(text, name, std::size_t(className.GetLength())))
            continue;
        // Whichever comes first decides: "class CFoo;" reaches the ";" and the search goes on to
        // the next "class", while "class CFoo : public CBar {" reaches the brace.
        const std::size_t open = text.find_first_of("{;", name);
        if (open == std::string::npos || text[open] == ';')
            continue;
        int depth = 0;
        for (std::size_t i = open; i < text.size(); ++i)
        {
            // The opening brace itself makes the depth 1, so "{ void F() { } }" runs 1, 2, 1, 0
            // and ends at the last brace.
            depth += text[i] == '{' ? 1 : text[i] == '}' ? -1 : 0;
            if (depth == 0)
                return CString(text.substr(open, i + 1 - open));
        }
        // With unbalanced braces the body is taken to reach the end of the text.
        return CString(text.substr(open));
    }
    return CString();
}
} // namespace

CString CLWFrameworkOverride(const CString& controlId, const CString& code)
{
    for (const Override& entry : kOverrides)
        if (controlId == entry.controlId && code == entry.code)
            return entry.function;
    return CString();
}

CString CLWFrameworkWindowOverride(const CString& message)
{
    return message == "WM_INITDIALOG" ? CString("OnInitDialog") : CString();
}

bool CLWNamesFunction(const CString& text, const CString& name)
{
    const std::string& bytes = text.str();
    const std::string& sought = name.str();
    // An empty name is found at every position, so a bare "(" would pass for a match.
    if (sought.empty())
        return false;
    for (std::size_t at = bytes.find(sought); at != std::string::npos; at = bytes.find(sought, at + 1))
    {
        if (at > 0 && CAnaliser::IsIdentifierChar(bytes[at - 1]))
            continue;
        // No separate check of the right border is needed: for OnOK, the text "OnOKEx(" has "E"
        // here and not "(".
        const std::size_t after = SkipBlanks(bytes, at + sought.size());
        if (after < bytes.size() && bytes[after] == '(')
            return true;
    }
    return false;
}

bool CLWDefinesFunction(const CString& text, const CString& className, const CString& function)
{
    for (int position = 0, next = 0; position < text.GetLength(); position = next)
    {
        CString line = CAnaliser::ReadLine(text, position, next);
        line.TrimRight();
        // Passes over declarations and calls such as "CFoo::OnOK();", while a definition on one
        // line ending in "}" still counts.
        if (line.Right(1) == ";")
            continue;
        const std::string& bytes = line.str();
        for (std::size_t at = bytes.find(className.str()); at != std::string::npos;
             at = bytes.find(className.str(), at + 1))
        {
            if (at > 0 && CAnaliser::IsIdentifierChar(bytes[at - 1]))
                continue;
            std::size_t after = SkipBlanks(bytes, at + std::size_t(className.GetLength()));
            if (bytes.compare(after, 2, "::") != 0)
                continue;
            after = SkipBlanks(bytes, after + 2);
            if (bytes.compare(after, std::size_t(function.GetLength()), function.str()) == 0 &&
                CLWNamesFunction(CString(bytes.substr(after)), function))
                return true;
        }
    }
    return false;
}

bool CLWClassHasFunction(const CString& header, const CString& implementation, const CString& className,
                         const CString& function)
{
    // The last search is held to the class's own body, so a function of the same name declared by
    // another class in the header does not count.
    return CLWDefinesFunction(implementation, className, function) ||
           CLWDefinesFunction(header, className, function) ||
           CLWNamesFunction(ClassBody(header, className), function);
}
