/*
 * Turns a mark's offset into a row and column and writes such places into a report. WithPlaces
 * walks the report line by line, compares each ended line with the messages of the unused marks
 * and asks PlaceOf for the numbers. PlaceOf relies on LineStarts for the offsets at which rows
 * begin.
 */
#include "quilma/ocl/OclReport.h"

#include <cctype>
#include <string>
#include <vector>

namespace
{

std::vector<int> LineStarts(const std::string& text)
{
    std::vector<int> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Stepping onto the '\n' makes the pair add one start, not two: "a\r\nbc" gives 0 and 3.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        if (text[i] == '\r' || text[i] == '\n')
            starts.push_back(int(i + 1));
    }
    return starts;
}

} // namespace

BOOL OclReport::PlaceOf(const CString& expression, const OclMark& mark, int& row, int& column)
{
    const std::string text = expression.GetString();
    const std::vector<int> starts = LineStarts(text);
    row = mark.nLine - 1;
    if (row < 0 || row >= int(starts.size()) || mark.nOffset < starts[std::size_t(row)] ||
        mark.nOffset > int(text.size()))
        return FALSE;
    column = mark.nOffset - starts[std::size_t(row)];
    const auto before = mark.nOffset > 0 ? static_cast<unsigned char>(text[std::size_t(mark.nOffset - 1)]) : 0;
    if (column >= 1 && (std::isalpha(before) || before == '_'))
        --column;
    return TRUE;
}

CString OclReport::WithPlaces(const CString& expression, const CString& report, const OclMarkList& marks)
{
    const std::string in = report.GetString();
    std::vector<bool> used(marks.size(), false);
    std::string out;
    std::size_t from = 0;
    while (from < in.size())
    {
        std::size_t end = in.find("\r\n", from);
        const bool ended = end != std::string::npos;
        if (!ended)
            end = in.size();
        const std::string line = in.substr(from, end - from);
        out += line;
        const std::string entry = line + "\r\n";
        for (std::size_t i = 0; ended && i < marks.size(); ++i)
        {
            if (used[i] || entry != marks[i].strMessage.GetString())
                continue;
            // Two equal entries thus take two marks in turn. A mark is spent even if PlaceOf finds
            // no place for it.
            used[i] = true;
            int row = 0, column = 0;
            if (PlaceOf(expression, marks[i], row, column))
                out += " (line " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) + ")";
            break;
        }
        if (ended)
            out += "\r\n";
        from = ended ? end + 2 : end;
    }
    return CString(out.c_str());
}
