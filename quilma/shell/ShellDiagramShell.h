#pragma once
// What the diagram symbols ask of the application: the document of an
// archive, the live-drag option, the font dialog, the commands they hand to
// the command manager, the open diagrams and the diagram-file list.

#include "quilma/diagrams/DiagramFileDialogs.h"
#include "quilma/graphics/GraphicsPorts.h"

class CGraficDoc;
class CQuilmaApp;

class ShellDiagramShell : public IDiagramShell, public IDiagramFileDialogs
{
public:
    explicit ShellDiagramShell(CQuilmaApp& app) : m_app(app) {}

    IGraficDoc* GetArchiveDocument(CArchive& ar) override;
    void ShowHideEntities(IGraficDoc* document) override;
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
    CString AskOpenFileName(const CString& fileName, const CString& filter) override;
    void ShowStopMessage(const CString& text) override;
    BOOL CmdNewAttribute(QLMKERNELID cls) override;
    BOOL CmdNewMethod(QLMKERNELID cls) override;
    BOOL CmdSetPrincipal(CObiectGrafic* box, IGraficDoc* document) override;
    void ShowInProperties(CObjectWithProperties* object) override;
    IGraficDoc* NewClassDiagram() override;
    IGraficDoc* OpenClassDiagram(const CString& path) override;
    IGraficDoc* NewModuleDiagram() override;
    IGraficDoc* NewObjectDiagram() override;
    IGraficDoc* NewUseCaseDiagram() override;
    IGraficDoc* OpenObjectDiagram(const CString& path) override;
    IGraficDoc* OpenUseCaseDiagram(const CString& path) override;
    IGraficDoc* OpenModuleDiagram(const CString& path) override;
    void SetNextDiagramOwner(QLMKERNELID id) override { m_nextOwner = id; }
    std::vector<IGraficView*> GetChildDiagramViews(QLMKERNELID id) override;
    BOOL EmptyDiagram(IGraficView* view) override;
    void CloseDiagram(IGraficView* view) override;
    BOOL EmptyAndCloseDiagram(IGraficView* view) override;
    BOOL IsRecording() override;
    // The clients dialog for the entity (an unknown entity has none to ask about).
    BOOL ShowClients(QLMKERNELID id, CObiectGrafic* symbol) override;
    BOOL CmdTranslateToAttribute(CObiectGrafic* line, IGraficDoc* document) override;

private:
    // A new diagram made by the application, keyed to the owner named last.
    IGraficDoc* Owned(CGraficDoc* document);
    // A recorded diagram file (a plain name lies in the project folder).
    IGraficDoc* OpenDiagramFile(const CString& path);

    CQuilmaApp& m_app;
    QLMKERNELID m_nextOwner = 0;
};
