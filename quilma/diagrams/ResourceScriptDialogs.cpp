/*
 * Turns the lines of a resource script into dialog mock-ups with their controls.
 * ReadResourceDialogs looks for a dialog's head line, gathers its caption up to BEGIN, then hands
 * the lines up to END to ReadControl. One line position, at, is shared by these steps: a reader
 * that takes continuation lines moves it on to the last line it used. Both splitters rest on
 * Split, and absent words read as empty text or 0, so short statements need no checks of their
 * own.
 */
#include "quilma/diagrams/ResourceScriptDialogs.h"

#include "quilma/graphics/CControlObject.h"
#include "quilma/graphics/CDialogObject.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
constexpr std::size_t kMostWords = 20;
constexpr int kGap = 15;
// Dialog units beyond this are no dialog's: held to it, so no sum overflows.
constexpr long kMostUnits = 32767;

// Cuts a line into words, or at commas alone when fieldsOnly is set. In word mode LTEXT "A, b",ID
// gives the words LTEXT, then A, b as a single word, then ID.
std::vector<CString> Split(const CString& line, bool fieldsOnly)
{
    std::vector<CString> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    // Past the limit words are dropped, but the buffer is still cleared for the next one.
    auto flush = [&] {
        if (inWord && words.size() < kMostWords)
            words.emplace_back(word.c_str());
        word.clear();
        inWord = false;
    };
    const char* text = line.GetString();
    for (int i = 0; i < line.GetLength(); ++i)
    {
        const char c = text[i];
        // Dropped inside quotes too, so "&Open" reads as Open.
        if (c == '&')
            continue;
        if (c == '"')
        {
            // A quoted part of a field only keeps its commas.
            if (fieldsOnly)
            {
                quoted = !quoted;
                continue;
            }
            if (!quoted)
                flush();
            quoted = !quoted;
            // Marks a word as begun even if nothing stands between the quotes, so "" gives an
            // empty word and the positions after it hold.
            inWord = true;
            if (!quoted)
                flush();
            continue;
        }
        const bool separator = fieldsOnly ? c == ',' : (c == ' ' || c == '\t' || c == ',' || c == '|');
        if (separator && !quoted)
        {
            if (fieldsOnly)
            {
                // An empty field counts as well: a,,b gives three fields.
                inWord = true;
                flush();
            }
            else
                flush();
            continue;
        }
        word += c;
        inWord = true;
    }
    // The last field has no comma to end it; even an empty line gives one empty field.
    if (fieldsOnly)
        inWord = true;
    flush();
    return words;
}

CString Word(const std::vector<CString>& words, std::size_t index)
{
    return index < words.size() ? words[index] : CString();
}

// Without the blanks around it and without double quotes.
CString Trimmed(CString text)
{
    text.Remove('"');
    text.TrimLeft();
    text.TrimRight();
    return text;
}

// Reads the leading digits: 12abc gives 12, and a word that is absent or not a number gives 0.
int Number(const std::vector<CString>& words, std::size_t index)
{
    const long value = std::strtol(Word(words, index).GetString(), nullptr, 10);
    return int(std::clamp(value, -kMostUnits, kMostUnits));
}

// A line that ends with "," goes on in the next one.
CString JoinedLine(const std::vector<CString>& lines, std::size_t& at)
{
    CString line = lines[at];
    // Leaves at on the last line joined, so the caller's next step goes past the whole statement.
    // Blanks after the comma do not matter.
    while (Trimmed(line).Right(1) == "," && at + 1 < lines.size())
        line += lines[++at];
    return line;
}

