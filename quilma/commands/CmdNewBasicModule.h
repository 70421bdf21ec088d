#pragma once
// Adds a basic module to the composed module whose module diagram the
// document is. Its first run also draws the module's default use of the
// predefined types' module (through the modules' symbols in the open
// diagrams; without both symbols there is no default use), which each later
// run and undo runs and undoes with it.

#include "quilma/commands/CmdNewModule.h"

#include <functional>

class CRelatieGraficaCompusa;

class CmdNewUseRelation;

class CmdNewBasicModule : public CmdNewModule
{
public:
    CmdNewBasicModule(IGraficDoc* document, int x, int y, int addShape);
    // Frees the default use's command with the module's command.
    ~CmdNewBasicModule() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add basic module"; }

    CmdNewUseRelation* GetUseRelationCommand() const { return m_useRelation; }
    // The layout of the default use's line (see CmdNewUseRelation::SetLayout).
    void SetUseLayout(std::function<void(CRelatieGraficaCompusa& line)> layout)
    {
        m_useLayout = std::move(layout);
    }

private:
    // The default use's command, or null when a symbol is missing.
    CmdNewUseRelation* BuildDefaultUse();

    CmdNewUseRelation* m_useRelation = nullptr;
    std::function<void(CRelatieGraficaCompusa& line)> m_useLayout;
    int m_firstRun = 1;
};
