/*
 * Cuts a line into coloured spans in a single pass. Tokenize walks the bytes and stops at
 * separators; the text since the last stop is looked up as a reserved word first, then tested as a
 * number, and is plain otherwise. Quotes and double slashes switch to string and comment states
 * that live in local variables, so neither carries over to the next line. The constructor fills
 * the word, separator and colour tables that the scan reads.
 */
#include "controls/kaldrin/OclHighlighter.h"

OclHighlighter::OclHighlighter()
{
    for (const char* w : {"true", "false", "and", "or", "xor", "not", "implies", "if", "then", "else", "endif",
                          "forAll", "exists", "includes", "excludes", "include", "select", "reject", "collect",
                          "iterate", "union", "size", "isEmpty", "notEmpty", "count", "includesAll", "excludesAll",
                          "sum", "including", "excluding", "asSet", "asBag", "asSequence", "let", "min", "max",
                          "div", "mod", "abs", "floor", "round", "concat", "#", "Warning", "oclIsKindOf",
                          "oclAsType", "allInstances", "self", "result"})
        m_words.emplace(w, 1);
    // A character not listed here is part of a word: "x:Integer" is judged as one word. The quote
    // and the slash must stay in the set, because strings and comments are recognised only at
    // separators.
    for (char c : {' ', '.', ';', ',', '+', '-', '=', '<', '>', '/', '*', '(', ')', '{', '}', '"', '\''})
        m_separators.insert(c);
    m_colors[kPlain] = 0;
    // A COLORREF holds red in its lowest byte, so this is a blue, 200 is a red, and 32000 (0x7D00)
    // is a green.
    m_colors[kReserved] = 0xC80000;
    m_colors[kNumber] = 200;
    m_colors[kString] = 200;
    m_colors[kComment] = 32000;
}

COLORREF OclHighlighter::ColorOf(int kind) const
{
    // A kind without an entry gives black; the lookup adds nothing to the map.
    auto it = m_colors.find(kind);
    return it == m_colors.end() ? 0 : it->second;
}

bool OclHighlighter::AddWord(const std::string& word) { return m_words.emplace(word, 1).second; }

bool OclHighlighter::IsNumber(const std::string& word)
{
    if (word.empty()) return false;
    int points = 0;
    for (char c : word) {
        if (c == '.') {
            if (++points > 1) return false;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

void OclHighlighter::Tokenize(const std::string& line, std::vector<OclSpan>& spans) const
{
    spans.clear();
    const int n = int(line.size());
    // A span that would start at the end of the line colours nothing: it is left out.
    auto append = [&](int start, COLORREF color) {
        if (start < n) spans.push_back({start, color});
    };
    int start = 0;
    int i = 0;
    bool inString = false;
    bool inComment = false;
    while (i < n) {
        const char c = line[std::size_t(i)];
        if (inComment) {
            if (c != '\r' && i != n - 1) {
                ++i;
                continue;
            }
            // The comment ends at a carriage return or with the line.
            append(start, ColorOf(kComment));
            inComment = false;
            ++i;
            start = i;
            if (i >= n) break;
        }
        if (!IsSeparator(c) && i != n - 1) {
            ++i;
            continue;
        }
        // Separators inside a string do not end it; only a quote or the end of the line does. The
        // step comes first, so the closing quote belongs to the string.
        if (inString) {
            ++i;
            if (c == '\'' || i == n) {
                append(start, ColorOf(kString));
                inString = false;
                start = i;
            }
            continue;
        }
        // A boundary: the word before it (the line's last character belongs to it).
        const int end = IsSeparator(c) ? i : i + 1;
        i = end;
        // In "a = 12.5" the word "a" gives a plain span at 0 and the separators one at 1. At the
        // point "12" is a number, so the scan goes on with start still 4, and "12.5" becomes one
        // span.
        if (end > start) {
            const std::string word = line.substr(std::size_t(start), std::size_t(end - start));
            COLORREF color = ColorOf(kPlain);
            if (IsReservedWord(word)) {
                color = ColorOf(kReserved);
            } else if (IsNumber(word)) {
                color = ColorOf(kNumber);
                if (c == '.') {
                    // The point and the digits after it join the number; the
                    // word is judged again at the next boundary.
                    ++i;
                    if (i != n) continue;
                }
            }
            append(start, color);
        }
        start = i;
        // start stays on the opening quote, so it gets the string's colour. A quote that ends the
        // line is added at once, because the loop will not run again.
        if (c == '\'') {
            ++i;
            inString = true;
            if (i >= n) append(start, ColorOf(kString));
            continue;
        }
        if (c == '/' && i < n - 1 && line[std::size_t(i) + 1] == '/') {
            inComment = true;
            continue;
        }
        // The loop below stops at a slash, so a single one must be stepped over here; otherwise
        // the scan would stay at it forever.
        if (c == '/') ++i;
        // Neighbouring separators share one plain span. A quote or slash ends it, since either may
        // begin something else.
        while (i < n && line[std::size_t(i)] != '\'' && line[std::size_t(i)] != '/' && IsSeparator(line[std::size_t(i)]))
            ++i;
        append(start, ColorOf(kPlain));
        start = i;
    }
}
