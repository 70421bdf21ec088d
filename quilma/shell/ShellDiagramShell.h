#pragma once
// What the diagram symbols ask of the application: the document of an
// archive, the live-drag option, the font dialog, the commands they hand to
// the command manager, the open diagrams and the diagram-file list.

#include "quilma/graphics/GraphicsPorts.h"

class CQuilmaApp;

class ShellDiagramShell : public IDiagramShell
{
public:
    explicit ShellDiagramShell(CQuilmaApp& app) : m_app(app) {}

    IGraficDoc* GetArchiveDocument(CArchive& ar) override;
    void SelectPage(int page) override;
    BOOL IsLiveDrag() override;
    BOOL ChooseFont(LOGFONT& font, COLORREF& color) override;
    void CmdDelRelatieGrafica(CRelatieGrafica* line) override;
    BOOL ExecuteCommand(CmdCommand* command) override;
    std::vector<IGraficDoc*> GetOpenDocuments() override;
    IGraficView* FindDiagramView(QLMKERNELID id) override;
    IGraficDoc* NewStateDiagram() override;
    IGraficDoc* OpenStateDiagram(const CString& path) override;
    CString GetDiskFileName(QLMKERNELID id) override;
    void SetDiskFile(QLMKERNELID id, IGraficDoc* document) override;
    BOOL AskYesNo(const CString& text) override;
    BOOL CmdNewAttribute(QLMKERNELID cls) override;
    BOOL CmdNewMethod(QLMKERNELID cls) override;
    BOOL CmdSetPrincipal(CObiectGrafic* box, IGraficDoc* document) override;
    void ShowInProperties(CObjectWithProperties* object) override;

private:
    CQuilmaApp& m_app;
};
