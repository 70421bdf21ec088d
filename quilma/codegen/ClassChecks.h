#pragma once
// The constraint checks of one class's generated code: while the class is
// generated, its invariant and its methods' pre- and postconditions are
// translated afresh from their accepted texts, and the member texts read them
// from here; the constraints' records stay as the user accepted them. A
// constraint that no longer translates is generated as a comment, and the log
// and the output window say so.

#include "framework/core/Collections.h"
#include "framework/core/CString.h"

#include <map>
#include <memory>
#include <vector>

class FreshConstraint;
class QLMClass;
class QLMMethod;
class QLMSemanticInfo;

class ClassChecks
{
public:
    ClassChecks(QLMClass* cls, CString& log);
    ~ClassChecks();
    ClassChecks(const ClassChecks&) = delete;
    ClassChecks& operator=(const ClassChecks&) = delete;

    // The record as the generated code shows it: its fresh form while its
    // class is generated, else the record itself.
    static QLMSemanticInfo* Shown(QLMSemanticInfo* record);
    // The values the method saves at the call for its postcondition, as the
    // check shown names them.
    static const CStringArray& Snapshots(QLMMethod* method);
    // The class's bases, direct and further up, that state an invariant:
    // their objects include the class's, so its methods check them too.
    static std::vector<QLMClass*> BasesWithInvariants(QLMClass* cls);

private:
    std::map<QLMSemanticInfo*, std::unique_ptr<FreshConstraint>> m_fresh;
    std::map<QLMMethod*, FreshConstraint*> m_postconditions;
    ClassChecks* m_previous;
};
