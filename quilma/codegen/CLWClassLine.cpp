/*
 * Finds the base class by cutting the header into tokens and walking on from each "class" keyword
 * until one opens the wanted class with a base list. Working on tokens makes line breaks, spacing
 * and comments irrelevant to the match.
 */
#include "quilma/codegen/CLWClassLine.h"

#include "quilma/codegen/CAnaliser.h"

#include <string>
#include <vector>

namespace
{
// The C++ tokens of the text: identifiers whole, "::" whole, every other
// character alone; comments dropped.
std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < text.size();)
    {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/')
        {
            const std::size_t end = text.find('\n', i);
            // The newline itself is left for the blank test below; an unclosed block comment, by
            // contrast, swallows the rest of the text.
            i = end == std::string::npos ? text.size() : end;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*')
        {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f')
        {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        if (CAnaliser::IsIdentifierChar(c))
            while (end < text.size() && CAnaliser::IsIdentifierChar(text[end]))
                ++end;
        else if (c == ':' && end < text.size() && text[end] == ':')
            ++end;
        tokens.push_back(text.substr(i, end - i));
        i = end;
    }
    return tokens;
}

bool IsIdentifier(const std::string& token)
{
    return !token.empty() && CAnaliser::IsIdentifierChar(token[0]) && !(token[0] >= '0' && token[0] <= '9');
}
} // namespace

CString CLWBaseClassFromHeader(const CString& header, const CString& className)
{
    const std::vector<std::string> tokens = Tokens(header.str());
    const std::string name = className.str();
    for (std::size_t i = 0; i < tokens.size(); ++i)
    {
        if (tokens[i] != "class")
            continue;
        // class [macros ...] name : [virtual] [access] [virtual] base
        std::size_t at = i + 1;
        // For "class MACRO CFoo : public CBar" this passes MACRO and stops at CFoo. It also stops
        // at the first token that is no identifier, so it cannot run past a ";" or "{" into
        // another declaration.
        while (at < tokens.size() && IsIdentifier(tokens[at]) && tokens[at] != name)
            ++at;
        if (at + 1 >= tokens.size() || tokens[at] != name)
            continue;
        // A forward declaration such as "class CFoo;" fails here, and the search goes on to a
        // later "class".
        if (tokens[at + 1] != ":")
            continue;
        for (at += 2; at < tokens.size(); ++at)
        {
            const std::string& word = tokens[at];
            if (word == "virtual" || word == "public" || word == "protected" || word == "private")
                continue;
            if (IsIdentifier(word))
                return CString(word);
            // Leaves just the base list; the outer loop still tries the tokens that follow.
            break;
        }
    }
    return CString();
}
