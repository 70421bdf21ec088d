#pragma once
// Deletes an instantiated class: as a type deletion, together with its
// generic derivation (out of its module's type relations, its template's
// relations and the registry; undo puts it back at its places).

#include "quilma/commands/CmdDelType.h"

#include <vector>

class QLMInstantiatedClass;
class QLMTypeRelation;

class CmdDelInstantiatedClass : public CmdDelType
{
public:
    explicit CmdDelInstantiatedClass(QLMInstantiatedClass* cls);
    int Execute() override;
    // Nothing when failed.
    int Unexecute() override;
    CString GetDescription() override { return "delete instantiated class"; }

private:
    struct Derivation
    {
        QLMTypeRelation* relation = nullptr;
        int moduleIndex = -1;
        int templateIndex = -1;
    };
    std::vector<Derivation> m_derivations;
};
