#pragma once
// The lexer of Petal files: one token of look-ahead over a buffer filled from
// the file in blocks, with progress reported as the characters are taken.
//
// The read ends (Stopped) at the end of the input, at a character that starts
// no token, at a failed read of the file, and at forms nested too deep; every
// loop of the parser stops there, so an open form at the end cannot loop.
// Each early end is kept with its line and what was expected there.

#include "framework/core/CString.h"
#include "quilma/import/ImportExport.h"

#include <functional>
#include <vector>

class CFile;

class ImportExport::Stream
{
public:
    // progress receives 0 now, each changed percentage, and 100 at the end;
    // failure receives "Error" when the file cannot be read.
    Stream(CFile& file, std::function<void(int)> progress = {},
           std::function<void(const CString&)> failure = {});
    virtual ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // The next character (signed), or -1 at the end of the data; takes nothing.
    int Peek();
    int GetChar();
    void Fill();
    bool IsEof() const { return m_stopped || m_consumed >= m_length; }
    void SkipWhitespace();
    void NextToken();
    CString Current() const { return m_token; }
    CString Get();
    CString ReadLine();
    bool NewlineSeen() const { return m_newlineBefore != 0; }

    // Whether the read has ended early (see above).
    bool Stopped() const { return m_stopped; }
    void Stop() { m_stopped = true; }
    // One more nested form (form: "object", "list", "value" or "sequence"),
    // opened by the "(" taken last; false (and the read stops) beyond the bound.
    bool Enter(const char* form);
    void Leave();

    // Where the read could not go on, and what was expected there ("line 12:
    // ..."); empty when the file was read to its end.
    const CString& GetFailure() const { return m_failureText; }
    // Whether the parentheses did not balance: the input ended while forms
    // were still open, or a form began where an attribute's name belongs
    // (what a missing ")" before it makes of the next form).
    bool Unbalanced() const { return m_endedInside || m_misplacedForm; }
    // Called where an attribute's name is expected and a form begins. Read
    // plainly, the read stops there: what follows would land in the wrong
    // places.
    void FormInsteadOfName();
    // Whether the forms that recovering closed without their ")" are as many
    // as the ")" the read misses: each form then has its own place.
    bool ClosedAsMissing() const { return m_closedByIndent == m_opened - m_closed; }
    // The reading of a file whose parentheses do not balance: a token that
    // begins a line no further right than the line on which the innermost
    // open form began closes that form, as its missing ")" would have.
    void SetRecovering(bool recovering) { m_recovering = recovering; }
    // Whether the innermost form ends at the current token: a ")", the end
    // of the read, or (recovering) a token that begins a line too far left.
    bool AtClose();
    // Takes the token that closes a form, unless recovering closed it
    // without one.
    void TakeClose();
    // The line of the current token (from 1).
    int GetLine() const { return m_tokenLine; }

    static bool IsWhitespace(int c) { return c >= 0 && c <= 32; }
    static bool IsWordChar(int c);
    static bool IsDelimiter(int c);

private:
    // Records the first reason the read ended early.
    void Fail(const CString& text);
    bool ClosedByIndent() const;

    struct OpenForm
    {
        const char* form;
        int line;
        int indent; // where the first token of its line begins
    };

    CFile& m_file;
    CString m_token;
    int m_newlineBefore = 0;
    std::vector<char> m_buffer;
    int m_capacity = 0x20000;
    int m_position = 0;
    int m_filled = 0;
    long long m_length = 0;
    long long m_consumed = 0;
    int m_lastPercent = 0;
    std::function<void(int)> m_progress;
    std::function<void(const CString&)> m_failure;
    bool m_stopped = false;
    bool m_atEnd = false;
    int m_depth = 0;

    // Where the input stands: its line and the column in it; the line's
    // indentation once its first token was read.
    int m_line = 1;
    int m_column = 0;
    int m_lineIndent = 0;
    int m_lastTokenLine = 0;
    // The current token's place, and that of the token taken last.
    int m_tokenLine = 1;
    int m_tokenColumn = 0;
    int m_tokenIndent = 0;
    bool m_tokenFirst = false;
    int m_takenLine = 1;
    int m_takenIndent = 0;
    std::vector<OpenForm> m_forms;
    bool m_recovering = false;
    // 1 while the ")" of the innermost form is being taken.
    std::size_t m_closing = 0;
    bool m_endedInside = false;
    // The "(" and ")" read, and the forms recovering closed without a ")".
    int m_opened = 0;
    int m_closed = 0;
    int m_closedByIndent = 0;
    bool m_misplacedForm = false;
    // The line on which the first quoted text that ran over a line end began.
    int m_runOnStringLine = 0;
    CString m_failureText;
};
