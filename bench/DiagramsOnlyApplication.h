#pragma once
// The application as the commands of a benchmark see it: the class diagrams
// it lists, no view to redraw, nothing to find or select.
#include "quilma/commands/CommandPorts.h"

#include <vector>

namespace bench
{
class DiagramsOnlyApplication : public ICommandApplication
{
public:
    int GetDocTemplateCount() override { return 2; }
    std::vector<CDocument*> GetDocuments(int templateIndex) override
    {
        return templateIndex == 1 ? documents : std::vector<CDocument*>();
    }
    IGraficView* GetFirstView(CDocument*) override { return nullptr; }
    void InvalidateOverview() override {}
    CObiectGrafic* FindSymbol(QLMKERNELID) override { return nullptr; }
    void UpdateEntityDocuments(QLMKERNELID) override {}
    void SelectEntityInActiveDiagram(QLMProjectEntity*) override {}
    std::vector<CDocument*> documents;
};
} // namespace bench
