#include "quilma/codegen/RCAnaliser.h"

#include "quilma/codegen/CLWProjectFiles.h"

#include <algorithm>
#include <climits>
#include <string>

namespace
{
constexpr int PaddedWords = 20;
constexpr int DialogGap = 15;

// The script's lines, read one after another.
class LineReader
{
public:
    explicit LineReader(const CString& script) : m_script(script) {}
    bool AtEnd() const { return m_position >= m_script.GetLength(); }
    CString Next()
    {
        int next = 0;
        CString line = CAnaliser::ReadLine(m_script, m_position, next);
        m_position = next;
        ++m_line;
        return line;
    }
    // The number of the line Next gave last, counted from one.
    int Line() const { return m_line; }

private:
    const CString& m_script;
    int m_position = 0;
    int m_line = 0;
};

bool IsDialogHeader(const CString& type, const CString& next)
{
    return (type == "DIALOG" || type == "DIALOGEX") && !next.IsEmpty();
}

CString LineNumber(int line)
{
    return CString(std::to_string(line));
}

bool Contains(const CString& text, const char* part)
{
    return text.str().find(part) != std::string::npos;
}

int ClampToInt(long long value)
{
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
} // namespace

RCAnaliser::RCAnaliser(const CString& folder, const CString& rcFileName, DWORD owner)
    : CAnaliser(folder, rcFileName), m_owner(owner)
{
}

RCAnaliser::~RCAnaliser() = default;

void RCAnaliser::Tokenize(const CString& line)
{
    CAnaliser::Tokenize(line);
    while (m_words.GetSize() < PaddedWords)
        m_words.Add(CString());
}

int RCAnaliser::ReadNumber(const CString& word)
{
    const std::string& text = word.str();
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 20);
    value = negative ? -value : value;
    return int(std::clamp<long long>(value, SHRT_MIN, SHRT_MAX));
}

int RCAnaliser::Analyse()
{
    CString path;
    CString script;
    if (!CLWProjectFiles::Resolve(m_folder, m_fileName, path) || !CLWProjectFiles::Read(path, script))
        return 0;
    AnalyseText(script);
    return 1;
}

void RCAnaliser::AnalyseText(const CString& script)
{
    LineReader reader(script);
    long long offset = 0;
    while (!reader.AtEnd())
    {
        Tokenize(reader.Next());
        const CString type = GetWord(1);
        if (!IsDialogHeader(type, GetWord(2)))
            continue;
        const int headerLine = reader.Line();
        RCDialogTemplate dialog;
        dialog.identifier = GetWord(0);
        const bool extended = type == "DIALOGEX";
        dialog.width = ReadNumber(GetWord(extended ? 4 : 5));
        dialog.height = ReadNumber(GetWord(extended ? 5 : 6));

        bool begun = false;
        while (!begun && !reader.AtEnd())
        {
            Tokenize(reader.Next());
            if (GetWord(0) == "BEGIN")
                begun = true;
            else if (GetWord(0) == "CAPTION")
                dialog.caption = GetWord(1);
        }
        // A template cut off by the end of the script makes no dialog.
        if (!begun)
        {
            SetError(reader.Line(), "\"BEGIN\" of dialog " + dialog.identifier + " (line " + LineNumber(headerLine) +
                                        "), not the end of the file");
            break;
        }
        if (dialog.caption.IsEmpty())
            dialog.caption = dialog.identifier;

        bool ended = false;
        while (!ended && !reader.AtEnd())
        {
            CString line = reader.Next();
            line.TrimRight();
            while (!line.IsEmpty() && (line[line.GetLength() - 1] == ',' || line[line.GetLength() - 1] == '|') &&
                   !reader.AtEnd())
            {
                line += reader.Next().TrimLeft();
                line.TrimRight();
            }
            Tokenize(line);
            const CString keyword = GetWord(0);
            if (keyword == "END")
            {
                ended = true;
                break;
            }
            // The next template begins: this one lost its END.
            if (IsDialogHeader(GetWord(1), GetWord(2)))
            {
                SetError(reader.Line(), "\"END\" of dialog " + dialog.identifier + " (line " +
                                            LineNumber(headerLine) + ") before the next dialog");
                break;
            }
            RCControlTemplate control;
            int first = 0; // the word of x
            if (keyword == "EDITTEXT" || keyword == "COMBOBOX" || keyword == "LISTBOX" || keyword == "SCROLLBAR")
            {
                control.identifier = GetWord(1);
                control.kind = keyword;
                first = 2;
            }
            else if (keyword == "PUSHBUTTON" || keyword == "DEFPUSHBUTTON" || keyword == "LTEXT" ||
                     keyword == "RTEXT")
            {
                control.text = GetWord(1);
                control.identifier = GetWord(2);
                control.kind = keyword;
                first = 3;
            }
            else if (keyword != "CONTROL")
                continue;
            int x = 0, y = 0, cx = 0, cy = 0;
            if (keyword == "CONTROL")
            {
                control.text = GetWord(1);
                control.identifier = GetWord(2);
                const CString windowClass = GetWord(3);
                TokenizeWith(line, ",");
                const CString style = GetWord(3);
                if (Contains(style, "RADIOBUTTON"))
                    control.kind = "RADIO";
                else if (Contains(style, "CHECKBOX"))
                    control.kind = "CHECK";
                else
                    control.kind = control.text = windowClass;
                x = ReadNumber(GetWord(4));
                y = ReadNumber(GetWord(5));
                cx = ReadNumber(GetWord(6));
                cy = ReadNumber(GetWord(7));
            }
            else
            {
                x = ReadNumber(GetWord(first));
                y = ReadNumber(GetWord(first + 1));
                cx = ReadNumber(GetWord(first + 2));
                cy = ReadNumber(GetWord(first + 3));
                if (keyword == "SCROLLBAR")
                {
                    TokenizeWith(line, ",");
                    if (Contains(GetWord(5), "SBS_VERT"))
                        control.kind = "VSCROLLBAR";
                }
            }
            control.left = x;
            control.top = y;
            control.right = x + cx;
            control.bottom = y + cy;
            dialog.controls.push_back(control);
        }
        if (!ended)
        {
            SetError(reader.Line(), "\"END\" of dialog " + dialog.identifier + " (line " + LineNumber(headerLine) +
                                        "), not the end of the file");
            break;
        }
        dialog.centreX = dialog.width / 2;
        dialog.centreY = ClampToInt(-offset - dialog.height / 2);
        offset += dialog.height + DialogGap;
        m_dialogs.push_back(std::move(dialog));
    }
}