// Reads the statement at the given line, or returns null for a keyword it does not know. The
// caller takes over the control. EDITTEXT and its like start with the identifier, while buttons
// and texts have their caption before it, which moves each number one word on.
CControlObject* ReadControl(const std::vector<CString>& lines, std::size_t& at)
{
    CString line = JoinedLine(lines, at);
    const std::vector<CString> words = SplitResourceLine(line);
    const CString keyword = Word(words, 0);
    auto make = [](const CString& id, const CString& kind, int x, int y, int w, int h, const CString& text) {
        auto* control = new CControlObject(id, kind, CRect(x, y, x + w, y + h));
        control->SetName(text);
        return control;
    };
    if (keyword == "EDITTEXT" || keyword == "COMBOBOX" || keyword == "LISTBOX")
        return make(Word(words, 1), keyword, Number(words, 2), Number(words, 3), Number(words, 4), Number(words, 5),
                    CString());
    if (keyword == "PUSHBUTTON" || keyword == "DEFPUSHBUTTON" || keyword == "LTEXT" || keyword == "RTEXT")
        return make(Word(words, 2), keyword, Number(words, 3), Number(words, 4), Number(words, 5), Number(words, 6),
                    Word(words, 1));
    if (keyword != "CONTROL")
        return nullptr;
    std::vector<CString> fields = SplitControlFields(line);
    // Eight fields make the statement complete: keyword with text, identifier, class, style, x, y,
    // width and height. Lines are added until then even without a comma at the end, as a list of
    // styles may break after a bar.
    while (fields.size() < 8 && at + 1 < lines.size())
    {
        line += lines[++at];
        fields = SplitControlFields(line);
    }
    const CString style = Word(fields, 3);
    // The caption is the second word of the first field split at blanks.
    std::vector<CString> first;
    const CString head = Word(fields, 0);
    int start = 0;
    // Runs one past the end to close the last word; the test against start skips empty pieces
    // between several blanks.
    for (int i = 0; i <= head.GetLength() && first.size() < 2; ++i)
    {
        if (i < head.GetLength() && head[i] != ' ' && head[i] != '\t')
            continue;
        if (i > start)
            first.push_back(head.Mid(start, i - start));
        start = i + 1;
    }
    CString kind = "CONTROL";
    // A control that is neither radio button nor check box shows its window class as its text.
    CString text = Trimmed(Word(fields, 2));
    // Searching for a part of the style finds BS_RADIOBUTTON and BS_AUTORADIOBUTTON alike.
    if (style.Find("RADIOBUTTON") >= 0)
        kind = "RADIO";
    else if (style.Find("CHECKBOX") >= 0)
        kind = "CHECK";
    if (kind != "CONTROL")
        text = Word(first, 1);
    return make(Trimmed(Word(fields, 1)), kind, Number(fields, 4), Number(fields, 5), Number(fields, 6),
                Number(fields, 7), text);
}
} // namespace

std::vector<CString> SplitResourceLine(const CString& line)
{
    return Split(line, false);
}

std::vector<CString> SplitControlFields(const CString& line)
{
    return Split(line, true);
}

std::vector<CDialogObject*> ReadResourceDialogs(const std::vector<CString>& lines)
{
    std::vector<CDialogObject*> dialogs;
    int offset = 0;
    for (std::size_t at = 0; at < lines.size(); ++at)
    {
        const std::vector<CString> words = SplitResourceLine(lines[at]);
        const CString kind = Word(words, 1);
        if ((kind != "DIALOG" && kind != "DIALOGEX") || Word(words, 2).IsEmpty())
            continue;
        const CString name = Word(words, 0);
        const bool extended = kind == "DIALOGEX";
        // DIALOG is read with an option word before its position, DIALOGEX without: in A DIALOG
        // DISCARDABLE 0, 0, 186, 95 the width 186 is word 5, in A DIALOGEX 0, 0, 186, 95 it is
        // word 4.
        const int cx = Number(words, extended ? 4 : 5);
        const int cy = Number(words, extended ? 5 : 6);
        CString caption;
        bool begun = false;
        while (!begun && ++at < lines.size())
        {
            const std::vector<CString> header = SplitResourceLine(lines[at]);
            if (Word(header, 0) == "BEGIN")
                begun = true;
            else if (Word(header, 0) == "CAPTION")
                caption = Word(header, 1);
        }
        // The lines ended before BEGIN, and no mock-up has been made yet.
        if (!begun)
            break;
        auto* dialog = new CDialogObject(caption, name, cx, cy);
        bool ended = false;
        while (!ended && ++at < lines.size())
        {
            if (Word(SplitResourceLine(lines[at]), 0) == "END")
            {
                ended = true;
                continue;
            }
            if (CControlObject* control = ReadControl(lines, at))
                dialog->AddControl(control);
        }
        if (!ended)
        {
            // Cut short: nothing of it is kept (its controls go with it).
            delete dialog;
            break;
        }
        const CSize size = dialog->GetDialogSize();
        // Half the width as x puts the left edge at 0. StackDialogMockups uses the same sums, so
        // the two must change together.
        dialog->Place(size.cx / 2, -offset - size.cy / 2 - 7);
        offset += dialog->GetRect().Height() + kGap;
        dialogs.push_back(dialog);
    }
    return dialogs;
}

// Heights of 100 and 60 give the offsets 0, 115 and 190 for three mock-ups. The list must hold no
// null.
void StackDialogMockups(const std::vector<CDialogObject*>& dialogs)
{
    int offset = 0;
    for (CDialogObject* dialog : dialogs)
    {
        const CSize size = dialog->GetDialogSize();
        dialog->Place(size.cx / 2, -offset - size.cy / 2 - 7);
        offset += dialog->GetRect().Height() + kGap;
    }
}
