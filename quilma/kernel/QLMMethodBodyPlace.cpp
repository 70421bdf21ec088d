#include "quilma/kernel/QLMMethodBodyPlace.h"

#include "quilma/kernel/AppFrameworkClassPort.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"

namespace
{

// The generator's text of the definition up to the body's first character.
// Writing it records a place in the method: what it recorded is put back.
std::string DefinitionHead(QLMMethod* method)
{
    IEntityCodeGeneration* generator = GetCodeGeneration();
    if (generator == nullptr)
        return std::string();
    const CString file = method->GetBodyFile();
    const int start = method->GetBodyStart();
    const int end = method->GetBodyEnd();
    const short state = method->GetBodyTextState();
    CString scratch;
    const std::string definition = method->GenerateDefinition(scratch, 0).str();
    const int at = method->GetBodyStart() - generator->GeneratedFileOffset();
    method->SetBodyFile(file);
    method->SetBodyStart(start);
    method->SetBodyEnd(end);
    method->SetBodyTextState(state);
    if (at <= 0 || std::size_t(at) > definition.size())
        return std::string();
    return definition.substr(0, std::size_t(at));
}

// The brace that closes a body opened before from: C++ comments and
// literals skipped; npos when the text ends first.
std::size_t ClosingBrace(const std::string& text, std::size_t from)
{
    int depth = 1;
    for (std::size_t i = from; i < text.size(); ++i)
    {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '/' && next == '/')
        {
            i = text.find('\n', i);
            if (i == std::string::npos)
                return i;
        }
        else if (c == '/' && next == '*')
        {
            i = text.find("*/", i + 2);
            if (i == std::string::npos)
                return i;
            ++i;
        }
        else if (c == '"' || c == '\'')
        {
            for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
                if (text[i] == '\\')
                    ++i;
        }
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth == 0)
            return i;
    }
    return std::string::npos;
}

// The line that opens a body in a generated definition.
const std::string kBodyMarker = "\t// body:\n";

} // namespace

bool IsCheckedBodyPlace(QLMMethod* method)
{
    // Imported bodies and a library's are read-only; a framework class's body
    // is found in the user's file by the class-wizard analyser each time it opens.
    return method != nullptr && GetCodeGeneration() != nullptr && method->GetBodyTextState() != 2 &&
           !method->IsLibraryEntity() &&
           dynamic_cast<QLMClass*>(method->GetOwner()) != nullptr &&
           AsAppFrameworkClass(method->GetOwner()) == nullptr;
}

bool FindBodyPlace(QLMMethod* method, const std::string& text, int& start, int& end)
{
    // The head up to the definition's opening brace: its comment and its
    // signature. The checks that follow it may be translated anew by the next
    // generation, so only the body's marker after them is looked for.
    const std::string head = DefinitionHead(method);
    const std::size_t brace = head.find("\n{\n");
    if (brace == std::string::npos || head.size() < kBodyMarker.size() ||
        head.compare(head.size() - kBodyMarker.size(), kBodyMarker.size(), kBodyMarker) != 0)
        return false;
    const std::string signature = head.substr(0, brace + 3);
    const std::size_t at = text.find(signature);
    if (at == std::string::npos)
        return false;
    const std::size_t marker = text.find(kBodyMarker, at + signature.size());
    // The marker must be this definition's, not a later one's.
    if (marker == std::string::npos || text.find("Implementation of ", at + signature.size()) < marker)
        return false;
    const std::size_t body = marker + kBodyMarker.size();
    const std::size_t closing = ClosingBrace(text, body);
    if (closing == std::string::npos)
        return false;
    start = int(body);
    end = int(closing);
    return true;
}
