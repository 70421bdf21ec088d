#pragma once
// Colours OCL text one line at a time: reserved words, numbers, quoted
// strings and "//" comments become coloured spans for the editor's painting.
// One instance per editor; the host may clear and extend the reserved words.

#include "framework/core/WinTypes.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// A run of a line's bytes in one colour: from start up to the next span's
// start (the last one to the end of the line).
struct OclSpan
{
    int start = 0;
    COLORREF color = 0;
    bool operator==(const OclSpan& o) const { return start == o.start && color == o.color; }
};

class OclHighlighter
{
public:
    enum TokenKind
    {
        kPlain = 0,
        kReserved = 1,
        kNumber = 2,
        kString = 3,
        kComment = 4,
    };

    // The built-in reserved words, the separators and the colours.
    OclHighlighter();

    // Clears the list, then appends the line's spans in increasing start
    // order; every span starts inside the line, the first at 0.
    void Tokenize(const std::string& line, std::vector<OclSpan>& spans) const;

    bool IsReservedWord(const std::string& word) const { return m_words.count(word) != 0; }
    // Digits with at most one point ("1.", ".5" and "." count).
    static bool IsNumber(const std::string& word);
    bool IsSeparator(char c) const { return m_separators.count(c) != 0; }
    COLORREF ColorOf(int kind) const;

    // Adds the word unless present; true when added. Matching is case-sensitive.
    bool AddWord(const std::string& word);
    // Removes every reserved word, the built-in ones included.
    void ClearWords() { m_words.clear(); }

private:
    std::map<std::string, int> m_words;
    std::set<char> m_separators;
    std::map<int, COLORREF> m_colors;
};
