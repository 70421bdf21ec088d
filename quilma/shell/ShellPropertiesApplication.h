#pragma once
// What the property rows and symbols ask of the application: the open
// diagram documents and the active diagram's selected entity.

#include "quilma/kernel/PropertiesPorts.h"

#include <map>
#include <memory>

class CGraficDoc;
class CQuilmaApp;

class ShellPropertiesApplication : public IPropertiesApplication
{
public:
    explicit ShellPropertiesApplication(CQuilmaApp& app);
    ~ShellPropertiesApplication() override;

    // The open diagrams in the application's order. Each stays valid for as
    // long as its document is open.
    std::vector<IPropertiesDiagramDocument*> GetDiagramDocuments() override;
    // The active child's diagram (when its view shows one) records the entity.
    void SetSelectedEntityInActiveView(QLMKERNELID id) override;
    CPropertiesObject* GetPropertiesObject() override;
    void SetProjectModified() override;

private:
    class Document;
    CQuilmaApp& m_app;
    // One per document seen: a document reached again gets the same one.
    std::map<CGraficDoc*, std::unique_ptr<Document>> m_documents;
};
