/*
 * Gives the property code access to the open diagrams by wrapping each one in a small adapter that
 * forwards to its CGraficDoc. The map owns the adapters, and GetDiagramDocuments hands out plain
 * pointers into it after dropping the entries of closed documents. The remaining calls go to the
 * application or to the diagram in the active child window.
 */
#include "quilma/shell/ShellPropertiesApplication.h"

#include "framework/ui/CMDIFrameWnd.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/shell/CQuilmaApp.h"

#include <set>

class ShellPropertiesApplication::Document : public IPropertiesDiagramDocument
{
public:
    // The document is referenced, not owned, so an adapter must not be used after its document has
    // closed.
    explicit Document(CGraficDoc& document) : m_document(document) {}
    BOOL FindSymbolOf(QLMKERNELID id) override { return m_document.FindSymbolOf(id) != nullptr; }
    void SetModifiedFlag(BOOL modified) override { m_document.SetModifiedFlag(modified); }
    void UpdateAllViews(LPARAM hint) override { m_document.UpdateAllViews(hint); }

private:
    CGraficDoc& m_document;
};

ShellPropertiesApplication::ShellPropertiesApplication(CQuilmaApp& app) : m_app(app) {}

ShellPropertiesApplication::~ShellPropertiesApplication() = default;

std::vector<IPropertiesDiagramDocument*> ShellPropertiesApplication::GetDiagramDocuments()
{
    const std::vector<CGraficDoc*> open = m_app.GetOpenDiagrams();
    // Documents closed since the last call are forgotten; the others keep their object.
    const std::set<CGraficDoc*> stillOpen(open.begin(), open.end());
    // Entries are matched by address alone, so a document that has already been destroyed is not
    // touched here.
    std::erase_if(m_documents, [&](const auto& entry) { return stillOpen.count(entry.first) == 0; });
    std::vector<IPropertiesDiagramDocument*> documents;
    for (CGraficDoc* document : open)
    {
        // For a document not seen before, the lookup inserts an empty pointer, which the next test
        // fills.
        std::unique_ptr<Document>& wrapper = m_documents[document];
        if (!wrapper)
            wrapper = std::make_unique<Document>(*document);
        documents.push_back(wrapper.get());
    }
    return documents;
}

void ShellPropertiesApplication::SetSelectedEntityInActiveView(QLMKERNELID id)
{
    // No frame window, no active child or a view on another kind of document each leave a null
    // here, and the call then does nothing.
    auto* frame = dynamic_cast<CMDIFrameWnd*>(m_app.m_pMainWnd);
    CMDIChildWnd* child = frame != nullptr && frame->GetSafeHwnd() ? frame->MDIGetActive() : nullptr;
    CView* view = child != nullptr ? child->GetActiveView() : nullptr;
    if (auto* diagram = view != nullptr ? dynamic_cast<CGraficDoc*>(view->GetDocument()) : nullptr)
        diagram->SetCurrentEntity(id);
}

CPropertiesObject* ShellPropertiesApplication::GetPropertiesObject()
{
    return &m_app.GetPropertiesObject();
}

void ShellPropertiesApplication::SetProjectModified()
{
    m_app.SetProjectModified();
}
