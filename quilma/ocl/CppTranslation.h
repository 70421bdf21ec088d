#pragma once
// What one check of a constraint gathers besides the nodes' own texts: the
// report (messages and warnings, with a mark per entry when the caller keeps
// marks), the flags the nodes pass along a navigation chain, the receiver of
// the postfix expression being checked and the names of let definitions.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"
#include "quilma/ocl/OclMark.h"

#include <unordered_map>
#include <unordered_set>

class EAExpression;
class QLMType;

class CppTranslation
{
public:
    explicit CppTranslation(OclMarkList* pMarks = nullptr) : m_pMarks(pMarks) {}
    CppTranslation(const CppTranslation&) = delete;
    CppTranslation& operator=(const CppTranslation&) = delete;
    virtual ~CppTranslation() = default;

    virtual void SetMessages(const CString& text) { m_strMessages = text; }
    virtual CString GetMessages() const { return m_strMessages; }
    virtual void SetWarnings(const CString& text) { m_strWarnings = text; }
    virtual CString GetWarnings() const { return m_strWarnings; }
    // Set when the last translated name denotes an object reached through a
    // pointer: the next access writes "->".
    virtual void SetPointerFlag(int nFlag) { m_nPointer = nFlag; }
    virtual int GetPointerFlag() const { return m_nPointer; }
    // While 0 the next access writes no separator.
    virtual void SetChainFlag(int nFlag) { m_nChain = nFlag; }
    virtual int GetChainFlag() const { return m_nChain; }
    virtual void SetScenarioFlag(int nFlag) { m_nScenario = nFlag; }
    virtual int GetScenarioFlag() const { return m_nScenario; }
    // Set when a navigation yields a collection.
    virtual void SetNavigationFlag(int nFlag) { m_nNavigation = nFlag; }
    virtual int GetNavigationFlag() const { return m_nNavigation; }

    void AppendMessage(const CString& text) { m_strMessages += text; }
    void AppendWarning(const CString& text) { m_strWarnings += text; }
    void SetOwner(EAExpression* pOwner) { m_pOwner = pOwner; }
    EAExpression* GetOwner() const { return m_pOwner; }
    // Where the arguments of a call in a navigation, and the body of an
    // iterator call that declares its iterators, are read: the type and
    // prefix the navigation itself starts from (self's members, iterators,
    // let names and parameters), not the receiver of the call. Null outside
    // a navigation.
    void SetArgumentEnvironment(QLMType* pType, const CString& prefix)
    {
        m_pArgumentType = pType;
        m_strArgumentPrefix = prefix;
    }
    QLMType* GetArgumentType() const { return m_pArgumentType; }
    const CString& GetArgumentPrefix() const { return m_strArgumentPrefix; }
    OclMarkList* GetMarks() const { return m_pMarks; }
    int GetMarkCount() const { return m_pMarks != nullptr ? int(m_pMarks->size()) : 0; }
    // Drops the marks added after the first nCount.
    void TruncateMarks(int nCount);
    std::unordered_map<CString, QLMType*>& GetNames() { return m_names; }
    // The let names whose C++ variable holds a pointer to an object (its
    // uses are followed by "->").
    void AddPointerName(const CString& name) { m_pointerNames.insert(name); }
    // The intervals that stand as items of a literal collection, which
    // writes them as loops; an interval anywhere else has no C++ value.
    void AllowInterval(const EAExpression* pInterval) { m_listedIntervals.insert(pInterval); }
    bool IsIntervalAllowed(const EAExpression* pInterval) const { return m_listedIntervals.count(pInterval) != 0; }
    bool IsPointerName(const CString& name) const { return m_pointerNames.count(name) != 0; }
    // The first claim of a variable name of the constraint's code gets it;
    // a later claim (a second iterate naming its accumulator alike) gets false.
    bool ClaimVariable(const CString& name) { return m_variables.insert(name).second; }

    // Appends the error with the string id, formatted with the arguments,
    // and marks it at the node's position (no mark without a node). Always
    // answers FALSE, so a check can end with it.
    BOOL Error(const EAExpression* pAt, UINT nId, ...);
    // The same for a warning, which goes to the warnings.
    void Warning(const EAExpression* pAt, UINT nId, ...);
    void AddMark(const EAExpression* pAt, const CString& text);
    // While quiet (a probe whose messages are dropped anyway), errors and
    // warnings only answer; nothing is formatted, kept or marked.
    void SetQuiet(bool bQuiet) { m_bQuiet = bQuiet; }
    bool IsQuiet() const { return m_bQuiet; }

private:
    CString Load(UINT nId, va_list args);

    CString m_strMessages;
    CString m_strWarnings;
    int m_nPointer = 0;
    int m_nChain = 1;
    int m_nScenario = 0;
    int m_nNavigation = 0;
    EAExpression* m_pOwner = nullptr;
    QLMType* m_pArgumentType = nullptr;
    std::unordered_set<CString> m_variables;
    CString m_strArgumentPrefix;
    OclMarkList* m_pMarks = nullptr;
    std::unordered_map<CString, QLMType*> m_names;
    std::unordered_set<CString> m_pointerNames;
    std::unordered_set<const EAExpression*> m_listedIntervals;
    bool m_bQuiet = false;
};
