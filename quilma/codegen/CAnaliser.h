#pragma once
// The shared base of the readers and rewriters of the user's Visual C++
// files: the file's folder and name, a word splitter with a configurable set
// of separators, and the primitives that edit a text file held in memory.
//
// User files are bytes. A line is read without its "\r\n" or "\n"; positions
// are real byte offsets. Text inserted by the primitives takes the file's
// first line end ("\n" when the file has none), and every line after an edit
// point keeps its own bytes.

#include "framework/core/Collections.h"
#include "framework/core/CString.h"

#include <vector>

class CAnaliser
{
public:
    CAnaliser(const CString& folder, const CString& fileName);
    virtual ~CAnaliser();

    CAnaliser(const CAnaliser&) = delete;
    CAnaliser& operator=(const CAnaliser&) = delete;

    CString GetFolder() const { return m_folder; }
    CString GetFileName() const { return m_fileName; }

    virtual int Analyse() { return 0; }

    // Fills the words with the line's words at the current separators;
    // quotes group while the double quote is a separator and "&" is dropped.
    virtual void Tokenize(const CString& line);
    // Tokenize at the given separators, then back to the default set.
    void TokenizeWith(const CString& line, const CString& separators);
    const CStringArray& GetWords() const { return m_words; }
    // The word at a zero-based index, or "" past the words.
    CString GetWord(int index) const;
    int GetWordCount() const { return int(m_words.GetSize()); }

    static BOOL IsIdentifierChar(char ch);

    // The editing primitives work on the whole file's bytes.
    static void InsertText(CString& file, int position, const CString& text);
    static void RemoveLine(CString& file, int position);
    static void CutRange(CString& file, int start, int end);
    // 0 when not found; else after the found line, or (lineStart) that
    // position less the trimmed line's length.
    static int FindLine(const CString& file, const CString& text, int from, BOOL lineStart);

    // Replaces the bytes from start up to end by text, its "\n"s as the
    // file's line end; nothing else of the file changes.
    static void Splice(CString& file, int start, int end, const CString& text);

    // The file's first line end: "\r\n", or "\n" (also when it has none).
    static CString LineEndOf(const CString& file);
    // The line starting at position, without its line end; next is where
    // the following line starts (the file's length at its end).
    static CString ReadLine(const CString& file, int position, int& next);

    static constexpr const char* DefaultSeparators = " |,\"";

    // Where the file stopped making sense: the line, counted from one, and
    // what was expected there. No line: the file was read to its end.
    int GetErrorLine() const { return m_errorLine; }
    CString GetErrorExpected() const { return m_errorExpected; }
    // The error for the user: the file, the line, what was expected.
    CString DescribeError() const;

protected:
    // Keeps the first error only: what follows it is read out of step.
    void SetError(int line, const CString& expected);

    int m_errorLine = 0;
    CString m_errorExpected;
    CStringArray m_words;
    CString m_separators;
    CString m_fileName;
    CString m_folder;
};

// A whole word splitter for one-off splits (the Parts' "split X with S").
std::vector<CString> SplitWords(const CString& line, const CString& separators);
