// Any bytes as a framework class's header and implementation file: each zone
// writer either answers an error and keeps every byte, or changes only the
// bytes of its zone; writing the same zone of this program again changes
// nothing. The class line's base is read from the same bytes.

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWClassLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
// The line whose trimmed text is marker, from `from` on: its start, its
// text's first byte and the next line's start.
bool Find(const CString& file, const CString& marker, int from, int& start, int& text, int& next)
{
    for (int position = from; position < file.GetLength(); position = next)
    {
        CString line = CAnaliser::ReadLine(file, position, next);
        const int indent = line.GetLength() - CString(line).TrimLeft().GetLength();
        if (line.Trim() == marker)
        {
            start = position;
            text = position + indent;
            return true;
        }
    }
    return false;
}

// An error keeps every byte; success keeps the bytes before lowest and from
// highest on.
void Check(const CString& before, const CString& after, int result, int lowest, int highest)
{
    if (result != 0)
    {
        if (!(after == before))
            std::abort();
        return;
    }
    const std::string& b = before.str();
    const std::string& a = after.str();
    const std::size_t head = std::size_t(lowest);
    const std::size_t tail = b.size() - std::size_t(highest);
    if (lowest > highest || a.size() < head + tail || a.compare(0, head, b, 0, head) != 0 ||
        a.compare(a.size() - tail, tail, b, std::size_t(highest), tail) != 0)
        std::abort();
}

template <typename Write>
void Twice(const CString& input, Write write)
{
    CString once = input;
    if (write(once) != 0)
        return;
    CString twice = once;
    if (write(twice) != 0 || !(twice == once))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString input(std::string_view(reinterpret_cast<const char*>(data), size));
    const CLWClassFiles cls{"CMyDlg", "CDialog", "MyDlg.h", "MyDlg.cpp"};
    int start = 0, text = 0, next = 0;

    // The data members zone: only the lines between the kept lines and the end marker change.
    {
        CString file = input;
        const int result = CLWAnaliser::RewriteDataMembersZone(file, cls.name, "\tint m_a;\n");
        int lowest = 0, highest = 0;
        if (result == 0)
        {
            Find(input, "//{{AFX_DATA(CMyDlg)", 0, start, text, next);
            lowest = next;
            int endStart = 0, endText = 0, endNext = 0;
            Find(input, "//}}AFX_DATA", next, endStart, endText, endNext);
            highest = endStart;
        }
        Check(input, file, result, lowest, highest);
    }
    // This program's header zone: the zone itself, or the line after ClassWizard's declarations.
    {
        CString file = input;
        const int result = CLWAnaliser::RewriteHeaderZone(file, cls.name, "\n\tint m_count;", TRUE);
        int lowest = 0, highest = 0;
        if (result == 0)
        {
            if (Find(input, "//{QUILMA BEGIN CMyDlg ATTRIBUTES", 0, start, text, next))
            {
                lowest = text;
                int endStart = 0, endText = 0, endNext = 0;
                Find(input, "//}QUILMA END CMyDlg ATTRIBUTES", next, endStart, endText, endNext);
                highest = endNext;
            }
            else
            {
                Find(input, "//{{AFX_MSG(CMyDlg)", 0, start, text, next);
                int endStart = 0, endText = 0, endNext = 0;
                Find(input, "//}}AFX_MSG", next, endStart, endText, endNext);
                lowest = highest = endNext;
            }
        }
        Check(input, file, result, lowest, highest);
        Twice(input, [&](CString& f) { return CLWAnaliser::RewriteHeaderZone(f, cls.name, "\n\tint m_count;", TRUE); });
    }
    {
        CString file = input;
        const int result = CLWAnaliser::RewriteDataMapZone(file, cls.name, "\tDDX_Text(pDX, IDC_A, m_a);\n");
        if (result != 0 && !(file == input))
            std::abort();
        Twice(input, [&](CString& f) { return CLWAnaliser::RewriteImplementationZone(f, cls, "int x;\n"); });
    }
    // The constructor's start values: only the zone's lines change, and a
    // second write with the same values changes nothing.
    {
        CString file = input;
        const int result = CLWAnaliser::RewriteDataInitZone(file, cls.name, {{"m_a", "0"}, {"m_b", "FALSE"}}, {"m_c"});
        int lowest = 0, highest = 0;
        if (result == 0)
        {
            Find(input, "//{{AFX_DATA_INIT(CMyDlg)", 0, start, text, next);
            lowest = next;
            int endStart = 0, endText = 0, endNext = 0;
            Find(input, "//}}AFX_DATA_INIT", next, endStart, endText, endNext);
            highest = endStart;
        }
        Check(input, file, result, lowest, highest);
        Twice(input, [&](CString& f) {
            return CLWAnaliser::RewriteDataInitZone(f, cls.name, {{"m_a", "0"}, {"m_b", "FALSE"}}, {"m_c"});
        });
    }
    // The base a class line names: any bytes are read to their end.
    if (CLWBaseClassFromHeader(input, cls.name).GetLength() > input.GetLength())
        std::abort();
    return 0;
}
