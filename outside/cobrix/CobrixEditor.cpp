/*
 * Holds a document as raw bytes in a QScintilla widget and, while a range is set and the text is
 * writable, undoes user input that changes anything beyond it. LoadBytes replaces the text and
 * picks encoding and line end from the bytes; SetRange comes after it, since a load drops the
 * range. Input events run inside Guarded as one undo step, and during that step each change
 * reaches OnModified, which shifts the range and sets m_outside when the change left it. Guarded
 * then reads that flag and takes the step back. Searching and replacing first turn the user's
 * UTF-8 text into the document's encoding through DocumentBytes.
 */
#include "outside/cobrix/CobrixEditor.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QByteArray>
#include <QKeyEvent>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <QString>

CobrixEditor::CobrixEditor(QWidget* parent) : QsciScintilla(parent)
{
    // The document holds the file's bytes; the code page only says how they show.
    setUtf8(true);
    setEolMode(EolUnix);
    setFont(QFont("Liberation Mono", 10));
    setMarginWidth(1, 0);
    // Ctrl+D and Ctrl+T are the host's (Predefined Macros, New Text), not
    // the editor's duplicate and transpose: the editor keeps only its editing keys.
    for (int key : {(Qt::CTRL | Qt::Key_D).toCombined(), (Qt::CTRL | Qt::Key_T).toCombined()})
        if (QsciCommand* command = standardCommands()->boundTo(key)) {
            // A command can hold two keys, and boundTo finds it by either one. Clearing just the
            // one that matches leaves the command reachable by its other key.
            if (command->key() == key) command->setKey(0);
            if (command->alternateKey() == key) command->setAlternateKey(0);
        }
    // The signal arrives while the edit is still running, so the range and m_outside are up to
    // date when Guarded's action returns.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                OnModified(position, type, length);
            });
}

long CobrixEditor::TextLength() const { return SendScintilla(SCI_GETLENGTH); }

// Decides the encoding in LoadBytes. Walks one character at a time: the lead byte gives the length
// and the limits of the second byte. C3 A9 passes as two bytes; E9 followed by 74 fails, as 74 is
// below 80, and the text is then shown as Latin-1. Empty or pure ASCII text counts as UTF-8.
bool CobrixEditor::IsUtf8(const std::string& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // Narrower limits keep out the forms UTF-8 forbids: after E0 or F0 a low second byte would
        // be an overlong form, after ED a high one a surrogate, after F4 a high one a value past
        // U+10FFFF.
        unsigned char low = 0x80, high = 0xBF; // the second byte's range
        if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c == 0xE0) length = 3, low = 0xA0;
        else if (c == 0xED) length = 3, high = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF) length = 3;
        else if (c == 0xF0) length = 4, low = 0x90;
        else if (c == 0xF4) length = 4, high = 0x8F;
        else if (c >= 0xF1 && c <= 0xF3) length = 4;
        else return false;
        // The length test comes first, so a character cut off at the end of the bytes is refused
        // before p[i + 1] is read.
        if (i + length > n || p[i + 1] < low || p[i + 1] > high) return false;
        for (std::size_t k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// In a Latin-1 document C3 A9 becomes the single byte E9, while the euro sign, U+20AC, gives an
// empty string. FindText and ReplaceAll take an empty search text as nothing to look for.
std::string CobrixEditor::DocumentBytes(const std::string& text) const
{
    if (isUtf8()) return text;
    const QString unicode = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // A character Latin-1 has no byte for is in no Latin-1 text.
    for (QChar ch : unicode)
        if (ch.unicode() > 0xFF) return std::string();
    const QByteArray latin1 = unicode.toLatin1();
    return std::string(latin1.constData(), std::size_t(latin1.size()));
}

// Works with the read-only state lifted, because Scintilla ignores changes to a read-only
// document, even those from code; the state the host asked for is put back from m_readOnly
// afterwards. m_loading keeps OnModified from treating the load as an edit.
void CobrixEditor::LoadBytes(const std::string& bytes)
{
    m_loading = true;
    m_rangeSet = false;
    SendScintilla(SCI_SETREADONLY, 0UL);
    SendScintilla(SCI_CLEARALL);
    setUtf8(IsUtf8(bytes));
    // The length is passed along, so a NUL byte does not end the text.
    SendScintilla(SCI_ADDTEXT, static_cast<unsigned long>(bytes.size()), bytes.data());
    // Without this, the first Undo would take the loaded text away.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0UL);
    SendScintilla(SCI_SETREADONLY, static_cast<unsigned long>(m_readOnly));
    m_loading = false;
    // The first line end decides: "a\r\nb" finds \r at 1 with \n after it and gives Windows,
    // "a\rb" gives Mac, and text without a line end gives Unix.
    const std::size_t eol = bytes.find_first_of("\r\n");
    if (eol == std::string::npos || bytes[eol] == '\n') setEolMode(EolUnix);
    else if (eol + 1 < bytes.size() && bytes[eol + 1] == '\n') setEolMode(EolWindows);
    else setEolMode(EolMac);
}

long CobrixEditor::LineCount() const { return SendScintilla(SCI_GETLINECOUNT); }

std::string CobrixEditor::LineBytes(long n) const
{
    if (n < 0 || n >= LineCount()) return {};
    const long from = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(n));
    const long to = n + 1 < LineCount() ? SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(n + 1))
                                        : TextLength();
    const char* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return text && to > from ? std::string(text + from, text + to) : std::string();
}

std::string CobrixEditor::AllBytes() const
{
    const char* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return text ? std::string(text, std::size_t(TextLength())) : std::string();
}

