/*
 * Serves requests about diagram documents by passing them to the application object, held by
 * reference, which knows the open diagrams, the templates and the project folder. Results are
 * plain document pointers, and null means that nothing was opened, made or found. Deleting a file
 * works on the disk alone and does not touch open documents. Adding a symbol goes to the base
 * class except for the two template-related kinds, which are settled here.
 */
#include "quilma/shell/ShellDocuments.h"

#include "framework/core/PathUtil.h"
#include "framework/ui/CDocTemplate.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/kernel/CDiskFile.h"
#include "quilma/shell/CQuilmaApp.h"

#include <filesystem>

void ShellDocuments::GetOpenDocuments(CArray<CGraficDoc*, CGraficDoc*>& documents)
{
    for (CGraficDoc* diagram : m_app.GetOpenDiagrams())
        documents.Add(diagram);
}

CGraficDoc* ShellDocuments::OpenDocumentFile(const CString& path)
{
    CDocTemplate* docTemplate = path.IsEmpty() ? nullptr : m_app.GetBestDocTemplate(path);
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, so a missing
    // file ends in null.
    if (docTemplate == nullptr || !std::filesystem::is_regular_file(std::filesystem::path(path.GetString()), ec))
        return nullptr;
    CDocument* document = docTemplate->OpenDocumentFile(path, FALSE);
    auto* diagram = dynamic_cast<CGraficDoc*>(document);
    // A template may open something that is not a diagram; it is closed here because the caller
    // gets null and could not close it.
    if (document != nullptr && diagram == nullptr)
        document->OnCloseDocument();
    return diagram;
}

void ShellDocuments::CloseDocument(CGraficDoc* document)
{
    if (document != nullptr)
        document->OnCloseDocument();
}

CGraficDoc* ShellDocuments::NewModuleDiagram()
{
    return m_app.NewModuleDiagram();
}

CGraficDoc* ShellDocuments::NewClassDiagram()
{
    return m_app.NewClassDiagram();
}

void ShellDocuments::DeleteFile(const CString& path)
{
    const CString folder = m_app.GetKernel().GetProjectDir();
    const CString name = AfxGetFileName(path);
    // With project folder /work/shop, /work/shop/a.txt passes and /work/shop/old/a.txt does not,
    // as its folder differs.
    if (folder.IsEmpty() || !CDiskFile::IsPlainFileName(name) || !AfxComparePath(AfxGetFolder(path), folder))
        return;
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(AfxPathJoin(folder, name).GetString()), ec);
}

CGraficDoc* ShellDocuments::FindModuleDiagram(QLMKERNELID module)
{
    CView* view = m_app.FindDiagramView(module);
    return view != nullptr ? dynamic_cast<CModuleDiagDoc*>(view->GetDocument()) : nullptr;
}

void ShellDocuments::InvalidateViews(CGraficDoc* document)
{
    // Hint 1 redraws without bringing the diagram forward: the user stays
    // on the diagram where the change was made.
    if (document != nullptr)
        document->CDocument::UpdateAllViews(nullptr, 1);
}

void ShellDocuments::AddSymbolAtOrigin(CGraficDoc* document, int kind, QLMKERNELID id)
{
    if (document == nullptr || kind == instantiatedClassSymbol)
        return;
    if (kind != templateClassSymbol)
    {
        CDiagramDocuments::AddSymbolAtOrigin(document, kind, id);
        return;
    }
    auto* symbol = new COMTTemplateClass;
    symbol->SetEntityId(id);
    document->AddSymbolAtOrigin(symbol);
    document->UpdateAllViews(0);
}
