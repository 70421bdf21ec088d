#pragma once
// Adds a relation of a use-case model: an actor inheritance, an include, an
// extends or a communication, with the model's default name for its kind,
// from the source to the target end; a communication gets its navigation.
// The model is the one owning the source end.

#include "quilma/commands/CmdNew.h"

class QLMDiagramEntity;
class QLMUseCaseModule;

class CmdNewUseCaseRelation : public CmdNew
{
public:
    enum Kind
    {
        kActorInheritance,
        kInclude,
        kExtends,
        kCommunicates,
    };
    // Refused when an end is missing or the source is outside a use-case model.
    CmdNewUseCaseRelation(Kind kind, QLMDiagramEntity* source, QLMDiagramEntity* target, int navigation = 0);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add relation"; }

private:
    QLMUseCaseModule* m_model = nullptr;
    QLMDiagramEntity* m_source = nullptr;
    QLMDiagramEntity* m_target = nullptr;
};