// Keeps 0 <= start <= end <= length. The start is clamped first because it is the lower limit for
// the end: with 10 bytes, (4, 2) becomes the empty range 4 to 4.
void CobrixEditor::SetRange(long start, long end)
{
    const long length = TextLength();
    m_rangeStart = std::clamp(start, 0L, length);
    m_rangeEnd = std::clamp(end, m_rangeStart, length);
    m_rangeSet = true;
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(m_rangeStart));
}

void CobrixEditor::SetReadOnlyText(bool readOnly)
{
    m_readOnly = readOnly;
    setReadOnly(readOnly);
}

// Keeps the range on the same text while the text changes. With range 10 to 20, three bytes
// inserted at 10 give 10 to 23, and inserted at 5 give 13 to 23 with m_outside set. Four bytes
// deleted at 8 give 8 to 16, also marked as outside.
void CobrixEditor::OnModified(int position, int type, int length)
{
    const bool insert = (type & SC_MOD_INSERTTEXT) != 0;
    const bool remove = (type & SC_MOD_DELETETEXT) != 0;
    if (m_loading || !m_rangeSet || (!insert && !remove)) return;
    const long p = position;
    const long n = length;
    if (insert) {
        if (p < m_rangeStart || p > m_rangeEnd) m_outside = true;
        if (p < m_rangeStart) m_rangeStart += n;
        if (p <= m_rangeEnd) m_rangeEnd += n;
        return;
    }
    if (p < m_rangeStart || p + n > m_rangeEnd) m_outside = true;
    // Each end moves back by the deleted bytes before it.
    auto moved = [p, n](long at) { return at <= p ? at : at - std::min(n, at - p); };
    m_rangeStart = moved(m_rangeStart);
    m_rangeEnd = moved(m_rangeEnd);
}

// Judges an action by the changes it made, not by what was asked, so typing, dropping and pasting
// need no checks of their own.
void CobrixEditor::Guarded(const std::function<void()>& action)
{
    if (!m_rangeSet || m_readOnly) {
        action();
        return;
    }
    // A change made without Guarded can leave the flag set, so it is cleared before the action.
    m_outside = false;
    const long start = m_rangeStart;
    const long end = m_rangeEnd;
    SendScintilla(SCI_BEGINUNDOACTION);
    action();
    SendScintilla(SCI_ENDUNDOACTION);
    if (m_outside) {
        // The group makes one undo enough. Its own notices also move the range, and not exactly
        // back: after deleting 4 bytes at 8 from range 10 to 20, the undo would leave 8 to 20.
        // Hence the saved ends are written back.
        SendScintilla(SCI_UNDO);
        m_outside = false;
        // The undo puts the text back as it was, and so the range.
        m_rangeStart = start;
        m_rangeEnd = end;
    }
}

// Starts at the selection's end, so repeating the call moves on from the last find: in "abab",
// "ab" selects 0 to 2, then 2 to 4, then wraps to 0 to 2. Flags of 0 mean that case is ignored.
bool CobrixEditor::FindText(const std::string& text)
{
    const std::string what = DocumentBytes(text);
    if (what.empty()) return false;
    const long length = TextLength();
    auto searchFrom = [&](long from, long to) {
        SendScintilla(SCI_SETSEARCHFLAGS, 0UL);
        SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(from));
        SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(to));
        return SendScintilla(SCI_SEARCHINTARGET, static_cast<unsigned long>(what.size()), what.c_str());
    };
    const long caret = SendScintilla(SCI_GETSELECTIONEND);
    long at = searchFrom(caret, length);
    if (at < 0) at = searchFrom(0, caret);
    if (at < 0) return false;
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(at), static_cast<long>(at + long(what.size())));
    return true;
}

int CobrixEditor::ReplaceAll(const std::string& whatText, const std::string& withText)
{
    const std::string what = DocumentBytes(whatText);
    const std::string with = DocumentBytes(withText);
    if (what.empty() || m_readOnly) return 0;
    int count = 0;
    SendScintilla(SCI_BEGINUNDOACTION);
    long from = m_rangeSet ? m_rangeStart : 0;
    for (;;) {
        // Read anew each round, because every replacement moves the end, that of the range through
        // OnModified.
        const long to = m_rangeSet ? m_rangeEnd : TextLength();
        SendScintilla(SCI_SETSEARCHFLAGS, 0UL);
        SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(from));
        SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(to));
        const long at = SendScintilla(SCI_SEARCHINTARGET, static_cast<unsigned long>(what.size()), what.c_str());
        if (at < 0) break;
        SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(with.size()), with.c_str());
        // Going on behind the new text keeps a replacement that contains the search text from
        // being found again: "a" to "bb" in "aa" goes on from 2, then from 4, and stops with a
        // count of 2.
        from = at + long(with.size());
        ++count;
    }
    SendScintilla(SCI_ENDUNDOACTION);
    return count;
}

// A key that only moves the caret changes no text, so it passes even outside the range.
void CobrixEditor::keyPressEvent(QKeyEvent* e)
{
    Guarded([&] { QsciScintilla::keyPressEvent(e); });
}

void CobrixEditor::inputMethodEvent(QInputMethodEvent* e)
{
    Guarded([&] { QsciScintilla::inputMethodEvent(e); });
}

void CobrixEditor::dropEvent(QDropEvent* e)
{
    Guarded([&] { QsciScintilla::dropEvent(e); });
}

void CobrixEditor::mouseReleaseEvent(QMouseEvent* e)
{
    // The middle button pastes the primary selection.
    Guarded([&] { QsciScintilla::mouseReleaseEvent(e); });
}

void CobrixEditor::contextMenuEvent(QContextMenuEvent* e)
{
    // The host shows its own menu.
    e->ignore();
}
