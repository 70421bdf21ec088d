#pragma once
// The kernel's document port on the application's templates: the open
// diagrams, opening and closing them, new ones, and deleting diagram files
// of the project folder.

#include "quilma/diagrams/CDiagramDocuments.h"

class CQuilmaApp;

class ShellDocuments : public CDiagramDocuments
{
public:
    explicit ShellDocuments(CQuilmaApp& app) : m_app(app) {}

    void GetOpenDocuments(CArray<CGraficDoc*, CGraficDoc*>& documents) override;
    CGraficDoc* OpenDocumentFile(const CString& path) override;
    void CloseDocument(CGraficDoc* document) override;
    CGraficDoc* NewModuleDiagram() override;
    CGraficDoc* NewClassDiagram() override;
    // Only a plain file of the project folder is deleted.
    void DeleteFile(const CString& path) override;
    // Template-class boxes too; an instantiated class gets no box here.
    void AddSymbolAtOrigin(CGraficDoc* document, int kind, QLMKERNELID id) override;
    CGraficDoc* FindModuleDiagram(QLMKERNELID module) override;
    void InvalidateViews(CGraficDoc* document) override;

private:
    CQuilmaApp& m_app;
};
