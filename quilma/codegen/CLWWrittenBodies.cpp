/*
 * Puts the body already written in a source file into a newly generated definition of the same
 * method. The method is located in both texts, and only what stands between the braces is
 * exchanged, so the signature stays the generated one. When the zone or either body is not found,
 * the definition comes back unchanged.
 */
#include "quilma/codegen/CLWWrittenBodies.h"

#include "quilma/codegen/CLWAnaliser.h"

#include <optional>
#include <string>

namespace
{
// The text between the braces of the body of className::methodName in text:
// its offset and length.
std::optional<std::pair<std::size_t, std::size_t>> BodyRange(const CString& text, const CString& className,
                                                             const CString& methodName)
{
    CLWAnaliser analyser;
    const auto [begin, end] = analyser.LocateMethodBody(text, className, methodName);
    const std::string& bytes = text.str();
    // No match gives a begin of 0, while a real one is above 0 because the declaration's length is
    // added to it. The end may be one more than the size, when the closing brace is the last byte.
    if (begin <= 0 || end <= begin || std::size_t(end) > bytes.size() + 1)
        return std::nullopt;
    const std::size_t open = bytes.find('{', std::size_t(begin));
    const std::size_t close = bytes.rfind('}', std::size_t(end) - 1);
    if (open == std::string::npos || close == std::string::npos || close <= open)
        return std::nullopt;
    return std::pair{open + 1, close - open - 1};
}

std::string WithoutCarriageReturns(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            result += c;
    return result;
}
} // namespace

CString CLWKeepWrittenBody(const CString& definition, const CString& implementation, const CString& className,
                           const CString& methodName)
{
    // Only the program's own zone: a definition the user keeps elsewhere is theirs.
    const std::string& file = implementation.str();
    const std::string zoneBegin = ("//{QUILMA BEGIN " + className + " METHODS DEFINITIONS").str();
    const std::string zoneEnd = ("//}QUILMA END " + className + " METHODS DEFINITIONS").str();
    const std::size_t from = file.find(zoneBegin);
    const std::size_t to = from == std::string::npos ? from : file.find(zoneEnd, from);
    if (to == std::string::npos)
        return definition;
    const CString zone(file.substr(from, to - from));
    const auto written = BodyRange(zone, className, methodName);
    const auto generated = BodyRange(definition, className, methodName);
    if (!written || !generated)
        return definition;
    // Without this, a body from a file with CR LF line ends would differ from the same body with
    // plain line feeds.
    const std::string body = WithoutCarriageReturns(zone.str().substr(written->first, written->second));
    std::string text = definition.str();
    if (text.compare(generated->first, generated->second, body) == 0)
        return definition;
    text.replace(generated->first, generated->second, body);
    return CString(text);
}
