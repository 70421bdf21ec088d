#pragma once
// Adds a relation to the use-case model of its source: a communication
// between an actor and a use case (navigation 1 when dragged from the actor,
// 2 from the use case), an extension or inclusion between use cases, or an
// actor inheritance; named by the model's default name of the kind. The
// ends' kinds are the caller's to check.

#include "quilma/commands/CmdNew.h"

class QLMDiagramEntity;
class QLMRelation;
class QLMUseCaseModule;

class CmdNewUseCaseRelation : public CmdNew
{
public:
    enum Kind
    {
        kindCommunicates,
        kindExtends,
        kindInclude,
        kindInheritance,
    };

    CmdNewUseCaseRelation(Kind kind, QLMDiagramEntity* source, QLMDiagramEntity* target);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;
    QLMRelation* GetRelation() const;

private:
    Kind m_kind;
    QLMDiagramEntity* m_source = nullptr;
    QLMDiagramEntity* m_target = nullptr;
    QLMUseCaseModule* m_model = nullptr;
};
