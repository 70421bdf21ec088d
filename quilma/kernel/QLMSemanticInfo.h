#pragma once
// One edited expression of the model (an invariant, a condition, an initial
// value, a multiplicity ...) with its translation and the history of what the
// user typed.

#include "framework/core/Collections.h"
#include "framework/core/CString.h"
#include "quilma/kernel/CObjectWithProperties.h"

class QLMSemanticInfo : public CObjectWithProperties
{
    DECLARE_SERIAL(QLMSemanticInfo)
public:
    // The translation of a rejected constraint (its valid flag is 0).
    static constexpr const char* kRejectedTranslation = "<eroneus expression>";

    QLMSemanticInfo();
    ~QLMSemanticInfo() override;

    virtual void SetValid(int valid) { m_valid = valid; }
    virtual int IsValid() { return m_valid; }
    virtual void AddToHistory(const CString& text);
    virtual void RemoveFromHistory(const CString& text);
    virtual CStringArray& GetHistory() { return m_history; }
    virtual void SetExpression(const CString& expression) { m_expression = expression; }
    virtual CString GetExpression() { return m_expression; }
    virtual void SetTranslation(const CString& translation) { m_translation = translation; }
    virtual CString GetTranslation() { return m_translation; }

    // Adds the text to the history, keeping one copy of each text.
    void SetText(const CString& text);
    // The text with its "//" line comments blanked: each character keeps its
    // index as long as the comment ends with a line end. What the analysis reads.
    static CString StripComments(const CString& text);
    // The last history entry, or an empty text.
    CString GetLastLine();
    // Keeps the last occurrence of each text, in order.
    void RemoveDuplicates();

    // No expression, history or translation: what a record holds when it is made.
    bool IsBlank() const
    {
        return m_valid == 1 && m_expression.IsEmpty() && m_history.GetSize() == 0 && m_translation.IsEmpty();
    }
    // Back to what a record holds when it is made, schema included.
    void Clear();
    // Takes the other record's expression, history and translation; the other is left blank.
    void TakeContents(QLMSemanticInfo& other);

    // Equal when the expressions are equal.
    bool operator==(const QLMSemanticInfo& other) const { return m_expression == other.m_expression; }
    // Copies the expression only.
    QLMSemanticInfo& operator=(const QLMSemanticInfo& other);

    // Expression always; history from schema 30; translation from schema 33.
    // The valid flag is not stored: a record read with the rejected
    // translation is invalid again. No schema of its own: an owner embeds
    // it with SerializeWithSchema.
    void Serialize(CArchive& ar) override;
    static QLMSemanticInfo* ReadSemanticInfo(CArchive& ar);

private:
    int m_valid = 1;
    CStringArray m_history;
    CString m_expression;
    CString m_translation;
};
