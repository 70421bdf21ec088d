/*
 * Makes new diagrams by template position. The diagram makers each hand their position to
 * NewDocument, which opens the template found by GetTemplateAt without a path, and then narrow the
 * result to CGraficDoc. Existing files go another way, through the application's own open
 * operation.
 */
#include "quilma/shell/CQuilmaDocManager.h"

#include "framework/core/Assert.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/shell/ShellStrings.h"

CDocTemplate* CQuilmaDocManager::GetTemplateAt(int position) const
{
    // With ten templates the positions 0 to 9 are valid; -1 and 10 give null instead of reading
    // outside the vector.
    return position >= 0 && position < GetTemplateCount() ? m_templates[size_t(position)].get() : nullptr;
}

CDocument* CQuilmaDocManager::NewDocument(int position)
{
    if (m_templates.empty())
    {
        AfxMessageBox(IDS_FAILED_EMPTY_DOCUMENT);
        return nullptr;
    }
    CDocTemplate* docTemplate = GetTemplateAt(position);
    ASSERT(docTemplate != nullptr);
    return docTemplate != nullptr ? docTemplate->OpenDocumentFile(nullptr, TRUE) : nullptr;
}

CGraficDoc* CQuilmaDocManager::NewModuleDiagram()
{
    // A null document, or one of another class, comes out of the cast as null.
    return dynamic_cast<CGraficDoc*>(NewDocument(kModule));
}

CGraficDoc* CQuilmaDocManager::NewClassDiagram()
{
    return dynamic_cast<CGraficDoc*>(NewDocument(kClass));
}

CGraficDoc* CQuilmaDocManager::NewStateDiagram()
{
    return dynamic_cast<CGraficDoc*>(NewDocument(kState));
}

CGraficDoc* CQuilmaDocManager::NewObjectDiagram()
{
    return dynamic_cast<CGraficDoc*>(NewDocument(kObject));
}

CGraficDoc* CQuilmaDocManager::NewUseCaseDiagram()
{
    return dynamic_cast<CGraficDoc*>(NewDocument(kUseCase));
}

void CQuilmaDocManager::OpenDocument(LPCTSTR lpszPath)
{
    ASSERT(!m_templates.empty());
    if (CWinApp* app = AfxGetApp())
        app->OpenDocumentFile(lpszPath);
}
