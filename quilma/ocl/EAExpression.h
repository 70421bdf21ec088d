#pragma once
// The base of every node of a parsed OCL constraint. A node keeps its source
// text and position, and the fields that checking and translation fill: the
// result and environment types, the C++ code and value texts (split when
// statements must run before the value) and the prefix a parent hands down.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <initializer_list>
#include <string_view>

class QLMType;
class TranslationContext;

// A text as a view (for AppendPieces).
inline std::string_view View(const CString& text)
{
    return {text.GetString(), std::size_t(text.GetLength())};
}
// The pieces appended to the text in turn, growing it once (none may view
// the text itself).
void AppendPieces(CString& text, std::initializer_list<std::string_view> pieces);

class EAExpression
{
public:
    EAExpression() = default;
    EAExpression(const EAExpression&) = delete;
    EAExpression& operator=(const EAExpression&) = delete;
    virtual ~EAExpression();

    virtual void SetText(const CString& text);
    virtual CString GetText() const;
    // TRUE only for the class names the node kinds answer for themselves.
    virtual BOOL IsKind(const CString& className) const;
    // How tightly C++ binds the node's own text: 0 boolean operators and
    // conditionals, 1 comparisons, 2 sums, 3 products, 9 anything else.
    virtual int GetCppPrecedence() const { return 9; }

    // The three check forms: translate the node against the type (the
    // environment it is evaluated in) and the expected type, then test the
    // result for the "Undefined" type. The context picks the form by the
    // kind of constraint.
    virtual BOOL CheckExpression(QLMType* pType, QLMType* pExpected, TranslationContext& context);
    virtual BOOL CheckExpression(QLMType* pType, TranslationContext& context);
    virtual BOOL CheckCondition(QLMType* pType, QLMType* pExpected, TranslationContext& context);
    virtual BOOL CheckCondition(QLMType* pType, TranslationContext& context);
    virtual BOOL CheckPath(QLMType* pType, QLMType* pExpected, TranslationContext& context);
    virtual BOOL CheckPath(QLMType* pType, TranslationContext& context);
    // Every node kind that is checked overrides one of the two forms; each
    // base form hands over to the other, and a node that overrides neither
    // fails with an internal error instead of going round for ever.
    virtual BOOL Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context);
    virtual BOOL Translate(QLMType* pType, TranslationContext& context);
    // The test that closes every base check: no result or environment type
    // may be (a collection of) the "Undefined" type.
    BOOL CheckConformance(TranslationContext& context);
    // The value when split, else the code.
    const CString& GetResultText() const { return m_nSplit ? m_strValue : m_strCode; }

    QLMType* GetType() const { return m_pType; }
    void SetType(QLMType* pType) { m_pType = pType; }
    QLMType* GetEnvironmentType() const { return m_pEnvironmentType; }
    void SetEnvironmentType(QLMType* pType) { m_pEnvironmentType = pType; }

    const CString& GetCode() const { return m_strCode; }
    void SetCode(const CString& code) { m_strCode = code; }
    void AppendCode(const CString& code) { m_strCode += code; }
    // The pieces appended in turn, without the temporaries of a chain of "+"
    // (none may view this node's own code).
    void AppendCode(std::initializer_list<std::string_view> pieces) { AppendPieces(m_strCode, pieces); }
    const CString& GetValue() const { return m_strValue; }
    void SetValue(const CString& value) { m_strValue = value; }
    const CString& GetPrefix() const { return m_strPrefix; }
    void SetPrefix(const CString& prefix) { m_strPrefix = prefix; }
    int IsSplit() const { return m_nSplit; }
    void SetSplit(int nSplit) { m_nSplit = nSplit; }

    // Source position: line (from 1), start offset and length; -1 when unknown.
    int GetLine() const { return m_nLine; }
    void SetLine(int nLine) { m_nLine = nLine; }
    int GetOffset() const { return m_nOffset; }
    void SetOffset(int nOffset) { m_nOffset = nOffset; }
    int GetLength() const { return m_nLength; }
    void SetLength(int nLength) { m_nLength = nLength; }
    void SetPosition(int nLine, int nOffset, int nLength);
    void CopyPosition(const EAExpression& other);

    // How many nodes deep the tree under this node reaches (1 for a leaf).
    // The parser keeps it so that no tree grows past its nesting limit and
    // nothing that walks a tree recurses without bound.
    int GetNesting() const { return m_nNesting; }
    void SetNesting(int nNesting) { m_nNesting = nNesting; }

private:
    CString m_strText;
    QLMType* m_pType = nullptr;
    QLMType* m_pEnvironmentType = nullptr;
    CString m_strCode;
    CString m_strValue;
    CString m_strPrefix;
    int m_nSplit = 0;
    int m_nLine = -1;
    int m_nOffset = -1;
    int m_nLength = -1;
    int m_nNesting = 1;
    bool m_bInBaseTranslate = false;
};
