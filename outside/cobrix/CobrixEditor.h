#pragma once
// The editing widget of the stand-in source editor: a QScintilla editor that
// keeps the document's bytes as they are (NUL included) and shows them as
// UTF-8, or as Latin-1 when they are not UTF-8, so that typed text is written
// back in the encoding the file was read in. It can hold the user's edits
// inside one range of the text.

#include <Qsci/qsciscintilla.h>

#include <functional>
#include <string>

class CobrixEditor : public QsciScintilla
{
public:
    explicit CobrixEditor(QWidget* parent);

    // Replaces the text by the bytes; forgets the range, the undo history and
    // the search; the line end typed with Enter becomes the first one in the
    // bytes, and the encoding theirs (UTF-8 when they are valid UTF-8).
    void LoadBytes(const std::string& bytes);
    // Whether the bytes are valid UTF-8 (overlong forms and surrogates are not).
    static bool IsUtf8(const std::string& bytes);
    // Line n with its own line end (empty past the last line).
    std::string LineBytes(long n) const;
    long LineCount() const;
    std::string AllBytes() const;

    // While a range is set and the text is writable, only the range can be
    // edited; an insert at either end joins it.
    void SetRange(long start, long end);
    void ClearRange() { m_rangeSet = false; }
    bool HasRange() const { return m_rangeSet; }
    long RangeStart() const { return m_rangeStart; }
    long RangeEnd() const { return m_rangeEnd; }

    void SetReadOnlyText(bool readOnly);
    bool IsReadOnlyText() const { return m_readOnly; }

    // Runs a user action as one undo step; one that reached outside the range is undone.
    void Guarded(const std::function<void()>& action);

    // Searches forward from the selection's end (wrapping once); selects the find.
    bool FindText(const std::string& what);
    // Replaces every occurrence inside the editable part; the count replaced.
    int ReplaceAll(const std::string& what, const std::string& with);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void OnModified(int position, int type, int length);
    // A text the user gave (UTF-8) as the document's bytes; empty when the
    // document's encoding cannot hold it.
    std::string DocumentBytes(const std::string& text) const;
    long TextLength() const;

    bool m_readOnly = false;
    bool m_rangeSet = false;
    long m_rangeStart = 0;
    long m_rangeEnd = 0;
    bool m_outside = false; // an edit of the current action left the range
    bool m_loading = false;
};
