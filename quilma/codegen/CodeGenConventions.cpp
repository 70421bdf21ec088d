/*
 * Makes the texts generated files have in common and holds two values for the whole process: the
 * offset of the definition being built and an optional pinned time. MakeFileHeader and
 * MakeFileFooter both go by GetCodeFileKind, so they must be given the same name for the include
 * guard to be opened and closed as a pair.
 */
#include "quilma/codegen/CodeGenConventions.h"

#include "framework/core/Assert.h"

#include <optional>

namespace
{
int g_generatedFileOffset = 0;
std::optional<CTime> g_pinnedTime;

bool EndsWith(const CString& text, const char* suffix)
{
    const std::string& s = text.str();
    const std::size_t n = std::char_traits<char>::length(suffix);
    // The size test comes first, since the unsigned subtraction would wrap for a text shorter than
    // the suffix.
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}
} // namespace

int GetCodeFileKind(const CString& fileName)
{
    if (EndsWith(fileName, ".h"))
        return 1;
    if (EndsWith(fileName, ".cpp"))
        return 2;
    AfxAssertFailedLine(__FILE__, __LINE__, "a generated file name ends in .h or .cpp");
    return 0;
}

CString MakeFileHeader(const CString& fileName)
{
    // Read once, so the date and time lines agree even when midnight passes between them.
    const CTime now = GetCodeGenTime();
    CString text = "\n//Code generated for " + fileName + " file\n";
    text += "//Creation date: " + now.Format("%A, %B %d, %Y") + "\n";
    text += "//Creation time: " + now.Format("%H:%M") + "\n\n";
    if (GetCodeFileKind(fileName) == 1)
    {
        // Cuts the ".h": "Stack.h" gives the guard __Stack_H__.
        const CString base = fileName.Left(fileName.GetLength() - 2);
        text += "#ifndef\t__" + base + "_H__\n";
        text += "#define\t__" + base + "_H__\n\n";
    }
    return text;
}

CString MakeFileFooter(const CString& fileName)
{
    CString text = "\n";
    if (GetCodeFileKind(fileName) == 1)
        text += "#endif\n";
    return text;
}

CString IndentText(const CString& text, int tabs)
{
    if (text.IsEmpty())
        return CString();
    std::string result;
    result.reserve(text.str().size() + 1);
    for (char ch : text.str())
    {
        if (ch == '\r')
            continue;
        result += ch;
        // Tabs added after a final line break are trimmed again below. With one tab, "a\r\nb\n"
        // becomes "a\n\tb\n".
        if (ch == '\n')
            result.append(std::size_t(tabs > 0 ? tabs : 0), '\t');
    }
    // Only the bytes 0 to 32 count as trailing blanks: the bytes of UTF-8
    // sequences (128 and above) stay.
    while (!result.empty() && static_cast<unsigned char>(result.back()) <= 32)
        result.pop_back();
    result += '\n';
    return CString(result);
}

int GetCrLfLength(const CString& text)
{
    return text.GetLength();
}

LPCSTR GetAccessText(int access)
{
    switch (access)
    {
    case 1:
        return "protected";
    case 2:
        return "private";
    default:
        return "public";
    }
}

CString MakeCollectionTypeText(int orderingKind, LPCSTR element)
{
    static const char* const kinds[] = {"", "Set", "Bag", "Sequence"};
    // Keeps the index inside the table; any kind outside 1 to 3 gives an empty text.
    if (orderingKind < 1 || orderingKind > 3)
        return CString();
    return CString(kinds[orderingKind]) + "<" + element + ">";
}

CString CommentSafe(const CString& text)
{
    if (text.Find("*/") < 0)
        return text;
    std::string result;
    const std::string& s = text.str();
    result.reserve(s.size() + 4);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        result += s[i];
        if (s[i] == '*' && i + 1 < s.size() && s[i + 1] == '/')
            result += ' ';
    }
    return CString(result);
}

int GetGeneratedFileOffset()
{
    return g_generatedFileOffset;
}

void SetGeneratedFileOffset(int offset)
{
    g_generatedFileOffset = offset;
}

CTime GetCodeGenTime()
{
    return g_pinnedTime ? *g_pinnedTime : CTime::GetCurrentTime();
}

void PinCodeGenTime(const CTime& time)
{
    g_pinnedTime = time;
}

void UnpinCodeGenTime()
{
    g_pinnedTime.reset();
}
