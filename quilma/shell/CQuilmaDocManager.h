#pragma once
// The document manager of Quilma: it owns the ten document templates in
// their fixed order and makes new diagrams by template position.

#include "framework/ui/CDocTemplate.h"

class CGraficDoc;

class CQuilmaDocManager : public CDocManager
{
public:
    // Template positions.
    enum
    {
        kModule = 0,
        kClass = 1,
        kState = 2,
        kObject = 3,
        kUseCase = 9,
    };

    int GetTemplateCount() const { return int(m_templates.size()); }
    CDocTemplate* GetTemplateAt(int position) const;
    // A new, empty, visible document of the template at the position; null
    // (after "Failed to create empty document.") without templates.
    CDocument* NewDocument(int position);
    CGraficDoc* NewModuleDiagram();
    CGraficDoc* NewClassDiagram();
    CGraficDoc* NewStateDiagram();
    CGraficDoc* NewObjectDiagram();
    CGraficDoc* NewUseCaseDiagram();
    // The application's open operation (projects included).
    void OpenDocument(LPCTSTR lpszPath);
};
